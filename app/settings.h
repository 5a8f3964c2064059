#pragma once

#include <cstddef>

// The settings of courier, fixed when it is built from the CMake cache variables
// COURIER_OVERLAY_PAGE_ADDRESS, COURIER_SCORE_CHECK_SECRET and COURIER_RESULT_TIMEOUT_SECONDS
// (cmake/CourierSettings.cmake).

// Absolute address of the web page that "-showleaderboards" opens in the overlay.
extern const char OverlayPageAddress[];

// The text that courier and the game share for the score check: exactly 12 printable ASCII
// characters, NUL-terminated. It is only ever appended to a score text before hashing.
inline constexpr std::size_t kScoreCheckSecretLength = 12;
extern const char ScoreCheckSecret[kScoreCheckSecretLength + 1];

// How long, in whole seconds (1 to 3600), a score submission waits for each result of the
// platform before it gives up on that step.
extern const int ResultTimeoutSeconds;
