#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "digest/md5_digest.h"
#include "settings/settings.h"
#include "settings/settings_block.h"
#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

struct Case {
  const char* name;
  std::vector<std::string> args;
  Env env;
  Lines journal;
  int status;
};

// Stands for the initialiser's line, which depends on the family of the library beside courier.
const char kInitLine[] = "(init)";
const Lines kInit = {kInitLine};
const char* const kStats = kStatsInterfaceLine;
const char kFriends[] = "GetISteamFriends 3 5 \"SteamFriends015\"";
// A store the platform takes, then its answer, which courier waits for.
const Lines kStore = {kStats, "StoreStats", "SteamAPI_RegisterCallback 1102",
                      "deliver UserStatsStored_t result=1", "SteamAPI_UnregisterCallback 1102"};

// Whether a journal line is part of the wait for the store's answer, which a courier set not to
// wait leaves out.
bool OfTheStoreWait(const std::string& line) {
  return line == "SteamAPI_RegisterCallback 1102" || line == "SteamAPI_UnregisterCallback 1102" ||
         line.rfind("deliver UserStatsStored_t ", 0) == 0;
}

// The check value a game computes for a score text; worked out here from the digest and the
// secret directly rather than through courier's own check code.
std::string Check(const std::string& scoreText) {
  return Md5Hex(scoreText + std::string(ScoreCheckSecret));
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

Lines Notice(const std::string& text, const std::string& caption) {
  return {"MessageBoxA \"" + text + "\" \"" + caption + "\" 4096"};
}

Lines Found(const std::string& board) {
  return {kStats, "FindLeaderboard \"" + board + "\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
          "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false"};
}

Lines Uploaded(const std::string& score, const std::string& success = "true",
               const std::string& ioFailure = "false") {
  return {kStats, "UploadLeaderboardScore 1001 1 " + score + " null 0 -> 2",
          "SteamAPI_RegisterCallResult 1106 2",
          "deliver LeaderboardScoreUploaded_t 2 success=" + success + " ioFailure=" + ioFailure};
}

const Lines kSubmitted = Notice("Score submited to Steam!", "Message");
const Lines kCheckError = Notice("Check error", "Message");
const Lines kFindFailed = Notice("Something got wrong... please try again later.", "Warning");
const Lines kNoLeaderboard = Notice("Something got wrong... no leaderboard found.", "Warning");
const Lines kUploadFailed =
    Notice("Something got wrong... Score could not be uploaded to Steam.", "Warning");

// A courier beside a simulated library of one family of the platform's releases, with notices
// on, or off (a copy set by courier-configure): every case runs in each, and with notices off the
// journal is the same less its notices, the status the same. A copy set not to wait for the
// store's answer runs every case too: its journal is the same less that wait, 1.2.0's journal.
struct Family {
  const char* name;
  const char* program;
  const char* initLine;
  bool noticesShown;
  bool storeWait;
};

const Family kFamilies[] = {
    {"internal", COURIER_EXE, "SteamInternal_SteamAPI_Init null", true, true},
    {"classic", COURIER_CLASSIC_EXE, "SteamAPI_Init", true, true},
    {"quiet", COURIER_QUIET_EXE, "SteamInternal_SteamAPI_Init null", false, true},
    {"nowait", COURIER_NO_WAIT_EXE, "SteamInternal_SteamAPI_Init null", true, false},
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.name; }

class CourierRun : public ::testing::TestWithParam<Family> {
 protected:
  void Expect(const Case& c) {
    SCOPED_TRACE(c.name);
    Lines expected;
    for (const std::string& line : c.journal) {
      if (line == kInitLine) {
        expected.push_back(GetParam().initLine);
      } else if ((GetParam().noticesShown || line.rfind("MessageBoxA ", 0) != 0) &&
                 (GetParam().storeWait || !OfTheStoreWait(line))) {
        expected.push_back(line);
      }
    }
    const std::string journal = UniqueTempPath("courier_e2e_journal");
    std::remove(journal.c_str());
    Env env = c.env;
    env.emplace_back("COURIER_SIM_JOURNAL", journal);
    const ProcessResult result = RunProcess(GetParam().program, c.args, env);
    const std::string journalText = ReadFile(journal);
    EXPECT_EQ(SplitLines(journalText), expected);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "") << "courier writes nothing to standard output";
    for (const std::string& text : {journalText, result.out, result.err}) {
      EXPECT_EQ(text.find(ScoreCheckSecret), std::string::npos) << "the secret leaked";
    }
  }
};

