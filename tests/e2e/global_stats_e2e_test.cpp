// -globalstats OUT DAYS NAME [NAME ...]: the totals over all players and their daily history, run
// as a game runs it on the simulated platform with a game file. Each case compares the whole
// journal, the status and the answer.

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
const Lines kReceived = {kStatsInterfaceLine, "SteamAPI_RegisterCallback 1101",
                         "RequestCurrentStats", "deliver UserStatsReceived_t result=1",
                         "SteamAPI_UnregisterCallback 1101"};

// Totals past 32 bits and past a double's exact integers, float totals that need 1, 16 and 17
// digits and one that is not finite, a history longer and one shorter than some days asked for,
// and a statistic the game does not aggregate.
const char kGame[] =
    "stat NumGames int global=9007199254740993 history=41,-57,60,70\n"
    "stat FeetTraveled float global=0.1 history=12.5,1e+300\n"
    "stat Third float global=0.30000000000000004\n"
    "stat Broken float global=-inf history=nan\n"
    "stat Private int default=4\n";

class GlobalStats : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(UniqueTempPath("courier_globalstats"));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "game.txt") << kGame;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs courier on the game; *journal gets the journal's lines.
  ProcessResult Run(const std::vector<std::string>& args, Env env, Lines* journal,
                    const std::string& program = COURIER_EXE) const {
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

// The statistics, then the totals asked with that many days and, when given, their result.
Lines TotalsAsked(const std::string& days, const std::string& delivered) {
  Lines lines = Lines{kInit} + kReceived +
                Lines{"RequestGlobalStats " + days + " -> 1", "SteamAPI_RegisterCallResult 1112 1"};
  if (!delivered.empty()) {
    lines.push_back("deliver GlobalStatsReceived_t 1 result=" + delivered + " ioFailure=false");
  }
  return lines;
}

TEST_F(GlobalStats, EachTotalAndItsHistoryInTheFormThePlatformKnowsItAndNothingStored) {
  Lines journal;
  const ProcessResult result =
      Run({"-globalstats", "-", "3", "NumGames", "FeetTraveled", "Private", "Broken", "NumGames"},
          {}, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  // NumGames keeps four days, three asked: three; FeetTraveled keeps two.
  EXPECT_EQ(result.out,
            "int NumGames 9007199254740993\n"
            "history NumGames 3 41 -57 60\n"
            "float FeetTraveled 0.1\n"
            "history FeetTraveled 2 12.5 1e+300\n"
            "unknown Private\n"
            "float Broken -inf\n"
            "history Broken 1 nan\n"
            "int NumGames 9007199254740993\n"
            "history NumGames 3 41 -57 60\n");
  const Lines numGames = {"GetGlobalStat \"NumGames\"", "GetGlobalStatHistory \"NumGames\" 24"};
  const Lines asked = TotalsAsked("3", "1") + numGames +
                      Lines{"GetGlobalStat \"FeetTraveled\"",
                            "GetGlobalStat \"FeetTraveled\" double",
                            "GetGlobalStatHistory \"FeetTraveled\" double 24",
                            "GetGlobalStat \"Private\"",
                            "GetGlobalStat \"Private\" double",
                            "GetGlobalStat \"Broken\"",
                            "GetGlobalStat \"Broken\" double",
                            "GetGlobalStatHistory \"Broken\" double 24"} +
                      numGames;
  EXPECT_EQ(journal, asked) << "the history asked with room for the days in bytes; no StoreStats";

  // No days: the totals alone, no history asked; a double that needs all 17 digits.
  const fs::path answer = folder_ / "totals.txt";
  const ProcessResult totals =
      Run({"-globalstats", answer.string(), "0", "Third", "NumGames"}, {}, &journal);
  ASSERT_EQ(totals.status, 0) << totals.err;
  EXPECT_EQ(ReadFile(answer.string()),
            "float Third 0.30000000000000004\nint NumGames 9007199254740993\n");
  const Lines totalsOnly =
      TotalsAsked("0", "1") + Lines{"GetGlobalStat \"Third\"", "GetGlobalStat \"Third\" double",
                                    "GetGlobalStat \"NumGames\""};
  EXPECT_EQ(journal, totalsOnly);
}

// A platform that answers more days than asked for, or a negative count, is not trusted: no value
// is read then.
TEST_F(GlobalStats, AHistoryCountBeyondTheDaysAskedIsNoHistory) {
  for (const char* count : {"3", "-1", "2147483647"}) {
    SCOPED_TRACE(count);
    Lines journal;
    const ProcessResult result = Run({"-globalstats", "-", "2", "NumGames"},
                                     {{"COURIER_SIM_HISTORY_COUNT", count}}, &journal);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "int NumGames 9007199254740993\nhistory NumGames 0\n");
  }
  Lines journal;
  const ProcessResult exact =
      Run({"-globalstats", "-", "2", "NumGames"}, {{"COURIER_SIM_HISTORY_COUNT", "2"}}, &journal);
  EXPECT_EQ(exact.out, "int NumGames 9007199254740993\nhistory NumGames 2 41 -57\n");
}

TEST_F(GlobalStats, EveryEndingInItsOrderWritesNothing) {
  const fs::path program = OneSecondCourier(folder_.string());
  const std::string answer = (folder_ / "answer.txt").string();
  const std::string refused = "courier: -globalstats: element 2 (\"";
  const Lines statsFail = {kInit,
                           kStatsInterfaceLine,
                           "SteamAPI_RegisterCallback 1101",
                           "RequestCurrentStats",
                           "deliver UserStatsReceived_t result=3",
                           "SteamAPI_UnregisterCallback 1101"};
  const struct {
    const char* name;
    std::vector<std::string> elements;  // after -globalstats OUT
    Env env;
    Lines journal;
    int status;
    std::string err;  // its start
  } cases[] = {
      {"totals that fail",
       {"1", "NumGames"},
       {{"COURIER_SIM_GLOBAL_STATS", "fail"}},
       TotalsAsked("1", "2"),
       31,
       ""},
      {"totals with an I/O failure",
       {"1", "NumGames"},
       {{"COURIER_SIM_GLOBAL_STATS", "ioerror"}},
       Lines{kInit} + kReceived +
           Lines{"RequestGlobalStats 1 -> 1", "SteamAPI_RegisterCallResult 1112 1",
                 "deliver GlobalStatsReceived_t 1 result=1 ioFailure=true"},
       31,
       ""},
      {"totals refused",
       {"1", "NumGames"},
       {{"COURIER_SIM_GLOBAL_STATS", "nocall"}},
       Lines{kInit} + kReceived + Lines{"RequestGlobalStats 1 -> 0"},
       31,
       ""},
      {"totals not in time",
       {"60", "NumGames"},
       {{"COURIER_SIM_GLOBAL_STATS", "never"}},
       TotalsAsked("60", "") + Lines{"SteamAPI_UnregisterCallResult 1112 1"},
       31,
       ""},
      {"statistics not received",
       {"1", "NumGames"},
       {{"COURIER_SIM_REQUEST", "error"}},
       statsFail,
       16,
       ""},
      {"no interface",
       {"1", "NumGames"},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       {kInit, kStatsInterfaceLine},
       1,
       ""},
      {"days past 60",
       {"61", "NumGames"},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       {kInit},
       23,
       refused + "61\"): not a number of days from 0 to 60\n"},
      {"days below 0", {"-1", "NumGames"}, {}, {kInit}, 23, refused + "-1\")"},
      {"days not a number", {"7d", "NumGames"}, {}, {kInit}, 23, refused + "7d\")"},
      {"days empty", {"", "NumGames"}, {}, {kInit}, 23, refused + "\")"},
      {"no name", {"abc"}, {}, {kInit}, 2, ""},
      {"no days", {}, {}, {kInit}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(answer) << "earlier\n";
    std::vector<std::string> args = {"-globalstats", answer};
    args.insert(args.end(), c.elements.begin(), c.elements.end());
    Lines journal;
    const ProcessResult result = Run(args, c.env, &journal, program.string());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(ReadFile(answer), "earlier\n") << "left as it was";
  }

  // A quote not closed ends at OUT, before DAYS is judged.
  Lines journal;
  const ProcessResult unclosed =
      Run({"-globalstats", "\"" + answer, "61", "NumGames"}, {}, &journal, program.string());
  EXPECT_EQ(unclosed.status, 17);
  EXPECT_EQ(journal, Lines{kInit});
}

}  // namespace
