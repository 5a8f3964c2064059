// The verbs that go beyond one write per run: -statf (a float statistic), -read (the player's
// achievements and statistics, read back into a file or onto standard output), -achievements
// (what the platform says of each achievement) and -batch (a file of operations, one store). Each
// case runs the built courier on the simulated platform and compares the whole journal, the status
// and what courier wrote.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const char* const kInit = kInternalInitLine;
const char* const kStats = kStatsInterfaceLine;
// A store the platform takes, then its answer, which courier waits for.
const Lines kStore = {kStats, "StoreStats", "SteamAPI_RegisterCallback 1102",
                      "deliver UserStatsStored_t result=1", "SteamAPI_UnregisterCallback 1102"};
// The request for the player's statistics and its answer, as -read makes it.
const Lines kReceived = {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
                         "deliver UserStatsReceived_t result=1",
                         "SteamAPI_UnregisterCallback 1101"};

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Achievements whose platform names hold a space, a line break, a backslash and an escape sequence,
// and those names as an answer writes them when the platform lists them.
const Env kOddNames = {{"COURIER_SIM_ACHIEVEMENTS",
                        "two words=unlocked,line\nbreak=locked,back\\slash=unlocked,"
                        "esc\x1b[2J=locked"},
                       {"COURIER_SIM_TITLES", "two words=Two"}};
const char kOddNamesRead[] =
    "achievement two\\x20words unlocked\nachievement line\\x0abreak locked\n"
    "achievement back\\\\slash unlocked\nachievement esc\\x1b[2J locked\n";

// A folder of its own for each test, with a space in its name, as game folders often have.
class Verbs : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(UniqueTempPath("courier_verbs")) / "My Game";
    fs::remove_all(folder_.parent_path());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_.parent_path()); }

  // Runs courier; *journal gets the journal's lines.
  ProcessResult Run(const std::vector<std::string>& args, Env env, Lines* journal,
                    const std::string& program = COURIER_EXE,
                    const ChildSetup& setup = ChildSetup()) {
    const fs::path journalPath = folder_ / "journal.txt";
    fs::remove(journalPath);
    env.emplace_back("COURIER_SIM_JOURNAL", journalPath.string());
    ProcessResult result = RunProcess(program, args, env, setup);
    *journal = SplitLines(ReadFile(journalPath.string()));
    return result;
  }

  // The quoted form of a path in the folder, as one element or several.
  std::vector<std::string> Quoted(const std::string& name) const {
    const std::string path = "\"" + (folder_ / name).string() + "\"";
    std::vector<std::string> elements;
    std::istringstream in(path);
    for (std::string element; std::getline(in, element, ' ');) {
      elements.push_back(element);
    }
    return elements;
  }

  // VERB, the quoted path of FILE in the folder (over several elements), then ELEMENTS.
  std::vector<std::string> WithQuotedPath(const std::string& verb, const std::string& file,
                                          const std::vector<std::string>& elements) const {
    std::vector<std::string> args = {verb};
    for (const std::string& element : Quoted(file)) {
      args.push_back(element);
    }
    args.insert(args.end(), elements.begin(), elements.end());
    return args;
  }

  // The folder above, whose path holds no space: a path there is one element as it stands.
  fs::path Plain() const { return folder_.parent_path(); }

  fs::path folder_;
};

