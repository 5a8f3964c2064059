// The simulated platform with a game file, asked through courier's own binding in this process:
// boards found by name (spaces and all), ranked by their sort, uploads kept as the platform keeps
// them, the friends' entries, boards made and remembered; this process's own values until a
// store; the file read again when the variables change.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "platform/steam_platform.h"

namespace {

namespace fs = std::filesystem;

// The four ids repeat digits written in kGame. E builds the expected entries from these constants,
// so an id changed here has to change in the text too.
const uint64 kPlayerId = 76561197960265731ULL;
const uint64 kBob = 76561197960265740ULL;  // a friend
const uint64 kCy = 76561197960265741ULL;   // a friend
const uint64 kDee = 76561197960265750ULL;  // no friend

// The entry lines belong to the board line above them, so all three are Quickest Win's and Feet
// Traveled starts empty. They stand out of order, 120, 95, 300, so that a download in rank order
// shows the board's sort at work and not the order of the file.
const char kGame[] =
    "player 76561197960265731 \"Ada Player\"\n"
    "friend 76561197960265740 Bob\n"
    "friend 76561197960265741 Cy\n"
    "user 76561197960265750 \"Dee Stranger\"\n"
    "achievement ACH_A title=\"First one\"\n"
    "achievement ACH_B unlocked=1700000000\n"
    "stat Wins int default=2\n"
    "board \"Quickest Win\" ascending seconds\n"
    "entry 76561197960265750 120\n"
    "entry 76561197960265741 95\n"
    "entry 76561197960265740 300 1 2\n"
    "board \"Feet Traveled\" descending numeric\n";

// The handlers copy the record, so a test can read it after the pump that delivered it has
// returned. The vectors grow until a test assigns a new Results, which is why the helpers read
// back(), the latest answer.
struct Results {
  std::vector<LeaderboardFindResult_t> found;
  std::vector<LeaderboardScoreUploaded_t> uploaded;
  std::vector<LeaderboardScoresDownloaded_t> downloaded;
  void OnFound(LeaderboardFindResult_t* result, bool /*ioFailure*/) { found.push_back(*result); }
  void OnUploaded(LeaderboardScoreUploaded_t* result, bool /*ioFailure*/) {
    uploaded.push_back(*result);
  }
  void OnDownloaded(LeaderboardScoresDownloaded_t* result, bool /*ioFailure*/) {
    downloaded.push_back(*result);
  }
};

// With COURIER_SIM_PUMPS unset one pump is not enough: sim_platform_test.cpp sees a store's answer
// in the second. Three leave one to spare.
void Pump() {
  for (int i = 0; i < 3; ++i) {
    SteamAPI_RunCallbacks();
  }
}

class SimGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An inherited variable would override its part of the game file or change the pump in which
    // results arrive.
    for (const char* name : {"COURIER_SIM_JOURNAL", "COURIER_SIM_PUMPS", "COURIER_SIM_ACHIEVEMENTS",
                             "COURIER_SIM_STATS", "COURIER_SIM_ENTRIES", "COURIER_SIM_FIND"}) {
      unsetenv(name);
    }
    folder_ = fs::temp_directory_path() / ("courier_sim_game_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    game_ = (folder_ / "game.txt").string();
    // The unnamed stream is closed at the end of this statement, so the whole text is written
    // before the library is told of the file.
    std::ofstream(game_) << kGame;
    setenv("COURIER_SIM_GAME", game_.c_str(), 1);
    // A failure here ends SetUp, and GoogleTest then skips the test's body, so no test runs while
    // stats_ still holds null.
    ASSERT_EQ(LoadPlatformLibraryAt(COURIER_SIM_LIBRARY), PlatformLibrary::kReady);
    CourierSim_Reset();
    stats_ = SteamUserStats();
  }
  void TearDown() override {
    unsetenv("COURIER_SIM_GAME");
    unsetenv("COURIER_SIM_STATE");
    CourierSim_Reset();
    fs::remove_all(folder_);
  }

  // The binding is local, so the pumps have to run before it goes out of scope; the answer
  // outlives it in results_. The ASSERT forms need a function returning void, so a missing answer
  // is recorded as a failure and the test goes on with an empty record.
  LeaderboardFindResult_t Find(const char* name, bool orCreate = false) {
    CCallResult<Results, LeaderboardFindResult_t> binding;
    binding.Set(orCreate ? stats_.FindOrCreateLeaderboard(name, k_ELeaderboardSortMethodAscending,
                                                          k_ELeaderboardDisplayTypeNumeric)
                         : stats_.FindLeaderboard(name),
                &results_, &Results::OnFound);
    Pump();
    EXPECT_FALSE(results_.found.empty());
    return results_.found.empty() ? LeaderboardFindResult_t{} : results_.found.back();
  }

