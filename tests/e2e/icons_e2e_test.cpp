// -icons OUT FOLDER [NAME ...]: each achievement's icon saved as a PNG file, run as a game runs it
// on the simulated platform. Each case compares the whole journal, the status, the answer and
// every pixel of every file, read back with a PNG reader of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/journal_lines.h"
#include "tests/e2e/png_pixels.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const char* const kInit = kInternalInitLine;
const char* const kStats = kStatsInterfaceLine;
const char kUtils[] = "GetISteamUtils 5 \"SteamUtils008\"";
const Lines kReceived = {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
                         "deliver UserStatsReceived_t result=1",
                         "SteamAPI_UnregisterCallback 1101"};
// The statistics received, the utilities asked for and the fetched icons' binding registered.
const Lines kPrepared = {kInit,
                         kStats,
                         "SteamAPI_RegisterCallback 1101",
                         "RequestCurrentStats",
                         "deliver UserStatsReceived_t result=1",
                         "SteamAPI_UnregisterCallback 1101",
                         kUtils,
                         "SteamAPI_RegisterCallback 1109"};

// ACH_WIN (number 0) unlocked with a 64x64 icon, lower (1) locked with an odd 3x2 one, ACH_NONE (2)
// without, Lower (3) locked and named as lower but for case, with a 1x1 icon.
const Env kIcons = {
    {"COURIER_SIM_ACHIEVEMENTS", "ACH_WIN=unlocked,lower=locked,ACH_NONE=locked,Lower=locked"},
    {"COURIER_SIM_ICONS", "ACH_WIN:64x64,lower:3x2,Lower:1x1"}};

// The image the simulated platform gives achievement number index in its state.
std::vector<unsigned char> SimulatedIcon(int index, bool unlocked, int width, int height) {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.push_back(static_cast<unsigned char>(x % 256));
      rgba.push_back(static_cast<unsigned char>(y % 256));
      rgba.push_back(static_cast<unsigned char>((index * 16 + (unlocked ? 128 : 0)) % 256));
      rgba.push_back(static_cast<unsigned char>(255 - ((x + y) % 2) * 55));
    }
  }
  return rgba;
}

class Icons : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(UniqueTempPath("courier_icons"));
    fs::remove_all(root_);
    icons_ = root_ / "My Game" / "icons";
    fs::create_directories(icons_);
  }
  void TearDown() override { fs::remove_all(root_); }

  ProcessResult Run(const std::vector<std::string>& args, Env env, Lines* journal,
                    const std::string& program = COURIER_EXE) {
    const fs::path journalPath = root_ / "journal.txt";
    fs::remove(journalPath);
    env.emplace_back("COURIER_SIM_JOURNAL", journalPath.string());
    ProcessResult result = RunProcess(program, args, env);
    *journal = SplitLines(ReadFile(journalPath.string()));
    return result;
  }

  // -icons OUT FOLDER NAMES..., FOLDER quoted over the elements its space makes.
  std::vector<std::string> Command(const std::string& out, const Lines& names) const {
    const std::string folder = icons_.string();
    const std::size_t space = folder.find(' ');
    std::vector<std::string> args = {"-icons", out, "\"" + folder.substr(0, space),
                                     folder.substr(space + 1) + "\""};
    args.insert(args.end(), names.begin(), names.end());
    return args;
  }

  // The files in the icons' folder, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(icons_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void ExpectIcon(const std::string& file, int index, bool unlocked, int width, int height) const {
    SCOPED_TRACE(file);
    int readWidth = 0;
    int readHeight = 0;
    const std::vector<unsigned char> pixels = PngPixels(icons_ / file, &readWidth, &readHeight);
    EXPECT_EQ(readWidth, width);
    EXPECT_EQ(readHeight, height);
    EXPECT_TRUE(pixels == SimulatedIcon(index, unlocked, width, height)) << "pixels differ";
  }

  fs::path root_;
  fs::path icons_;
};

// The calls for one achievement and its icon's handle; then, once fetched, its image's.
Lines Asked(const std::string& name, int handle) {
  return {"GetAchievement \"" + name + "\"",
          "GetAchievementIcon \"" + name + "\" -> " + std::to_string(handle)};
}
Lines Read(int handle, int width, int height) {
  const std::string h = std::to_string(handle);
  return {"GetImageSize " + h + " -> " + std::to_string(width) + " " + std::to_string(height),
          "GetImageRGBA " + h + " " + std::to_string(4 * width * height) + " -> true"};
}

