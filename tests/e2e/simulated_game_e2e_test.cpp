// A game developed against the simulated platform: the built courier beside its simulated library,
// in a folder of their own with a game file and no COURIER_SIM_* variable set, run after run as a
// game runs it. What one run did, the next reads; the platform's rules for the statistics; the
// boards; the icons of the file; many runs at once; and the file's errors, each named with its
// line.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "digest/md5_digest.h"
#include "settings/settings.h"
#include "tests/e2e/png_pixels.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;
using Env = std::vector<std::pair<std::string, std::string>>;

// The check value courier takes for an upload's elements.
std::string Check(const std::string& text) { return Md5Hex(text + std::string(ScoreCheckSecret)); }

class SimulatedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(UniqueTempPath("courier_simulated_game"));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "work");
    const fs::path app = fs::path(COURIER_EXE).parent_path();
    fs::copy_file(COURIER_EXE, folder_ / "courier");
    fs::copy_file(app / "libsteam_api.so", folder_ / "libsteam_api.so");
    fs::copy(COURIER_EXAMPLE_GAME_DIR "/icons", folder_ / "icons");
    // The example's boards are named with spaces; one more without, for -entries and -upload.
    const std::string board =
        "board Highscores descending numeric\n"
        "entry 76561197960265740 6000\n"
        "entry 76561197960265741 1500 3 7\n";
    WriteGame(ReadFile(COURIER_EXAMPLE_GAME_DIR "/simulated-game.txt") + board);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void WriteGame(const std::string& text) const {
    std::ofstream(folder_ / "simulated-game.txt", std::ios::binary | std::ios::trunc) << text;
  }

  // Runs the folder's courier with no COURIER_SIM_* variable but env.
  ProcessResult Run(const std::vector<std::string>& args, const Env& env = {}) const {
    return RunProcess((folder_ / "courier").string(), args, env);
  }

  // -read's answer on standard output for these names.
  std::string Read(const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"-read", "-"};
    args.insert(args.end(), names.begin(), names.end());
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
  }

  ProcessResult Upload(const std::string& score, const std::string& method) const {
    return Run({"-upload", "-", score, "Highscores", "find", method,
                Check(score + " Highscores find " + method)});
  }

  fs::path folder_;
};

TEST_F(SimulatedGame, EachRunSeesWhatTheRunsBeforeItStoredUntilAReset) {
  EXPECT_EQ(Read({"ACH_WIN_ONE_GAME", "ACH_FIRST_START", "NumGames", "FeetTraveled"}),
            "achievement ACH_WIN_ONE_GAME locked\nachievement ACH_FIRST_START unlocked\n"
            "int NumGames 0\nfloat FeetTraveled 0\n");
  EXPECT_FALSE(fs::exists(folder_ / "simulated-game.state")) << "reading remembers nothing";

  EXPECT_EQ(Run({"-achv", "ACH_WIN_ONE_GAME"}).status, 0);
  EXPECT_EQ(Run({"-stats", "NumGames", "4"}).status, 0);
  EXPECT_EQ(Run({"-statf", "FeetTraveled", "2.5"}).status, 0);
  EXPECT_EQ(Read({"ACH_WIN_ONE_GAME", "NumGames", "FeetTraveled"}),
            "achievement ACH_WIN_ONE_GAME unlocked\nint NumGames 4\nfloat FeetTraveled 2.5\n");
  EXPECT_TRUE(fs::exists(folder_ / "simulated-game.state")) << "beside the game file";

  // The player's upload joins the board's entries, ranked by its sort; keep-best keeps a better
  // score, force-replace any.
  ProcessResult result = Upload("3000", "best");
  EXPECT_EQ(result.out, "upload changed 3000 2 0\n") << result.err;
  EXPECT_EQ(Upload("100", "best").out, "upload unchanged 100 2 2\n");
  result = Run({"-entries", "-", "Highscores", "find", "global", "1", "10"});
  EXPECT_EQ(result.out,
            "board 3 descending numeric\n"
            "entry 1 6000 76561197960265740 other 0 name Bob Friend\n"
            "entry 2 3000 76561197960265731 me 0 name Ada Player\n"
            "entry 3 1500 76561197960265741 other 2 3 7 name Cy Friend\n")
      << result.err;
  EXPECT_EQ(Upload("100", "force").out, "upload changed 100 3 2\n");
  EXPECT_EQ(Run({"-entries", "-", "Highscores", "find", "around", "0", "0"}).out,
            "board 3 descending numeric\nentry 3 100 76561197960265731 me 0 name Ada Player\n");
  // The chosen players' entries in the board's order; Dee has none on this board.
  result = Run({"-entries", "-", "Highscores", "find", "users", "76561197960265750",
                "76561197960265731", "76561197960265741"});
  EXPECT_EQ(result.out,
            "board 3 descending numeric\n"
            "entry 2 1500 76561197960265741 other 2 3 7 name Cy Friend\n"
            "entry 3 100 76561197960265731 me 0 name Ada Player\n")
      << result.err;
  EXPECT_EQ(Run({"-players", "-"}).out, "players 1234\n") << "the file's players line";

  // -resetstats resets the statistics and keeps every achievement.
  EXPECT_EQ(Run({"-resetstats"}).status, 0);
  EXPECT_EQ(Read({"ACH_WIN_ONE_GAME", "ACH_FIRST_START", "NumGames", "FeetTraveled"}),
            "achievement ACH_WIN_ONE_GAME unlocked\nachievement ACH_FIRST_START unlocked\n"
            "int NumGames 0\nfloat FeetTraveled 0\n");

  // -clear resets the statistics and the achievements, the one unlocked from the start too.
  EXPECT_EQ(Run({"-clear"}).status, 0);
  EXPECT_EQ(Read({"ACH_WIN_ONE_GAME", "ACH_FIRST_START", "NumGames", "FeetTraveled"}),
            "achievement ACH_WIN_ONE_GAME locked\nachievement ACH_FIRST_START locked\n"
            "int NumGames 0\nfloat FeetTraveled 0\n");

  // Deleting the state file starts the game again; the lock file may stay.
  fs::remove(folder_ / "simulated-game.state");
  EXPECT_TRUE(fs::exists(folder_ / "simulated-game.state.lock"));
  EXPECT_EQ(Read({"ACH_FIRST_START"}), "achievement ACH_FIRST_START unlocked\n");
  EXPECT_EQ(Run({"-entries", "-", "Highscores", "find", "global", "1", "10"}).out.substr(0, 30),
            "board 2 descending numeric\nent");
}