TEST_F(Verbs, StatfSetsAFloatReadInCNotationOrRefusesWhatIsNoFiniteNumber) {
  const Env stats = {{"COURIER_SIM_STATS", "F=float,N=3"}};
  const struct {
    const char* value;
    Lines journal;  // after the initialiser
    int status;
  } cases[] = {
      {"2.5", Lines{kStats, "SetStat \"F\" float 2.5"} + kStore, 0},
      {"0.1", Lines{kStats, "SetStat \"F\" float 0.1"} + kStore, 0},
      {"-1e-3", Lines{kStats, "SetStat \"F\" float -0.001"} + kStore, 0},
      {"+1E10", Lines{kStats, "SetStat \"F\" float 1e+10"} + kStore, 0},
      {".5", Lines{kStats, "SetStat \"F\" float 0.5"} + kStore, 0},
      {"16777217", Lines{kStats, "SetStat \"F\" float 16777216"} + kStore, 0},
      // Just above the midpoint of two floats: rounded once, up. Read as a double first, it
      // would become the midpoint and then round to even, down to 16777216.
      {"16777217.000000001", Lines{kStats, "SetStat \"F\" float 16777218"} + kStore, 0},
      {"-0", Lines{kStats, "SetStat \"F\" float -0"} + kStore, 0},
      {"1e-50", Lines{kStats, "SetStat \"F\" float 0"} + kStore, 0},
      // Neither locale nor atoi: each of these is refused before anything is set or stored.
      {"nan", {kStats}, 15},
      {"inf", {kStats}, 15},
      {"-Infinity", {kStats}, 15},
      {"1e39", {kStats}, 15},
      {"1,5", {kStats}, 15},
      {"12abc", {kStats}, 15},
      {"0x10", {kStats}, 15},
      {".", {kStats}, 15},
      {"1e", {kStats}, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Lines journal;
    const ProcessResult result = Run({"-statf", "F", c.value}, stats, &journal);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(journal, Lines{kInit} + c.journal);
  }
  Lines journal;
  EXPECT_EQ(Run({"-statf", "N", "1"}, stats, &journal).status, 13) << "an integer statistic";
  EXPECT_EQ(journal, (Lines{kInit, kStats, "SetStat \"N\" float 1 -> false"} + kStore));
  EXPECT_EQ(Run({"-statf", "F"}, stats, &journal).status, 2);
  EXPECT_EQ(journal, (Lines{kInit, kStats}));
  // No statistics interface comes before the value: 1, even for a value that is no number.
  EXPECT_EQ(Run({"-statf", "F", "nan"}, {{"COURIER_SIM_INTERFACES", "nostats"}}, &journal).status,
            1);
  EXPECT_EQ(journal, (Lines{kInit, kStats, kStats}));
}

TEST_F(Verbs, ReadWritesOneLinePerNameAndStoresNothing) {
  const Env platform = {{"COURIER_SIM_ACHIEVEMENTS", "A=unlocked,B=locked,Both=unlocked"},
                        {"COURIER_SIM_STATS", "N=-12,F=float:1523.5,G=float:0.1,Both=7"}};
  const std::string name = "\"q\\\xe9\t";  // the bytes come back as the game passed them
  const std::vector<std::string> args =
      WithQuotedPath("-read", "answer one.txt", {"A", "B", "N", "F", "G", "Both", "X", "A", name});
  Lines journal;
  const ProcessResult result = Run(args, platform, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile((folder_ / "answer one.txt").string()),
            "achievement A unlocked\n"
            "achievement B locked\n"
            "int N -12\n"
            "float F 1523.5\n"
            "float G 0.1\n"
            "achievement Both unlocked\n"
            "int Both 7\n"
            "unknown X\n"
            "achievement A unlocked\n"
            "unknown " +
                name + "\n");
  EXPECT_EQ(result.out, "");
  Lines reads;
  for (const char* read : {"A", "B", "N", "F", "G", "Both", "X", "A"}) {
    const std::string quoted = std::string("\"") + read + "\"";
    reads.push_back("GetAchievement " + quoted);
    reads.push_back("GetStat " + quoted);
    if (std::string(read) != "N" && std::string(read) != "Both") {
      reads.push_back("GetStat " + quoted + " float");
    }
  }
  reads.push_back("GetAchievement \"\\\"q\\\\\\xe9\\x09\"");
  reads.push_back("GetStat \"\\\"q\\\\\\xe9\\x09\"");
  reads.push_back("GetStat \"\\\"q\\\\\\xe9\\x09\" float");
  EXPECT_EQ(journal, Lines{kInit} + kReceived + reads) << "no StoreStats, nothing written";

  // Without names: every achievement, in the platform's order; "-" is standard output.
  const ProcessResult listed = Run({"-read", "-"}, platform, &journal);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out,
            "achievement A unlocked\nachievement B locked\nachievement Both unlocked\n");
  EXPECT_EQ(journal, (Lines{kInit} + kReceived +
                      Lines{"GetNumAchievements", "GetAchievementName 0", "GetAchievement \"A\"",
                            "GetAchievementName 1", "GetAchievement \"B\"", "GetAchievementName 2",
                            "GetAchievement \"Both\""}));
  // The platform's own names are escaped as answers escape text, a space too: each stays one field
  // of its line (given names are written as the game passed them, above).
  const ProcessResult odd = Run({"-read", "-"}, kOddNames, &journal);
  EXPECT_EQ(odd.status, 0);
  EXPECT_EQ(odd.out, kOddNamesRead);
  // A player with no statistics yet: the platform says Fail, and its defaults are read.
  Env fresh = platform;
  fresh.emplace_back("COURIER_SIM_REQUEST", "nostats");
  const ProcessResult none = Run({"-read", "-", "N"}, fresh, &journal);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "int N -12\n");
  // Statistics that arrive only at the 50th pump, half a second or more after the request, are
  // still well within the time limit of 60 s.
  Env late = platform;
  late.emplace_back("COURIER_SIM_PUMPS", "50");
  const ProcessResult waited = Run({"-read", "-", "N"}, late, &journal);
  EXPECT_EQ(waited.status, 0);
  EXPECT_EQ(waited.out, "int N -12\n");
}

