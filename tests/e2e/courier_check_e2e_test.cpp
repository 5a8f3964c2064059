#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest/md5_digest.h"
#include "settings/settings.h"
#include "tests/e2e/process.h"

namespace {

TEST(CourierCheck, PrintsTheCheckValueOfTheScoreText) {
  for (const std::string scoreText : {"7", "007", "-5", "", "\xe9"}) {
    SCOPED_TRACE(scoreText);
    const ProcessResult result = RunProcess(COURIER_CHECK_EXE, {scoreText}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, Md5Hex(scoreText + ScoreCheckSecret) + "\n");
    EXPECT_EQ(result.out.find(ScoreCheckSecret), std::string::npos);
  }
}

TEST(CourierCheck, PrintsTheCheckValueOfAnUploadsElementsJoinedBySingleSpaces) {
  const ProcessResult result =
      RunProcess(COURIER_CHECK_EXE, {"--upload", "+1500", "B", "find", "force", "3", "-7"}, {});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, Md5Hex(std::string("+1500 B find force 3 -7") + ScoreCheckSecret) + "\n");
  const ProcessResult bare = RunProcess(COURIER_CHECK_EXE, {"--upload"}, {});
  EXPECT_EQ(bare.out, Md5Hex(std::string("--upload") + ScoreCheckSecret) + "\n")
      << "alone, a score text as before";
  const ProcessResult short3 = RunProcess(COURIER_CHECK_EXE, {"--upload", "1", "B", "find"}, {});
  EXPECT_EQ(short3.status, 2) << "the method missing";
}

// The shell takes a game's quotes away: an argument that holds a space is a quoted board name
// again, and one given with its quotes is taken as given; the text hashed keeps the quotes.
TEST(CourierCheck, TakesABoardNameWithSpacesAsTheGamePassesItBetweenQuotes) {
  const std::string quoted =
      Md5Hex(std::string("1 \"High  scores\" find force 2") + ScoreCheckSecret);
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {"a space in the argument", {"1", "High  scores", "find", "force", "2"}, 0, quoted + "\n"},
      {"given with its quotes", {"1", "\"High  scores\"", "find", "force", "2"}, 0, quoted + "\n"},
      {"given as courier's elements",
       {"1", "\"High", "", "scores\"", "find", "force", "2"},
       0,
       quoted + "\n"},
      {"a name with quotes and no space, as given",
       {"1", "\"B\"", "find", "force"},
       0,
       Md5Hex(std::string("1 \"B\" find force") + ScoreCheckSecret) + "\n"},
      {"the method missing once the name took its elements",
       {"1", "\"High", "scores\"", "find"},
       2,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--upload"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult result = RunProcess(COURIER_CHECK_EXE, args, {});
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
}

TEST(CourierCheck, RefusesAnUploadThatCourierRefusesAsCourierDoes) {
  const std::vector<std::string> details65(65, "1");
  const struct {
    const char* name;
    std::vector<std::string> elements;  // SCORE LEADERBOARD HOW METHOD [DETAIL ...]
    std::string refusal;                // as courier says it
  } cases[] = {
      {"65 details", {}, "element 71 (\"1\"): more than 64 details"},
      {"a score that is no number",
       {"x", "B", "find", "force"},
       "element 2 (\"x\"): not a 32-bit integer"},
      {"an empty board name",
       {"1", "", "find", "force"},
       "element 3 (\"\"): a board name has 1 to 128 bytes"},
      {"a board name of 129 bytes",
       {"1", std::string(129, 'B'), "find", "force"},
       "element 3 (\"" + std::string(129, 'B') + "\"): a board name has 1 to 128 bytes"},
      {"a board name that opens a quote it does not close",
       {"1", "\"High", "find", "force"},
       "element 3 (\"\"High\"): the quoted board name has no closing quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> elements = c.elements;
    if (elements.empty()) {
      elements = {"1", "B", "find", "force"};
      elements.insert(elements.end(), details65.begin(), details65.end());
    }
    std::vector<std::string> args = {"--upload"};
    args.insert(args.end(), elements.begin(), elements.end());
    const ProcessResult result = RunProcess(COURIER_CHECK_EXE, args, {});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("courier-check: -upload: " + c.refusal, 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
    // courier, given the same elements around a check value, refuses them in the same words.
    std::vector<std::string> upload = {"-upload", "-"};
    upload.insert(upload.end(), elements.begin(), elements.begin() + 4);
    upload.push_back(Md5Hex("any"));
    upload.insert(upload.end(), elements.begin() + 4, elements.end());
    const ProcessResult courier = RunProcess(COURIER_EXE, upload, {});
    EXPECT_EQ(courier.status, 23);
    const std::string said = courier.err.substr(0, courier.err.size() - 1);  // less its LF
    EXPECT_EQ(said.rfind("courier: -upload: ", 0), 0u) << courier.err;
    EXPECT_EQ(result.err.rfind("courier-check: -upload: " + said.substr(18) + ";", 0), 0u)
        << courier.err;
  }
}

TEST(CourierCheck, WantsExactlyOneScoreText) {
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"1", "2"}}) {
    const ProcessResult result = RunProcess(COURIER_CHECK_EXE, args, {});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage"), std::string::npos);
  }
  for (const std::string help : {"--help", "-h"}) {
    const ProcessResult result = RunProcess(COURIER_CHECK_EXE, {help}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("usage: courier-check SCORE_TEXT\n", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
