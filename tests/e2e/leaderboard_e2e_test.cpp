// The leaderboard verbs that answer in a file: -entries (a board's entries with names and
// details) and -upload (a score with its method and details, answered with the platform's
// result). Each case runs a built courier, set to wait one second for a result and for the
// names unless it says otherwise, on the simulated platform and compares the whole journal, the
// status and what courier wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "digest/md5_digest.h"
#include "settings/settings.h"
#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const char* const kInit = kInternalInitLine;
const char* const kStats = kStatsInterfaceLine;
const char kEarlier[] = "an earlier answer\n";

// The find of a board, B unless named (call 1), and its answer.
Lines Find(const std::string& found = "true", const std::string& ioFailure = "false",
           const std::string& leaderboard = "1001", const std::string& name = "B") {
  return {kStats, "FindLeaderboard \"" + name + "\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
          "deliver LeaderboardFindResult_t 1 found=" + found + " leaderboard=" + leaderboard +
              " ioFailure=" + ioFailure};
}

// The download (call 2) of a range and its answer.
Lines Download(const std::string& range, const std::string& entries) {
  return {"DownloadLeaderboardEntries 1001 " + range + " -> 2",
          "SteamAPI_RegisterCallResult 1105 2",
          "deliver LeaderboardScoresDownloaded_t 2 entries=" + entries + " ioFailure=false"};
}

const Lines kBoard = {"GetLeaderboardEntryCount 1001", "GetLeaderboardSortMethod 1001",
                      "GetLeaderboardDisplayType 1001"};

Lines Entries(int count) {
  Lines lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back("GetDownloadedLeaderboardEntry 5001 " + std::to_string(i) + " 64");
  }
  return lines;
}

const Lines kPlayer = {"GetISteamUser 3 5 \"SteamUser019\"",
                       "GetISteamFriends 3 5 \"SteamFriends015\"", "GetSteamID",
                       "SteamAPI_RegisterCallback 304"};

// The player (rank 2), two others before and after, one with a name that needs escaping.
const char kMe[] = "76561197960265731";
const char kAnn[] = "76561197960265740";
const char kBob[] = "76561197960265741";
const char kCy[] = "76561197960265742";
const Env kBoardOfFour = {
    {"COURIER_SIM_ENTRIES", std::string(kAnn) + ":1:2000:1:2:3," + kMe + ":2:1500:7," + kBob +
                                ":3:1400," + kCy + ":4:900:-2147483648"},
    {"COURIER_SIM_NAMES", std::string(kMe) + "=Me Myself," + kAnn + "@3=Ann\\\\\\x0a\\x7f\xc3\xa9"},
};

class Leaderboards : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(UniqueTempPath("courier_leaderboards"));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    program_ = (folder_ / "courier").string();
    fs::copy_file(fs::path(COURIER_EXE).parent_path() / "libsteam_api.so",
                  folder_ / "libsteam_api.so");
    ASSERT_EQ(RunProcess(COURIER_CONFIGURE_EXE,
                         {"--result-timeout-seconds", "1", "--extras-timeout-seconds", "1",
                          "--output", program_, COURIER_EXE},
                         {})
                  .status,
              0);
    answer_ = (folder_ / "answer.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A courier beside the same platform that waits limitSeconds for a result and for the names.
  std::string CourierWaiting(int limitSeconds) const {
    std::string program = (folder_ / ("courier-" + std::to_string(limitSeconds))).string();
    const std::string limit = std::to_string(limitSeconds);
    EXPECT_EQ(RunProcess(COURIER_CONFIGURE_EXE,
                         {"--result-timeout-seconds", limit, "--extras-timeout-seconds", limit,
                          "--output", program, COURIER_EXE},
                         {})
                  .status,
              0);
    return program;
  }

  // Runs courier (the one that waits one second unless given) with an earlier answer in
  // answer.txt; *journal gets the journal's lines after the initialiser's.
  ProcessResult Run(const std::vector<std::string>& args, Env env, Lines* journal,
                    const std::string& program = std::string()) {
    std::ofstream(answer_, std::ios::binary | std::ios::trunc) << kEarlier;
    const fs::path journalPath = folder_ / "journal.txt";
    fs::remove(journalPath);
    env.emplace_back("COURIER_SIM_JOURNAL", journalPath.string());
    ProcessResult result = RunProcess(program.empty() ? program_ : program, args, env);
    *journal = SplitLines(ReadFile(journalPath.string()));
    if (!journal->empty() && journal->front() == kInit) {
      journal->erase(journal->begin());
    }
    return result;
  }

  std::string Answer() const { return ReadFile(answer_); }

  fs::path folder_;
  std::string program_;
  std::string answer_;
};