  // Works as Find does. Without force the platform is asked to keep the better score; the null and
  // the 0 mean that no details go with it.
  LeaderboardScoreUploaded_t Upload(SteamLeaderboard_t board, int32 score, bool force) {
    CCallResult<Results, LeaderboardScoreUploaded_t> binding;
    binding.Set(stats_.UploadLeaderboardScore(board,
                                              force ? k_ELeaderboardUploadScoreMethodForceUpdate
                                                    : k_ELeaderboardUploadScoreMethodKeepBest,
                                              score, nullptr, 0),
                &results_, &Results::OnUploaded);
    Pump();
    EXPECT_FALSE(results_.uploaded.empty());
    return results_.uploaded.empty() ? LeaderboardScoreUploaded_t{} : results_.uploaded.back();
  }

  // "USER:RANK:SCORE" for each entry downloaded, in order.
  std::vector<std::string> Download(SteamLeaderboard_t board, ELeaderboardDataRequest request,
                                    int32 first, int32 last) {
    CCallResult<Results, LeaderboardScoresDownloaded_t> binding;
    binding.Set(stats_.DownloadLeaderboardEntries(board, request, first, last), &results_,
                &Results::OnDownloaded);
    Pump();
    std::vector<std::string> entries;
    if (results_.downloaded.empty()) {
      ADD_FAILURE() << "no download";
      return entries;
    }
    const LeaderboardScoresDownloaded_t& got = results_.downloaded.back();
    // The result holds a count and a handle, not the entries themselves, so they are read one at a
    // time by index, from 0 to the count less one.
    for (int32 i = 0; i < got.m_cEntryCount; ++i) {
      // Made anew for each index, so a refused read cannot show the values of the entry before it.
      LeaderboardEntry_t entry{};
      EXPECT_TRUE(stats_.GetDownloadedLeaderboardEntry(got.m_hSteamLeaderboardEntries, i, &entry,
                                                       nullptr, 0));
      entries.push_back(std::to_string(entry.m_steamIDUser) + ":" +
                        std::to_string(entry.m_nGlobalRank) + ":" + std::to_string(entry.m_nScore));
    }
    return entries;
  }

  fs::path folder_;
  std::string game_;
  UserStats stats_{nullptr};
  // A member, so it outlives the helpers' bindings, which hold its address.
  Results results_;
};

// Has to match the text Download makes: E(kCy, 1, 95) is "76561197960265741:1:95".
std::string E(uint64 user, int rank, int score) {
  return std::to_string(user) + ":" + std::to_string(rank) + ":" + std::to_string(score);
}

TEST_F(SimGameTest, BoardsAreFoundByNameAndRankedByTheirSort) {
  const LeaderboardFindResult_t quickest = Find("Quickest Win");
  const LeaderboardFindResult_t feet = Find("Feet Traveled");
  EXPECT_TRUE(quickest.m_bLeaderboardFound);
  EXPECT_TRUE(feet.m_bLeaderboardFound);
  EXPECT_NE(quickest.m_hSteamLeaderboard, feet.m_hSteamLeaderboard) << "a handle each";
  // The start of an existing board's name: the whole name has to match, and a miss gives handle 0.
  const LeaderboardFindResult_t none = Find("Quickest");
  EXPECT_FALSE(none.m_bLeaderboardFound);
  EXPECT_EQ(none.m_hSteamLeaderboard, 0u);

  const SteamLeaderboard_t board = quickest.m_hSteamLeaderboard;
  EXPECT_EQ(stats_.GetLeaderboardSortMethod(board), k_ELeaderboardSortMethodAscending);
  EXPECT_EQ(stats_.GetLeaderboardDisplayType(board), k_ELeaderboardDisplayTypeTimeSeconds);
  EXPECT_EQ(stats_.GetLeaderboardEntryCount(board), 3);
  EXPECT_EQ(Download(board, k_ELeaderboardDataRequestGlobal, 1, 10),
            (std::vector<std::string>{E(kCy, 1, 95), E(kDee, 2, 120), E(kBob, 3, 300)}));

  // Ascending: a lower time is better. Keep-best keeps only a better one; force-replace any.
  const struct {
    int32 score;
    bool force;
    bool changed;
    int32 rankNew;
    // 0 when the player had no entry before the upload.
    int32 rankPrevious;
  } uploads[] = {
      {200, false, true, 3, 0},  // the player's first: between Dee and Bob
      {250, false, false, 3, 3},
      {100, false, true, 2, 3},
      {400, true, true, 4, 2},
  };
  // The rows build on one another, so their order matters. 200 lands between 120 and 300, rank 3.
  // 250 is worse than 200 and is not kept. 100 lands between 95 and 120, rank 2. The forced 400
  // replaces the better 100 and falls behind Bob's 300, rank 4.
  for (const auto& u : uploads) {
    SCOPED_TRACE(u.score);
    const LeaderboardScoreUploaded_t result = Upload(board, u.score, u.force);
    EXPECT_TRUE(result.m_bSuccess);
    EXPECT_EQ(result.m_bScoreChanged != 0, u.changed);
    EXPECT_EQ(result.m_nGlobalRankNew, u.rankNew);
    EXPECT_EQ(result.m_nGlobalRankPrevious, u.rankPrevious);
  }
  // The range counts from the player's own entry: -1 is the one ranked just above, 0 the player.
  EXPECT_EQ(Download(board, k_ELeaderboardDataRequestGlobalAroundUser, -1, 0),
            (std::vector<std::string>{E(kBob, 3, 300), E(kPlayerId, 4, 400)}));
  // The range 0 to 0 does not limit a friends' request, and the ranks stay those of the whole
  // board: Bob is 3, though second in this list.
  EXPECT_EQ(Download(board, k_ELeaderboardDataRequestFriends, 0, 0),
            (std::vector<std::string>{E(kCy, 1, 95), E(kBob, 3, 300), E(kPlayerId, 4, 400)}))
      << "the friends' and the player's own, not Dee's";

  // A board made is remembered, and found by a later process.
  const LeaderboardFindResult_t made = Find("Made Here", true);
  EXPECT_TRUE(made.m_bLeaderboardFound);
  // The reset stands for a new process. Emptying results_ as well makes the next Find depend on an
  // answer of its own, while the handle in board is used again unchanged.
  CourierSim_Reset();
  results_ = Results();
  EXPECT_EQ(Find("Made Here").m_hSteamLeaderboard, made.m_hSteamLeaderboard);
  EXPECT_EQ(Download(board, k_ELeaderboardDataRequestGlobal, 4, 4),
            std::vector<std::string>{E(kPlayerId, 4, 400)})
      << "the upload too";
}

