#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sim/sim_world.h"

// The simulated platform's avatars (COURIER_SIM_AVATARS, or the game file's avatar= pictures).
// Each user with one has it at the three sizes the platform serves: small (32 pixels a side),
// medium (64) and large (184). The avatar of the user at place p of the list (from 0) at size s
// (0 small, 1 medium, 2 large) has the image handle kSimAvatarHandleBase + 3 * p + s, apart from
// the icons' handles. A listed avatar's pixel (x, y) is R = x mod 256, G = y mod 256,
// B = (p * 16 + s * 64) mod 256, A = 255; a game file's picture is scaled to the size by the
// nearest pixel: pixel (x, y) of side S is the picture's (x * W / S, y * H / S).

inline constexpr int32_t kSimAvatarHandleBase = 0x40000000;

// The three sizes, as GetSmallFriendAvatar, GetMediumFriendAvatar and GetLargeFriendAvatar ask.
enum SimAvatarSize { kSimAvatarSmall = 0, kSimAvatarMedium = 1, kSimAvatarLarge = 2 };

// The image an avatar handle names.
struct SimAvatar {
  std::size_t place = 0;
  int size = kSimAvatarSmall;
  uint32_t side = 32;
  const SimImage* image = nullptr;  // the game file's; null: the pattern above
};

// The handle of the user's avatar at that size; 0 when the user has none.
int32_t SimAvatarHandle(const SimWorld& world, uint64_t user, int size);

// The image an avatar handle names; false for a handle that names none.
bool SimAvatarOf(const SimWorld& world, int32_t handle, SimAvatar* avatar);

// Writes the avatar's pixels, RGBA, rows top to bottom, into destination, which holds
// 4 * side * side bytes.
void WriteSimAvatarPixels(const SimAvatar& avatar, uint8_t* destination);
