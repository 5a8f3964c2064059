// -readuser: another player's achievements and statistics, read into a file or onto standard
// output once the player's own have come and the other player's have been delivered for that
// player. Each case runs the built courier on the simulated platform with a game file and
// compares the whole journal, the status and what courier wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const char* const kInit = kInternalInitLine;
const char* const kStats = kStatsInterfaceLine;
// The player's own statistics, asked for first as -read asks for them.
const Lines kOwn = {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
                    "deliver UserStatsReceived_t result=1", "SteamAPI_UnregisterCallback 1101"};

// Ann, a friend, has unlocked WIN (with a time) and LOSE (without one) and given two statistics;
// Cy, a user, has given nothing (the game's defaults); Bob keeps his private.
const char kGame[] =
    "player 76561197960265731 Me\n"
    "achievement WIN unlocked=1600000000\n"
    "achievement LOSE\n"
    "achievement \"two words\"\n"
    "stat Games int default=3\n"
    "stat Ratio float default=0.5\n"
    "stat LOSE int default=9\n"
    "friend 76561197960265740 Ann achievements=WIN:1700000000,LOSE stats=Games=42,Ratio=0.1\n"
    "user 76561197960265741 Bob private achievements=WIN\n"
    "user 76561197960265742 Cy\n";
const char kAnn[] = "76561197960265740";

// The request for a player's statistics and its result, as courier makes and takes it.
Lines Requested(const std::string& user, const std::string& result = "1",
                const std::string& named = "") {
  return {"RequestUserStats " + user + " -> 1", "SteamAPI_RegisterCallResult 1101 1",
          "deliver UserStatsReceived_t 1 result=" + result +
              " user=" + (named.empty() ? user : named) + " ioFailure=false"};
}

// The reads of one name given: its achievement, then its statistic's forms.
Lines Reads(const std::string& user, const std::string& name, bool integer = false) {
  const std::string quoted = " " + user + " \"" + name + "\"";
  Lines reads = {"GetUserAchievementAndUnlockTime" + quoted, "GetUserStat" + quoted};
  if (!integer) {
    reads.push_back("GetUserStat" + quoted + " float");
  }
  return reads;
}

class ReadUser : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(UniqueTempPath("courier_readuser")) / "My Game";
    fs::remove_all(folder_.parent_path());
    fs::create_directories(folder_);
    std::ofstream(folder_ / "game.txt", std::ios::binary) << kGame;
  }
  void TearDown() override { fs::remove_all(folder_.parent_path()); }

  ProcessResult Run(const std::vector<std::string>& args, Env env, Lines* journal,
                    const std::string& program = COURIER_EXE) {
    const fs::path journalPath = folder_ / "journal.txt";
    fs::remove(journalPath);
    env.emplace_back("COURIER_SIM_JOURNAL", journalPath.string());
    env.emplace_back("COURIER_SIM_GAME", (folder_ / "game.txt").string());
    ProcessResult result = RunProcess(program, args, env);
    *journal = SplitLines(ReadFile(journalPath.string()));
    return result;
  }

  fs::path folder_;
};

TEST_F(ReadUser, WritesTheOtherPlayersLinesWithUnlockTimesAndStoresNothing) {
  const std::string answer = (folder_ / "answer one.txt").string();
  Lines journal;
  // The id with leading zeros is the same player, written back without them.
  const ProcessResult result =
      Run({"-readuser", "\"" + folder_.string() + "/answer", "one.txt\"", std::string("000") + kAnn,
           "WIN", "LOSE", "Games", "Ratio", "X"},
          {}, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(answer),
            "achievement WIN unlocked 1700000000\n"
            "achievement LOSE unlocked 0\n"
            "int LOSE 9\n"  // an achievement and a statistic: both lines, the achievement's first
            "int Games 42\n"
            "float Ratio 0.1\n"
            "unknown X\n");
  EXPECT_EQ(journal, Lines{kInit} + kOwn + Requested(kAnn) + Reads(kAnn, "WIN") +
                         Reads(kAnn, "LOSE", true) + Reads(kAnn, "Games", true) +
                         Reads(kAnn, "Ratio") + Reads(kAnn, "X"))
      << "no StoreStats";

  // Without names: every achievement, the platform's names escaped; a player the file gives
  // nothing for has the game's defaults, and the current player is read as the platform has them.
  const struct {
    const char* user;
    const char* answer;
  } listed[] = {
      {"76561197960265742",
       "achievement WIN locked 0\nachievement LOSE locked 0\nachievement two\\x20words locked 0\n"},
      {"76561197960265731",
       "achievement WIN unlocked 1600000000\nachievement LOSE locked 0\n"
       "achievement two\\x20words locked 0\n"},
  };
  for (const auto& c : listed) {
    SCOPED_TRACE(c.user);
    const ProcessResult every = Run({"-readuser", "-", c.user}, {}, &journal);
    EXPECT_EQ(every.status, 0) << every.err;
    EXPECT_EQ(every.out, c.answer);
    const std::string read = std::string("GetUserAchievementAndUnlockTime ") + c.user;
    const Lines listing = {"GetNumAchievements",   "GetAchievementName 0", read + " \"WIN\"",
                           "GetAchievementName 1", read + " \"LOSE\"",     "GetAchievementName 2",
                           read + " \"two words\""};
    EXPECT_EQ(journal, Lines{kInit} + kOwn + Requested(c.user) + listing);
  }
}

