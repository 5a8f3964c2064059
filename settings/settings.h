#pragma once

#include <cstddef>

#include "settings/run_settings.h"
#include "settings/settings_block.h"

// The settings of courier, fixed when it is built from the CMake cache variables
// COURIER_OVERLAY_PAGE_ADDRESS, COURIER_SCORE_CHECK_SECRET, COURIER_RESULT_TIMEOUT_SECONDS,
// COURIER_NOTICES, COURIER_STORE_CONFIRMATION_SECONDS and COURIER_EXTRAS_TIMEOUT_SECONDS
// (cmake/CourierSettings.cmake), and rewritten in a built program by courier-configure. All of them
// live in one block; nothing is read at run time.

// The settings block of this program (settings/settings_block.h); the settings below are read from
// it.
extern const SettingsBlock kSettingsBlock;

// Absolute address of the web page that "-showleaderboards" opens in the overlay.
extern const char (&OverlayPageAddress)[kOverlayPageAddressCapacity];

// The text that courier and the game share for the score check: exactly 12 printable ASCII
// characters, NUL-terminated. It is only ever appended to a score text before hashing.
extern const char (&ScoreCheckSecret)[kScoreCheckSecretLength + 1];

// How long, in whole seconds (1 to 3600), a score submission waits for each result of the
// platform before it gives up on that step.
int ResultTimeoutSeconds();

// Whether the score verb shows its notices to the player ("on", the default) or shows nothing on
// any ending ("off"), leaving the exit status as the game's only report.
bool NoticesShown();

// How long, in whole seconds (0 to 3600), courier waits for the platform's answer to a store of
// statistics it took; 0: it does not wait (stats/store_stats.h).
int StoreConfirmationSeconds();

// How long, in whole seconds (0 to 3600), courier waits for the extras that decorate an answer:
// players' names (-entries), the shares of players (-achievements), icons still being fetched
// (-icons), avatars still loading (-avatars). 0: one pump only, what has come is used.
int ExtrasTimeoutSeconds();

// All of the above, as the run hands them to the verbs.
RunSettings SettingsOfThisBuild();
