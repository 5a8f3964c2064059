// Memory running out, as under a small address-space limit (RLIMIT_AS, set in the child): courier
// ends with status 29 and the tools with a status of their own, each with one line on standard
// error, never a signal, and nothing half-written. Each case also runs without the limit, where
// it ends 0: the status comes from the limit, not from the command. The limits sit well above the
// measured start of each program (about 3.1 MiB for courier) and well below what each command
// needs (a -read of 20 000 names about 7.5 MiB, two 1024x1024 icons about 12 MiB); -icons' limit
// lets courier read the first image's pixels, so that memory runs out in the PNG encoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned long long kMiB = 1024ull * 1024;

class OutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef COURIER_SANITIZED
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than these limits";
#endif
    root_ = fs::path(UniqueTempPath("courier_out_of_memory"));
    fs::remove_all(root_);
    folder_ = root_ / "icons";
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  ProcessResult Run(const std::string& program, const std::vector<std::string>& args, Env env,
                    unsigned long long limitBytes, Lines* journal = nullptr) {
    const fs::path journalPath = root_ / "journal.txt";
    fs::remove(journalPath);
    if (journal != nullptr) {
      env.emplace_back("COURIER_SIM_JOURNAL", journalPath.string());
    }
    ChildSetup setup;
    setup.addressSpaceLimitBytes = limitBytes;
    setup.timeLimitSeconds = 20;
    ProcessResult result = RunProcess(program, args, env, setup);
    if (journal != nullptr) {
      *journal = SplitLines(ReadFile(journalPath.string()));
    }
    return result;
  }

  std::vector<std::string> FilesIn(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  fs::path folder_;
};

TEST_F(OutOfMemory, CourierEndsWithStatus29AndWritesNothing) {
  const std::string out = (root_ / "answer.txt").string();
  std::vector<std::string> read = {"-read", out};
  for (int i = 0; i < 20000; ++i) {
    read.push_back("STAT_" + std::to_string(i));
  }
  // Elements of one letter, each a string of courier's own: the command line's reading runs out.
  std::vector<std::string> elements = {"-read", out};
  elements.resize(100002, "S");
  const std::string batch = (root_ / "batch.txt").string();
  {
    std::ofstream file(batch);
    for (int i = 0; i < 45000; ++i) {
      file << "-stats STAT_" << i << " 1\n";
    }
  }
  const Env icons = {{"COURIER_SIM_ACHIEVEMENTS", "ACH_WIN=unlocked,ACH_LOSE=locked"},
                     {"COURIER_SIM_ICONS", "ACH_WIN:1024x1024,ACH_LOSE:1024x1024"}};
  const struct {
    const char* name;
    std::vector<std::string> args;
    Env env;
    unsigned long long limit;
    int status;  // under the limit; 0 without it
  } cases[] = {
      {"-icons of two 1024x1024 icons",
       {"-icons", out, folder_.string(), "ACH_WIN", "ACH_LOSE"},
       icons,
       10 * kMiB,
       29},
      {"-read of 20 000 names", read, {}, 5 * kMiB, 29},
      {"-batch of 45 000 lines", {"-batch", batch}, {}, 5 * kMiB, 29},
      {"a command line of 100 000 elements", elements, {}, 5 * kMiB, 29},
      // courier itself starts and answers under the lower limit.
      {"-read of one name", {"-read", out, "STAT_1"}, {}, 5 * kMiB, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines journal;
    const ProcessResult limited = Run(COURIER_EXE, c.args, c.env, c.limit, &journal);
    EXPECT_EQ(limited.signal, 0);
    EXPECT_EQ(limited.status, c.status) << limited.err;
    if (c.status != 0) {
      EXPECT_EQ(limited.err, "courier: out of memory\n");
      EXPECT_FALSE(fs::exists(out)) << "no answer written";
      EXPECT_EQ(FilesIn(folder_), Lines{}) << "no icon file, nor any part of one";
      EXPECT_EQ(std::count(journal.begin(), journal.end(), "StoreStats"), 0)
          << "statistics not stored";
    }
    fs::remove(out);

    const ProcessResult whole = Run(COURIER_EXE, c.args, c.env, 0);
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(c.args[0] == "-batch", !fs::exists(out));
    fs::remove(out);
    for (const std::string& file : FilesIn(folder_)) {
      fs::remove(folder_ / file);
    }
  }
}

TEST_F(OutOfMemory, TheToolsEndWithTheirFailureStatusAndSaySo) {
  const std::string configured = (root_ / "configured" / "courier").string();
  fs::create_directories(root_ / "configured");
  const std::string detail(100000, 'd');
  const struct {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    int status;  // under the limit
    const char* said;
    int wholeStatus;  // without it
  } cases[] = {
      // It reads the courier beside it whole.
      {"courier-doctor", COURIER_DOCTOR_EXE, {}, 1, "courier-doctor: out of memory\n", 0},
      {"courier-check of a long text",
       COURIER_CHECK_EXE,
       {"--upload", "1500", "Highscores", "find", "force", detail, detail, detail, detail, detail,
        detail, detail, detail},
       1,
       "courier-check: out of memory\n",
       // Read whole, the details are no integers: refused as courier refuses them.
       2},
      {"courier-check of a short one", COURIER_CHECK_EXE, {"1500"}, 0, "", 0},
      {"courier-configure",
       COURIER_CONFIGURE_EXE,
       {"--notices", "off", "--output", configured, COURIER_EXE},
       1,
       "courier-configure: out of memory\n",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult limited = Run(c.program, c.args, {}, 5 * kMiB);
    EXPECT_EQ(limited.signal, 0);
    EXPECT_EQ(limited.status, c.status) << limited.err;
    EXPECT_EQ(limited.err.substr(limited.err.size() -
                                 std::min(limited.err.size(), std::string(c.said).size())),
              c.said);
    EXPECT_EQ(FilesIn(root_ / "configured"), Lines{}) << "no program written, no temporary file";

    const ProcessResult whole = Run(c.program, c.args, {}, 0);
    EXPECT_EQ(whole.status, c.wholeStatus) << whole.err;
    fs::remove(configured);
  }
}

}  // namespace
