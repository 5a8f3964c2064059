// courier binds to whatever library sits beside it: none, one lacking an entry point, or one of
// either family of the platform's releases. courier-doctor says what it found.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "digest/md5_digest.h"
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
        "SteamFriends015                      served", "courier can work here."}},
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

TEST(CourierDoctor, AsksAboutTheNamesOfACommandWithoutChangingAnything) {
  // The app as the simulated platform knows it.
  const std::vector<std::pair<std::string, std::string>> app = {
      {"COURIER_SIM_ACHIEVEMENTS", "ACH_WON=unlocked,ACH_LATER=locked"},
      {"COURIER_SIM_STATS", "NumGames=-12,Ratio=float"},
      {"COURIER_SIM_LEADERBOARD", "18446744073709551615"}};
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    int status;
    std::string said;  // the whole line of the answer, or for status 2 part of the complaint
  };
  // The check value courier beside the doctor accepts for the score "7".
  const std::string rightCheck = Md5Hex("7" + std::string(ScoreCheckSecret));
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
      {"a float statistic",
       {"-stats", "Ratio", "5"},
       {},
       1,
       "  statistic \"Ratio\": not an integer statistic of this app; not published, a float "
       "statistic, spelt differently, or the player's data not yet received from the platform\n"},
      {"a missing statistic",
       {"-stats", "Missing", "5"},
       {},
       1,
       "  statistic \"Missing\": not an integer statistic of this app; "},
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
       "differently (courier never creates a leaderboard)\n"},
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
      {"too few elements", {"-stats", "NumGames"}, {}, 2, "-stats takes 2 elements after it"},
      {"no verb of courier", {"-achievement", "ACH_WON"}, {}, 2, "is not a verb of courier"},
  };
  // The events of calls that only read; anything else would change the player's data.
  const std::vector<std::string> reading = {"SteamInternal_SteamAPI_Init",
                                            "GetISteamUserStats",
                                            "GetISteamFriends",
                                            "GetAchievement",
                                            "GetStat",
                                            "FindLeaderboard",
                                            "SteamAPI_RegisterCallResult",
                                            "deliver"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string journal = UniqueTempPath("courier_doctor_journal");
    std::remove(journal.c_str());
    auto env = app;
    env.insert(env.end(), row.env.begin(), row.env.end());
    env.emplace_back("COURIER_SIM_JOURNAL", journal);
    const ProcessResult result = RunProcess(COURIER_DOCTOR_EXE, row.args, env);
    EXPECT_EQ(result.status, row.status) << result.out;
    const std::string& where = row.status == 2 ? result.err : result.out;
    EXPECT_NE(where.find(row.said), std::string::npos) << "missing: " << row.said << "\n" << where;
    std::istringstream lines(ReadFile(journal));
    for (std::string line; std::getline(lines, line);) {
      const std::string event = line.substr(0, line.find(' '));
      EXPECT_NE(std::find(reading.begin(), reading.end(), event), reading.end())
          << "a call that is not a read: " << line;
    }
    if (row.status == 2) {
      EXPECT_EQ(result.out + ReadFile(journal), "") << "a command not understood asks nothing";
    }
  }
}

}  // namespace

namespace {

TEST(CourierDoctor, ReadsTheSettingsOfTheCourierBesideIt) {
  // The build's own courier keeps the development values: both are warned of.
  const ProcessResult development = RunProcess(COURIER_DOCTOR_EXE, {}, {});
  const std::string doctorFolder = fs::path(COURIER_DOCTOR_EXE).parent_path().string();
  for (const std::string& words :
       {"courier: " + doctorFolder + "/courier\n", std::string("  notices: on\n"),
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
      {"--notices=off", "--result-timeout-seconds=1", "--score-check-secret-file", secretFile,
       "--overlay-page-address", "https://mygame.com/scores", (folder / "courier").string()},
      {});
  ASSERT_EQ(configured.status, 0) << configured.err;
  const ProcessResult result =
      RunProcess((folder / "courier-doctor").string(), {"-score", "1", "B", "x"},
                 {{"COURIER_SIM_FIND", "never"}});
  EXPECT_EQ(result.status, 1);
  for (const char* words :
       {"  overlay page address: https://mygame.com/scores\n  result time limit: 1 s\n"
        "  notices: off\nnames",
        "  leaderboard \"B\": no answer from the platform within 1 s\n"}) {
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
  const ProcessResult folderBeside = RunProcess((folder / "courier-doctor").string(), {}, {});
  EXPECT_EQ(folderBeside.status, 0) << folderBeside.err;
  EXPECT_NE(folderBeside.out.find("  settings not read: a directory;"), std::string::npos)
      << folderBeside.out;
  fs::remove_all(folder);
}

}  // namespace