TEST_F(Leaderboards, EntriesWritesTheBoardAndEachEntryWithItsNameOrUnknown) {
  // Me is known at once, Ann only once her PersonaStateChange_t has come at the third pump, Bob
  // and Cy never: they wait the one second, then are written unknown, and the run still ends 0.
  Lines journal;
  const ProcessResult result =
      Run({"-entries", answer_, "B", "find", "global", "1", "10"}, kBoardOfFour, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Answer(),
            "board 4 descending numeric\n"
            "entry 1 2000 76561197960265740 other 3 1 2 3 name Ann\\\\\\x0a\\x7f\xc3\xa9\n"
            "entry 2 1500 76561197960265731 me 1 7 name Me Myself\n"
            "entry 3 1400 76561197960265741 other 0 unknown\n"
            "entry 4 900 76561197960265742 other 1 -2147483648 unknown\n");
  EXPECT_EQ(result.out, "");
  const Lines names = {std::string("RequestUserInformation ") + kAnn + " true -> true",
                       std::string("RequestUserInformation ") + kMe + " true -> false",
                       std::string("RequestUserInformation ") + kBob + " true -> true",
                       std::string("RequestUserInformation ") + kCy + " true -> true",
                       std::string("deliver PersonaStateChange_t ") + kAnn,
                       "SteamAPI_UnregisterCallback 304",
                       std::string("GetFriendPersonaName ") + kAnn,
                       std::string("GetFriendPersonaName ") + kMe};
  EXPECT_EQ(journal, Find() + Download("0 1 10", "4") + kBoard + Entries(4) + kPlayer + names)
      << "no StoreStats";
}

TEST_F(Leaderboards, EntriesAsksForTheRangeGivenAndTellsAnEmptyBoardFromAFailure) {
  const Env known = {
      {"COURIER_SIM_ENTRIES", std::string(kAnn) + ":1:2000," + kMe + ":2:1500," + kBob + ":3:1400"},
      {"COURIER_SIM_NAMES", std::string(kAnn) + "=Ann," + kMe + "=Me," + kBob + "=Bob"},
      {"COURIER_SIM_BOARD", "ascending:milliseconds:120"}};
  const std::string ann = std::string("entry 1 2000 ") + kAnn + " other 0 name Ann\n";
  const std::string me = std::string("entry 2 1500 ") + kMe + " me 0 name Me\n";
  const std::string bob = std::string("entry 3 1400 ") + kBob + " other 0 name Bob\n";
  // The player's entry with the most details an entry has.
  std::string details64 = "64";
  std::string entry64 = std::string(kMe) + ":2:1500";
  for (int i = 0; i < 64; ++i) {
    details64 += " " + std::to_string(i * 1000 - 32000);
    entry64 += ":" + std::to_string(i * 1000 - 32000);
  }
  const struct {
    const char* name;
    std::vector<std::string> range;
    Env env;
    std::string asked;  // the download's request kind, first and last
    std::string answer;
  } cases[] = {
      {"global 2 3",
       {"global", "2", "3"},
       known,
       "0 2 3",
       "board 120 ascending milliseconds\n" + me + bob},
      {"a range of one rank",
       {"global", "2", "2"},
       known,
       "0 2 2",
       "board 120 ascending milliseconds\n" + me},
      {"around the player, one before",
       {"around", "-1", "0"},
       known,
       "1 -1 0",
       "board 120 ascending milliseconds\n" + ann + me},
      {"friends, words after it ignored",
       {"friends", "1", "x"},
       known,
       "2 0 0",
       "board 120 ascending milliseconds\n" + ann + me + bob},
      {"an empty board",
       {"global", "1", "10"},
       {{"COURIER_SIM_BOARD", "none:none"}},
       "0 1 10",
       "board 0 none none\n"},
      {"an entry with 64 details",
       {"friends"},
       {{"COURIER_SIM_ENTRIES", entry64}, {"COURIER_SIM_NAMES", std::string(kMe) + "=Me"}},
       "2 0 0",
       "board 1 descending numeric\nentry 2 1500 " + std::string(kMe) + " me " + details64 +
           " name Me\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-entries", "-", "B", "find"};
    args.insert(args.end(), c.range.begin(), c.range.end());
    Lines journal;
    const ProcessResult result = Run(args, c.env, &journal);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.answer);
    int count = 0;
    Lines names;
    Lines asked;
    for (const std::string& line : SplitLines(c.answer)) {
      if (line.rfind("entry ", 0) == 0) {
        const std::string id = line.substr(line.find(' ', line.find(' ', 6) + 1) + 1, 17);
        asked.push_back("RequestUserInformation " + id + " true -> false");
        names.push_back("GetFriendPersonaName " + id);
        ++count;
      }
    }
    EXPECT_EQ(journal, Find() + Download(c.asked, std::to_string(count)) + kBoard + Entries(count) +
                           kPlayer + asked + Lines{"SteamAPI_UnregisterCallback 304"} + names);
    EXPECT_EQ(Answer(), kEarlier);
  }
}

