// The files courier writes (the answer OUT, the icons in FOLDER), against what a careless game or a
// hostile machine leaves where they go: links, named pipes and leftovers where courier's own part
// files go, a full disk and a file-size limit, an OUT that names courier's own program, its library
// or one of its icons, and several runs on one folder at once. Each run is the built courier on
// the simulated platform, copied with it into a folder of the test's own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const Env kAchievements = {{"COURIER_SIM_ACHIEVEMENTS", "ACH_X=unlocked,ACH_Y=locked"},
                           {"COURIER_SIM_ICONS", "ACH_X:8x8,ACH_Y:4x2"}};
const char kReadAnswer[] = "achievement ACH_X unlocked\nachievement ACH_Y locked\n";

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool IsPng(const std::string& bytes) { return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

// The names in folder that are part files or look like them.
std::vector<std::string> PartFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class AnswerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(UniqueTempPath("courier_answer_files"));
    fs::remove_all(root_);
    game_ = root_ / "game";
    icons_ = game_ / "icons";
    outside_ = root_ / "outside";
    fs::create_directories(icons_);
    fs::create_directories(outside_);
    // courier and its library in a folder of their own: a faulty run harms only these copies.
    const fs::path built = fs::path(COURIER_EXE).parent_path();
    fs::copy_file(COURIER_EXE, game_ / "courier");
    fs::copy_file(built / "libsteam_api.so", game_ / "libsteam_api.so");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Courier() const { return (game_ / "courier").string(); }

  ProcessResult Run(const std::vector<std::string>& args, Env env = kAchievements,
                    Lines* journal = nullptr, ChildSetup setup = ChildSetup()) {
    const fs::path journalPath = root_ / ("journal" + std::to_string(runs_++) + ".txt");
    env.emplace_back("COURIER_SIM_JOURNAL", journalPath.string());
    if (setup.timeLimitSeconds == 0) {
      setup.timeLimitSeconds = 20;  // a wait on a pipe shows as a stopped run, not a hung test
    }
    ProcessResult result = RunProcess(Courier(), args, env, setup);
    if (journal != nullptr) {
      *journal = SplitLines(ReadFile(journalPath.string()));
    }
    return result;
  }

  fs::path root_;
  fs::path game_;
  fs::path icons_;
  fs::path outside_;
  std::atomic<int> runs_{0};
};

// Whatever is already where part files went before (".NAME.part"), or at any name of the form they
// have now, is left as it is: never followed, written through or waited on.
TEST_F(AnswerFiles, APartFileIsTheRunsOwnWhateverIsAlreadyAtItsPlace) {
  const fs::path victim = outside_ / "victim.txt";
  WriteBytes(victim, "the game's own bytes");
  const fs::path old = icons_ / ".ACH_X.png.part";
  struct Planted {
    const char* what;
    void (*plant)(const fs::path& at, const fs::path& victim);
  };
  const Planted planted[] = {
      {"a link to a file outside",
       [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
      {"a hard link to it",
       [](const fs::path& at, const fs::path& to) { fs::create_hard_link(to, at); }},
      {"a link to /dev/null",
       [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); }},
      {"a named pipe", [](const fs::path& at, const fs::path&) { mkfifo(at.c_str(), 0600); }},
  };
  for (const Planted& plant : planted) {
    SCOPED_TRACE(plant.what);
    fs::remove_all(icons_);
    fs::create_directories(icons_);
    plant.plant(old, victim);
    const ProcessResult result =
        Run({"-icons", (root_ / "o.txt").string(), icons_.string(), "ACH_X"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(ReadFile(victim.string()), "the game's own bytes");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(icons_ / "ACH_X.png")));
    EXPECT_TRUE(IsPng(ReadFile((icons_ / "ACH_X.png").string())));
    EXPECT_EQ(ReadFile((root_ / "o.txt").string()), "icon ACH_X ACH_X.png\n");
    EXPECT_EQ(PartFiles(icons_), std::vector<std::string>{".ACH_X.png.part"});
  }
}

// A part file's own name is made new or not at all: what is there already under this process's
// names is skipped, never opened.
TEST_F(AnswerFiles, ThePartFilesOfRunsThatEndedAreRemovedAndNoOthers) {
  // A process number above any system's largest (4194304 on Linux) never runs; this test's own
  // process does.
  const std::string ended = ".ACH_X.png.4194999-0.part";
  const std::string running = ".ACH_X.png." + std::to_string(getpid()) + "-0.part";
  const Lines kept = {running, ".ACH_X.png.part", ".ACH_X.png.x-0.part",
                      ".ACH_Y.png.4194999-0.part"};
  WriteBytes(icons_ / ended, "left by a killed run");
  fs::create_symlink(outside_ / "nothing", icons_ / ".ACH_X.png.4194998-3.part");
  for (const std::string& name : kept) {
    WriteBytes(icons_ / name, "kept");
  }
  const ProcessResult result =
      Run({"-icons", (root_ / "o.txt").string(), icons_.string(), "ACH_X"});
  EXPECT_EQ(result.status, 0) << result.err;
  Lines expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(PartFiles(icons_), expected);
  EXPECT_TRUE(IsPng(ReadFile((icons_ / "ACH_X.png").string())));
}

// A link at the icon's own name is replaced by the icon, not written through; a link at OUT is
// followed to the file it names, which is replaced whole (the link stays).
TEST_F(AnswerFiles, LinksAtTheTargetsNames) {
  const fs::path victim = outside_ / "victim.txt";
  WriteBytes(victim, "the game's own bytes");
  fs::create_symlink(victim, icons_ / "ACH_X.png");
  const fs::path answer = outside_ / "answer.txt";
  WriteBytes(answer, "an older answer");
  fs::create_symlink(answer, game_ / "o.txt");
  const ProcessResult result =
      Run({"-icons", (game_ / "o.txt").string(), icons_.string(), "ACH_X"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(victim.string()), "the game's own bytes");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(icons_ / "ACH_X.png")));
  EXPECT_TRUE(fs::is_symlink(game_ / "o.txt"));
  EXPECT_EQ(ReadFile(answer.string()), "icon ACH_X ACH_X.png\n");
  EXPECT_TRUE(PartFiles(outside_).empty());
}