TEST_F(Icons, SavesEachIconWholeAndNamesItsFileAfterTheIconsTheirFetchBrought) {
  Env env = kIcons;
  env.emplace_back("COURIER_SIM_ICON_FETCH", "later");
  // An older icon of the same name is replaced.
  std::ofstream(icons_ / "ACH_WIN.png") << "an older icon";
  Lines journal;
  const std::string out = (root_ / "icons.txt").string();
  const ProcessResult result =
      Run(Command(out, {"ACH_WIN", "lower", "ACH_NONE", "NOPE", "Lower"}), env, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  // lower and Lower differ only in case: each has its capitals written out, Lower's L among them.
  EXPECT_EQ(ReadFile(out),
            "icon ACH_WIN ACH_WIN.png\n"
            "icon lower lower.png\n"
            "icon ACH_NONE none\n"
            "unknown NOPE\n"
            "icon Lower -4Cower.png\n");
  EXPECT_EQ(Files(), (Lines{"-4Cower.png", "ACH_WIN.png", "lower.png"})) << "no part left behind";
  ExpectIcon("ACH_WIN.png", 0, true, 64, 64);
  ExpectIcon("lower.png", 1, false, 3, 2);
  ExpectIcon("-4Cower.png", 3, false, 1, 1);
  EXPECT_EQ(journal, (kPrepared + Asked("ACH_WIN", 0) + Asked("lower", 0) + Asked("ACH_NONE", 0) +
                      Lines{"GetAchievement \"NOPE\""} + Asked("Lower", 0) +
                      Lines{"deliver UserAchievementIconFetched_t \"ACH_WIN\" achieved=1 icon=2",
                            "deliver UserAchievementIconFetched_t \"lower\" achieved=0 icon=3",
                            "deliver UserAchievementIconFetched_t \"ACH_NONE\" achieved=0 icon=0",
                            "deliver UserAchievementIconFetched_t \"Lower\" achieved=0 icon=7",
                            "SteamAPI_UnregisterCallback 1109"} +
                      Read(2, 64, 64) + Read(3, 3, 2) + Read(7, 1, 1)))
      << "nothing stored; no image asked of an icon the platform has not";

  // Without names, every achievement; "-" is standard output. An icon the platform has is answered
  // at once; one it has not is answered 0, and its fetch, delivered at the next pump, says so
  // (handle 0): none, with no wait for the result time limit.
  env.back().second = "ready";
  const ProcessResult listed =
      Run(Command("-", {}), env, &journal, OneSecondCourier(root_.string()));
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out,
            "icon ACH_WIN ACH_WIN.png\nicon lower lower.png\nicon ACH_NONE none\n"
            "icon Lower -4Cower.png\n");
  EXPECT_EQ(journal,
            (kPrepared + Lines{"GetNumAchievements", "GetAchievementName 0"} + Asked("ACH_WIN", 2) +
             Lines{"GetAchievementName 1"} + Asked("lower", 3) + Lines{"GetAchievementName 2"} +
             Asked("ACH_NONE", 0) + Lines{"GetAchievementName 3"} + Asked("Lower", 7) +
             Lines{"deliver UserAchievementIconFetched_t \"ACH_NONE\" achieved=0 icon=0",
                   "SteamAPI_UnregisterCallback 1109"} +
             Read(2, 64, 64) + Read(3, 3, 2) + Read(7, 1, 1)));
}

