#include "overlay/overlay_page.h"

#include <cstring>

namespace {

// Only ASCII letters change: the C library's tolower would follow the locale.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

const char* const kPages[] = {"Friends",           "Community", "Players",     "Settings",
                              "OfficialGameGroup", "Stats",     "Achievements"};

}  // namespace

bool IsOverlayPage(const std::string& page) {
  for (const char* known : kPages) {
    const std::size_t length = std::strlen(known);
    if (page.size() != length) {
      continue;
    }
    std::size_t same = 0;
    while (same < length && AsciiLower(page[same]) == AsciiLower(known[same])) {
      ++same;
    }
    if (same == length) {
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
