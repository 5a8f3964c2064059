#include "score/leaderboard_arguments.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A board name between double quotes holds spaces, and the elements after it are read from where
// it ends; a refusal names the element where the name starts.
TEST(ReadEntriesArguments, ReadsAQuotedBoardNameAndTheRangeAfterIt) {
  const struct {
    const char* tail;
    ArgumentsRead outcome;
    const char* leaderboard;  // when read; else the refusal
    int32_t first = 0;
    int32_t last = 0;
  } cases[] = {
      {"-entries - \"Feet Traveled\" find global 2 5", ArgumentsRead::kRead, "Feet Traveled", 2, 5},
      {"-entries \"my answer.txt\" \"Quickest  Win\" create:ascending:seconds around -1 3",
       ArgumentsRead::kRead, "Quickest  Win", -1, 3},
      {"-entries - \"Highscores\" find global 1 1", ArgumentsRead::kRead, "\"Highscores\"", 1, 1},
      {"-entries - \"Feet Traveled\" find friends", ArgumentsRead::kRead, "Feet Traveled"},
      {"-entries - \"Feet Traveled\" find top 1 2", ArgumentsRead::kRefused,
       "element 5 (\"top\"): not global, around, friends or users"},
      {"-entries - \"Feet Traveled find global 1 10", ArgumentsRead::kRefused,
       "element 2 (\"\"Feet\"): the quoted board name has no closing quote"},
      {"-entries - \"Feet", ArgumentsRead::kRefused,
       "element 2 (\"\"Feet\"): the quoted board name has no closing quote"},
      {"-entries - \"Feet Traveled\"x find friends", ArgumentsRead::kRefused,
       "element 2 (\"\"Feet\"): the quoted board name has text after its closing quote"},
      {"-entries - \"\" find friends", ArgumentsRead::kRefused,
       "element 2 (\"\"\"\"): a board name has 1 to 128 bytes"},
      {"-entries \"a b\" \"Feet Traveled find friends", ArgumentsRead::kRefused,
       "element 3 (\"\"Feet\"): the quoted board name has no closing quote"},
      {"-entries \"a b - \"Feet Traveled\" find friends", ArgumentsRead::kPathNotWellFormed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const EntriesArguments read = ReadEntriesArguments(SplitArguments(c.tail));
    EXPECT_EQ(read.outcome, c.outcome);
    if (c.outcome == ArgumentsRead::kRead) {
      EXPECT_EQ(read.request.leaderboard, c.leaderboard);
      EXPECT_EQ(read.request.first, c.first);
      EXPECT_EQ(read.request.last, c.last);
    } else {
      EXPECT_EQ(read.refusal, c.leaderboard);
    }
  }
  // The quoted name takes its elements: too few are left after it (status 2), as without quotes.
  EXPECT_THROW(ReadEntriesArguments(SplitArguments("-entries - \"Feet Traveled\" find")),
               std::out_of_range);
  EXPECT_THROW(ReadEntriesArguments(SplitArguments("-entries - \"Feet Traveled\" find global 1")),
               std::out_of_range);
  const std::string name128 = "\"" + std::string(63, 'a') + " " + std::string(64, 'b') + "\"";
  EXPECT_EQ(ReadEntriesArguments(SplitArguments("-entries - " + name128 + " find friends"))
                .request.leaderboard.size(),
            128U);
  EXPECT_EQ(
      ReadEntriesArguments(SplitArguments("-entries - " + name128 + "x find friends")).outcome,
      ArgumentsRead::kRefused);
  const std::string name129 = "\"" + std::string(64, 'a') + " " + std::string(64, 'b') + "\"";
  EXPECT_EQ(ReadEntriesArguments(SplitArguments("-entries - " + name129 + " find friends")).refusal,
            "element 2 (\"" + name129 + "\"): a board name has 1 to 128 bytes")
      << "the name shown whole, with its quotes";
}

TEST(ReadUploadArguments, ChecksAQuotedBoardNameWithItsQuotes) {
  const struct {
    const char* tail;
    ArgumentsRead outcome;
    const char* leaderboard;  // when read; else the refusal
    const char* checked = "";
    const char* checkValue = "";
  } cases[] = {
      {"-upload - 1500 \"Feet Traveled\" find force CHECK", ArgumentsRead::kRead, "Feet Traveled",
       "1500 \"Feet Traveled\" find force", "CHECK"},
      {"-upload - 7 \"a  b\" find best C 3 -7", ArgumentsRead::kRead, "a  b",
       "7 \"a  b\" find best 3 -7", "C"},
      {"-upload - 7 Highscores find best C 1", ArgumentsRead::kRead, "Highscores",
       "7 Highscores find best 1", "C"},
      {"-upload - 7 \"Highscores\" find best C", ArgumentsRead::kRead, "\"Highscores\"",
       "7 \"Highscores\" find best", "C"},
      {"-upload - 7 \"Feet Traveled\" find replace C", ArgumentsRead::kRefused,
       "element 6 (\"replace\"): not best or force"},
      {"-upload - 7 \"Feet Traveled\" find best C x", ArgumentsRead::kRefused,
       "element 8 (\"x\"): not a 32-bit integer"},
      {"-upload - 7 \"Feet Traveled find best C", ArgumentsRead::kRefused,
       "element 3 (\"\"Feet\"): the quoted board name has no closing quote"},
      {"-upload - x \"Feet Traveled find best C", ArgumentsRead::kRefused,
       "element 2 (\"x\"): not a 32-bit integer"},
      {"-upload - 7 \"Feet\"Traveled\" find best C", ArgumentsRead::kRead, "\"Feet\"Traveled\"",
       "7 \"Feet\"Traveled\" find best", "C"},
      {"-upload - 7 \"\" find best C", ArgumentsRead::kRefused,
       "element 3 (\"\"\"\"): a board name has 1 to 128 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const UploadArguments read = ReadUploadArguments(SplitArguments(c.tail));
    EXPECT_EQ(read.outcome, c.outcome);
    if (c.outcome == ArgumentsRead::kRead) {
      EXPECT_EQ(read.request.leaderboard, c.leaderboard);
      EXPECT_EQ(read.request.checkedText, c.checked);
      EXPECT_EQ(read.request.checkValue, c.checkValue);
    } else {
      EXPECT_EQ(read.refusal, c.leaderboard);
    }
  }
  EXPECT_THROW(ReadUploadArguments(SplitArguments("-upload - 7 \"Feet Traveled\" find best")),
               std::out_of_range)
      << "CHECK missing once the name has taken two elements";
}

}  // namespace
