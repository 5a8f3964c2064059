#include "platform/sim/sim_avatars.h"

namespace {

constexpr uint32_t kSides[] = {32, 64, 184};

}  // namespace

int32_t SimAvatarHandle(const SimWorld& world, uint64_t user, int size) {
  auto found = world.avatarPlace.find(user);
  if (found == world.avatarPlace.end() || size < 0 || size > 2 ||
      found->second > static_cast<std::size_t>(INT32_MAX - kSimAvatarHandleBase) / 3 - 1) {
    return 0;
  }
  return kSimAvatarHandleBase + static_cast<int32_t>(found->second) * 3 + size;
}

bool SimAvatarOf(const SimWorld& world, int32_t handle, SimAvatar* avatar) {
  if (handle < kSimAvatarHandleBase) {
    return false;
  }
  const auto offset = static_cast<std::size_t>(handle - kSimAvatarHandleBase);
  if (offset / 3 >= world.avatars.size()) {
    return false;
  }
  avatar->place = offset / 3;
  avatar->size = static_cast<int>(offset % 3);
  avatar->side = kSides[avatar->size];
  avatar->image = world.avatars[avatar->place].get();
  return true;
}

void WriteSimAvatarPixels(const SimAvatar& avatar, uint8_t* destination) {
  const SimImage* image = avatar.image;
  const auto blue =
      static_cast<uint8_t>((avatar.place * 16 + static_cast<std::size_t>(avatar.size) * 64) % 256);
  uint8_t* pixel = destination;
  for (uint32_t y = 0; y < avatar.side; ++y) {
    for (uint32_t x = 0; x < avatar.side; ++x) {
      if (image != nullptr) {
        const uint64_t from = uint64_t{y} * image->height / avatar.side * image->width +
                              uint64_t{x} * image->width / avatar.side;
        for (int channel = 0; channel < 4; ++channel) {
          pixel[channel] = image->rgba[static_cast<std::size_t>(from * 4) + channel];
        }
      } else {
        pixel[0] = static_cast<uint8_t>(x % 256);
        pixel[1] = static_cast<uint8_t>(y % 256);
        pixel[2] = blue;
        pixel[3] = 255;
      }
      pixel += 4;
    }
  }
}