TEST_P(CourierRun, SimpleVerbsMakeTheirOneCallThenStoreStatistics) {
  const Case cases[] = {
      {"achv",
       {"-achv", "ACH_WIN_ONE_GAME"},
       {},
       kInit + Lines{kStats, "SetAchievement \"ACH_WIN_ONE_GAME\""} + kStore,
       0},
      {"achv uses the first word only",
       {"-achv", "NAME", "more", "words"},
       {},
       kInit + Lines{kStats, "SetAchievement \"NAME\""} + kStore,
       0},
      {"achv with two spaces has an empty name",
       {"-achv  NAME"},
       {},
       kInit + Lines{kStats, "SetAchievement \"\""} + kStore,
       0},
      {"an empty argument is an empty element",
       {"-achv", "", "NAME"},
       {},
       kInit + Lines{kStats, "SetAchievement \"\""} + kStore,
       0},
      {"names keep quotes, backslashes, control and high bytes",
       {"-achv", "\"a\\b\xe9\t\x7f\x1f~"},
       {},
       kInit + Lines{kStats, "SetAchievement \"\\\"a\\\\b\\xe9\\x09\\x7f\\x1f~\""} + kStore,
       0},
      {"stats 12abc",
       {"-stats", "S", "12abc"},
       {},
       kInit + Lines{kStats, "SetStat \"S\" 12"} + kStore,
       0},
      {"stats abc",
       {"-stats", "S", "abc"},
       {},
       kInit + Lines{kStats, "SetStat \"S\" 0"} + kStore,
       0},
      {"stats -7",
       {"-stats", "S", "-7"},
       {},
       kInit + Lines{kStats, "SetStat \"S\" -7"} + kStore,
       0},
      {"stats with two trailing spaces",
       {"-stats S  "},
       {},
       kInit + Lines{kStats, "SetStat \"S\" 0"} + kStore,
       0},
      {"stats beyond 32 bits",
       {"-stats", "S", "99999999999"},
       {},
       kInit + Lines{kStats, "SetStat \"S\" 2147483647"} + kStore,
       0},
      {"indicate",
       {"-indicate", "A", "3", "10"},
       {},
       kInit + Lines{kStats, "IndicateAchievementProgress \"A\" 3 10"} + kStore,
       0},
      {"clear ignores further elements",
       {"-clear", "x", "y"},
       {},
       kInit + Lines{kStats, "ResetAllStats true"} + kStore,
       0},
      {"resetstats keeps the achievements",
       {"-resetstats", "x"},
       {},
       kInit + Lines{kStats, "ResetAllStats false"} + kStore,
       0},
      {"showleaderboards",
       {"-showleaderboards"},
       {},
       kInit +
           Lines{kFriends,
                 "ActivateGameOverlayToWebPage \"" + std::string(OverlayPageAddress) + "\""} +
           kStore,
       0},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, OnlyAnExactVerbIsCarriedOut) {
  const Case cases[] = {
      {"empty tail", {}, {}, kInit, 0},
      {"upper case", {"-ACHV", "X"}, {}, kInit + kStore, 0},
      {"a byte more", {"-achvx", "X"}, {}, kInit + kStore, 0},
      {"a prefix", {"-ach", "X"}, {}, kInit + kStore, 0},
      {"tab and argument joined", {"-achv\tX"}, {}, kInit + kStore, 0},
      {"leading space", {" -achv", "X"}, {}, kInit + kStore, 0},
      {"empty verb", {"", "-achv", "X"}, {}, kInit + kStore, 0},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, AFailedInitialisationEndsTheRunSilentlyWithStatus4) {
  const Env fail = {{"COURIER_SIM_INIT", "fail"}};
  const Case cases[] = {
      {"achv", {"-achv", "X"}, fail, kInit, 4},
      {"score", {"-score", "7", "B", Check("7")}, fail, kInit, 4},
      {"too few elements", {"-indicate"}, fail, kInit, 4},
      {"empty", {}, fail, kInit, 4},
      // The library fills the whole buffer for its failure text, with or without its zero.
      {"a failure text of 1023 bytes",
       {"-achv", "X"},
       {{"COURIER_SIM_INIT", "faillong"}},
       kInit,
       4},
      {"a failure text with no zero",
       {"-achv", "X"},
       {{"COURIER_SIM_INIT", "failunterminated"}},
       kInit,
       4},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, TooFewElementsDoNothingAndEndWithStatus2) {
  const Case cases[] = {
      {"achv", {"-achv"}, {}, kInit + Lines{kStats}, 2},
      {"stats", {"-stats", "S"}, {}, kInit + Lines{kStats}, 2},
      {"indicate", {"-indicate", "A", "3"}, {}, kInit + Lines{kStats}, 2},
      {"score without a check value", {"-score", "7", "B"}, {}, kInit, 2},
      {"score alone", {"-score"}, {}, kInit, 2},
      {"a trailing space adds no element", {"-achv "}, {}, kInit + Lines{kStats}, 2},
      {"players without OUT", {"-players"}, {}, kInit, 2},
      {"entries for users without an id", {"-entries", "-", "B", "find", "users"}, {}, kInit, 2},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, AMissingInterfaceIsNotCalledAndEndsWithStatus1) {
  // Every verb against each interface withheld: a verb fails only for the interface it uses, and
  // statistics are stored whenever the statistics interface is there.
  const Env missing = {{"COURIER_SIM_INTERFACES", "missing"}};
  const Env noStats = {{"COURIER_SIM_INTERFACES", "nostats"}};
  const Env noFriends = {{"COURIER_SIM_INTERFACES", "nofriends"}};
  const std::vector<std::string> achv = {"-achv", "X"};
  const std::vector<std::string> stats = {"-stats", "S", "5"};
  const std::vector<std::string> clear = {"-clear"};
  const std::vector<std::string> indicate = {"-indicate", "A", "3", "10"};
  const std::vector<std::string> score = {"-score", "7", "B", Check("7")};
  const std::vector<std::string> overlay = {"-showleaderboards"};
  const Lines overlayLine = {"ActivateGameOverlayToWebPage \"" + std::string(OverlayPageAddress) +
                             "\""};
  const Case cases[] = {
      {"achv, none", achv, missing, kInit + Lines{kStats, kStats}, 1},
      {"achv, no stats", achv, noStats, kInit + Lines{kStats, kStats}, 1},
      {"achv, no friends", achv, noFriends, kInit + Lines{kStats, "SetAchievement \"X\""} + kStore,
       0},
      {"stats, no stats", stats, noStats, kInit + Lines{kStats, kStats}, 1},
      {"stats, no friends", stats, noFriends, kInit + Lines{kStats, "SetStat \"S\" 5"} + kStore, 0},
      {"clear, no stats", clear, noStats, kInit + Lines{kStats, kStats}, 1},
      {"clear, no friends", clear, noFriends, kInit + Lines{kStats, "ResetAllStats true"} + kStore,
       0},
      {"resetstats, no stats", {"-resetstats"}, noStats, kInit + Lines{kStats, kStats}, 1},
      {"indicate, no stats", indicate, noStats, kInit + Lines{kStats, kStats}, 1},
      {"indicate, no friends", indicate, noFriends,
       kInit + Lines{kStats, "IndicateAchievementProgress \"A\" 3 10"} + kStore, 0},
      {"showleaderboards, none", overlay, missing, kInit + Lines{kFriends, kStats}, 1},
      {"showleaderboards, no friends", overlay, noFriends, kInit + Lines{kFriends} + kStore, 1},
      {"showleaderboards, no stats", overlay, noStats,
       kInit + Lines{kFriends} + overlayLine + Lines{kStats}, 1},
      {"unknown verb, none", {"-nothing"}, missing, kInit + Lines{kStats}, 1},
      {"unknown verb, no friends", {"-nothing"}, noFriends, kInit + kStore, 0},
      {"score, none", score, missing, kInit + Lines{kStats} + kFindFailed + Lines{kStats}, 1},
      {"score, no stats", score, noStats, kInit + Lines{kStats} + kFindFailed + Lines{kStats}, 1},
      {"score, no friends", score, noFriends,
       kInit + Found("B") + Uploaded("7") + kSubmitted + kStore, 0},
      // The missing interface wins over the score's own ending.
      {"refused score, no stats",
       {"-score", "7", "B", "0"},
       noStats,
       kInit + kCheckError + Lines{kStats},
       1},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, TooFewElementsWinOverAMissingInterface) {
  // The accessor is called first, the elements read next: a command lacking elements ends with
  // status 2 even when the interface is missing too.
  const Env missing = {{"COURIER_SIM_INTERFACES", "missing"}};
  const Case cases[] = {
      {"achv", {"-achv"}, missing, kInit + Lines{kStats}, 2},
      {"stats", {"-stats", "S"}, missing, kInit + Lines{kStats}, 2},
      {"indicate", {"-indicate", "A", "3"}, missing, kInit + Lines{kStats}, 2},
      {"score", {"-score", "7", "B"}, missing, kInit, 2},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, TheScoreCheckCoversTheTextExactly) {
  const std::string check7 = Check("7");
  const Case cases[] = {
      {"007 with its own value",
       {"-score", "007", "B", Check("007")},
       {},
       kInit + Found("B") + Uploaded("7") + kSubmitted + kStore,
       0},
      {"007 with the value of 7",
       {"-score", "007", "B", check7},
       {},
       kInit + kCheckError + kStore,
       5},
      {"-5",
       {"-score", "-5", "B", Check("-5")},
       {},
       kInit + Found("B") + Uploaded("-5") + kSubmitted + kStore,
       0},
      {"+5",
       {"-score", "+5", "B", Check("+5")},
       {},
       kInit + Found("B") + Uploaded("5") + kSubmitted + kStore,
       0},
      {"12abc",
       {"-score", "12abc", "B", Check("12abc")},
       {},
       kInit + Found("B") + Uploaded("12") + kSubmitted + kStore,
       0},
      {"letters",
       {"-score", "abc", "B", Check("abc")},
       {},
       kInit + Found("B") + Uploaded("0") + kSubmitted + kStore,
       0},
      {"empty score text",
       {"-score", "", "B", Check("")},
       {},
       kInit + Found("B") + Uploaded("0") + kSubmitted + kStore,
       0},
      {"a fifth element is ignored",
       {"-score", "7", "B", check7, "extra"},
       {},
       kInit + Found("B") + Uploaded("7") + kSubmitted + kStore,
       0},
      {"upper-case digits",
       {"-score", "7", "B", UpperCase(check7)},
       {},
       kInit + kCheckError + kStore,
       5},
      {"a character more", {"-score", "7", "B", check7 + "0"}, {}, kInit + kCheckError + kStore, 5},
      {"a character less",
       {"-score", "7", "B", check7.substr(1)},
       {},
       kInit + kCheckError + kStore,
       5},
      {"empty check value", {"-score", "7", "B", "", "x"}, {}, kInit + kCheckError + kStore, 5},
      {"a score beyond 32 bits is clamped",
       {"-score", "99999999999", "B", Check("99999999999")},
       {},
       kInit + Found("B") + Uploaded("2147483647") + kSubmitted + kStore,
       0},
      {"empty leaderboard name",
       {"-score", "7", "", check7},
       {},
       kInit + Found("") + Uploaded("7") + kSubmitted + kStore,
       0},
      // -score reads no quoted name: its elements are cut at every space, as they always were.
      {"a quoted name with a space: CHECK is the name's second element",
       {"-score", "7", "\"Feet Traveled\"", check7},
       {},
       kInit + kCheckError + kStore,
       5},
      {"a name that opens a quote, taken as it stands",
       {"-score", "7", "\"Feet", check7},
       {},
       kInit + Found("\\\"Feet") + Uploaded("7") + kSubmitted + kStore,
       0},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

// Lasting failures (the same request fails again) end with 5 to 8, passing ones with 9 to 12.
TEST_P(CourierRun, EverySubmissionEndingHasItsStatusAndNoticeThenStoresStatistics) {
  const std::vector<std::string> score = {"-score", "7", "B", Check("7")};
  const Lines notFound = {
      kStats, "FindLeaderboard \"B\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
      "deliver LeaderboardFindResult_t 1 found=false leaderboard=0 ioFailure=false"};
  const Lines ioFailed = {
      kStats, "FindLeaderboard \"B\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
      "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=true"};
  const Lines ioFailedEmpty = {
      kStats, "FindLeaderboard \"B\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
      "deliver LeaderboardFindResult_t 1 found=false leaderboard=0 ioFailure=true"};
  const Lines noHandle = {
      kStats, "FindLeaderboard \"B\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
      "deliver LeaderboardFindResult_t 1 found=true leaderboard=0 ioFailure=false"};
  const Case cases[] = {
      {"find not found",
       score,
       {{"COURIER_SIM_FIND", "notfound"}},
       kInit + notFound + kFindFailed + kStore,
       6},
      {"find I/O failure",
       score,
       {{"COURIER_SIM_FIND", "ioerror"}},
       kInit + ioFailed + kFindFailed + kStore,
       11},
      {"find I/O failure, the record saying not found",
       score,
       {{"COURIER_SIM_FIND", "ioerrorempty"}},
       kInit + ioFailedEmpty + kFindFailed + kStore,
       11},
      {"found with handle 0",
       score,
       {{"COURIER_SIM_FIND", "nohandle"}},
       kInit + noHandle + kNoLeaderboard + kStore,
       7},
      {"find hands back no call",
       score,
       {{"COURIER_SIM_FIND", "nocall"}},
       kInit + Lines{kStats, "FindLeaderboard \"B\" -> 0"} + kFindFailed + kStore,
       11},
      {"upload fails",
       score,
       {{"COURIER_SIM_UPLOAD", "fail"}},
       kInit + Found("B") + Uploaded("7", "false") + kUploadFailed + kStore,
       8},
      {"upload I/O failure",
       score,
       {{"COURIER_SIM_UPLOAD", "ioerror"}},
       kInit + Found("B") + Uploaded("7", "true", "true") + kUploadFailed + kStore,
       12},
      {"upload hands back no call",
       score,
       {{"COURIER_SIM_UPLOAD", "nocall"}},
       kInit + Found("B") + Lines{kStats, "UploadLeaderboardScore 1001 1 7 null 0 -> 0"} +
           kUploadFailed + kStore,
       12},
      {"slow platform, other leaderboard handle",
       score,
       {{"COURIER_SIM_PUMPS", "100"}, {"COURIER_SIM_LEADERBOARD", "18446744073709551615"}},
       kInit +
           Lines{kStats, "FindLeaderboard \"B\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
                 std::string("deliver LeaderboardFindResult_t 1 found=true ") +
                     "leaderboard=18446744073709551615 ioFailure=false",
                 kStats, "UploadLeaderboardScore 18446744073709551615 1 7 null 0 -> 2",
                 "SteamAPI_RegisterCallResult 1106 2",
                 "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false"} +
           kSubmitted + kStore,
       0},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, WhatThePlatformRefusesEndsWithStatus13OrAtTheStore14) {
  // The platform knows one achievement and two statistics, one of them a float.
  const Env known = {{"COURIER_SIM_ACHIEVEMENTS", "ACH_WIN_ONE_GAME=locked"},
                     {"COURIER_SIM_STATS", "NumGames=3,FeetTraveled=float"}};
  const Env storeRefused = {{"COURIER_SIM_STORE", "refused"}};
  const Env both = known + storeRefused;
  const Lines refusedStore = {kStats, "StoreStats -> false"};
  const std::vector<std::string> score = {"-score", "7", "B", Check("7")};
  const Case cases[] = {
      {"a known achievement",
       {"-achv", "ACH_WIN_ONE_GAME"},
       known,
       kInit + Lines{kStats, "SetAchievement \"ACH_WIN_ONE_GAME\""} + kStore,
       0},
      {"an unknown achievement",
       {"-achv", "ACH_WIN_ONE_GAEM"},
       known,
       kInit + Lines{kStats, "SetAchievement \"ACH_WIN_ONE_GAEM\" -> false"} + kStore,
       13},
      {"an integer statistic",
       {"-stats", "NumGames", "12"},
       known,
       kInit + Lines{kStats, "SetStat \"NumGames\" 12"} + kStore,
       0},
      {"a float statistic through the integer form",
       {"-stats", "FeetTraveled", "12"},
       known,
       kInit + Lines{kStats, "SetStat \"FeetTraveled\" 12 -> false"} + kStore,
       13},
      {"an unknown statistic",
       {"-stats", "NumGame", "12"},
       known,
       kInit + Lines{kStats, "SetStat \"NumGame\" 12 -> false"} + kStore,
       13},
      {"progress of a known achievement",
       {"-indicate", "ACH_WIN_ONE_GAME", "3", "10"},
       known,
       kInit + Lines{kStats, "IndicateAchievementProgress \"ACH_WIN_ONE_GAME\" 3 10"} + kStore,
       0},
      {"progress of an unknown achievement",
       {"-indicate", "ACH_X", "3", "10"},
       known,
       kInit + Lines{kStats, "IndicateAchievementProgress \"ACH_X\" 3 10 -> false"} + kStore,
       13},
      {"a refused reset",
       {"-clear"},
       {{"COURIER_SIM_RESET", "refused"}},
       kInit + Lines{kStats, "ResetAllStats true -> false"} + kStore,
       13},
      {"a refused reset keeping the achievements",
       {"-resetstats"},
       {{"COURIER_SIM_RESET", "refused"}},
       kInit + Lines{kStats, "ResetAllStats false -> false"} + kStore,
       13},
      {"an empty list knows no name",
       {"-achv", "ACH_WIN_ONE_GAME"},
       {{"COURIER_SIM_ACHIEVEMENTS", ""}},
       kInit + Lines{kStats, "SetAchievement \"ACH_WIN_ONE_GAME\" -> false"} + kStore,
       13},
      // The store comes last: its refusal is the run's ending only when nothing went wrong before.
      {"achievement done, store refused",
       {"-achv", "ACH_WIN_ONE_GAME"},
       both,
       kInit + Lines{kStats, "SetAchievement \"ACH_WIN_ONE_GAME\""} + refusedStore,
       14},
      {"achievement refused, store refused",
       {"-achv", "ACH_WIN_ONE_GAEM"},
       both,
       kInit + Lines{kStats, "SetAchievement \"ACH_WIN_ONE_GAEM\" -> false"} + refusedStore,
       13},
      {"unknown verb, store refused", {"-nothing"}, storeRefused, kInit + refusedStore, 14},
      {"showleaderboards, store refused",
       {"-showleaderboards"},
       storeRefused,
       kInit +
           Lines{kFriends,
                 "ActivateGameOverlayToWebPage \"" + std::string(OverlayPageAddress) + "\""} +
           refusedStore,
       14},
      {"score submitted, store refused", score, storeRefused,
       kInit + Found("B") + Uploaded("7") + kSubmitted + refusedStore, 14},
      {"score refused, store refused",
       {"-score", "7", "B", "0"},
       storeRefused,
       kInit + kCheckError + refusedStore,
       5},
      {"no leaderboard, store refused",
       score,
       {{"COURIER_SIM_FIND", "nohandle"}, {"COURIER_SIM_STORE", "refused"}},
       kInit +
           Lines{kStats, "FindLeaderboard \"B\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
                 "deliver LeaderboardFindResult_t 1 found=true leaderboard=0 ioFailure=false"} +
           kNoLeaderboard + refusedStore,
       7},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, ClearachvTakesAnAchievementBackThenStoresAsAchvDoes) {
  const Env known = {{"COURIER_SIM_ACHIEVEMENTS", "ACH_WIN_ONE_GAME=unlocked"}};
  const Env storeRefused = known + Env{{"COURIER_SIM_STORE", "refused"}};
  const Lines refusedStore = {kStats, "StoreStats -> false"};
  const Case cases[] = {
      {"a known achievement",
       {"-clearachv", "ACH_WIN_ONE_GAME", "more"},
       known,
       kInit + Lines{kStats, "ClearAchievement \"ACH_WIN_ONE_GAME\""} + kStore,
       0},
      {"an unknown achievement",
       {"-clearachv", "ACH_WIN_ONE_GAEM"},
       known,
       kInit + Lines{kStats, "ClearAchievement \"ACH_WIN_ONE_GAEM\" -> false"} + kStore,
       13},
      {"done, store refused",
       {"-clearachv", "ACH_WIN_ONE_GAME"},
       storeRefused,
       kInit + Lines{kStats, "ClearAchievement \"ACH_WIN_ONE_GAME\""} + refusedStore,
       14},
      {"refused, store refused",
       {"-clearachv", "X"},
       storeRefused,
       kInit + Lines{kStats, "ClearAchievement \"X\" -> false"} + refusedStore,
       13},
      {"no name", {"-clearachv"}, known, kInit + Lines{kStats}, 2},
      {"no statistics interface",
       {"-clearachv", "ACH_WIN_ONE_GAME"},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       kInit + Lines{kStats, kStats},
       1},
      {"no friends interface: not needed",
       {"-clearachv", "ACH_WIN_ONE_GAME"},
       {{"COURIER_SIM_INTERFACES", "nofriends"}},
       kInit + Lines{kStats, "ClearAchievement \"ACH_WIN_ONE_GAME\""} + kStore,
       0},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
}

TEST_P(CourierRun, OverlayOpensOnlyAPageThePlatformNamesAndStoresNothing) {
  // Every page the platform names for the call, spelt as it spells them.
  for (const char* page : {"Friends", "Community", "Players", "Settings", "OfficialGameGroup",
                           "Stats", "Achievements"}) {
    Expect({page,
            {"-overlay", page},
            {},
            kInit + Lines{kFriends, "ActivateGameOverlay \"" + std::string(page) + "\""},
            0});
  }
  const Env noFriends = {{"COURIER_SIM_INTERFACES", "nofriends"}};
  // The page is checked before anything is called, the accessor included.
  const Case cases[] = {
      {"further elements ignored",
       {"-overlay", "Stats", "Friends"},
       {},
       kInit + Lines{kFriends, "ActivateGameOverlay \"Stats\""},
       0},
      {"the platform's documentation spells the pages in lower case; passed as given",
       {"-overlay", "achievements"},
       {},
       kInit + Lines{kFriends, "ActivateGameOverlay \"achievements\""},
       0},
      {"no page of the platform", {"-overlay", "Inventory"}, {}, kInit, 26},
      {"a page and one letter more", {"-overlay", "Statss"}, {}, kInit, 26},
      {"a page of a later release's form", {"-overlay", "chatroomgroup/1"}, {}, kInit, 26},
      {"a web address", {"-overlay", "https://example.com/"}, {}, kInit, 26},
      {"an empty page", {"-overlay  Stats"}, {}, kInit, 26},
      {"a page with a trailing tab", {"-overlay", "Stats\t"}, {}, kInit, 26},
      {"no page", {"-overlay"}, {}, kInit, 2},
      {"no friends interface", {"-overlay", "Stats"}, noFriends, kInit + Lines{kFriends}, 1},
      {"an unknown page wins over a missing interface", {"-overlay", "Nope"}, noFriends, kInit, 26},
      {"no statistics interface: not needed",
       {"-overlay", "Players"},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       kInit + Lines{kFriends, "ActivateGameOverlay \"Players\""},
       0},
      {"a store refusal cannot touch it: nothing is stored",
       {"-overlay", "Players"},
       {{"COURIER_SIM_STORE", "refused"}},
       kInit + Lines{kFriends, "ActivateGameOverlay \"Players\""},
       0},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
  // Standard error names the page, its control bytes shown as \xNN, and the names courier takes.
  const struct {
    const char* page;
    const char* shown;
  } refused[] = {{"Inventory", "Inventory"}, {"Stats\x1b[2J\n\x7f", "Stats\\x1b[2J\\x0a\\x7f"}};
  for (const auto& r : refused) {
    EXPECT_EQ(RunProcess(GetParam().program, {"-overlay", r.page}, {}).err,
              std::string("courier: -overlay: \"") + r.shown +
                  "\" is no overlay page the platform names (Friends, Community, Players, "
                  "Settings, OfficialGameGroup, Stats, Achievements)\n");
  }
}

TEST_P(CourierRun, TheSimulatorRefusesSettingsOutsideTheirSets) {
  for (const auto& [name, value] : Env{{"COURIER_SIM_FIND", "maybe"},
                                       {"COURIER_SIM_INIT", ""},
                                       {"COURIER_SIM_PUMPS", "0"},
                                       {"COURIER_SIM_PUMPS", "1000001"},
                                       {"COURIER_SIM_LEADERBOARD", "0"},
                                       {"COURIER_SIM_LEADERBOARD", "-1"},
                                       {"COURIER_SIM_INIT", "failshort"},
                                       {"COURIER_SIM_ACHIEVEMENTS", "A=maybe"},
                                       {"COURIER_SIM_ACHIEVEMENTS", "=locked"},
                                       {"COURIER_SIM_ACHIEVEMENTS", "A=locked,"},
                                       {"COURIER_SIM_STATS", "S=1.5"},
                                       {"COURIER_SIM_STATS", "S=2147483648"},
                                       {"COURIER_SIM_STATS", "S"},
                                       {"COURIER_SIM_STORE", "no"},
                                       {"COURIER_SIM_STORED", "invalid"},
                                       {"COURIER_SIM_RESET", "Refused"},
                                       {"COURIER_SIM_JOURNAL", ""},
                                       {"COURIER_SIM_JOURNAL", "/nonexistent/journal.txt"},
                                       {"COURIER_SIM_ENTRIES", "1:1"},
                                       {"COURIER_SIM_ENTRIES", "0:1:1"},
                                       {"COURIER_SIM_ENTRIES", "1:1:1:x"},
                                       {"COURIER_SIM_NAMES", "x=A"},
                                       {"COURIER_SIM_NAMES", "1@0=A"},
                                       {"COURIER_SIM_NAMES", "1=\\q"},
                                       {"COURIER_SIM_NAMES", "1=\\x00"},
                                       {"COURIER_SIM_BOARD", "up:numeric"},
                                       {"COURIER_SIM_BOARD", "ascending:numeric:-1"},
                                       {"COURIER_SIM_DOWNLOAD", "lost"},
                                       {"COURIER_SIM_PLAYER", "0"},
                                       {"COURIER_SIM_UPLOADED", "changed:1"},
                                       {"COURIER_SIM_TITLES", "A=\\q"},
                                       {"COURIER_SIM_DESCRIPTIONS", "A"},
                                       {"COURIER_SIM_HIDDEN", "A,,B"},
                                       {"COURIER_SIM_UNLOCK_TIMES", "A=4294967296"},
                                       {"COURIER_SIM_UNLOCK_TIMES", "A=-1"},
                                       {"COURIER_SIM_PERCENTAGES", "A=nan"},
                                       {"COURIER_SIM_PERCENTAGES_REQUEST", "nocall"},
                                       {"COURIER_SIM_INTERFACES", "noicons"},
                                       {"COURIER_SIM_ICONS", "A:64"},
                                       {"COURIER_SIM_ICONS", "A:0x64"},
                                       {"COURIER_SIM_ICONS", "A:64x4294967296"},
                                       {"COURIER_SIM_ICONS", ":1x1"},
                                       {"COURIER_SIM_ICONS", "A:1x1,"},
                                       {"COURIER_SIM_ICON_FETCH", "soon"},
                                       {"COURIER_SIM_ICON_BROKEN", "A,,B"},
                                       {"COURIER_SIM_OVERLAY_CLOSES_AFTER", "-1"},
                                       {"COURIER_SIM_OVERLAY_CLOSES_AFTER", "1000001"},
                                       {"COURIER_SIM_OVERLAY_CLOSES_AFTER", "Never"}}) {
    SCOPED_TRACE(testing::Message() << name << "=" << value);
    const ProcessResult result =
        RunProcess(GetParam().program, {"-score", "7", "B", Check("7")}, {{name, value}});
    EXPECT_EQ(result.status, 70);
    EXPECT_NE(result.err.find(name), std::string::npos);
    EXPECT_NE(result.err.find('"' + std::string(value) + '"'), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, CourierRun, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           return std::string(info.param.name);
                         });

// Only a program edited by hand holds a notice mode that neither the build nor courier-configure
// writes; it shows the notices, the default, rather than hiding them.
TEST(CourierNotices, AModeEditedByHandShowsThem) {
  const std::filesystem::path folder = UniqueTempPath("courier_edited_notices");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path library =
      std::filesystem::path(COURIER_EXE).parent_path() / "libsteam_api.so";
  std::filesystem::copy_file(library, folder / library.filename());
  const std::string original = ReadFile(COURIER_EXE);
  const std::size_t at =
      original.find(std::string(kSettingsMarkerFirstHalf) + kSettingsMarkerVersionPrefix +
                    std::to_string(kSettingsLayoutVersion));
  ASSERT_NE(at, std::string::npos);
  const std::string program = (folder / "courier").string();
  // "offx" fills the field with no zero after it.
  for (const std::string& mode :
       {std::string("onx\0", 4), std::string(4, '\0'), std::string("offx")}) {
    SCOPED_TRACE(mode.c_str());
    std::string edited = original;
    edited.replace(at + offsetof(SettingsBlock, noticeMode), kNoticeModeCapacity, mode);
    std::ofstream(program, std::ios::binary | std::ios::trunc) << edited;
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string journal = UniqueTempPath("courier_edited_notices_journal");
    std::remove(journal.c_str());
    const ProcessResult result =
        RunProcess(program, {"-score", "7", "B", Check("7")}, {{"COURIER_SIM_JOURNAL", journal}});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(ReadFile(journal).find("\n" + kSubmitted[0] + "\n"), std::string::npos)
        << ReadFile(journal);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
