// The platform's answer to the store that ends a run: each answer its own status after a verb that
// did what it was asked, the verb's own status otherwise, and no wait at all in a copy set to 0.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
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

const char* const kStats = kStatsInterfaceLine;

template <typename List>
List operator+(List a, const List& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The store taken, and the answer with this result (or none: an empty result).
Lines Stored(const std::string& result) {
  Lines lines = {kStats, "StoreStats", "SteamAPI_RegisterCallback 1102"};
  if (!result.empty()) {
    lines.push_back("deliver UserStatsStored_t result=" + result);
  }
  lines.push_back("SteamAPI_UnregisterCallback 1102");
  return lines;
}

const Lines kNoWaitStore = {kStats, "StoreStats"};

Lines Submitted() {
  return {kStats,
          "FindLeaderboard \"B\" -> 1",
          "SteamAPI_RegisterCallResult 1104 1",
          "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false",
          kStats,
          "UploadLeaderboardScore 1001 1 7 null 0 -> 2",
          "SteamAPI_RegisterCallResult 1106 2",
          "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false",
          "MessageBoxA \"Score submited to Steam!\" \"Message\" 4096"};
}

struct Case {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  Env env;
  Lines journal;  // after the initialiser's line
  int status;
};

ProcessResult RunWithJournal(const Case& c, Lines* journal) {
  const std::string path = UniqueTempPath("courier_store_journal");
  std::remove(path.c_str());
  Env env = c.env;
  env.emplace_back("COURIER_SIM_JOURNAL", path);
  ProcessResult result = RunProcess(c.program, c.args, env);
  *journal = SplitLines(ReadFile(path));
  std::remove(path.c_str());
  return result;
}

// A copy of courier in folder, beside its platform, whose store confirmation field holds field:
// only an edit by hand leaves a value there that neither the build nor courier-configure writes.
std::string CourierWithConfirmationField(const fs::path& folder, const std::string& field) {
  fs::create_directories(folder);
  const fs::path library = fs::path(COURIER_EXE).parent_path() / "libsteam_api.so";
  fs::copy_file(library, folder / library.filename(), fs::copy_options::overwrite_existing);
  std::string edited = ReadFile(COURIER_EXE);
  const std::size_t at =
      edited.find(std::string(kSettingsMarkerFirstHalf) + kSettingsMarkerVersionPrefix +
                  std::to_string(kSettingsLayoutVersion));
  EXPECT_NE(at, std::string::npos);
  edited.replace(at + offsetof(SettingsBlock, storeConfirmationSeconds), kStoreConfirmationCapacity,
                 field);
  const fs::path program = folder / "courier";
  std::ofstream(program, std::ios::binary | std::ios::trunc) << edited;
  fs::permissions(program, fs::perms::owner_all);
  return program.string();
}

TEST(StoreConfirmation, EachAnswerEndsWithItsStatusUnlessTheVerbEndedWithItsOwn) {
  // Fields edited by hand, one empty and one with no zero: courier waits the default time.
  const fs::path edited = UniqueTempPath("courier_edited_confirmation");
  fs::remove_all(edited);
  const std::string empty =
      CourierWithConfirmationField(edited / "empty", std::string(kStoreConfirmationCapacity, '\0'));
  const std::string unterminated = CourierWithConfirmationField(
      edited / "unterminated", std::string(kStoreConfirmationCapacity, '9'));
  const std::string check7 = Md5Hex("7" + std::string(ScoreCheckSecret));
  const std::vector<std::string> achv = {"-achv", "A"};
  const std::vector<std::string> score = {"-score", "7", "B", check7};
  const Env rejected = {{"COURIER_SIM_STORED", "invalidparam"}};
  const Env failed = {{"COURIER_SIM_STORED", "fail"}};
  const Env never = {{"COURIER_SIM_STORED", "never"}};
  const Env unknownAchievement = {{"COURIER_SIM_ACHIEVEMENTS", "A=locked"}};
  const Lines setA = {kStats, "SetAchievement \"A\""};
  const Lines setB = {kStats, "SetAchievement \"B\" -> false"};
  const Case cases[] = {
      {"confirmed", COURIER_EXE, achv, {}, setA + Stored("1"), 0},
      {"confirmed, classic family", COURIER_CLASSIC_EXE, achv, {}, setA + Stored("1"), 0},
      {"values rejected", COURIER_EXE, achv, rejected, setA + Stored("8"), 20},
      {"failed", COURIER_EXE, achv, failed, setA + Stored("2"), 21},
      {"after an unknown verb", COURIER_EXE, {"-nothing"}, failed, Stored("2"), 21},
      {"after a submitted score", COURIER_EXE, score, rejected, Submitted() + Stored("8"), 20},
      {"a slow platform's answer is waited for", COURIER_EXE, achv,
       failed + Env{{"COURIER_SIM_PUMPS", "50"}}, setA + Stored("2"), 21},
      // The verb's own ending wins over the store's answer.
      {"an operation refused, values rejected",
       COURIER_EXE,
       {"-achv", "B"},
       unknownAchievement + rejected,
       setB + Stored("8"),
       13},
      {"a check value refused, store failed",
       COURIER_EXE,
       {"-score", "7", "B", "0"},
       failed,
       Lines{"MessageBoxA \"Check error\" \"Message\" 4096"} + Stored("2"),
       5},
      // A refused store is never waited for.
      {"refused",
       COURIER_EXE,
       achv,
       {{"COURIER_SIM_STORE", "refused"}},
       setA + Lines{kStats, "StoreStats -> false"},
       14},
      // -read stores nothing; a value that is no number stores nothing.
      {"-read",
       COURIER_EXE,
       {"-read", "-"},
       failed,
       Lines{kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
             "deliver UserStatsReceived_t result=1", "SteamAPI_UnregisterCallback 1101",
             "GetNumAchievements"},
       0},
      {"-statf NaN", COURIER_EXE, {"-statf", "F", "NaN"}, failed, Lines{kStats}, 15},
      // Set not to wait, courier ends as 1.2.0 did, whatever the answer would be.
      {"no wait, values rejected", COURIER_NO_WAIT_EXE, achv, rejected, setA + kNoWaitStore, 0},
      {"no wait, failed", COURIER_NO_WAIT_EXE, achv, failed, setA + kNoWaitStore, 0},
      {"no wait, never answered", COURIER_NO_WAIT_EXE, achv, never, setA + kNoWaitStore, 0},
      {"a limit edited by hand, empty", empty.c_str(), achv, failed, setA + Stored("2"), 21},
      {"a limit edited by hand, no zero", unterminated.c_str(), achv, failed, setA + Stored("2"),
       21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines journal;
    const ProcessResult result = RunWithJournal(c, &journal);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(Lines(journal.begin() + 1, journal.end()), c.journal);
    EXPECT_EQ(result.status, c.status);
  }
  fs::remove_all(edited);
}

TEST(StoreConfirmation, AnAnswerThatNeverComesEndsWithStatus22AfterTheTimeLimit) {
  // The default limit of the build, 5 s: the wait ends there, not before, and not much later.
  const auto start = std::chrono::steady_clock::now();
  Lines journal;
  const ProcessResult result = RunWithJournal(
      {"never", COURIER_EXE, {"-achv", "A"}, {{"COURIER_SIM_STORED", "never"}}, {}, 0}, &journal);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.status, 22);
  EXPECT_EQ(Lines(journal.begin() + 1, journal.end()),
            (Lines{kStats, "SetAchievement \"A\""} + Stored("")));
  EXPECT_GE(waited, std::chrono::seconds(StoreConfirmationSeconds()));
  EXPECT_LT(waited, std::chrono::seconds(StoreConfirmationSeconds() + 10));
}

}  // namespace