TEST_F(Verbs, ReadWritesNothingWhenTheStatisticsDoNotArriveOrTheAnswerCannotBeWritten) {
  const fs::path program = OneSecondCourier(folder_.string());
  const std::string answer = (Plain() / "answer.txt").string();
  WriteBytes(answer, "an earlier answer\n");
  const struct {
    const char* name;
    std::vector<std::string> args;
    Env env;
    Lines journal;  // after the initialiser
    int status;
  } cases[] = {
      {"request refused",
       {"-read", answer, "A"},
       {{"COURIER_SIM_REQUEST", "refused"}},
       {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats -> false",
        "SteamAPI_UnregisterCallback 1101"},
       16},
      {"its answer a failure",
       {"-read", answer, "A"},
       {{"COURIER_SIM_REQUEST", "error"}},
       {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
        "deliver UserStatsReceived_t result=3", "SteamAPI_UnregisterCallback 1101"},
       16},
      {"no answer within the time limit",
       {"-read", answer, "A"},
       {{"COURIER_SIM_REQUEST", "never"}},
       {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
        "SteamAPI_UnregisterCallback 1101"},
       16},
      {"no interface",
       {"-read", answer, "A"},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       {kStats},
       1},
      {"no path", {"-read"}, {}, {}, 2},
      {"a quote not closed", {"-read", "\"" + answer, "A"}, {}, {}, 17},
      {"a quote closed inside an element", {"-read", "\"a\"b", "A"}, {}, {}, 17},
      {"a folder that does not exist",
       {"-read", (Plain() / "none" / "answer.txt").string(), "A"},
       {},
       kReceived + Lines{"GetAchievement \"A\"", "GetStat \"A\"", "GetStat \"A\" float"},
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
}

// What the platform says of the achievements, beyond -read's state: titles and descriptions that
// hold spaces, control bytes, backslashes and UTF-8, hidden or not, unlock times and shares.
const Env kDescribed = {
    {"COURIER_SIM_ACHIEVEMENTS", "A=unlocked,B=locked,Old=unlocked"},
    {"COURIER_SIM_TITLES", "A=First win,B=Tab\\x09and \\\\ and \\x7f and \\xc3\\xa9t\\xc3\\xa9"},
    {"COURIER_SIM_DESCRIPTIONS", "A=Win one game\\x0aon any level,Old=  "},
    {"COURIER_SIM_HIDDEN", "B"},
    {"COURIER_SIM_UNLOCK_TIMES", "A=1700000000,B=1600000000"},
    {"COURIER_SIM_PERCENTAGES", "A=12.5,B=0.1,Old=100"}};

// The requests -achievements makes before it reads: the statistics, then the shares.
Lines SharesAsked(const std::string& delivered) {
  Lines lines = kReceived + Lines{"RequestGlobalAchievementPercentages -> 1",
                                  "SteamAPI_RegisterCallResult 1110 1"};
  if (!delivered.empty()) {
    lines.push_back("deliver GlobalAchievementPercentagesReady_t 1 result=" + delivered +
                    " ioFailure=false");
  }
  return lines;
}

// The reads of one known achievement.
Lines Described(const std::string& name, bool shares) {
  const std::string quoted = "\"" + name + "\"";
  Lines lines = {"GetAchievementAndUnlockTime " + quoted,
                 "GetAchievementDisplayAttribute " + quoted + " \"name\"",
                 "GetAchievementDisplayAttribute " + quoted + " \"desc\"",
                 "GetAchievementDisplayAttribute " + quoted + " \"hidden\""};
  if (shares) {
    lines.push_back("GetAchievementAchievedPercent " + quoted);
  }
  return lines;
}

TEST_F(Verbs, AchievementsWritesEachStateTimeShareAndEscapedTextAndStoresNothing) {
  const std::vector<std::string> args =
      WithQuotedPath("-achievements", "achievements answer.txt", {"A", "B", "Nope", "Old"});
  Lines journal;
  const ProcessResult result = Run(args, kDescribed, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  // B is locked: its time is 0 whatever the platform kept. Old is unlocked with no time: 0 too;
  // its share, 100, in courier's float notation (the shortest that reads back): 1e+02.
  EXPECT_EQ(ReadFile((folder_ / "achievements answer.txt").string()),
            "achievement A unlocked 1700000000 visible 12.5\n"
            "title A First win\n"
            "description A Win one game\\x0aon any level\n"
            "achievement B locked 0 hidden 0.1\n"
            "title B Tab\\x09and \\\\ and \\x7f and \xc3\xa9t\xc3\xa9\n"
            "description B \n"
            "unknown Nope\n"
            "achievement Old unlocked 0 visible 1e+02\n"
            "title Old \n"
            "description Old   \n");
  EXPECT_EQ(journal, Lines{kInit} + SharesAsked("1") + Described("A", true) + Described("B", true) +
                         Lines{"GetAchievementAndUnlockTime \"Nope\""} + Described("Old", true))
      << "no StoreStats, no share asked of an unknown name";

  // Without names: every achievement, in the platform's order; "-" is standard output.
  const ProcessResult listed = Run({"-achievements", "-"}, kDescribed, &journal);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out.substr(0, 47), "achievement A unlocked 1700000000 visible 12.5\n");
  const Lines everyOne =
      Lines{kInit} + SharesAsked("1") + Lines{"GetNumAchievements", "GetAchievementName 0"} +
      Described("A", true) + Lines{"GetAchievementName 1"} + Described("B", true) +
      Lines{"GetAchievementName 2"} + Described("Old", true);
  EXPECT_EQ(journal, everyOne);
}

TEST_F(Verbs, AchievementsWritesSharesNotInTimeAsUnknownAndFailsAsReadDoes) {
  const fs::path program = OneSecondCourier(folder_.string());
  const std::string answer = (Plain() / "answer.txt").string();
  const std::string unknownShare =
      "achievement A unlocked 1700000000 visible unknown\ntitle A First win\n"
      "description A Win one game\\x0aon any level\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    Env env;
    Lines journal;  // after the initialiser
    int status;
    const char* written;  // null: the earlier answer left as it was
  } cases[] = {
      {"shares that fail",
       {"-achievements", answer, "A"},
       {{"COURIER_SIM_PERCENTAGES_REQUEST", "fail"}},
       SharesAsked("2") + Described("A", false),
       0,
       unknownShare.c_str()},
      {"shares not answered in time",
       {"-achievements", answer, "A"},
       {{"COURIER_SIM_PERCENTAGES_REQUEST", "never"}},
       SharesAsked("") + Lines{"SteamAPI_UnregisterCallResult 1110 1"} + Described("A", false),
       0,
       unknownShare.c_str()},
      {"shares refused",
       {"-achievements", answer, "A"},
       {{"COURIER_SIM_PERCENTAGES_REQUEST", "refused"}},
       kReceived + Lines{"RequestGlobalAchievementPercentages -> 0"} + Described("A", false),
       0,
       unknownShare.c_str()},
      {"a name with no share",
       {"-achievements", answer, "A"},
       {{"COURIER_SIM_PERCENTAGES", "B=3"}},
       SharesAsked("1") + Described("A", true),
       0,
       unknownShare.c_str()},
      {"statistics not received",
       {"-achievements", answer, "A"},
       {{"COURIER_SIM_REQUEST", "error"}},
       {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
        "deliver UserStatsReceived_t result=3", "SteamAPI_UnregisterCallback 1101"},
       16,
       nullptr},
      {"no interface",
       {"-achievements", answer},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       {kStats},
       1,
       nullptr},
      {"names the platform lists holding a space, a line break, a backslash, an escape",
       {"-achievements", answer},
       kOddNames,
       SharesAsked("1") + Lines{"GetNumAchievements", "GetAchievementName 0"} +
           Described("two words", true) + Lines{"GetAchievementName 1"} +
           Described("line\\x0abreak", true) + Lines{"GetAchievementName 2"} +
           Described("back\\\\slash", true) + Lines{"GetAchievementName 3"} +
           Described("esc\\x1b[2J", true),
       0,
       "achievement two\\x20words unlocked 0 visible unknown\ntitle two\\x20words Two\n"
       "description two\\x20words \n"
       "achievement line\\x0abreak locked 0 visible unknown\ntitle line\\x0abreak \n"
       "description line\\x0abreak \n"
       "achievement back\\\\slash unlocked 0 visible unknown\ntitle back\\\\slash \n"
       "description back\\\\slash \n"
       "achievement esc\\x1b[2J locked 0 visible unknown\ntitle esc\\x1b[2J \n"
       "description esc\\x1b[2J \n"},
      {"no path", {"-achievements"}, {}, {}, 2, nullptr},
      {"a quote not closed", {"-achievements", "\"" + answer, "A"}, {}, {}, 17, nullptr},
      {"OUT not writable: a folder that does not exist",
       {"-achievements", (Plain() / "none" / "answer.txt").string(), "A"},
       {},
       SharesAsked("1") + Described("A", true),
       17,
       nullptr},
      {"OUT not writable: a folder",
       {"-achievements", Plain().string(), "A"},
       {},
       SharesAsked("1") + Described("A", true),
       17,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(answer, "an earlier answer\n");
    Env env = kDescribed;
    for (const auto& setting : c.env) {
      env.erase(std::remove_if(env.begin(), env.end(),
                               [&setting](const auto& s) { return s.first == setting.first; }),
                env.end());
      env.push_back(setting);
    }
    Lines journal;
    const ProcessResult result = Run(c.args, env, &journal, program.string());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(journal, Lines{kInit} + c.journal);
    EXPECT_EQ(ReadFile(answer), c.written == nullptr ? "an earlier answer\n" : c.written);
  }
}

TEST_F(Verbs, AStandardOutputThatFailsEndsReadWith17AndNeverWithASignal) {
  const Env platform = {{"COURIER_SIM_ACHIEVEMENTS", "A=unlocked"}};
  const Lines reads = Lines{kInit} + kReceived +
                      Lines{"GetAchievement \"A\"", "GetStat \"A\"", "GetStat \"A\" float"};
  ChildSetup closedPipe;
  closedPipe.output = ChildSetup::kClosedPipe;
  // A 23-byte answer fits the stream's buffer: writing it succeeds, and only the flush fails.
  ChildSetup fullDevice;
  fullDevice.output = ChildSetup::kFile;
  fullDevice.outputPath = "/dev/full";
  const struct {
    const char* name;
    ChildSetup setup;
  } cases[] = {{"a pipe the game has already closed", closedPipe}, {"a full device", fullDevice}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines journal;
    const ProcessResult result = Run({"-read", "-", "A"}, platform, &journal, COURIER_EXE, c.setup);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 17);
    EXPECT_EQ(journal, reads) << "nothing stored";
  }
}

TEST_F(Verbs, BatchCarriesOutEveryLineInOrderWithOneStore) {
  const fs::path file = folder_ / "level end.txt";
  WriteBytes(file,
             "# the end of level 3\r\n"
             "-achv ACH_A\r\n"
             "\n"
             "-stats NumGames 12abc\n"
             "-statf Feet 2.5\n"
             "-achv ACH_NONE\n"
             "-indicate ACH_B 3 10\n"
             "-clear\n"
             "-clearachv ACH_A\n"
             "-achv ACH_B\n"
             "-resetstats");
  std::vector<std::string> args = {"-batch"};
  for (const std::string& element : Quoted("level end.txt")) {
    args.push_back(element);
  }
  args.push_back("ignored");
  const Env platform = {{"COURIER_SIM_ACHIEVEMENTS", "ACH_A=locked,ACH_B=locked"}};
  Lines journal;
  const ProcessResult result = Run(args, platform, &journal);
  EXPECT_EQ(result.status, 13) << "one line was refused; the rest still ran";
  const Lines operations = {kInit,
                            kStats,
                            "SetAchievement \"ACH_A\"",
                            "SetStat \"NumGames\" 12",
                            "SetStat \"Feet\" float 2.5",
                            "SetAchievement \"ACH_NONE\" -> false",
                            "IndicateAchievementProgress \"ACH_B\" 3 10",
                            "ResetAllStats true",
                            "ClearAchievement \"ACH_A\"",
                            "SetAchievement \"ACH_B\"",
                            "ResetAllStats false"};
  EXPECT_EQ(journal, operations + kStore);
  EXPECT_NE(result.err.find("line 6: the platform refused SetAchievement \"ACH_NONE\""),
            std::string::npos)
      << result.err;

  EXPECT_EQ(Run(args, {}, &journal).status, 0);
  EXPECT_EQ(Run(args, {{"COURIER_SIM_STORE", "refused"}}, &journal).status, 14);
  EXPECT_EQ(Run(args, {{"COURIER_SIM_INTERFACES", "nostats"}}, &journal).status, 1);
  EXPECT_EQ(journal, (Lines{kInit, kStats, kStats}));
  WriteBytes(file, "-clearachv ACH_NONE\n-achv ACH_A\n");
  const ProcessResult takenBack = Run(args, platform, &journal);
  EXPECT_EQ(takenBack.status, 13);
  EXPECT_EQ(journal, (Lines{kInit, kStats, "ClearAchievement \"ACH_NONE\" -> false",
                            "SetAchievement \"ACH_A\""} +
                      kStore));
  EXPECT_NE(takenBack.err.find("line 1: the platform refused ClearAchievement \"ACH_NONE\""),
            std::string::npos)
      << takenBack.err;
  // A name's control bytes are shown, never sent to the terminal.
  WriteBytes(file, "-achv ACH\tNONE\x1b[2J\n");
  const ProcessResult shown = Run(args, platform, &journal);
  EXPECT_EQ(shown.status, 13);
  EXPECT_NE(
      shown.err.find("line 1: the platform refused SetAchievement \"ACH\\x09NONE\\x1b[2J\"\n"),
      std::string::npos)
      << shown.err;
  WriteBytes(file, "");
  EXPECT_EQ(Run(args, {}, &journal).status, 0) << "no operation: only the store";
  EXPECT_EQ(journal, (Lines{kInit, kStats} + kStore));
}

// Editors on Windows save "UTF-8 with BOM" and "Unicode" (UTF-16): the first is read as if the
// mark were not there; the second is refused as a file courier does not read, named in one line.
TEST_F(Verbs, ABatchFileSByteOrderMarkIsSkippedForUtf8AndNamedForUtf16) {
  const fs::path file = Plain() / "batch.txt";
  // The UTF-16 form of "-achv A" and its CRLF, in the byte order given.
  const auto utf16 = [](bool bigEndian) {
    std::string bytes;
    for (const char c : std::string("-achv A\r\n")) {
      bytes += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
    }
    return bytes;
  };
  const std::string utf16Refused = "courier: " + file.string() +
                                   ": UTF-16 text (it starts with the byte-order mark %s), which "
                                   "courier does not read: save the file as UTF-8\n";
  const struct {
    const char* name;
    std::string text;
    int status;
    Lines journal;    // after the initialiser
    std::string err;  // the whole of standard error; %s stands for the mark's bytes
  } cases[] = {
      {"UTF-8, a comment first", "\xEF\xBB\xBF# the end of level 3\r\n-achv A\r\n", 0,
       Lines{kStats, "SetAchievement \"A\""} + kStore, ""},
      {"UTF-8, an operation first", "\xEF\xBB\xBF-achv A", 0,
       Lines{kStats, "SetAchievement \"A\""} + kStore, ""},
      {"UTF-8, a refused first line named without the mark",
       "\xEF\xBB\xBF-score 7 Board x\n",
       19,
       {},
       "courier: " + file.string() + " line 1: \"-score\" is no operation a batch carries out\n"},
      {"UTF-8, only the mark", "\xEF\xBB\xBF", 0, Lines{kStats} + kStore, ""},
      {"UTF-16, little-endian", "\xFF\xFE" + utf16(false), 18, {}, "FF FE"},
      {"UTF-16, big-endian", "\xFE\xFF" + utf16(true), 18, {}, "FE FF"},
      {"UTF-16, only the mark", "\xFF\xFE", 18, {}, "FF FE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, c.text);
    Lines journal;
    const ProcessResult result = Run({"-batch", file.string()}, {}, &journal);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(journal, Lines{kInit} + c.journal);
    if (c.status == 18) {
      const std::size_t mark = utf16Refused.find("%s");
      EXPECT_EQ(result.err, std::string(utf16Refused).replace(mark, 2, c.err));
    } else {
      EXPECT_EQ(result.err, c.err);
    }
  }
}

TEST_F(Verbs, ABatchThatCannotBeUsedDoesNothingAtAll) {
  const fs::path file = Plain() / "batch.txt";
  const std::string longest(128, 'n');
  const struct {
    const char* name;
    std::string text;
    int status;
    const char* report;  // on standard error
  } cases[] = {
      {"an unknown verb", "-achv A\n-unlock B\n", 19, "line 2: \"-unlock\" is no operation"},
      {"a score", "-score 7 Board 0123456789abcdef0123456789abcdef\n", 19, "line 1:"},
      {"a batch", "-batch other.txt\n", 19, "line 1:"},
      {"a read", "-read - A\n", 19, "line 1:"},
      {"an element missing", "-stats N\n", 19, "line 1: -stats takes 2 element(s), not 1"},
      {"an element too many", "-achv A B\n", 19, "line 1: -achv takes 1 element(s), not 2"},
      {"two spaces", "-achv  A\n", 19, "line 1:"},
      {"a line of spaces", "-achv A\n  \n", 19, "line 2:"},
      {"a name over 128 bytes", "-achv " + longest + "n\n", 19, "longer than 128 bytes"},
      {"a zero byte", std::string("-achv A\0B\n", 10), 19, "zero byte"},
      {"verbs are case-sensitive", "-ACHV A\n", 19, "line 1:"},
      {"clearachv without its name", "-clearachv\n", 19,
       "line 1: -clearachv takes 1 element(s), not 0"},
      {"clearachv with two names", "-clearachv A B\n", 19, "line 1:"},
      {"resetstats with a name", "-resetstats A\n", 19,
       "line 1: -resetstats takes 0 element(s), not 1"},
      {"a count of players", "-players -\n", 19, "line 1: \"-players\" is no operation"},
      {"an overlay page", "-achv A\n-overlay Stats\n", 19, "line 2: \"-overlay\" is no operation"},
      {"a verb holding an escape sequence", "-achv A\n-\x1b[2Jwipe B\n", 19,
       "line 2: \"-\\x1b[2Jwipe\" is no operation"},
      {"NaN", "-achv A\n-statf F nan\n", 15, "line 2: \"nan\" is no finite number"},
      {"a comma", "-statf F 1,5\n", 15, "line 1:"},
      {"a carriage return inside a value", "-statf F 1\r5\n", 15,
       "line 1: \"1\\x0d5\" is no finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, c.text);
    Lines journal;
    const ProcessResult result = Run({"-batch", file.string()}, {}, &journal);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(journal, Lines{kInit}) << "nothing asked, nothing stored";
    EXPECT_NE(result.err.find(c.report), std::string::npos) << result.err;
  }

  WriteBytes(file, "-achv " + longest + "\n");
  Lines journal;
  EXPECT_EQ(Run({"-batch", file.string()}, {}, &journal).status, 0) << "128 bytes is a name";

  const fs::path large = Plain() / "large.txt";
  const std::string fifo = (Plain() / "fifo").string();
  const std::string folder = (Plain() / "folder").string();
  const std::string socket = (Plain() / "socket").string();
  const std::string escaped = Plain().string() + "/red\x1b[31m\nline.txt";
  const struct {
    const char* name;
    std::string path;
    std::string report;  // the whole line on standard error
  } unreadable[] = {
      {"missing", (Plain() / "missing.txt").string(),
       (Plain() / "missing.txt").string() + ": no such file, or it cannot be opened"},
      {"a folder", folder, folder + ": a folder, not a regular file"},
      // Opened as a file, a named pipe would wait for a writer for ever.
      {"a named pipe", fifo, fifo + ": a named pipe (FIFO), not a regular file"},
      {"a device", "/dev/null", "/dev/null: a device, not a regular file"},
      // A socket does not open at all: it is named all the same.
      {"a socket", socket, socket + ": a socket, not a regular file"},
      {"missing, its name holding an escape sequence and a line break", escaped,
       Plain().string() + "/red\\x1b[31m\\x0aline.txt: no such file, or it cannot be opened"},
      {"a quote not closed", "\"" + file.string(), "the batch file's path has no closing quote"},
      {"a quote closed before the element ends", "\"" + file.string() + "\"junk",
       "the batch file's path has text after its closing quote"},
      {"a million lines, over 1 MiB", large.string(),
       large.string() + ": larger than 1048576 bytes"},
  };
  {
    std::string lines;
    for (int i = 0; i < 1000000; ++i) {
      lines += "-achv A\n";
    }
    WriteBytes(large, lines);
  }
  fs::create_directories(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket.size(), sizeof address.sun_path);
    socket.copy(address.sun_path, socket.size());
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    // Bound, the socket's file stays once the socket is closed.
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(listening);
  }
  ChildSetup limited;
  limited.timeLimitSeconds = 10;
  for (const auto& c : unreadable) {
    SCOPED_TRACE(c.name);
    const ProcessResult result = Run({"-batch", c.path}, {}, &journal, COURIER_EXE, limited);
    EXPECT_FALSE(result.stopped) << "still waiting after 10 s";
    EXPECT_EQ(result.status, 18);
    EXPECT_EQ(journal, Lines{kInit});
    EXPECT_EQ(result.err, "courier: " + c.report + "\n");
  }
  EXPECT_EQ(Run({"-batch"}, {}, &journal).status, 2);

  // A million empty lines and comments fit in 1 MiB: read and carried out (nothing), one store.
  WriteBytes(large, std::string(1000000, '\n') + std::string(48575, '#') + "\n");
  EXPECT_EQ(Run({"-batch", large.string()}, {}, &journal).status, 0);
  EXPECT_EQ(journal, (Lines{kInit, kStats} + kStore));
}

}  // namespace