// A write that cannot be completed leaves the older file exactly as it was and no part file: a
// file-size limit (SIGXFSZ ignored: the write fails instead), and a full file system.
TEST_F(AnswerFiles, AnAnswerOrIconNotWrittenWholeLeavesTheOlderFileAsItWas) {
  std::vector<std::string> names;
  Env env = {{"COURIER_SIM_ACHIEVEMENTS", ""}, {"COURIER_SIM_ICONS", "ACH_X:512x512"}};
  std::string listed;
  for (int i = 0; i < 400; ++i) {
    listed += (i == 0 ? "" : ",") + std::string("ACH_NUMBER_") + std::to_string(i) + "=locked";
  }
  env[0].second = "ACH_X=unlocked," + listed;
  const fs::path out = game_ / "o.txt";
  WriteBytes(out, "an older answer");
  WriteBytes(icons_ / "ACH_X.png", "an older icon");
  // 4 blocks of 512 bytes: -read's answer (about 12 KB) and the icon are larger, -icons' answer
  // is not.
  const std::string limited = "ulimit -f 4 && exec \"$0\" \"$@\"";
  for (const char* verb : {"-read", "-icons"}) {
    SCOPED_TRACE(verb);
    std::vector<std::string> args = {"-c", limited, Courier(), verb, out.string()};
    const bool icons = std::string(verb) == "-icons";
    if (icons) {
      args.push_back(icons_.string());
      args.push_back("ACH_X");
    }
    env.emplace_back("COURIER_SIM_JOURNAL", (root_ / "journal.txt").string());
    const ProcessResult result = RunProcess("/bin/sh", args, env);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, icons ? 28 : 17) << result.err;
    EXPECT_EQ(ReadFile(out.string()), icons ? "icon ACH_X unwritten\n" : "an older answer");
    EXPECT_EQ(ReadFile((icons_ / "ACH_X.png").string()), "an older icon");
    EXPECT_TRUE(PartFiles(game_).empty());
    EXPECT_TRUE(PartFiles(icons_).empty());
  }

  // A file system of its own, in a mount namespace of its own, filled to the last block.
  const std::string full =
      "mount -t tmpfs -o size=64k courier-test \"$1\" || exit 99; "
      "printf 'an older answer' >\"$1/o.txt\"; "
      "cat /dev/zero >\"$1/filler\" 2>/dev/null; "
      "\"$0\" -read \"$1/o.txt\" >/dev/null; status=$?; "
      "cat \"$1/o.txt\"; echo; ls -a \"$1\"; exit $status";
  const fs::path mountPoint = root_ / "small";
  fs::create_directories(mountPoint);
  const ProcessResult result = RunProcess(
      "/usr/bin/unshare",
      {"-m", "--propagation", "private", "/bin/sh", "-c", full, Courier(), mountPoint.string()},
      env);
  if (result.status == 99 || result.status == 1) {
    GTEST_SKIP() << "no tmpfs of the test's own can be mounted here: " << result.err;
  }
  EXPECT_EQ(result.status, 17) << result.err;
  EXPECT_EQ(SplitLines(result.out), (Lines{"an older answer", ".", "..", "filler", "o.txt"}));
}

