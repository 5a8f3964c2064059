#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sim/sim_world.h"

// The simulated platform's achievement icons (COURIER_SIM_ICONS, COURIER_SIM_ICON_BROKEN). The icon
// of achievement number i (its place in COURIER_SIM_ACHIEVEMENTS, from 0) in state s (1 unlocked,
// 0 locked) has the image handle 2 * i + s + 1, and its pixel (x, y) is R = x mod 256,
// G = y mod 256, B = (i * 16 + s * 128) mod 256, A = 255 - (x + y) mod 2 * 55: rows, columns and
// the two states all differ.
//
// Without COURIER_SIM_ICONS, an achievement of the game file has the icons the file names (one
// for each state, or for one of them), with the same handles, and the pixels of its PNG files.

// The image a handle names.
struct SimIcon {
  std::size_t achievement = 0;  // its place in COURIER_SIM_ACHIEVEMENTS
  bool achieved = false;        // the icon of the unlocked state
  uint32_t width = 0;
  uint32_t height = 0;
  bool broken = false;              // listed in COURIER_SIM_ICON_BROKEN: its pixels cannot be had
  const SimImage* image = nullptr;  // the game file's; null: the pattern above
};

// The achievement's place in COURIER_SIM_ACHIEVEMENTS; false when name is none of them.
bool SimAchievementPlace(const SimWorld& world, const char* name, std::size_t* place);

// The handle of the icon of the achievement at place in the given state; 0 when it has no icon.
int32_t SimIconHandle(const SimWorld& world, std::size_t place, bool achieved);

// The image a handle names; false for a handle that names none.
bool SimIconOf(const SimWorld& world, int32_t handle, SimIcon* icon);

// Writes the icon's pixels, RGBA, rows top to bottom, into destination, which holds
// 4 * width * height bytes.
void WriteSimIconPixels(const SimIcon& icon, uint8_t* destination);
