#include "platform/sim/sim_icons.h"

#include <string>

namespace {

const SimSettings::Icon* IconNamed(const SimSettings& settings, const std::string& name) {
  for (const SimSettings::Icon& icon : settings.icons) {
    if (icon.name == name) {
      return &icon;
    }
  }
  return nullptr;
}

}  // namespace

bool SimAchievementPlace(const SimSettings& settings, const char* name, std::size_t* place) {
  for (std::size_t i = 0; name != nullptr && i < settings.achievements.size(); ++i) {
    if (settings.achievements[i].first == name) {
      *place = i;
      return true;
    }
  }
  return false;
}

int32_t SimIconHandle(const SimSettings& settings, std::size_t place, bool achieved) {
  if (place >= settings.achievements.size() ||
      IconNamed(settings, settings.achievements[place].first) == nullptr) {
    return 0;
  }
  return static_cast<int32_t>(2 * place + (achieved ? 1 : 0) + 1);
}

bool SimIconOf(const SimSettings& settings, int32_t handle, SimIcon* icon) {
  if (handle < 1) {
    return false;
  }
  const std::size_t place = static_cast<std::size_t>(handle - 1) / 2;
  if (place >= settings.achievements.size()) {
    return false;
  }
  const std::string& name = settings.achievements[place].first;
  const SimSettings::Icon* listed = IconNamed(settings, name);
  if (listed == nullptr) {
    return false;
  }
  icon->achievement = place;
  icon->achieved = (handle - 1) % 2 == 1;
  icon->width = listed->width;
  icon->height = listed->height;
  icon->broken = false;
  for (const std::string& broken : settings.brokenIcons) {
    icon->broken = icon->broken || broken == name;
  }
  return true;
}

void WriteSimIconPixels(const SimIcon& icon, uint8_t* destination) {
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
