#include "app/overlay_page.h"

namespace {

const char* const kPages[] = {"Friends",           "Community", "Players",     "Settings",
                              "OfficialGameGroup", "Stats",     "Achievements"};

}  // namespace

bool IsOverlayPage(const std::string& page) {
  for (const char* known : kPages) {
    if (page == known) {
      return true;
    }
  }
  return false;
}

std::string OverlayPageNames() {
  std::string names;
  for (const char* known : kPages) {
    names += (names.empty() ? "" : ", ") + std::string(known);
  }
  return names;
}
