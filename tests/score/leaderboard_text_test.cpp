#include "score/leaderboard_text.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/escaped_text.h"

namespace {

TEST(EscapedName, WritesBackslashesAndControlBytesSoTheLineStaysOneLine) {
  const struct {
    std::string name;
    std::string written;
  } cases[] = {
      {"Ann", "Ann"},
      {"", ""},
      {"two  spaces ", "two  spaces "},
      {"a\\b", "a\\\\b"},
      {"\\x41", "\\\\x41"},  // text that reads as an escape is escaped itself
      {"line\nbreak\r", "line\\x0abreak\\x0d"},
      {"tab\t", "tab\\x09"},
      {std::string("\x01\x1f\x7f", 3), "\\x01\\x1f\\x7f"},
      {"\xc3\xa9\xe2\x82\xac \xff", "\xc3\xa9\xe2\x82\xac \xff"},  // UTF-8 and other bytes as given
      {"\"quoted\"", "\"quoted\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapedName(c.name), c.written);
  }
}

TEST(BoardChoiceFromText, TakesFindOrCreateWithASortAndADisplay) {
  const struct {
    const char* text;
    bool taken;
    bool create = false;
    ELeaderboardSortMethod sort = k_ELeaderboardSortMethodNone;
    ELeaderboardDisplayType display = k_ELeaderboardDisplayTypeNone;
  } cases[] = {
      {"find", true, false, k_ELeaderboardSortMethodNone, k_ELeaderboardDisplayTypeNone},
      {"create:ascending:numeric", true, true, k_ELeaderboardSortMethodAscending,
       k_ELeaderboardDisplayTypeNumeric},
      {"create:descending:seconds", true, true, k_ELeaderboardSortMethodDescending,
       k_ELeaderboardDisplayTypeTimeSeconds},
      {"create:ascending:milliseconds", true, true, k_ELeaderboardSortMethodAscending,
       k_ELeaderboardDisplayTypeTimeMilliSeconds},
      {"Find", false},
      {"find:", false},
      {"create", false},
      {"create:", false},
      {"create:ascending", false},
      {"create:ascending:", false},
      {"create::numeric", false},
      {"create:none:numeric", false},
      {"create:ascending:none", false},
      {"create:ascending:numeric:", false},
      {"create:Ascending:numeric", false},
      {"create:descending:minutes", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BoardChoice how;
    how.create = true;
    EXPECT_EQ(BoardChoiceFromText(c.text, &how), c.taken);
    if (c.taken) {
      EXPECT_EQ(how.create, c.create);
      EXPECT_EQ(how.sort, c.sort);
      EXPECT_EQ(how.display, c.display);
    }
  }
  EXPECT_EQ(SortWord(2), "descending");
  EXPECT_EQ(DisplayWord(3), "milliseconds");
  EXPECT_EQ(SortWord(7), "none") << "a value the platform has no name for";
  EXPECT_EQ(DisplayWord(-1), "none");
}

}  // namespace
