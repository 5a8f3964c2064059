// courier binds to whatever library sits beside it: none, one lacking an entry point, or one of
// either family of the platform's releases. courier-doctor says what it found.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "digest/md5_digest.h"
#include "settings/settings.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own holding a copy of a program and nothing else.
std::string AloneInAFolder(const std::string& program) {
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("courier_alone_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path copy = folder / fs::path(program).filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

TEST(PlatformBinding, WithoutAUsableLibraryCourierDoesNothingAndEndsWithStatus3) {
  struct Row {
    const char* name;
    std::string program;
  };
  const Row rows[] = {
      {"no library beside courier", AloneInAFolder(COURIER_EXE)},
      {"a library lacking entry points", COURIER_INCOMPLETE_EXE},
      {"a library exporting neither initialiser", std::string(COURIER_NOINIT_DIR) + "/courier"},
      // Bound lazily, its initialiser would end the process in the dynamic linker.
      {"a library with a symbol nothing defines", std::string(COURIER_UNRESOLVED_DIR) + "/courier"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string journal = UniqueTempPath("courier_binding_journal");
    std::remove(journal.c_str());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-achv", "X"}, std::vector<std::string>{"-showleaderboards"},
          std::vector<std::string>{}}) {
      const ProcessResult result =
          RunProcess(row.program, args, {{"COURIER_SIM_JOURNAL", journal}});
      EXPECT_EQ(result.status, 3);
      EXPECT_EQ(result.out + result.err, "");
    }
    EXPECT_EQ(ReadFile(journal), "") << "nothing of the library was called";
  }
}

TEST(CourierDoctor, SaysWhatItFoundAndWhetherCourierCanWork) {
  struct Row {
    const char* name;
    std::string program;
    std::vector<std::pair<std::string, std::string>> env;
    int status;
    std::vector<std::string> said;
  };
  const std::string doctorClassic = std::string(COURIER_CLASSIC_DIR) + "/courier-doctor";
  const std::string doctorFolder = fs::path(COURIER_DOCTOR_EXE).parent_path().string();
  // What the library writes when it fills the whole buffer: the letters A to Z over and over. At
  // most 1023 of them fit before the zero, and nothing beyond the buffer may follow.
  std::string letters;
  for (int i = 0; i < 1023; ++i) {
    letters += static_cast<char>('A' + i % 26);
  }
  const std::string longFailure = "\ninitialisation: failed: " + letters + "\n";
  const Row rows[] = {
      {"internal family",
       COURIER_DOCTOR_EXE,
       {},
       0,
       {"library: " + doctorFolder + "/libsteam_api.so\n", "SteamInternal_SteamAPI_Init    found",
        "initialiser: SteamInternal_SteamAPI_Init (a release from SDK 1.58 on)\n",
        "initialisation: succeeded", "STEAMUSERSTATS_INTERFACE_VERSION011  served",
        "SteamFriends015                      served",
        "SteamUser019                         served", "courier can work here."}},
      {"classic family",
       doctorClassic,
       {},
       0,
       {"SteamAPI_Init                  found", "initialiser: SteamAPI_Init",
        "courier can work here."}},
      {"initialisation fails, with the library's words",
       COURIER_DOCTOR_EXE,
       {{"COURIER_SIM_INIT", "fail"}},
       1,
       {"initialisation: failed: The simulated platform was told to fail"}},
      {"a failure text that fills the buffer",
       COURIER_DOCTOR_EXE,
       {{"COURIER_SIM_INIT", "faillong"}},
       1,
       {longFailure}},
      {"a failure text with no zero",
       COURIER_DOCTOR_EXE,
       {{"COURIER_SIM_INIT", "failunterminated"}},
       1,
       {longFailure}},
      {"an interface not served",
       COURIER_DOCTOR_EXE,
       {{"COURIER_SIM_INTERFACES", "nofriends"}},
       1,
       {"SteamFriends015                      not served"}},
      {"the user interface not served",
       COURIER_DOCTOR_EXE,
       {{"COURIER_SIM_INTERFACES", "nouser"}},
       1,
       {"SteamUser019                         not served", "an interface was not served"}},
      {"no library", AloneInAFolder(COURIER_DOCTOR_EXE), {}, 3, {"not loaded: "}},
      {"entry points missing",
       std::string(COURIER_INCOMPLETE_DIR) + "/courier-doctor",
       {},
       3,
       {"SteamClient                    not exported (needed)", "lacks an entry point it needs"}},
      {"neither initialiser",
       std::string(COURIER_NOINIT_DIR) + "/courier-doctor",
       {},
       3,
       {"  SteamAPI_Init                  not exported (needed)\n",
        "lacks an entry point it needs"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ProcessResult result = RunProcess(row.program, {}, row.env);
    EXPECT_EQ(result.status, row.status) << result.out;
    for (const std::string& words : row.said) {
      EXPECT_NE(result.out.find(words), std::string::npos) << "missing: " << words << "\n"
                                                           << result.out;
    }
  }
}

// The app as the simulated platform knows it, for the doctor's questions about names.
const std::vector<std::pair<std::string, std::string>> kDoctorApp = {
    {"COURIER_SIM_ACHIEVEMENTS", "ACH_WON=unlocked,ACH_LATER=locked"},
    {"COURIER_SIM_STATS", "NumGames=-12,Ratio=float:2.5"},
    {"COURIER_SIM_LEADERBOARD", "18446744073709551615"}};

// Expects the journal to hold only calls that read: anything else would change the player's data.
void ExpectOnlyReads(const std::string& journal) {
  static const char* const reading[] = {"SteamInternal_SteamAPI_Init",
                                        "GetISteamUserStats",
                                        "GetISteamFriends",
                                        "GetISteamUser",
                                        "GetAchievement",
                                        "GetStat",
                                        "GetNumAchievements",
                                        "GetAchievementName",
                                        "FindLeaderboard",
                                        "SteamAPI_RegisterCallResult",
                                        "deliver"};
  std::istringstream lines(journal);
  for (std::string line; std::getline(lines, line);) {
    const std::string event = line.substr(0, line.find(' '));
    EXPECT_NE(std::find(std::begin(reading), std::end(reading), event), std::end(reading))
        << "a call that is not a read: " << line;
  }
}

TEST(CourierDoctor, AsksAboutTheNamesOfACommandWithoutChangingAnything) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    int status;
    std::string said;  // the whole line of the answer, or for status 2 part of the complaint
  };
  // The check value courier beside the doctor accepts for the score "7".
  const std::string rightCheck = Md5Hex("7" + std::string(ScoreCheckSecret));
  const std::string uploadCheck = Md5Hex("7 Best find force 1 -2" + std::string(ScoreCheckSecret));
  const std::string quotedCheck =
      Md5Hex("7 \"Feet Traveled\" find force" + std::string(ScoreCheckSecret));
  // Where a read's answer would go: the doctor writes nothing there.
  const std::string answer = UniqueTempPath("courier_doctor answer");
  std::remove(answer.c_str());
  // A folder of its own, where the doctor tries whether courier could make the answer.
  const fs::path probed = UniqueTempPath("courier_doctor_probed");
  fs::remove_all(probed);
  fs::create_directories(probed);
  std::string upperCheck = rightCheck;
  for (char& c : upperCheck) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const Row rows[] = {
      {"an unlocked achievement",
       {"-achv", "ACH_WON"},
       {},
       0,
       "  achievement \"ACH_WON\": known, unlocked by this player\n"},
      {"a locked achievement, from -indicate",
       {"-indicate", "ACH_LATER", "3", "10"},
       {},
       0,
       "  achievement \"ACH_LATER\": known, not yet unlocked by this player\n"},
      {"an unknown achievement (names are case-sensitive)",
       {"-achv", "ach_won"},
       {},
       1,
       "  achievement \"ach_won\": not an achievement of this app; not published, spelt "
       "differently (names are case-sensitive), or the player's data not yet received from the "
       "platform\n"},
      {"an integer statistic",
       {"-stats", "NumGames", "5"},
       {},
       0,
       "  statistic \"NumGames\": an integer statistic, value -12\n"},
      {"-stats on a float statistic",
       {"-stats", "Ratio", "5"},
       {},
       1,
       "  statistic \"Ratio\": not an integer statistic of this app but a float one, value 2.5: "
       "the platform would refuse -stats on it (courier would end with status 13); use -statf\n"},
      {"a missing statistic",
       {"-stats", "Missing", "5"},
       {},
       1,
       "  statistic \"Missing\": not an integer statistic of this app; not published, spelt "
       "differently (names are case-sensitive), or the player's data not yet received from the "
       "platform\n"},
      {"a float statistic, and the value courier sets",
       {"-statf", "Ratio", "1e-50"},
       {},
       0,
       "  statistic \"Ratio\": a float statistic, value 2.5\nvalue:\n  \"1e-50\" is a number "
       "courier sets: the statistic becomes 0\n"},
      {"-statf on an integer statistic",
       {"-statf", "NumGames", "1.5"},
       {},
       1,
       "  statistic \"NumGames\": not a float statistic of this app but an integer one, value -12: "
       "the platform would refuse -statf on it (courier would end with status 13); use -stats\n"},
      {"-statf with a value in another locale's writing",
       {"-statf", "Ratio", "1,5"},
       {},
       1,
       "  \"1,5\" is no finite number as courier reads one (digits with an optional '.' fraction "
       "and exponent, whatever the player's locale): courier would set nothing and end with "
       "status 15\n"},
      {"names to read back, one of them neither achievement nor statistic",
       {"-read", "-", "ACH_LATER", "Ratio", "NumGames", "ACH_TYPO"},
       {},
       1,
       "answer file: - (standard output)\nnames (asked without changing anything):\n"
       "  achievement \"ACH_LATER\": known, not yet unlocked by this player\n"
       "  statistic \"Ratio\": a float statistic, value 2.5\n"
       "  statistic \"NumGames\": an integer statistic, value -12\n"
       "  \"ACH_TYPO\": neither an achievement nor a statistic of this app (courier's answer would "
       "say \"unknown ACH_TYPO\"); not published, spelt differently (names are case-sensitive), "
       "or the player's data not yet received from the platform\n"},
      {"a read with no names: every achievement",
       {"-read", "\"" + answer + "\""},
       {},
       0,
       "answer file: " + answer +
           "\nnames (asked without changing anything):\n"
           "  achievements of this app: 2\n"
           "  achievement \"ACH_WON\": known, unlocked by this player\n"
           "  achievement \"ACH_LATER\": known, not yet unlocked by this player\n"},
      {"a read whose path has no closing quote",
       {"-read", "\"my", "answer.txt", "ACH_WON"},
       {},
       1,
       "answer file:\n  its path has no closing quote; courier would write nothing and end with "
       "status 17\n"},
      {"a read whose path has text after its closing quote",
       {"-read", "\"answer.txt\"junk", "ACH_WON"},
       {},
       1,
       "answer file:\n  its path has text after its closing quote; courier would write nothing and "
       "end with status 17\n"},
      {"a read into a folder that takes a new file",
       {"-read", (probed / "answer.txt").string(), "ACH_WON"},
       {},
       0,
       "answer file: " + (probed / "answer.txt").string() +
           "\nnames (asked without changing anything):\n"},
      {"a read into a folder that does not exist",
       {"-read", "\"" + answer + ".d/answer.txt\"", "ACH_WON"},
       {},
       1,
       "answer file: " + answer + ".d/answer.txt\n  its folder " + answer +
           ".d/ does not exist; courier would write nothing and end with status 17\n"
           "names (asked without changing anything):\n"
           "  achievement \"ACH_WON\": known, unlocked by this player\n"},
      {"a read into a folder that takes no new file",
       {"-read", "/proc/answer.txt", "ACH_WON"},
       {},
       1,
       "answer file: /proc/answer.txt\n  its folder /proc/ takes no new file from courier; "
       "courier would write nothing and end with status 17\n"},
      {"a read onto a folder",
       {"-read", ::testing::TempDir(), "ACH_WON"},
       {},
       1,
       "  it is a folder; courier would write nothing and end with status 17\n"},
      {"a read over the platform's library beside courier",
       {"-read", (fs::path(COURIER_DOCTOR_EXE).parent_path() / "libsteam_api.so").string()},
       {},
       1,
       "  it is the platform's library beside courier, never written over; courier would write "
       "nothing and end with status 17\n"},
      {"a read over courier itself",
       {"-read", COURIER_EXE},
       {},
       1,
       "  it is courier itself, never written over; courier would write nothing and end with "
       "status 17\n"},
      {"achievements to list: its answer file and names, only as achievements",
       {"-achievements", "\"" + answer + ".d/answer.txt\"", "ACH_LATER", "NumGames"},
       {},
       1,
       "answer file: " + answer + ".d/answer.txt\n  its folder " + answer +
           ".d/ does not exist; courier would write nothing and end with status 17\n"
           "names (asked without changing anything):\n"
           "  achievement \"ACH_LATER\": known, not yet unlocked by this player\n"
           "  achievement \"NumGames\": not an achievement of this app; not published, spelt "
           "differently (names are case-sensitive), or the player's data not yet received from "
           "the platform\n"},
      {"achievements to list, with no names: every achievement",
       {"-achievements", "-"},
       {},
       0,
       "answer file: - (standard output)\nnames (asked without changing anything):\n"
       "  achievements of this app: 2\n"},
      {"icons: a folder that takes files, and the names",
       {"-icons", "-", probed.string(), "ACH_LATER"},
       {},
       0,
       "icon folder: " + probed.string() +
           "\n  a folder courier can save icons in\nnames (asked without changing anything):\n"
           "  achievement \"ACH_LATER\": known, not yet unlocked by this player\n"},
      {"icons: a folder that does not exist",
       {"-icons", "-", "\"" + answer + ".d\"", "ACH_LATER"},
       {},
       1,
       "icon folder: " + answer +
           ".d\n  not a folder that exists; courier would call nothing and end with status 27\n"},
      {"icons: a folder that takes no new file",
       {"-icons", "-", "/proc"},
       {},
       1,
       "icon folder: /proc\n  it takes no new file from courier; courier would save no icon and "
       "end with status 28\n"},
      {"icons with no folder", {"-icons", "-"}, {}, 2, "-icons takes 2 elements after it"},
      {"avatars: the size and the ids as courier reads them",
       {"-avatars", "-", probed.string(), "large", "76561197960265740", "7"},
       {},
       0,
       "\n  a folder courier can save icons in\navatars:\n  large (184 x 184 pixels) of 2 "
       "players, taken as courier takes them\n"},
      {"avatars: an id refused",
       {"-avatars", "-", probed.string(), "small", "7", "-7"},
       {},
       1,
       "avatars:\n  element 5 (\"-7\"): not a player's id (1 to 20 digits, 1 to "
       "18446744073709551615); courier would call nothing and end with status 23\n"},
      {"avatars: a size refused where the folder is none",
       {"-avatars", "-", "\"" + answer + ".d\"", "Large"},
       {},
       1,
       "status 27\navatars:\n  element 4 (\"Large\"): not small, medium or large; courier would "
       "call nothing and end with status 23 (once FOLDER is a folder)\n"},
      {"avatars with no size",
       {"-avatars", "-", probed.string()},
       {},
       2,
       "-avatars takes 3 elements after it"},
      {"a found leaderboard",
       {"-score", "7", "Best", rightCheck},
       {},
       0,
       "  leaderboard \"Best\": found, handle 18446744073709551615\n"},
      {"a missing leaderboard",
       {"-score", "7", "Gone", rightCheck},
       {{"COURIER_SIM_FIND", "notfound"}},
       1,
       "  leaderboard \"Gone\": not found; not created or not published for this app, or spelt "
       "differently (a find never creates a leaderboard)\n"},
      {"a leaderboard found with no handle",
       {"-score", "7", "Best", rightCheck},
       {{"COURIER_SIM_FIND", "nohandle"}},
       1,
       "  leaderboard \"Best\": found, but the platform gave no handle for it\n"},
      {"a find lost to an I/O failure",
       {"-score", "7", "Best", rightCheck},
       {{"COURIER_SIM_FIND", "ioerror"}},
       1,
       "  leaderboard \"Best\": the find failed on the way (I/O failure); try again\n"},
      {"a find the platform refuses to start",
       {"-score", "7", "Best", rightCheck},
       {{"COURIER_SIM_FIND", "nocall"}},
       1,
       "  leaderboard \"Best\": the platform refused to start the find\n"},
      {"no platform to ask",
       {"-achv", "ACH_WON"},
       {{"COURIER_SIM_INIT", "fail"}},
       1,
       "  not asked: the platform cannot answer here (see above)\n"},
      {"a check value courier accepts",
       {"-score", "7", "Best", rightCheck},
       {},
       0,
       "  \"" + rightCheck + "\" is the check value the courier beside it accepts for \"7\"\n"},
      {"a check value in upper case",
       {"-score", "7", "Best", upperCheck},
       {},
       1,
       "  \"" + upperCheck +
           "\" is not the check value the courier beside it accepts for \"7\": it would refuse "
           "the score (\"Check error\"); compare the game's value with courier-check's, from the "
           "developer tools\n"},
      {"a check value of another score text",
       {"-score", "007", "Best", rightCheck},
       {},
       1,
       "  \"" + rightCheck + "\" is not the check value the courier beside it accepts for \"007\""},
      {"a board -entries would make, found only",
       {"-entries", "-", "Daily", "create:ascending:seconds", "around", "-3", "3"},
       {{"COURIER_SIM_FIND", "notfound"}},
       0,
       "elements:\n  taken as courier takes them; answer file: - (standard output)\n"
       "names (asked without changing anything):\n"
       "  leaderboard \"Daily\": not found; courier would make it (create:...), which "
       "courier-doctor never does: it only finds\n"},
      {"a board -entries finds, missing",
       {"-entries", "-", "Gone", "find", "friends"},
       {{"COURIER_SIM_FIND", "notfound"}},
       1,
       "  leaderboard \"Gone\": not found; not created or not published"},
      {"an -entries element courier refuses",
       {"-entries", "-", "Best", "find", "global", "1", "ten"},
       {},
       1,
       "elements:\n  element 6 (\"ten\"): not a 32-bit integer; courier would do nothing and "
       "end with status 23\n"},
      {"an -entries path with no closing quote",
       {"-entries", "\"my", "answer.txt", "Best", "find", "friends"},
       {},
       1,
       "  the answer's path has no closing quote; courier would do nothing and end with status "
       "17\n"},
      {"-entries with too few elements",
       {"-entries", "-", "Best", "find", "global", "1"},
       {},
       2,
       "-entries has fewer elements than courier needs (courier would end with status 2)"},
      {"an -entries player's id courier refuses",
       {"-entries", "-", "Best", "find", "users", "76561197960265731", "-1"},
       {},
       1,
       "elements:\n  element 6 (\"-1\"): not a player's id (1 to 20 digits, 1 to "
       "18446744073709551615); courier would do nothing and end with status 23\n"},
      {"-entries for chosen players: the board asked about",
       {"-entries", "-", "Best", "find", "users", "76561197960265731"},
       {},
       0,
       "elements:\n  taken as courier takes them; answer file: - (standard output)\n"
       "names (asked without changing anything):\n"
       "  leaderboard \"Best\": found, handle 18446744073709551615\n"},
      {"-entries users without an id",
       {"-entries", "-", "Best", "find", "users"},
       {},
       2,
       "-entries has fewer elements than courier needs (courier would end with status 2)"},
      {"the players online into a folder that does not exist",
       {"-players", "\"" + answer + ".d/answer.txt\""},
       {},
       1,
       "answer file: " + answer + ".d/answer.txt\n  its folder " + answer +
           ".d/ does not exist; courier would write nothing and end with status 17\n"},
      {"a reset that keeps the achievements: nothing to ask",
       {"-resetstats"},
       {},
       0,
       "courier can work here.\n"},
      {"an upload's check value courier accepts",
       {"-upload", "-", "7", "Best", "find", "force", uploadCheck, "1", "-2"},
       {},
       0,
       "upload check:\n  \"" + uploadCheck +
           "\" is the check value the courier beside it accepts for \"7 Best find force 1 -2\"\n"
           "names (asked without changing anything):\n"
           "  leaderboard \"Best\": found, handle 18446744073709551615\n"},
      {"an upload's check value without its details",
       {"-upload", "-", "7", "Best", "find", "force", uploadCheck},
       {},
       1,
       "it would do nothing and end with status 5; compare the game's value with "
       "\"courier-check --upload 7 Best find force\"\n"},
      {"an upload to a board named between double quotes",
       {"-upload", "-", "7", "\"Feet Traveled\"", "find", "force", quotedCheck},
       {},
       0,
       "upload check:\n  \"" + quotedCheck +
           "\" is the check value the courier beside it accepts for \"7 \"Feet Traveled\" find "
           "force\"\nnames (asked without changing anything):\n"
           "  leaderboard \"Feet Traveled\": found, handle 18446744073709551615\n"},
      {"an -entries board name whose quote is not closed",
       {"-entries", "-", "\"Feet", "Traveled", "find", "friends"},
       {},
       1,
       "elements:\n  element 2 (\"\"Feet\"): the quoted board name has no closing quote; courier "
       "would do nothing and end with status 23\n"},
      {"an achievement -clearachv would take back",
       {"-clearachv", "ACH_WON"},
       {},
       0,
       "  achievement \"ACH_WON\": known, unlocked by this player\n"},
      {"an achievement -clearachv does not know",
       {"-clearachv", "ACH_GONE"},
       {},
       1,
       "  achievement \"ACH_GONE\": not an achievement of this app;"},
      {"-clearachv with no name", {"-clearachv"}, {}, 2, "-clearachv takes 1 element after it"},
      {"a name holding an escape sequence and a line break: shown, not sent to the terminal",
       {"-achv", "ACH\x1b[2J\nX"},
       {},
       1,
       "  achievement \"ACH\\x1b[2J\\x0aX\": not an achievement of this app;"},
      {"an overlay page courier opens",
       {"-overlay", "Achievements"},
       {},
       0,
       "overlay page:\n  \"Achievements\" is a page of the platform's overlay that courier "
       "opens\n"},
      {"an overlay page as the platform's documentation spells it",
       {"-overlay", "achievements"},
       {},
       0,
       "overlay page:\n  \"achievements\" is a page of the platform's overlay that courier "
       "opens\n"},
      {"no overlay page",
       {"-overlay", "Inventory"},
       {},
       1,
       "overlay page:\n  \"Inventory\" is no page the platform names for its overlay (Friends, "
       "Community, Players, Settings, OfficialGameGroup, Stats, Achievements, in any case): "
       "courier would open nothing and end with status 26\n"},
      {"an overlay page holding a carriage return",
       {"-overlay", "Stats\r"},
       {},
       1,
       "overlay page:\n  \"Stats\\x0d\" is no page the platform names"},
      {"-overlay with no page", {"-overlay"}, {}, 2, "-overlay takes 1 element after it"},
      {"too few elements", {"-stats", "NumGames"}, {}, 2, "-stats takes 2 elements after it"},
      {"a read with no path", {"-read"}, {}, 2, "-read takes 1 element after it"},
      {"achievements with no path",
       {"-achievements"},
       {},
       2,
       "-achievements takes 1 element after it"},
      {"totals with days courier takes, each name a statistic",
       {"-globalstats", "-", "+7", "NumGames", "Ratio"},
       {},
       0,
       "  statistic \"Ratio\": a float statistic; courier answers its total if the app "
       "aggregates it\ndays of history:\n  \"+7\": courier asks for the totals with 7 days of "
       "history\n"},
      {"totals with days courier refuses",
       {"-globalstats", "-", "61", "NumGames"},
       {},
       1,
       "  \"61\" is no number of days from 0 to 60 as courier reads one: courier would ask "
       "nothing and end with status 23\n"},
      {"the total of a name that is no statistic",
       {"-globalstats", "-", "0", "ACH_WON"},
       {},
       1,
       "  statistic \"ACH_WON\": not a statistic of this app (courier's answer would say "
       "\"unknown ACH_WON\");"},
      {"totals with no name", {"-globalstats", "-", "0"}, {}, 2, "-globalstats takes 3 elements"},
      {"no verb of courier", {"-achievement", "ACH_WON"}, {}, 2, "is not a verb of courier"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string journal = UniqueTempPath("courier_doctor_journal");
    std::remove(journal.c_str());
    auto env = kDoctorApp;
    env.insert(env.end(), row.env.begin(), row.env.end());
    env.emplace_back("COURIER_SIM_JOURNAL", journal);
    const ProcessResult result = RunProcess(COURIER_DOCTOR_EXE, row.args, env);
    EXPECT_EQ(result.status, row.status) << result.out;
    const std::string& where = row.status == 2 ? result.err : result.out;
    EXPECT_NE(where.find(row.said), std::string::npos) << "missing: " << row.said << "\n" << where;
    ExpectOnlyReads(ReadFile(journal));
    if (row.status == 2) {
      EXPECT_EQ(result.out + ReadFile(journal), "") << "a command not understood asks nothing";
    }
  }
  EXPECT_FALSE(fs::exists(answer)) << "the doctor wrote a read's answer";
  EXPECT_TRUE(fs::is_empty(probed)) << "the doctor left a file where it tried the folder";
  fs::remove_all(probed);
}

TEST(CourierDoctor, ReadsABatchFileAsCourierDoesAndAsksAboutTheNamesOfEachLine) {
  const fs::path folder = UniqueTempPath("courier_doctor_batch");
  fs::remove_all(folder);
  fs::create_directories(folder / "my folder");
  const std::string goodLines =
      "# the end of a level\r\n-achv ACH_WON\r\n\n-stats NumGames 3\n-statf Ratio 0.5\n"
      "-indicate ACH_LATER 1 2\n-clear\n-resetstats";
  const struct {
    const char* name;
    const char* file;  // in folder; a file that is not written when content is null
    const char* content;
    std::string path;  // the element the game gives; the file's path when empty
    int status;
    std::vector<std::string> said;  // whole lines, in this order
  } rows[] = {
      {"a good batch file",
       "good.txt",
       goodLines.c_str(),
       "",
       0,
       {"  6 operation(s), in this order, then one store",
        "names (asked without changing anything):",
        "  line 2: achievement \"ACH_WON\": known, unlocked by this player",
        "  line 4: statistic \"NumGames\": an integer statistic, value -12",
        "  line 5: statistic \"Ratio\": a float statistic, value 2.5",
        "  line 6: achievement \"ACH_LATER\": known, not yet unlocked by this player",
        "  line 7: -clear: no name to ask; it resets all statistics and achievements",
        "  line 8: -resetstats: no name to ask; it resets all statistics, the achievements kept"}},
      {"a quoted path with a space",
       "my folder/level end.txt",
       goodLines.c_str(),
       "\"" + (folder / "my folder/level end.txt").string() + "\"",
       0,
       {"batch file: " + (folder / "my folder/level end.txt").string(),
        "  6 operation(s), in this order, then one store"}},
      {"an unknown name",
       "unknown.txt",
       "-achv ACH_WON\n-indicate ach_won 1 2\n",
       "",
       1,
       {"  line 1: achievement \"ACH_WON\": known, unlocked by this player",
        "  line 2: achievement \"ach_won\": not an achievement of this app; not published, spelt "
        "differently (names are case-sensitive), or the player's data not yet received from the "
        "platform"}},
      {"a -stats line on a float statistic, a -statf line on an integer one",
       "forms.txt",
       "-stats Ratio 2\n-statf NumGames 2\n",
       "",
       1,
       {"  line 1: statistic \"Ratio\": not an integer statistic of this app but a float one, "
        "value 2.5: the platform would refuse -stats on it (courier would end with status 13); "
        "use -statf",
        "  line 2: statistic \"NumGames\": not a float statistic of this app but an integer one, "
        "value -12: the platform would refuse -statf on it (courier would end with status 13); "
        "use -stats"}},
      {"a line that is no operation of a batch (19)",
       "score.txt",
       "-achv ACH_WON\n-score 1 Best x\n-achv ACH_TYPO\n",
       "",
       1,
       {"  line 2: \"-score\" is no operation a batch carries out; courier would do nothing and "
        "end with status 19"}},
      {"a name over 128 bytes (19)",
       "long.txt",
       "-achv "
       "ACH_XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"
       "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n",
       "",
       1,
       {"  line 1: a name longer than 128 bytes; courier would do nothing and end with status 19"}},
      {"a NaN (15)",
       "nan.txt",
       "-achv ACH_WON\n\n-statf Ratio nan\n",
       "",
       1,
       {"  line 3: \"nan\" is no finite number; courier would do nothing and end with status 15"}},
      {"a UTF-8 byte-order mark, skipped as courier skips it",
       "utf8.txt",
       "\xEF\xBB\xBF-achv ACH_WON\r\n",
       "",
       0,
       {"  it starts with a UTF-8 byte-order mark, which courier skips",
        "  1 operation(s), in this order, then one store",
        "names (asked without changing anything):",
        "  line 1: achievement \"ACH_WON\": known, unlocked by this player"}},
      {"a UTF-16 byte-order mark (18)",
       "utf16.txt",
       "\xFE\xFF",
       "",
       1,
       {"  not read: UTF-16 text (it starts with the byte-order mark FE FF), which courier does "
        "not read: save the file as UTF-8; courier would do nothing and end with status 18"}},
      {"a missing file (18)",
       "missing.txt",
       nullptr,
       "",
       1,
       {"  not read: no such file, or it cannot be opened (a relative path starts from the working "
        "folder, the one the game starts courier in); courier would do nothing and end with "
        "status 18"}},
      {"a folder (18)",
       "",
       nullptr,
       "",
       1,
       {"  not read: a folder, not a regular file; courier would do nothing and end with status "
        "18"}},
      {"a named pipe, which it does not wait on (18)",
       "",
       nullptr,
       (folder / "pipe").string(),
       1,
       {"batch file: " + (folder / "pipe").string(),
        "  not read: a named pipe (FIFO), not a regular file; courier would do nothing and end "
        "with status 18"}},
      {"a path whose quote is not closed (18)",
       "",
       nullptr,
       "\"" + (folder / "my folder/level end.txt").string(),
       1,
       {"batch file:",
        "  not read: its path has no closing quote; courier would do nothing and end with status "
        "18"}},
      {"no operations: only the store",
       "empty.txt",
       "# nothing this time\n\n",
       "",
       0,
       {"  no operations: courier would only store statistics"}},
  };
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  ChildSetup limited;
  limited.timeLimitSeconds = 20;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path file = folder / row.file;
    if (row.content != nullptr) {
      std::FILE* out = std::fopen(file.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fputs(row.content, out);
      std::fclose(out);
    }
    const std::string journal = UniqueTempPath("courier_doctor_batch_journal");
    std::remove(journal.c_str());
    auto env = kDoctorApp;
    env.emplace_back("COURIER_SIM_JOURNAL", journal);
    const ProcessResult result = RunProcess(
        COURIER_DOCTOR_EXE, {"-batch", row.path.empty() ? file.string() : row.path}, env, limited);
    EXPECT_FALSE(result.stopped) << "still waiting after 20 s";
    EXPECT_EQ(result.status, row.status) << result.out;
    std::string lines;
    for (const std::string& line : row.said) {
      lines += line + "\n";
    }
    // The lines follow the report of the courier beside the doctor, one after the other.
    EXPECT_NE(result.out.find("\n" + lines), std::string::npos) << "missing:\n"
                                                                << lines << "in:\n"
                                                                << result.out;
    if (row.status != 0 && row.said.back().find("courier would do nothing") != std::string::npos) {
      EXPECT_EQ(result.out.find("names ("), std::string::npos) << "a file courier would not "
                                                                  "carry out asks nothing";
    }
    ExpectOnlyReads(ReadFile(journal));
  }
  fs::remove_all(folder);
}

// Where courier could do nothing, the doctor still reads the batch file: what is wrong with it
// is worth knowing before the platform is set up.
TEST(CourierDoctor, ChecksABatchFileEvenWhereThePlatformDoesNotStart) {
  const fs::path folder = UniqueTempPath("courier_doctor_batch_unstarted");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string good = (folder / "good.txt").string();
  const std::string bad = (folder / "bad.txt").string();
  std::ofstream(good, std::ios::binary) << "-achv ACH_WON\n";
  std::ofstream(bad, std::ios::binary) << "-achv ACH_WON\n-score 1 Best x\n";
  const struct {
    const char* name;
    std::string doctor;
    std::vector<std::pair<std::string, std::string>> env;
    int status;  // with the good file
  } rows[] = {
      {"no library", AloneInAFolder(COURIER_DOCTOR_EXE), {}, 3},
      {"a library lacking entry points",
       std::string(COURIER_INCOMPLETE_DIR) + "/courier-doctor",
       {},
       3},
      {"initialisation failing", COURIER_DOCTOR_EXE, {{"COURIER_SIM_INIT", "fail"}}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ProcessResult fine = RunProcess(row.doctor, {"-batch", good}, row.env);
    EXPECT_EQ(fine.status, row.status);
    EXPECT_NE(fine.out.find("\nbatch file: " + good +
                            "\n  1 operation(s), in this order, then one store\n"
                            "names (asked without changing anything):\n"
                            "  not asked: the platform cannot answer here (see above)\n"),
              std::string::npos)
        << fine.out;
    const ProcessResult refused = RunProcess(row.doctor, {"-batch", bad}, row.env);
    EXPECT_EQ(refused.status, row.status);
    EXPECT_NE(refused.out.find("\nbatch file: " + bad +
                               "\n  line 2: \"-score\" is no operation a batch carries out; "
                               "courier would do nothing and end with status 19\n"),
              std::string::npos)
        << refused.out;
  }
  fs::remove_all(folder);
}

}  // namespace

namespace {

TEST(CourierDoctor, ReadsTheSettingsOfTheCourierBesideIt) {
  // The build's own courier keeps the development values: both are warned of.
  const ProcessResult development = RunProcess(COURIER_DOCTOR_EXE, {}, {});
  const std::string doctorFolder = fs::path(COURIER_DOCTOR_EXE).parent_path().string();
  for (const std::string& words :
       {"courier: " + doctorFolder + "/courier\n", std::string("  notices: on\n"),
        std::string("  extras time limit: 3 s\n"),
        std::string("  warning: the score check secret is still the development default"),
        std::string("  warning: the overlay page address is an example one")}) {
    EXPECT_NE(development.out.find(words), std::string::npos) << words << "\n" << development.out;
  }
  EXPECT_EQ(development.out.find("dev-secret12"), std::string::npos);

  // A configured courier: its values, no warning, no secret, and its own time limit for a find.
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("courier_doctor_beside_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const fs::path& file : {fs::path(COURIER_DOCTOR_EXE), fs::path(COURIER_EXE),
                               fs::path(COURIER_DOCTOR_EXE).parent_path() / "libsteam_api.so"}) {
    fs::copy_file(file, folder / file.filename());
  }
  const std::string secretFile = (folder / "secret.txt").string();
  std::FILE* secret = std::fopen(secretFile.c_str(), "w");
  ASSERT_NE(secret, nullptr);
  std::fputs("my12charsec!\n", secret);
  std::fclose(secret);
  const ProcessResult configured = RunProcess(
      COURIER_CONFIGURE_EXE,
      {"--notices=off", "--result-timeout-seconds=1", "--store-confirmation-seconds=0",
       "--extras-timeout-seconds=0", "--score-check-secret-file", secretFile,
       "--overlay-page-address", "https://mygame.com/scores", (folder / "courier").string()},
      {});
  ASSERT_EQ(configured.status, 0) << configured.err;
  const std::string configuredCheck = Md5Hex("1my12charsec!");
  const ProcessResult result =
      RunProcess((folder / "courier-doctor").string(), {"-score", "1", "B", configuredCheck},
                 {{"COURIER_SIM_FIND", "never"}});
  EXPECT_EQ(result.status, 1);
  for (const std::string& words :
       {std::string("  overlay page address: https://mygame.com/scores\n  result time limit: 1 s\n"
                    "  notices: off\n  store confirmation time limit: 0 s (no wait: status 0 "
                    "says the platform took the store, not that it stored it)\n  extras time "
                    "limit: 0 s (no "
                    "wait: names, shares and icons only when they have come already)\nnames"),
        std::string("  leaderboard \"B\": no answer from the platform within 1 s\n"),
        "  \"" + configuredCheck + "\" is the check value the courier beside it accepts"}) {
    EXPECT_NE(result.out.find(words), std::string::npos) << words << "\n" << result.out;
  }
  EXPECT_EQ(result.out.find("my12charsec!"), std::string::npos);

  // An example host is warned of whatever follows it; a host that merely ends in the same
  // letters is not one.
  const struct {
    const char* address;
    bool warned;
  } addresses[] = {{"https://example.com:8080/x", true}, {"https://notexample.com/", false}};
  for (const auto& row : addresses) {
    SCOPED_TRACE(row.address);
    ASSERT_EQ(RunProcess(COURIER_CONFIGURE_EXE,
                         {"--overlay-page-address", row.address, (folder / "courier").string()}, {})
                  .status,
              0);
    const ProcessResult said = RunProcess((folder / "courier-doctor").string(), {}, {});
    EXPECT_EQ(
        said.out.find("  warning: the overlay page address is an example one") != std::string::npos,
        row.warned)
        << said.out;
  }

  // A folder where courier should be: said, and the report goes on with the build's limit.
  fs::remove(folder / "courier");
  fs::create_directory(folder / "courier");
  const ProcessResult folderBeside =
      RunProcess((folder / "courier-doctor").string(), {"-score", "1", "B", configuredCheck}, {});
  EXPECT_EQ(folderBeside.status, 0) << folderBeside.err;
  for (const char* words :
       {"  settings not read: a folder, not a regular file;",
        "  not checked: the settings of the courier beside it were not read\n"}) {
    EXPECT_NE(folderBeside.out.find(words), std::string::npos) << words << "\n" << folderBeside.out;
  }
  fs::remove_all(folder);
}

// A release script's gate: with --release the doctor ends with 1 while the courier beside it holds
// either development setting, 0 once both are its own (whether the platform starts or not), and 3
// without a usable library. Without the option, a development courier still ends with 0.
TEST(CourierDoctor, WithReleaseFailsWhileADevelopmentSettingIsLeft) {
  const fs::path folder = UniqueTempPath("courier_doctor_release");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path library = fs::path(COURIER_DOCTOR_EXE).parent_path() / "libsteam_api.so";
  fs::copy_file(COURIER_DOCTOR_EXE, folder / "courier-doctor");
  fs::copy_file(library, folder / "libsteam_api.so");
  const std::string doctor = (folder / "courier-doctor").string();
  const std::string courier = (folder / "courier").string();
  const std::string secretFile = (folder / "secret.txt").string();
  std::ofstream(secretFile, std::ios::binary) << "my12charsec!\n";
  const std::vector<std::string> ownSecret = {"--score-check-secret-file", secretFile, courier};
  const std::vector<std::string> ownAddress = {"--overlay-page-address",
                                               "https://mygame.com/scores", courier};
  const std::string secretLeft =
      "  not ready: the score check secret is still the development "
      "default\n";
  const std::string addressLeft = "  not ready: the overlay page address is an example one\n";
  const std::string ready =
      "  the courier beside it holds its own score check secret and overlay page address\n";

  const struct {
    const char* name;
    std::vector<std::string> configure;  // applied to a fresh copy of the build's courier
    std::vector<std::string> then;       // applied after that, when not empty
    int status;
    std::string release;  // what follows "release:\n", to the end
  } rows[] = {
      {"the build's development settings", {}, {}, 1, secretLeft + addressLeft},
      {"only the secret left", ownAddress, {}, 1, secretLeft},
      {"only the address left", ownSecret, {}, 1, addressLeft},
      {"both set", ownSecret, ownAddress, 0, ready},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::copy_file(COURIER_EXE, courier, fs::copy_options::overwrite_existing);
    for (const std::vector<std::string>* args : {&row.configure, &row.then}) {
      if (!args->empty()) {
        ASSERT_EQ(RunProcess(COURIER_CONFIGURE_EXE, *args, {}).status, 0);
      }
    }
    const ProcessResult result = RunProcess(doctor, {"--release"}, {});
    EXPECT_EQ(result.status, row.status) << result.out;
    const std::size_t at = result.out.find("\nrelease:\n");
    ASSERT_NE(at, std::string::npos) << result.out;
    EXPECT_EQ(result.out.substr(at + 10), row.release);
    EXPECT_EQ(result.out.find("my12charsec!"), std::string::npos);
    // The report before it is the usual one, and so is the status without the option.
    EXPECT_EQ(result.out.substr(0, at + 1), RunProcess(doctor, {}, {}).out);
    EXPECT_EQ(RunProcess(doctor, {}, {}).status, 0);
  }

  // The courier is now configured. The platform's client need not run where a release is made.
  const ProcessResult unstarted = RunProcess(doctor, {"--release"}, {{"COURIER_SIM_INIT", "fail"}});
  EXPECT_EQ(unstarted.status, 0) << unstarted.out;
  EXPECT_NE(unstarted.out.find("initialisation: failed"), std::string::npos);
  // A courier command after the option is a mistake: usage, nothing examined.
  const ProcessResult withCommand = RunProcess(doctor, {"--release", "-achv", "X"}, {});
  EXPECT_EQ(withCommand.status, 2);
  EXPECT_EQ(withCommand.out, "");
  EXPECT_NE(withCommand.err.find("--release takes no courier command"), std::string::npos);
  // No usable library: 3, as without the option.
  fs::remove(folder / "libsteam_api.so");
  const ProcessResult noLibrary = RunProcess(doctor, {"--release"}, {});
  EXPECT_EQ(noLibrary.status, 3);
  EXPECT_NE(noLibrary.out.find("release:\n" + ready), std::string::npos) << noLibrary.out;
  // No courier beside it: nothing says it is ready.
  fs::copy_file(library, folder / "libsteam_api.so");
  fs::remove(courier);
  const ProcessResult noCourier = RunProcess(doctor, {"--release"}, {});
  EXPECT_EQ(noCourier.status, 1);
  EXPECT_NE(noCourier.out.find("release:\n  not ready: the settings of the courier beside it "
                               "were not read\n"),
            std::string::npos)
      << noCourier.out;
  fs::remove_all(folder);
}

// The first bytes of a library, enough for its kind to be read and too few for it to be loaded: a
// PE file for the machine given, or a little-endian ELF file of the class and machine given.
std::string PeHeader(uint16_t machine) {
  std::string bytes(0x200, '\0');
  bytes.replace(0, 2, "MZ");
  bytes[0x3C] = static_cast<char>(0x80);
  bytes.replace(0x80, 4, std::string("PE\0\0", 4));
  bytes[0x84] = static_cast<char>(machine & 0xFF);
  bytes[0x85] = static_cast<char>(machine >> 8);
  return bytes;
}

std::string ElfHeader(char elfClass, uint16_t machine) {
  std::string bytes(0x40, '\0');
  bytes.replace(0, 4,
                "\x7f"
                "ELF");
  bytes[4] = elfClass;
  bytes[5] = 1;  // little-endian
  bytes[6] = 1;
  bytes[0x12] = static_cast<char>(machine & 0xFF);
  bytes[0x13] = static_cast<char>(machine >> 8);
  return bytes;
}

TEST(CourierDoctor, NamesALibraryOfAnotherArchitectureAndThePackageThatLoadsIt) {
  const std::string ours = "; this courier is the linux-x86_64 package's: ";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> said;  // whole lines
  } rows[] = {
      {"a 32-bit Linux library",
       {{"libsteam_api.so", ElfHeader(1, 3)}},
       {"  not loaded: it is a 32-bit Linux library" + ours +
        "ship the 64-bit Linux libsteam_api.so"}},
      {"a 32-bit file for the x86-64 processor (x32)",
       {{"libsteam_api.so", ElfHeader(1, 62)}},
       {"  not loaded: it is a Linux library for another processor" + ours +
        "ship the 64-bit Linux libsteam_api.so"}},
      {"a 64-bit Windows library under the Linux name",
       {{"libsteam_api.so", PeHeader(0x8664)}},
       {"  not loaded: it is a 64-bit Windows library" + ours +
        "take the win64 package, or ship the 64-bit Linux libsteam_api.so"}},
      {"an ARM64 Windows library, which no package loads",
       {{"libsteam_api.so", PeHeader(0xAA64)}},
       {"  not loaded: it is an ARM64 Windows library" + ours +
        "ship the 64-bit Linux libsteam_api.so"}},
      {"no library at all",
       {{"libsteam_api.so", "not a library\n"}},
       {"  not loaded: it is no library of any system (a damaged copy, or another file under its "
        "name)"}},
      {"a library of its own kind, cut short: the system's words",
       {{"libsteam_api.so", ElfHeader(2, 62)}},
       {"  not loaded: " + std::string(::testing::TempDir())}},
      {"only the Windows libraries beside it",
       {{"steam_api.dll", PeHeader(0x14C)}, {"steam_api64.dll", PeHeader(0x8664)}},
       {"  beside it: steam_api.dll, a 32-bit Windows library, which the win32 package's courier "
        "loads",
        "  beside it: steam_api64.dll, a 64-bit Windows library, which the win64 package's "
        "courier loads"}},
      {"a 64-bit library under the 32-bit name",
       {{"steam_api.dll", PeHeader(0x8664)}},
       {"  beside it: steam_api.dll, a 64-bit Windows library, which the win64 package's courier "
        "loads as steam_api64.dll"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path folder = UniqueTempPath("courier_doctor_architecture");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(COURIER_DOCTOR_EXE, folder / "courier-doctor");
    for (const auto& [name, bytes] : row.files) {
      std::FILE* file = std::fopen((folder / name).c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    const ProcessResult result = RunProcess((folder / "courier-doctor").string(), {}, {});
    EXPECT_EQ(result.status, 3);
    for (const std::string& line : row.said) {
      EXPECT_NE(("\n" + result.out).find("\n" + line), std::string::npos)
          << "missing: " << line << "\n"
          << result.out;
    }
    fs::remove_all(folder);
  }
}

// What a broken download, a stray pipe or a link to a device leaves under the library's name:
// courier ends with status 3 (never a signal from inside the loader, never a wait) and
// courier-doctor says what is there, at once.
TEST(PlatformBinding, AFileThatIsNoWholeLibraryEndsWithStatus3AndTheDoctorSaysWhy) {
  const std::string library =
      ReadFile((fs::path(COURIER_EXE).parent_path() / "libsteam_api.so").string());
  ASSERT_GT(library.size(), 5000u);
  std::string random(100000, '\0');
  uint32_t state = 12345;
  for (char& byte : random) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  enum Kind { kBytes, kFifo, kLinkToZero, kFolder };
  const struct {
    const char* name;
    Kind kind;
    std::string bytes;
    std::string said;  // in courier-doctor's "not loaded:" line
  } rows[] = {
      {"cut short, as by a broken download", kBytes, library.substr(0, 5000),
       ": cut short: a loadable segment's bytes"},
      {"cut short inside its program headers", kBytes, library.substr(0, 100),
       ": cut short: its program-header table lies past the file's end (100 bytes)"},
      {"a named pipe", kFifo, "", ": a named pipe (FIFO), not a library file"},
      {"a link to /dev/zero", kLinkToZero, "", ": a device, not a library file"},
      {"a folder", kFolder, "", ": a folder, not a library file"},
      {"an empty file", kBytes, "", "it is empty (0 bytes: a damaged copy or download)"},
      {"random bytes", kBytes, random, "it is no library of any system"},
  };
  ChildSetup limited;
  limited.timeLimitSeconds = 5;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path folder = UniqueTempPath("courier_hostile_library");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(COURIER_EXE, folder / "courier");
    fs::copy_file(COURIER_DOCTOR_EXE, folder / "courier-doctor");
    const fs::path path = folder / "libsteam_api.so";
    switch (row.kind) {
      case kBytes:
        std::ofstream(path, std::ios::binary) << row.bytes;
        break;
      case kFifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case kLinkToZero:
        fs::create_symlink("/dev/zero", path);
        break;
      case kFolder:
        fs::create_directories(path);
        break;
    }
    const ProcessResult courier =
        RunProcess((folder / "courier").string(), {"-achv", "X"}, {}, limited);
    EXPECT_FALSE(courier.stopped);
    EXPECT_EQ(courier.signal, 0);
    EXPECT_EQ(courier.status, 3);
    EXPECT_EQ(courier.out + courier.err, "");
    const ProcessResult doctor = RunProcess((folder / "courier-doctor").string(), {}, {}, limited);
    EXPECT_FALSE(doctor.stopped);
    EXPECT_EQ(doctor.signal, 0);
    EXPECT_EQ(doctor.status, 3);
    const std::size_t line = doctor.out.find("\n  not loaded: ");
    const std::string notLoaded =
        line == std::string::npos
            ? doctor.out
            : doctor.out.substr(line + 1, doctor.out.find('\n', line + 1) - line - 1);
    EXPECT_NE(notLoaded.find(row.said), std::string::npos) << notLoaded;
    fs::remove_all(folder);
  }
}

}  // namespace
