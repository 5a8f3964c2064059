// The extras that decorate an answer (players' names in -entries, the shares of players in
// -achievements, icons still being fetched in -icons) are waited for at most the extras time
// limit, not the result time limit: with a platform that never sends them, a courier that would
// wait an hour for a result still ends 0 with the undecorated answer. A run still going after 10 s
// is killed (and fails), and each test's own time limit of 30 s (tests/e2e/CMakeLists.txt) fails a
// wait as long as the result time limit's default.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const char kMe[] = "76561197960265731";  // the simulated player

class Extras : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(UniqueTempPath("courier_extras"));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "icons");
    fs::copy_file(fs::path(COURIER_EXE).parent_path() / "libsteam_api.so",
                  folder_ / "libsteam_api.so");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A copy of courier beside the simulated platform that waits an hour for each result and
  // extrasSeconds for the extras.
  std::string Courier(const std::string& extrasSeconds) const {
    std::string program = (folder_ / ("courier-" + extrasSeconds)).string();
    if (!fs::exists(program)) {
      const ProcessResult configured =
          RunProcess(COURIER_CONFIGURE_EXE,
                     {"--result-timeout-seconds", "3600", "--extras-timeout-seconds", extrasSeconds,
                      "--output", program, COURIER_EXE},
                     {});
      EXPECT_EQ(configured.status, 0) << configured.err;
    }
    return program;
  }

  struct Case {
    const char* name;
    std::vector<std::string> args;
    Env env;
    const char* extras;  // the extras time limit, in seconds
    std::string answer;
  };

  // Runs each case, killed if still running after 10 s: it must end 0 with its answer.
  void Check(const std::vector<Case>& cases) const {
    ChildSetup killedIfStuck;
    killedIfStuck.timeLimitSeconds = 10;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const ProcessResult result = RunProcess(Courier(c.extras), c.args, c.env, killedIfStuck);
      EXPECT_FALSE(result.stopped);
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.out, c.answer);
    }
  }

  fs::path folder_;
};

const Env kBoard = {{"COURIER_SIM_ENTRIES", std::string(kMe) + ":2:1500"}};
const std::string kBoardLines =
    std::string("board 1 descending numeric\nentry 2 1500 ") + kMe + " me 0 ";
const Env kAchievement = {{"COURIER_SIM_ACHIEVEMENTS", "A=locked"},
                          {"COURIER_SIM_ICONS", "A:4x4"},
                          {"COURIER_SIM_PERCENTAGES", "A=12.5"}};

TEST_F(Extras, NamesNeverSentAreWrittenUnknownAfterTheExtrasTimeLimit) {
  const std::vector<std::string> entries = {"-entries", "-", "B", "find", "friends"};
  const auto named = [](const char* when) {
    return kBoard + Env{{"COURIER_SIM_NAMES", std::string(kMe) + when + "=Me"}};
  };
  Check({
      {"a name learnt far too late", entries, named("@1000000"), "1", kBoardLines + "unknown\n"},
      {"a player the platform has no name for", entries, kBoard, "1", kBoardLines + "unknown\n"},
      // No wait: the one pump every wait does, and what it brought.
      {"no wait, a name that comes at the first pump", entries, named("@1"), "0",
       kBoardLines + "name Me\n"},
      {"no wait, a name that comes at the second pump", entries, named("@2"), "0",
       kBoardLines + "unknown\n"},
  });
}

TEST_F(Extras, SharesNeverSentAreWrittenUnknownAfterTheExtrasTimeLimit) {
  Check({{"shares that never come",
          {"-achievements", "-", "A"},
          kAchievement + Env{{"COURIER_SIM_PERCENTAGES_REQUEST", "never"}},
          "1",
          "achievement A locked 0 visible unknown\ntitle A \ndescription A \n"}});
}

TEST_F(Extras, IconsNeverSentAreWrittenPendingAfterTheExtrasTimeLimit) {
  const std::vector<std::string> icons = {"-icons", "-", (folder_ / "icons").string(), "A"};
  Check({
      {"an icon that never comes", icons, kAchievement + Env{{"COURIER_SIM_ICON_FETCH", "never"}},
       "1", "icon A pending\n"},
      {"no wait, an icon the next pump brings", icons,
       kAchievement + Env{{"COURIER_SIM_ICON_FETCH", "later"}}, "0", "icon A A.png\n"},
  });
}

}  // namespace