TEST_F(SimGameTest, ChangesAreThisProcessesUntilAStoreKeepsThem) {
  const std::string state = (folder_ / "game.state").string();
  // Starts as true, so the false expected below has to come from the call.
  bool achieved = true;
  ASSERT_TRUE(stats_.GetAchievement("ACH_A", &achieved));
  EXPECT_FALSE(achieved);
  EXPECT_TRUE(stats_.SetAchievement("ACH_A"));
  EXPECT_TRUE(stats_.SetStat("Wins", 9));
  ASSERT_TRUE(stats_.GetAchievement("ACH_A", &achieved));
  EXPECT_TRUE(achieved) << "read back in the same process";
  int32 wins = 0;
  ASSERT_TRUE(stats_.GetStat("Wins", &wins));
  EXPECT_EQ(wins, 9);
  EXPECT_FALSE(fs::exists(state)) << "nothing kept before the store";

  CourierSim_Reset();  // a new process, no store: nothing was kept
  ASSERT_TRUE(stats_.GetAchievement("ACH_A", &achieved));
  EXPECT_FALSE(achieved);
  EXPECT_TRUE(stats_.SetAchievement("ACH_A"));
  EXPECT_TRUE(stats_.SetStat("Wins", 9));
  // No pump runs between the store and the reset, so the changes are kept by the call itself and
  // do not wait for its answer.
  EXPECT_TRUE(stats_.StoreStats());
  CourierSim_Reset();
  uint32 time = 0;
  ASSERT_TRUE(stats_.GetAchievementAndUnlockTime("ACH_A", &achieved, &time));
  EXPECT_TRUE(achieved);
  // ACH_B's time in the file serves as the lower bound, since an unlock stored now is later than
  // that.
  EXPECT_GT(time, 1700000000u) << "the store's time";
  ASSERT_TRUE(stats_.GetStat("Wins", &wins));
  EXPECT_EQ(wins, 9);
  ASSERT_TRUE(stats_.GetAchievementAndUnlockTime("ACH_B", &achieved, &time));
  EXPECT_EQ(time, 1700000000u) << "unlocked from the start";

  // A variable overrides its part of the file, and a change of it is read at the next call.
  setenv("COURIER_SIM_ACHIEVEMENTS", "ACH_A=locked,OTHER=unlocked", 1);
  // The variable calls ACH_A locked, but the stored unlock is applied on top of it. The variable's
  // list replaces the file's, so ACH_B is gone and the count of 2 is ACH_A and OTHER.
  ASSERT_TRUE(stats_.GetAchievement("ACH_A", &achieved));
  EXPECT_TRUE(achieved) << "the state's unlock still applies";
  EXPECT_FALSE(stats_.GetAchievement("ACH_B", &achieved)) << "no longer an achievement";
  EXPECT_EQ(stats_.GetNumAchievements(), 2u);
  unsetenv("COURIER_SIM_ACHIEVEMENTS");
  // The count is 2 with either list, so the title read next, which stands in the file alone, is
  // what shows that the file is back in use.
  EXPECT_EQ(stats_.GetNumAchievements(), 2u) << "ACH_A, ACH_B";
  EXPECT_STREQ(stats_.GetAchievementDisplayAttribute("ACH_A", "name"), "First one");
}

}  // namespace