TEST_F(ReadUser, WritesNothingWhenEitherPlayersStatisticsDoNotComeOrAnElementIsRefused) {
  const fs::path program = OneSecondCourier(folder_.string());
  const std::string answer = (folder_.parent_path() / "answer.txt").string();
  std::ofstream(answer, std::ios::binary) << "an earlier answer\n";
  const Lines unanswered = {"RequestUserStats " + std::string(kAnn) + " -> 1",
                            "SteamAPI_RegisterCallResult 1101 1",
                            "SteamAPI_UnregisterCallResult 1101 1"};
  const struct {
    const char* name;
    std::vector<std::string> args;
    Env env;
    Lines journal;  // after the initialiser
    int status;
  } cases[] = {
      {"a private player",
       {"-readuser", answer, "76561197960265741", "WIN"},
       {},
       kOwn + Requested("76561197960265741", "2"),
       33},
      {"a failure",
       {"-readuser", answer, kAnn, "WIN"},
       {{"COURIER_SIM_USER_STATS", "fail"}},
       kOwn + Requested(kAnn, "2"),
       33},
      {"an I/O failure",
       {"-readuser", answer, kAnn, "WIN"},
       {{"COURIER_SIM_USER_STATS", "ioerror"}},
       kOwn + Lines{"RequestUserStats " + std::string(kAnn) + " -> 1",
                    "SteamAPI_RegisterCallResult 1101 1",
                    "deliver UserStatsReceived_t 1 result=1 user=" + std::string(kAnn) +
                        " ioFailure=true"},
       33},
      {"another player's",
       {"-readuser", answer, kAnn, "WIN"},
       {{"COURIER_SIM_USER_STATS", "otheruser"}},
       kOwn + Requested(kAnn, "1", "76561197960265741"),
       33},
      {"no call",
       {"-readuser", answer, kAnn, "WIN"},
       {{"COURIER_SIM_USER_STATS", "nocall"}},
       kOwn + Lines{"RequestUserStats " + std::string(kAnn) + " -> 0"},
       33},
      {"no result in time",
       {"-readuser", answer, kAnn, "WIN"},
       {{"COURIER_SIM_USER_STATS", "never"}},
       kOwn + unanswered,
       33},
      {"the player's own not delivered",
       {"-readuser", answer, kAnn, "WIN"},
       {{"COURIER_SIM_REQUEST", "error"}},
       {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
        "deliver UserStatsReceived_t result=3", "SteamAPI_UnregisterCallback 1101"},
       16},
      {"no interface",
       {"-readuser", answer, kAnn},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       {kStats},
       1},
      {"no player", {"-readuser", answer}, {}, {}, 2},
      {"no player after a quoted path", {"-readuser", "\"a", "b\""}, {}, {}, 2},
      {"a quote not closed", {"-readuser", "\"" + answer, kAnn}, {}, {}, 17},
      {"a folder that does not exist",
       {"-readuser", (folder_.parent_path() / "none" / "answer.txt").string(), kAnn, "WIN"},
       {},
       kOwn + Requested(kAnn) + Reads(kAnn, "WIN"),
       17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines journal;
    const ProcessResult result = Run(c.args, c.env, &journal, program.string());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(journal, Lines{kInit} + c.journal);
    EXPECT_EQ(ReadFile(answer), "an earlier answer\n") << "left as it was";
  }
  // An id that is not one is refused before anything is called, standard error naming it.
  for (const char* id : {"0", "00000000000000000000", "+1", "-1", "7656119796026574x",
                         "18446744073709551616", "000000000000000000001", "1e3", ""}) {
    SCOPED_TRACE(id);
    Lines journal;
    const ProcessResult result = Run({"-readuser", answer, id, "WIN"}, {}, &journal);
    EXPECT_EQ(result.status, 23);
    EXPECT_EQ(journal, Lines{kInit});
    EXPECT_EQ(result.err, "courier: -readuser: element 2 (\"" + std::string(id) +
                              "\"): not a player's id (1 to 20 digits, 1 to "
                              "18446744073709551615)\n");
  }
  Lines journal;
  EXPECT_EQ(Run({"-readuser", answer, "18446744073709551615"}, {}, &journal).status, 0)
      << "the largest id is one";
}

}  // namespace
