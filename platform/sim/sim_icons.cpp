#include "platform/sim/sim_icons.h"

#include <cstring>
#include <string>

namespace {

// The image of the achievement at place in that state: COURIER_SIM_ICONS' size, or the game
// file's PNG; false when it has none.
bool IconOfState(const SimWorld& world, std::size_t place, bool achieved, SimIcon* icon) {
  const SimAchievementDetails& details = world.details[place];
  icon->achievement = place;
  icon->achieved = achieved;
  icon->broken = details.brokenIcon;
  icon->image = nullptr;
  if (details.listedIcon >= 0) {
    const SimSettings::Icon& listed =
        world.settings.icons[static_cast<std::size_t>(details.listedIcon)];
    icon->width = listed.width;
    icon->height = listed.height;
    return true;
  }
  const SimImage* image = achieved ? details.icon.get() : details.lockedIcon.get();
  if (image == nullptr) {
    return false;
  }
  icon->width = image->width;
  icon->height = image->height;
  icon->image = image;
  return true;
}

}  // namespace

bool SimAchievementPlace(const SimWorld& world, const char* name, std::size_t* place) {
  if (name == nullptr) {
    return false;
  }
  auto found = world.achievementPlace.find(name);
  if (found == world.achievementPlace.end()) {
    return false;
  }
  *place = found->second;
  return true;
}

int32_t SimIconHandle(const SimWorld& world, std::size_t place, bool achieved) {
  SimIcon icon;
  if (place >= world.details.size() || !IconOfState(world, place, achieved, &icon)) {
    return 0;
  }
  return static_cast<int32_t>(2 * place + (achieved ? 1 : 0) + 1);
}

bool SimIconOf(const SimWorld& world, int32_t handle, SimIcon* icon) {
  if (handle < 1) {
    return false;
  }
  const std::size_t place = static_cast<std::size_t>(handle - 1) / 2;
  return place < world.details.size() && IconOfState(world, place, (handle - 1) % 2 == 1, icon);
}

void WriteSimIconPixels(const SimIcon& icon, uint8_t* destination) {
  if (icon.image != nullptr) {
    std::memcpy(destination, icon.image->rgba.data(), icon.image->rgba.size());
    return;
  }
  const auto blue = static_cast<uint8_t>((icon.achievement * 16 + (icon.achieved ? 128 : 0)) % 256);
  uint8_t* pixel = destination;
  for (uint32_t y = 0; y < icon.height; ++y) {
    for (uint32_t x = 0; x < icon.width; ++x) {
      pixel[0] = static_cast<uint8_t>(x % 256);
      pixel[1] = static_cast<uint8_t>(y % 256);
      pixel[2] = blue;
      pixel[3] = static_cast<uint8_t>(255 - (x + y) % 2 * 55);
      pixel += 4;
    }
  }
}