// An OUT that is courier itself, its library or a link to either is refused before anything is
// done, with the status of an answer that cannot be written; so is an OUT that is one of the icons
// the same run writes. Every file stays as it was.
TEST_F(AnswerFiles, AnAnswerIsNeverWrittenOverCourierItsLibraryOrAnIconOfTheRun) {
  const std::string program = ReadFile(Courier());
  const std::string library = ReadFile((game_ / "libsteam_api.so").string());
  fs::create_symlink(game_ / "libsteam_api.so", outside_ / "link.so");
  fs::create_hard_link(game_ / "courier", outside_ / "hard");
  struct Case {
    std::vector<std::string> args;
  };
  const std::string lib = (game_ / "libsteam_api.so").string();
  const Case cases[] = {
      {{"-read", lib, "ACH_X"}},
      {{"-read", Courier()}},
      {{"-read", (outside_ / "link.so").string()}},
      {{"-read", (outside_ / "hard").string()}},
      {{"-achievements", lib}},
      {{"-icons", lib, icons_.string()}},
      {{"-entries", lib, "B", "find", "global", "1", "10"}},
      {{"-upload", lib, "10", "B", "find", "force", "0123456789abcdef0123456789abcdef"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    Lines journal;
    const ProcessResult result = Run(c.args, kAchievements, &journal);
    EXPECT_EQ(result.status, 17) << result.err;
    EXPECT_NE(result.err.find("never written over it"), std::string::npos) << result.err;
    // The platform was initialised, and nothing asked of it.
    EXPECT_EQ(journal, Lines{kInternalInitLine});
    EXPECT_EQ(ReadFile(lib), library);
    EXPECT_EQ(ReadFile(Courier()), program);
  }

  // The icon's own name, given as OUT: before the icon exists and after.
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "the icon there" : "no icon yet");
    fs::remove(icons_ / "ACH_X.png");
    if (exists) {
      WriteBytes(icons_ / "ACH_X.png", "an older icon");
    }
    const ProcessResult result =
        Run({"-icons", (icons_ / "ACH_X.png").string(), icons_.string(), "ACH_X", "ACH_Y"});
    EXPECT_EQ(result.status, 17) << result.err;
    EXPECT_EQ(fs::exists(icons_ / "ACH_X.png"), exists);
    if (exists) {
      EXPECT_EQ(ReadFile((icons_ / "ACH_X.png").string()), "an older icon");
    }
    EXPECT_FALSE(fs::exists(icons_ / "ACH_Y.png"));
  }
}

// Runs at once on one FOLDER and one OUT: each ends 0, every file is whole whenever it is read,
// and no part file is left.
TEST_F(AnswerFiles, RunsAtOnceOnOneFolderAndOneAnswerEachWriteTheirOwnWholeFiles) {
  const fs::path out = game_ / "o.txt";
  const Env icons = {{"COURIER_SIM_ACHIEVEMENTS", "ACH_X=unlocked,ACH_Y=locked"},
                     {"COURIER_SIM_ICONS", "ACH_X:256x256,ACH_Y:256x128"}};
  const std::string iconsAnswer = "icon ACH_X ACH_X.png\nicon ACH_Y ACH_Y.png\n";
  // Whole files there from the start: a reader must never see less.
  ASSERT_EQ(Run({"-icons", out.string(), icons_.string()}, icons).status, 0);
  std::atomic<bool> running{true};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (running) {
      const std::string seen = ReadFile(out.string());
      if (seen != iconsAnswer && seen != kReadAnswer) {
        ++torn;
      }
      if (!IsPng(ReadFile((icons_ / "ACH_X.png").string()))) {
        ++torn;
      }
    }
  });
  std::vector<std::thread> runs;
  std::vector<ProcessResult> results(16);
  for (std::size_t i = 0; i < results.size(); ++i) {
    runs.emplace_back([&, i] {
      results[i] = i % 4 == 3 ? Run({"-read", out.string()}, icons)
                              : Run({"-icons", out.string(), icons_.string()}, icons);
    });
  }
  for (std::thread& run : runs) {
    run.join();
  }
  running = false;
  reader.join();
  for (const ProcessResult& result : results) {
    EXPECT_EQ(result.status, 0) << result.err;
  }
  EXPECT_EQ(torn, 0);
  EXPECT_TRUE(PartFiles(game_).empty());
  EXPECT_TRUE(PartFiles(icons_).empty());
}

}  // namespace