TEST_F(Leaderboards, EntriesWaitsForEachResultAndTheNamesAsLongAsTheTimeLimit) {
  // A courier that waits three seconds: each result after half a second (50 pumps), and a name
  // after more than one (130 pumps), are still waited for.
  const std::string program = CourierWaiting(3);
  const std::string entry = std::string(kMe) + ":2:1500";
  const struct {
    const char* name;
    Env env;
  } cases[] = {
      {"a slow platform",
       {{"COURIER_SIM_PUMPS", "50"},
        {"COURIER_SIM_ENTRIES", entry},
        {"COURIER_SIM_NAMES", std::string(kMe) + "=Me"}}},
      {"a name that comes late",
       {{"COURIER_SIM_ENTRIES", entry}, {"COURIER_SIM_NAMES", std::string(kMe) + "@130=Me"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines journal;
    const ProcessResult result =
        Run({"-entries", "-", "B", "find", "friends"}, c.env, &journal, program);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "board 1 descending numeric\nentry 2 1500 " + std::string(kMe) + " me 0 name Me\n");
  }
}

TEST_F(Leaderboards, EntriesOfChosenPlayersPassesTheIdsAsGivenAndAnswersInTheBoardsOrder) {
  // Cy and the player have entries, another player none; the player asked for twice, Cy with
  // leading zeros: the platform is handed every id as given, and answers each entry once.
  const Env env = {kBoardOfFour[0],
                   {"COURIER_SIM_NAMES", std::string(kMe) + "=Me," + kCy + "=Cy," + kAnn + "=Ann"}};
  Lines journal;
  const ProcessResult result = Run({"-entries", answer_, "B", "find", "users",
                                    std::string("000") + kCy, kMe, "76561197960265999", kMe},
                                   env, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Answer(),
            "board 4 descending numeric\n"
            "entry 2 1500 76561197960265731 me 1 7 name Me\n"
            "entry 4 900 76561197960265742 other 1 -2147483648 name Cy\n");
  const Lines download = {"DownloadLeaderboardEntriesForUsers 1001 4 " + std::string(kCy) + " " +
                              kMe + " 76561197960265999 " + kMe + " -> 2",
                          "SteamAPI_RegisterCallResult 1105 2",
                          "deliver LeaderboardScoresDownloaded_t 2 entries=2 ioFailure=false"};
  const Lines names = {std::string("RequestUserInformation ") + kMe + " true -> false",
                       std::string("RequestUserInformation ") + kCy + " true -> false",
                       "SteamAPI_UnregisterCallback 304",
                       std::string("GetFriendPersonaName ") + kMe,
                       std::string("GetFriendPersonaName ") + kCy};
  EXPECT_EQ(journal, Find() + download + kBoard + Entries(2) + kPlayer + names);

  // The most a download may ask for: 100 ids, the largest id among them.
  std::vector<std::string> most = {"-entries", "-", "B", "find", "users", "18446744073709551615"};
  most.insert(most.end(), 99, kAnn);
  const ProcessResult hundred = Run(most, env, &journal);
  EXPECT_EQ(hundred.status, 0) << hundred.err;
  EXPECT_EQ(hundred.out, "board 4 descending numeric\nentry 1 2000 " + std::string(kAnn) +
                             " other 3 1 2 3 name Ann\n");
  std::string asked = "DownloadLeaderboardEntriesForUsers 1001 100 18446744073709551615";
  for (int i = 0; i < 99; ++i) {
    asked += std::string(" ") + kAnn;
  }
  ASSERT_GT(journal.size(), 4u);
  EXPECT_EQ(journal[4], asked + " -> 2");
}

TEST_F(Leaderboards, CreateMakesTheBoardWithItsSortAndDisplay) {
  Lines journal;
  const ProcessResult result =
      Run({"-entries", answer_, "B", "create:ascending:seconds", "friends"},
          {{"COURIER_SIM_FIND", "notfound"}, {"COURIER_SIM_BOARD", "ascending:seconds"}}, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Answer(), "board 0 ascending seconds\n");
  EXPECT_EQ(
      journal,
      (Lines{kStats, "FindOrCreateLeaderboard \"B\" 1 2 -> 1", "SteamAPI_RegisterCallResult 1104 1",
             "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 "
             "ioFailure=false"} +
       Download("2 0 0", "0") + kBoard + kPlayer + Lines{"SteamAPI_UnregisterCallback 304"}));
}

TEST_F(Leaderboards, EntriesEndsWithTheStatusOfWhatWentWrongAndWritesNothing) {
  const Lines refused = {};  // nothing asked of the platform
  const Lines download = {"DownloadLeaderboardEntries 1001 0 1 3 -> 2",
                          "SteamAPI_RegisterCallResult 1105 2"};
  const std::vector<std::string> top3 = {"global", "1", "3"};
  std::vector<std::string> users101 = {"find", "users"};
  users101.insert(users101.end(), 101, kMe);
  const Lines forMe = {"DownloadLeaderboardEntriesForUsers 1001 1 " + std::string(kMe) + " -> 2",
                       "SteamAPI_RegisterCallResult 1105 2"};
  const struct {
    const char* name;
    std::vector<std::string> tail;  // after -entries OUT B
    Env env;
    Lines journal;
    int status;
  } cases[] = {
      {"too few elements", {"find", "global", "1"}, {}, {}, 2},
      {"too few, the range kind missing", {"find"}, {}, {}, 2},
      {"a number with a letter", {"find", "global", "1", "10x"}, {}, refused, 23},
      {"a number past 32 bits", {"find", "global", "1", "2147483648"}, {}, refused, 23},
      {"a number with a space before it", {"find", "global", "", "1"}, {}, refused, 23},
      {"a global range from 0", {"find", "global", "0", "3"}, {}, refused, 23},
      {"a range out of order", {"find", "around", "3", "-3"}, {}, refused, 23},
      {"an unknown range kind", {"find", "top", "1", "3"}, {}, refused, 23},
      {"a range kind holding a line break and an escape sequence",
       {"find", "top\n\x1b[2J", "1", "3"},
       {},
       refused,
       23},
      {"an unknown HOW", {"Find", "friends"}, {}, refused, 23},
      {"a sort the platform cannot make", {"create:none:numeric", "friends"}, {}, refused, 23},
      {"an unknown display", {"create:ascending:minutes", "friends"}, {}, refused, 23},
      {"no interface",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_INTERFACES", "missing"}},
       {kStats},
       1},
      {"no user interface",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_INTERFACES", "nouser"}},
       Find() + Download("0 1 3", "0") + kBoard +
           Lines{"GetISteamUser 3 5 \"SteamUser019\"", "GetISteamFriends 3 5 \"SteamFriends015\""},
       1},
      {"no such board",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_FIND", "notfound"}},
       Find("false", "false", "0"),
       6},
      {"found without a handle",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_FIND", "nohandle"}},
       Find("true", "false", "0"),
       7},
      {"the find never answered",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_FIND", "never"}},
       {kStats, "FindLeaderboard \"B\" -> 1", "SteamAPI_RegisterCallResult 1104 1",
        "SteamAPI_UnregisterCallResult 1104 1"},
       9},
      {"the find lost",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_FIND", "ioerror"}},
       Find("true", "true"),
       11},
      {"the find lost, its record saying not found",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_FIND", "ioerrorempty"}},
       Find("false", "true", "0"),
       11},
      {"the download never answered",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_DOWNLOAD", "never"}},
       Find() + download + Lines{"SteamAPI_UnregisterCallResult 1105 2"},
       24},
      {"the download lost",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_DOWNLOAD", "ioerror"}},
       Find() + download +
           Lines{"deliver LeaderboardScoresDownloaded_t 2 entries=0 ioFailure=true"},
       25},
      {"the download not started",
       {"find", "global", "1", "3"},
       {{"COURIER_SIM_DOWNLOAD", "nocall"}},
       Find() + Lines{"DownloadLeaderboardEntries 1001 0 1 3 -> 0"},
       25},
      {"users and no id", {"find", "users"}, {}, {}, 2},
      {"an id of 0", {"find", "users", kMe, "0"}, {}, refused, 23},
      {"an id of zeros", {"find", "users", "000"}, {}, refused, 23},
      {"an id with a sign", {"find", "users", "+76561197960265731"}, {}, refused, 23},
      {"an id past 64 bits", {"find", "users", "18446744073709551616"}, {}, refused, 23},
      {"an id of 21 digits", {"find", "users", "000000000000000000001"}, {}, refused, 23},
      {"an id holding a line break", {"find", "users", "7\n6"}, {}, refused, 23},
      {"101 ids", users101, {}, refused, 23},
      {"an unknown HOW before the ids", {"Find", "users", kMe}, {}, refused, 23},
      {"users, no interface",
       {"find", "users", kMe},
       {{"COURIER_SIM_INTERFACES", "missing"}},
       {kStats},
       1},
      {"the users' download never answered",
       {"find", "users", kMe},
       {{"COURIER_SIM_DOWNLOAD", "never"}},
       Find() + forMe + Lines{"SteamAPI_UnregisterCallResult 1105 2"},
       24},
      {"the users' download lost",
       {"find", "users", kMe},
       {{"COURIER_SIM_DOWNLOAD", "ioerror"}},
       Find() + forMe + Lines{"deliver LeaderboardScoresDownloaded_t 2 entries=0 ioFailure=true"},
       25},
      {"the users' download not started",
       {"find", "users", kMe},
       {{"COURIER_SIM_DOWNLOAD", "nocall"}},
       Find() + Lines{"DownloadLeaderboardEntriesForUsers 1001 1 " + std::string(kMe) + " -> 0"},
       25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-entries", answer_, "B"};
    args.insert(args.end(), c.tail.begin(), c.tail.end());
    Lines journal;
    const ProcessResult result = Run(args, c.env, &journal);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(Answer(), kEarlier) << "left as it was";
    EXPECT_EQ(result.err.find("courier: -entries: element") == 0, c.status == 23) << result.err;
    // One line, whatever the elements hold: their control bytes are shown as \xNN.
    EXPECT_EQ(std::count_if(result.err.begin(), result.err.end(),
                            [](unsigned char b) { return b < 0x20 || b == 0x7F; }),
              c.status == 23 ? 1 : 0)
        << result.err;
  }
  Lines journal;
  EXPECT_EQ(Run({"-entries", "\"" + answer_, "B", "find", "friends"}, {}, &journal).status, 17)
      << "a quote not closed";
  EXPECT_EQ(journal, Lines{});
  const std::string nowhere = (folder_ / "none" / "answer.txt").string();
  EXPECT_EQ(Run({"-entries", nowhere, "B", "find", "friends"}, {}, &journal).status, 17);
  EXPECT_EQ(journal, Find() + Download("2 0 0", "0") + kBoard + kPlayer +
                         Lines{"SteamAPI_UnregisterCallback 304"});
}

std::string Check(const std::string& text) { return Md5Hex(text + std::string(ScoreCheckSecret)); }

TEST_F(Leaderboards, UploadSendsTheMethodAndDetailsAndAnswersWithTheNewRank) {
  const Env ranked = {{"COURIER_SIM_UPLOADED", "changed:3:7"}};
  std::vector<std::string> details64;
  std::string list64;
  for (int i = 0; i < 64; ++i) {
    details64.push_back(std::to_string(i - 32));
    list64 += (i == 0 ? "" : ",") + std::to_string(i - 32);
  }
  std::string text64 = "1500 B find best";
  for (const std::string& detail : details64) {
    text64 += " " + detail;
  }
  const std::string longest(128, 'L');  // the longest board name
  const struct {
    const char* name;
    std::vector<std::string> args;  // after -upload OUT
    Env env;
    std::string uploaded;  // the upload's journal line, less its call handle
    std::string answer;
  } cases[] = {
      {"force, with details",
       {"1500", "B", "find", "force", Check("1500 B find force 3 7"), "3", "7"},
       ranked,
       "UploadLeaderboardScore 1001 2 1500 details=3,7 2",
       "upload changed 1500 3 7\n"},
      {"keep-best, no details, unchanged",
       {"+15", "B", "find", "best", Check("+15 B find best")},
       {},
       "UploadLeaderboardScore 1001 1 15 null 0",
       "upload unchanged 15 0 0\n"},
      {"64 details",
       {"1500", "B", "find", "best", Check(text64)},
       {},
       "UploadLeaderboardScore 1001 1 1500 details=" + list64 + " 64",
       "upload unchanged 1500 0 0\n"},
      {"a board name of 128 bytes",
       {"1", longest, "find", "best", Check("1 " + longest + " find best")},
       {},
       "UploadLeaderboardScore 1001 1 1 null 0",
       "upload unchanged 1 0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-upload", answer_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (std::string(c.name) == "64 details") {
      args.insert(args.end(), details64.begin(), details64.end());
    }
    Lines journal;
    const ProcessResult result = Run(args, c.env, &journal);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Answer(), c.answer);
    const Lines uploaded = {c.uploaded + " -> 2", "SteamAPI_RegisterCallResult 1106 2",
                            "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false"};
    EXPECT_EQ(journal, Find("true", "false", "1001", c.args[1]) + uploaded)
        << "no notice, no StoreStats";
  }
  // The value courier-check prints for the elements is the one courier takes.
  const ProcessResult check = RunProcess(
      COURIER_CHECK_EXE, {"--upload", "9", "B", "create:descending:numeric", "force"}, {});
  ASSERT_EQ(check.status, 0);
  Lines journal;
  const ProcessResult out =
      Run({"-upload", "-", "9", "B", "create:descending:numeric", "force", check.out.substr(0, 32)},
          {{"COURIER_SIM_FIND", "notfound"}}, &journal);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, "upload unchanged 9 0 0\n");
  EXPECT_EQ(journal[1], "FindOrCreateLeaderboard \"B\" 2 1 -> 1");
}

// A board name that holds spaces, between double quotes in the element a game passes (courier
// joins its arguments with single spaces here), is one board; its quotes are part of what the
// check value covers, and courier-check's value for it is the one courier takes.
TEST_F(Leaderboards, ABoardNameWithSpacesIsPassedBetweenDoubleQuotes) {
  const Env one = {{"COURIER_SIM_ENTRIES", std::string(kMe) + ":2:1500"},
                   {"COURIER_SIM_NAMES", std::string(kMe) + "=Me"}};
  Lines journal;
  const ProcessResult entries =
      Run({"-entries", "-", "\"Feet Traveled\"", "find", "global", "1", "3"}, one, &journal);
  ASSERT_EQ(entries.status, 0) << entries.err;
  EXPECT_EQ(entries.out,
            "board 1 descending numeric\nentry 2 1500 " + std::string(kMe) + " me 0 name Me\n");
  const Lines name = {std::string("RequestUserInformation ") + kMe + " true -> false",
                      "SteamAPI_UnregisterCallback 304",
                      std::string("GetFriendPersonaName ") + kMe};
  EXPECT_EQ(journal, Find("true", "false", "1001", "Feet Traveled") + Download("0 1 3", "1") +
                         kBoard + Entries(1) + kPlayer + name);

  // From a shell the quotes are taken away; courier-check puts them back.
  const ProcessResult check =
      RunProcess(COURIER_CHECK_EXE, {"--upload", "1500", "Quickest Win", "find", "force", "3"}, {});
  ASSERT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, Check("1500 \"Quickest Win\" find force 3") + "\n");
  const ProcessResult upload = Run({"-upload", answer_, "1500", "\"Quickest Win\"", "find", "force",
                                    check.out.substr(0, 32), "3"},
                                   {}, &journal);
  ASSERT_EQ(upload.status, 0) << upload.err;
  EXPECT_EQ(Answer(), "upload unchanged 1500 0 0\n");
  const Lines uploaded = {"UploadLeaderboardScore 1001 2 1500 details=3 1 -> 2",
                          "SteamAPI_RegisterCallResult 1106 2",
                          "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false"};
  EXPECT_EQ(journal, Find("true", "false", "1001", "Quickest Win") + uploaded);
  EXPECT_EQ(Run({"-upload", "-", "1500", "\"Quickest Win\"", "find", "force",
                 Check("1500 Quickest Win find force 3"), "3"},
                {}, &journal)
                .status,
            5)
      << "the check value of the name without its quotes";

  // A quote not closed, or an empty quoted name: 23, nothing asked, the element named.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{"-entries", answer_, "\"Feet Traveled", "find", "friends"},
       "courier: -entries: element 2 (\"\"Feet\"): the quoted board name has no closing quote\n"},
      {{"-upload", answer_, "1", "\"Feet Traveled\"x", "find", "best", "c"},
       "courier: -upload: element 3 (\"\"Feet\"): the quoted board name has text after its "
       "closing quote\n"},
      {{"-entries", answer_, "\"\"", "find", "friends"},
       "courier: -entries: element 2 (\"\"\"\"): a board name has 1 to 128 bytes\n"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.err);
    const ProcessResult result = Run(c.args, {}, &journal);
    EXPECT_EQ(result.status, 23);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(journal, Lines{});
    EXPECT_EQ(Answer(), kEarlier);
  }
}