TEST_F(Icons, EndsAsItsStatusesSayAndTellsWhatBecameOfEachIcon) {
  const std::string out = (root_ / "icons.txt").string();
  std::ofstream(root_ / "a file") << "not a folder";
  const std::string file = (root_ / "a file").string();
  const struct {
    const char* name;
    std::vector<std::string> args;  // empty: -icons OUT FOLDER ACH_WIN
    Env env;
    Lines journal;  // after the initialiser
    int status;
    const char* answer;  // null: none written
  } cases[] = {
      {"no FOLDER", {"-icons", out}, {}, {}, 2, nullptr},
      {"no OUT", {"-icons"}, {}, {}, 2, nullptr},
      {"OUT's quote not closed", {"-icons", "\"" + out, icons_.string()}, {}, {}, 17, nullptr},
      {"FOLDER missing", {"-icons", out, (root_ / "none").string()}, {}, {}, 27, nullptr},
      {"FOLDER a file",
       {"-icons", out, "\"" + file.substr(0, file.size() - 5), "file"},
       {},
       {},
       27,
       nullptr},
      {"FOLDER's quote not closed", {"-icons", out, "\"" + icons_.string()}, {}, {}, 27, nullptr},
      {"no statistics interface",
       {},
       {{"COURIER_SIM_INTERFACES", "nostats"}},
       {kStats},
       1,
       nullptr},
      {"no utilities interface",
       {},
       {{"COURIER_SIM_INTERFACES", "noutils"}},
       kReceived + Lines{kUtils},
       1,
       nullptr},
      {"statistics not received",
       {},
       {{"COURIER_SIM_REQUEST", "error"}},
       {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
        "deliver UserStatsReceived_t result=3", "SteamAPI_UnregisterCallback 1101"},
       16,
       nullptr},
      {"pixels refused",
       {},
       {{"COURIER_SIM_ICON_BROKEN", "ACH_WIN"}},
       Lines(kPrepared.begin() + 1, kPrepared.end()) + Asked("ACH_WIN", 2) +
           Lines{"SteamAPI_UnregisterCallback 1109", "GetImageSize 2 -> 64 64",
                 "GetImageRGBA 2 16384 -> false"},
       0,
       "icon ACH_WIN none\n"},
      {"an image of the largest width",
       {},
       {{"COURIER_SIM_ICONS", "ACH_WIN:1024x1"}},
       Lines(kPrepared.begin() + 1, kPrepared.end()) + Asked("ACH_WIN", 2) +
           Lines{"SteamAPI_UnregisterCallback 1109"} + Read(2, 1024, 1),
       0,
       "icon ACH_WIN ACH_WIN.png\n"},
      {"names the platform lists holding a space and a line break: escaped in the answer",
       {"-icons", out, "\"" + icons_.string() + "\""},
       {{"COURIER_SIM_ACHIEVEMENTS", "two words=locked,line\nbreak=unlocked"},
        {"COURIER_SIM_ICONS", ""},
        {"COURIER_SIM_ICON_FETCH", "later"}},
       Lines(kPrepared.begin() + 1, kPrepared.end()) +
           Lines{"GetNumAchievements", "GetAchievementName 0"} + Asked("two words", 0) +
           Lines{"GetAchievementName 1"} + Asked("line\\x0abreak", 0) +
           Lines{"deliver UserAchievementIconFetched_t \"two words\" achieved=0 icon=0",
                 "deliver UserAchievementIconFetched_t \"line\\x0abreak\" achieved=1 icon=0",
                 "SteamAPI_UnregisterCallback 1109"},
       0,
       "icon two\\x20words none\nicon line\\x0abreak none\n"},
      {"an image too large to read",
       {},
       {{"COURIER_SIM_ICONS", "ACH_WIN:1025x1"}},
       Lines(kPrepared.begin() + 1, kPrepared.end()) + Asked("ACH_WIN", 2) +
           Lines{"SteamAPI_UnregisterCallback 1109", "GetImageSize 2 -> 1025 1"},
       0,
       "icon ACH_WIN none\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(out);
    Env env = c.env;
    for (const auto& setting : kIcons) {
      if (std::none_of(env.begin(), env.end(),
                       [&setting](const auto& s) { return s.first == setting.first; })) {
        env.push_back(setting);
      }
    }
    Lines journal;
    const std::vector<std::string> args =
        c.args.empty()
            ? std::vector<std::string>{"-icons", out, "\"" + icons_.string() + "\"", "ACH_WIN"}
            : c.args;
    const ProcessResult result = Run(args, env, &journal);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(journal, Lines{kInit} + c.journal);
    if (c.answer == nullptr) {
      EXPECT_FALSE(fs::exists(out));
    } else {
      EXPECT_EQ(ReadFile(out), c.answer);
    }
    if (c.answer != nullptr && std::string(c.answer).find(".png") != std::string::npos) {
      EXPECT_EQ(Files(), Lines{"ACH_WIN.png"});
      ExpectIcon("ACH_WIN.png", 0, true, 1024, 1);
      fs::remove(icons_ / "ACH_WIN.png");
    }
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(Icons, SaysWhichIconsDidNotComeInTimeOrCouldNotBeWritten) {
  const std::string out = (root_ / "icons.txt").string();
  // A folder where ACH_WIN's file would go: the file cannot take its place.
  fs::create_directory(icons_ / "ACH_WIN.png");
  Lines journal;
  ProcessResult result = Run(Command(out, {"ACH_WIN", "lower"}), kIcons, &journal);
  EXPECT_EQ(result.status, 28) << result.err;
  EXPECT_EQ(ReadFile(out), "icon ACH_WIN unwritten\nicon lower lower.png\n");
  EXPECT_EQ(Files(), (Lines{"ACH_WIN.png", "lower.png"})) << "its part removed";
  ExpectIcon("lower.png", 1, false, 3, 2);

  // The answer not written wins: the icons are saved all the same.
  result = Run(Command((root_ / "none" / "icons.txt").string(), {"lower"}), kIcons, &journal);
  EXPECT_EQ(result.status, 17);

  // Icons that never come: one wait, the extras time limit, for them all.
  fs::remove_all(icons_);
  fs::create_directory(icons_);
  Env env = kIcons;
  env.emplace_back("COURIER_SIM_ICON_FETCH", "never");
  result = Run(Command(out, {"ACH_WIN", "lower", "ACH_NONE"}), env, &journal,
               OneSecondCourier(root_.string()));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(out), "icon ACH_WIN pending\nicon lower pending\nicon ACH_NONE pending\n");
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(journal, (kPrepared + Asked("ACH_WIN", 0) + Asked("lower", 0) + Asked("ACH_NONE", 0) +
                      Lines{"SteamAPI_UnregisterCallback 1109"}));
}

}  // namespace
