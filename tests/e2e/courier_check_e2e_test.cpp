#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "digest/md5_digest.h"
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