TEST_F(Leaderboards, UploadEndsWithTheStatusOfWhatWentWrongAndWritesNothing) {
  const std::vector<std::string> details65(65, "1");
  const Lines upload = {"UploadLeaderboardScore 1001 2 7 null 0 -> 2",
                        "SteamAPI_RegisterCallResult 1106 2"};
  const std::string check = Check("7 B find force");
  const struct {
    const char* name;
    std::vector<std::string> args;  // after -upload OUT
    Env env;
    Lines journal;
    int status;
  } cases[] = {
      {"too few elements", {"7", "B", "find", "force"}, {}, {}, 2},
      {"a score read strictly", {"7x", "B", "find", "force", Check("7x B find force")}, {}, {}, 23},
      {"a score past 32 bits", {"-2147483649", "B", "find", "force", "c"}, {}, {}, 23},
      {"an unknown method", {"7", "B", "find", "replace", "c"}, {}, {}, 23},
      {"a detail that is no number", {"7", "B", "find", "force", "c", "1", "1.5"}, {}, {}, 23},
      {"a board name over 128 bytes",
       {"7", std::string(129, 'B'), "find", "force", "c"},
       {},
       {},
       23},
      {"a refusal before the check", {"7", "B", "find", "force", "c", "x"}, {}, {}, 23},
      {"the check refused", {"7", "B", "find", "force", Check("7 B find best")}, {}, {}, 5},
      {"the check covers the details", {"7", "B", "find", "force", check, "1"}, {}, {}, 5},
      {"no interface",
       {"7", "B", "find", "force", check},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       {kStats},
       1},
      {"no such board",
       {"7", "B", "find", "force", check},
       {{"COURIER_SIM_FIND", "notfound"}},
       Find("false", "false", "0"),
       6},
      {"the find lost",
       {"7", "B", "find", "force", check},
       {{"COURIER_SIM_FIND", "ioerror"}},
       Find("true", "true"),
       11},
      {"the find lost, its record saying not found",
       {"7", "B", "find", "force", check},
       {{"COURIER_SIM_FIND", "ioerrorempty"}},
       Find("false", "true", "0"),
       11},
      {"the upload refused",
       {"7", "B", "find", "force", check},
       {{"COURIER_SIM_UPLOAD", "fail"}},
       Find() + upload +
           Lines{"deliver LeaderboardScoreUploaded_t 2 success=false ioFailure=false"},
       8},
      {"the upload never answered",
       {"7", "B", "find", "force", check},
       {{"COURIER_SIM_UPLOAD", "never"}},
       Find() + upload + Lines{"SteamAPI_UnregisterCallResult 1106 2"},
       10},
      {"the upload not started",
       {"7", "B", "find", "force", check},
       {{"COURIER_SIM_UPLOAD", "nocall"}},
       Find() + Lines{"UploadLeaderboardScore 1001 2 7 null 0 -> 0"},
       12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-upload", answer_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Lines journal;
    const ProcessResult result = Run(args, c.env, &journal);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(Answer(), kEarlier) << "left as it was";
  }
  std::vector<std::string> args = {"-upload", answer_, "7", "B", "find", "force", "c"};
  args.insert(args.end(), details65.begin(), details65.end());
  Lines journal;
  const ProcessResult result = Run(args, {}, &journal);
  EXPECT_EQ(result.status, 23) << "65 details";
  EXPECT_EQ(result.err, "courier: -upload: element 71 (\"1\"): more than 64 details\n");
  EXPECT_EQ(journal, Lines{});
}

}  // namespace