// NumGames: min 0, max 1000, a change of at most 10 a store, increment only. A store breaking a
// rule ends 20; the statistic is back at the platform's value, and the store's other changes are
// kept.
TEST_F(SimulatedGame, AStoreBreakingAStatisticsRuleSendsThatStatisticBackAndKeepsTheRest) {
  ASSERT_EQ(Run({"-stats", "NumGames", "5"}).status, 0);
  const struct {
    const char* rule;
    const char* value;
    int status;
    const char* after;
  } cases[] = {
      {"a change of more than 10", "16", 20, "5"},
      {"a change of 10", "15", 0, "15"},
      {"a decrease", "14", 20, "15"},
      {"over the maximum", "1001", 20, "15"},
      {"under the minimum", "-1", 20, "15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(Run({"-stats", "NumGames", c.value}).status, c.status);
    EXPECT_EQ(Read({"NumGames"}), std::string("int NumGames ") + c.after + "\n");
  }

  const fs::path batch = folder_ / "work" / "batch.txt";
  std::ofstream(batch) << "-stats NumWins 3\n-stats NumGames 99\n-achv ACH_SECRET\n";
  EXPECT_EQ(Run({"-batch", batch.string()}).status, 20);
  EXPECT_EQ(Read({"NumWins", "NumGames", "ACH_SECRET"}),
            "int NumWins 3\nint NumGames 15\nachievement ACH_SECRET unlocked\n");
}

TEST_F(SimulatedGame, ListsTheFilesAchievementsAndServesTheirIconsPixelForPixel) {
  ProcessResult result = Run({"-achievements", "-"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "achievement ACH_WIN_ONE_GAME locked 0 visible 41.5\n"
            "title ACH_WIN_ONE_GAME Winner\n"
            "description ACH_WIN_ONE_GAME Win one game.\n"
            "achievement ACH_TRAVEL_FAR locked 0 visible 12.25\n"
            "title ACH_TRAVEL_FAR Interstate\n"
            "description ACH_TRAVEL_FAR Travel 5280 feet.\n"
            "achievement ACH_WIN_100_GAMES locked 0 visible 2\n"
            "title ACH_WIN_100_GAMES Champion\n"
            "description ACH_WIN_100_GAMES Win 100 games.\n"
            "achievement ACH_SECRET locked 0 hidden 0.5\n"
            "title ACH_SECRET Found it\n"
            "description ACH_SECRET Find the hidden room.\n"
            "achievement ACH_FIRST_START unlocked 1700000000 visible 99\n"
            "title ACH_FIRST_START Welcome\n"
            "description ACH_FIRST_START Start the game.\n");

  // Each achievement's icon of its current state; none at once for one without an icon.
  ASSERT_EQ(Run({"-achv", "ACH_TRAVEL_FAR"}).status, 0);
  const fs::path icons = folder_ / "work";
  result = Run({"-icons", "-", icons.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "icon ACH_WIN_ONE_GAME ACH_WIN_ONE_GAME.png\n"
            "icon ACH_TRAVEL_FAR ACH_TRAVEL_FAR.png\n"
            "icon ACH_WIN_100_GAMES none\n"
            "icon ACH_SECRET none\n"
            "icon ACH_FIRST_START none\n");
  const std::vector<unsigned char> locked = PngPixels(folder_ / "icons" / "win-locked.png");
  const std::vector<unsigned char> unlocked = PngPixels(folder_ / "icons" / "travel.png");
  ASSERT_EQ(locked.size(), 16u * 16 * 4);
  EXPECT_EQ(PngPixels(icons / "ACH_WIN_ONE_GAME.png"), locked) << "the locked state's icon";
  EXPECT_EQ(PngPixels(icons / "ACH_TRAVEL_FAR.png"), unlocked) << "the unlocked state's icon";
}

// 16 runs at once, each unlocking an achievement or setting a statistic of its own: every change
// is in the state afterwards, whatever the order the runs took the lock in.
TEST_F(SimulatedGame, RunsAtOnceLoseNoneOfEachOthersChanges) {
  std::string game;
  std::string script = "cd '" + folder_.string() + "' || exit 1\n";
  std::vector<std::string> names = {"-read", "-"};
  std::string expected;
  for (int i = 0; i < 16; ++i) {
    const std::string n = std::to_string(i);
    const bool unlocks = i % 2 == 0;
    const std::string name = (unlocks ? "A" : "S") + n;
    game.append("achievement A").append(n).append("\nstat S").append(n).append(" int\n");
    std::string verb = unlocks ? "-achv " : "-stats ";
    verb.append(name).append(unlocks ? "" : " ").append(unlocks ? "" : n);
    script.append("(./courier ").append(verb).append("; echo $? > work/status").append(n);
    script.append(") &\n");
    names.push_back(name);
    expected.append(unlocks ? "achievement " : "int ").append(name);
    expected.append(unlocks ? std::string(" unlocked\n") : " " + n + "\n");
  }
  WriteGame(game);
  script += "wait\n";
  ASSERT_EQ(RunProcess("/bin/sh", {"-c", script}, {}).status, 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(ReadFile((folder_ / "work" / ("status" + std::to_string(i))).string()), "0\n") << i;
  }
  const ProcessResult result = Run(names);
  EXPECT_EQ(result.out, expected) << result.err;
}

TEST_F(SimulatedGame, AGameOfTenThousandAchievementsIsListedWhole) {
  std::string game;
  for (int i = 0; i < 10000; ++i) {
    game += "achievement ACH_" + std::to_string(i) + " title=T" + std::to_string(i) +
            " icon=icons/win.png\n";
  }
  WriteGame(game);
  const ProcessResult result = Run({"-achievements", "-"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(SplitLines(result.out).size(), 30000u);
  EXPECT_EQ(SplitLines(result.out)[29997], "achievement ACH_9999 locked 0 visible unknown");
}

// The variables still override the file's parts, and the file need not sit beside the library.
TEST_F(SimulatedGame, VariablesOverrideTheFilesParts) {
  const std::string elsewhere = (folder_ / "work" / "other.txt").string();
  std::ofstream(elsewhere)
      << "achievement OTHER unlocked=5\nachievement NEXT\nstat Other int default=7\n";
  const std::string state = (folder_ / "work" / "named.state").string();
  ProcessResult result =
      Run({"-read", "-", "OTHER", "Other", "ACH_FIRST_START"}, {{"COURIER_SIM_GAME", elsewhere}});
  EXPECT_EQ(result.out, "achievement OTHER unlocked\nint Other 7\nunknown ACH_FIRST_START\n");
  result = Run({"-read", "-", "OTHER", "NEW"},
               {{"COURIER_SIM_GAME", elsewhere}, {"COURIER_SIM_ACHIEVEMENTS", "NEW=unlocked"}});
  EXPECT_EQ(result.out, "unknown OTHER\nachievement NEW unlocked\n");
  result = Run({"-achv", "NEXT"}, {{"COURIER_SIM_GAME", elsewhere}, {"COURIER_SIM_STATE", state}});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(fs::exists(state));
  EXPECT_FALSE(fs::exists(folder_ / "work" / "other.state")) << "COURIER_SIM_STATE names it";
}

// A file the simulator cannot take ends the run with status 70 and one line naming it and, for a
// line of it, the line.
TEST_F(SimulatedGame, AGameOrStateFileItCannotTakeEndsTheRunWithItsLineNamed) {
  const fs::path game = folder_ / "simulated-game.txt";
  const std::string path = game.string();
  // A PNG's signature and header, 1025 pixels wide: no more is read of it.
  const std::string wide =
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x04\x01\0\0\0\x01", 24) +
      std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  std::ofstream(folder_ / "icons" / "wide.png", std::ios::binary) << wide;
  std::ofstream(folder_ / "icons" / "huge.png", std::ios::binary) << "";
  fs::resize_file(folder_ / "icons" / "huge.png", 16u * 1024 * 1024 + 1);
  const struct {
    const char* text;
    std::string err;
  } cases[] = {
      {"achievement A\nfrobnicate\n", path + ":2: unknown item \"frobnicate\""},
      {"achievement \"A\n", path + ":1: a quote not closed"},
      {"stat S integer\n", path + ":1: kind \"integer\" is neither int nor float"},
      {"stat S int default=x\n", path + ":1: default \"x\" is not a 32-bit integer"},
      {"stat S int min=5\n", path + ":1: the default is outside min..max"},
      {"entry 1 5\n", path + ":1: an entry before any board"},
      {"board B upward numeric\n",
       path + ":1: sort \"upward\" is none of none, ascending, descending"},
      {"achievement A\n\nachievement A\n", path + ":3: achievement \"A\" given twice"},
      {"achievement A colour=red\n", path + ":1: unknown option \"colour=red\""},
      {"achievement A icon=icons/none.png\n", path + ":1: icon \"icons/none.png\": cannot be read"},
      {"achievement A icon=icons/wide.png\n",
       path + ":1: icon \"icons/wide.png\": larger than 1024 x 1024 pixels"},
      {"achievement A locked-icon=icons/huge.png\n",
       path + ":1: icon \"icons/huge.png\": larger than 16 MiB"},
      {"player 0 Nobody\n", path + ":1: \"0\" is not a player's 64-bit id"},
      {"stat S int global=1.5\n", path + ":1: global \"1.5\" is not a 64-bit integer"},
      {"stat S int global=9223372036854775808\n",
       path + ":1: global \"9223372036854775808\" is not a 64-bit integer"},
      {"stat S float global=2 history=1,,3\n", path + ":1: history value \"\" is not a number"},
      {"stat S int history=1\n", path + ":1: history without global"},
      // Another player's achievements and statistics must be the game's, of their kind.
      {"achievement A\nfriend 5 Ann achievements=B\n",
       path + ":2: \"B\" is no achievement of the game"},
      {"achievement A\nuser 5 Ann achievements=A:soon\n",
       path + ":2: unlock time \"soon\" is not seconds from 0 to 4294967295"},
      {"achievement A\nuser 5 Ann achievements=A,A:1\n",
       path + ":2: achievement \"A\" given twice"},
      {"user 5 Ann stats=S=1.5\nstat S int\n", path + ":1: S \"1.5\" is not a 32-bit integer"},
      {"user 5 Ann stats=S\n", path + ":1: statistic \"S\" is not NAME=VALUE"},
      {"user 5 Ann stats=T=1\n", path + ":1: \"T\" is no statistic of the game"},
      {"player 5 Me private\n",
       path + ":1: the player's own achievements and statistics are the achievement and stat "
              "lines'"},
      {"user 5 Ann hidden\n", path + ":1: unknown option \"hidden\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteGame(c.text);
    const ProcessResult result = Run({"-read", "-", "A"});
    EXPECT_EQ(result.status, 70);
    EXPECT_EQ(result.err, "simulated platform: " + c.err + "\n");
    EXPECT_EQ(result.out, "");
  }

  WriteGame("achievement A\n");
  const std::string state = (folder_ / "simulated-game.state").string();
  std::ofstream(state) << "achievement A unlocked 5\nachievement A unlocked soon\n";
  ProcessResult result = Run({"-read", "-", "A"});
  EXPECT_EQ(result.status, 70);
  EXPECT_EQ(result.err, "simulated platform: " + state + ":2: \"soon\" is not an unlock time\n");
  fs::remove(state);
  fs::create_directory(state);
  result = Run({"-read", "-", "A"});
  EXPECT_EQ(result.status, 70);
  EXPECT_EQ(result.err, "simulated platform: " + state + ": cannot be read\n");
  fs::remove(folder_ / "simulated-game.txt");
  result = Run({"-read", "-", "A"}, {{"COURIER_SIM_GAME", path}});
  EXPECT_EQ(result.err, "simulated platform: " + path + ": cannot be read\n");
  EXPECT_EQ(result.status, 70);
}

}  // namespace
