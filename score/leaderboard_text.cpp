#include "score/leaderboard_text.h"

namespace {

const char* const kSorts[] = {"none", "ascending", "descending"};
const char* const kDisplays[] = {"none", "numeric", "seconds", "milliseconds"};

}  // namespace

bool BoardChoiceFromText(const std::string& text, BoardChoice* how) {
  if (text == "find") {
    *how = BoardChoice();
    return true;
  }
  static const std::string kCreate = "create:";
  if (text.compare(0, kCreate.size(), kCreate) != 0) {
    return false;
  }
  const std::size_t colon = text.find(':', kCreate.size());
  if (colon == std::string::npos) {
    return false;
  }
  const std::string sort = text.substr(kCreate.size(), colon - kCreate.size());
  const std::string display = text.substr(colon + 1);
  BoardChoice choice;
  choice.create = true;
  // "none" names no order and no display: the platform cannot make a board of it.
  for (int i = 1; i < 3; ++i) {
    if (sort == kSorts[i]) {
      choice.sort = static_cast<ELeaderboardSortMethod>(i);
    }
  }
  for (int i = 1; i < 4; ++i) {
    if (display == kDisplays[i]) {
      choice.display = static_cast<ELeaderboardDisplayType>(i);
    }
  }
  if (choice.sort == k_ELeaderboardSortMethodNone ||
      choice.display == k_ELeaderboardDisplayTypeNone) {
    return false;
  }
  *how = choice;
  return true;
}

std::string SortWord(int sort) { return sort >= 0 && sort < 3 ? kSorts[sort] : kSorts[0]; }

std::string DisplayWord(int display) {
  return display >= 0 && display < 4 ? kDisplays[display] : kDisplays[0];
}
