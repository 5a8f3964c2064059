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

struct SettingsBlock {
  char marker[kSettingsMarkerSize];
  char overlayPageAddress[kOverlayPageAddressCapacity];
  char scoreCheckSecret[kScoreCheckSecretLength + 1];
};

static_assert(sizeof(SettingsBlock) ==
                  kSettingsMarkerSize + kOverlayPageAddressCapacity + kScoreCheckSecretLength + 1,
              "the block has no padding: its bytes are the file's bytes");

// The marker, in two halves: a program that searches for it (courier-configure) must not carry it
// whole, or it would find itself. The whole marker is the halves joined, padded with NULs.
inline constexpr char kSettingsMarkerFirstHalf[] = "courier:settings";
inline constexpr char kSettingsMarkerSecondHalf[] = ":block:1";
