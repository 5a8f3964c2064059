#pragma once

#include <cstddef>

// How the settings lie inside every program that carries them (courier, courier-check): one
// block of fixed size, found by the marker at its start. The build writes it from the CMake cache
// variables (cmake/CourierSettings.cmake); courier-configure rewrites it in a built program, so a
// game developer can set their own values without a compiler. Everything in the block is text,
// NUL-terminated and padded with NUL bytes.

inline constexpr std::size_t kSettingsMarkerSize = 32;
inline constexpr std::size_t kOverlayPageAddressCapacity = 1024;  // the longest address is 1023
inline constexpr std::size_t kScoreCheckSecretLength = 12;
inline constexpr std::size_t kResultTimeoutCapacity = 8;      // decimal seconds, "1" to "3600"
inline constexpr std::size_t kNoticeModeCapacity = 4;         // "on" or "off"
inline constexpr std::size_t kStoreConfirmationCapacity = 8;  // decimal seconds, "0" to "3600"
inline constexpr std::size_t kExtrasTimeoutCapacity = 8;      // decimal seconds, "0" to "3600"

struct SettingsBlock {
  char marker[kSettingsMarkerSize];
  char overlayPageAddress[kOverlayPageAddressCapacity];
  char scoreCheckSecret[kScoreCheckSecretLength + 1];
  char resultTimeoutSeconds[kResultTimeoutCapacity];
  char noticeMode[kNoticeModeCapacity];
  char storeConfirmationSeconds[kStoreConfirmationCapacity];
  char extrasTimeoutSeconds[kExtrasTimeoutCapacity];
};

static_assert(sizeof(SettingsBlock) == kSettingsMarkerSize + kOverlayPageAddressCapacity +
                                           kScoreCheckSecretLength + 1 + kResultTimeoutCapacity +
                                           kNoticeModeCapacity + kStoreConfirmationCapacity +
                                           kExtrasTimeoutCapacity,
              "the block has no padding: its bytes are the file's bytes");

// The marker, in two halves: a program that searches for it (courier-configure) must not carry it
// whole, or it would find itself. The whole marker is the halves joined, padded with NULs. The
// number after ":block:" is the layout's version: it goes up whenever the fields change, so a
// program with a block of another layout is told apart instead of misread. Version 1 held the
// address and the secret only; version 2 added the result time limit and the notice mode (1.2.0);
// version 3 the store confirmation time limit (1.3.0); version 4 the extras time limit (1.5.0).
inline constexpr char kSettingsMarkerFirstHalf[] = "courier:settings";
inline constexpr char kSettingsMarkerVersionPrefix[] = ":block:";
inline constexpr int kSettingsLayoutVersion = 4;
