// The simulated platform's timing and numbering, which tests and game developers rely on: a
// result arrives in exactly the N-th callback pump after its call, and call handles count 1, 2, 3
// in call order.

#include "sim/sim_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/steam_platform.h"

namespace {

struct Receiver {
  std::vector<int> foundAtPump;
  int pump = 0;
  void OnFound(LeaderboardFindResult_t* /*result*/, bool /*ioFailure*/) {
    foundAtPump.push_back(pump);
  }
};

class SimPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"COURIER_SIM_JOURNAL", "COURIER_SIM_FIND", "COURIER_SIM_PUMPS"}) {
      unsetenv(name);
    }
    ASSERT_EQ(LoadPlatformLibraryAt(COURIER_SIM_LIBRARY), PlatformLibrary::kReady);
    CourierSim_Reset();
  }
};

TEST_F(SimPlatformTest, AResultArrivesInTheNthPumpAfterItsCall) {
  for (const int pumps : {1, 2, 5}) {
    SCOPED_TRACE(pumps);
    SetUp();
    setenv("COURIER_SIM_PUMPS", std::to_string(pumps).c_str(), 1);
    Receiver receiver;
    CCallResult<Receiver, LeaderboardFindResult_t> binding;
    binding.Set(SteamUserStats().FindLeaderboard("B"), &receiver, &Receiver::OnFound);
    for (receiver.pump = 1; receiver.pump <= pumps + 3; ++receiver.pump) {
      SteamAPI_RunCallbacks();
    }
    EXPECT_EQ(receiver.foundAtPump, std::vector<int>{pumps});
  }
}

TEST_F(SimPlatformTest, CallHandlesCountUpAndACallHandingBackNoneTakesNoNumber) {
  const UserStats stats = SteamUserStats();
  EXPECT_EQ(stats.FindLeaderboard("A"), 1u);
  setenv("COURIER_SIM_FIND", "nocall", 1);
  EXPECT_EQ(stats.FindLeaderboard("B"), 0u);
  unsetenv("COURIER_SIM_FIND");
  EXPECT_EQ(
      stats.UploadLeaderboardScore(1001, k_ELeaderboardUploadScoreMethodKeepBest, 5, nullptr, 0),
      2u);
  EXPECT_EQ(stats.FindLeaderboard("C"), 3u);
}

TEST_F(SimPlatformTest, AResultWaitsForItsBindingAndGoesOnlyToIt) {
  setenv("COURIER_SIM_PUMPS", "1", 1);
  const UserStats stats = SteamUserStats();
  Receiver first;
  Receiver second;
  CCallResult<Receiver, LeaderboardFindResult_t> firstBinding;
  CCallResult<Receiver, LeaderboardFindResult_t> secondBinding;
  const SteamAPICall_t firstCall = stats.FindLeaderboard("A");
  const SteamAPICall_t secondCall = stats.FindLeaderboard("B");
  secondBinding.Set(secondCall, &second, &Receiver::OnFound);
  SteamAPI_RunCallbacks();  // the first call is complete but nobody waits for it yet
  EXPECT_TRUE(first.foundAtPump.empty());
  EXPECT_EQ(second.foundAtPump.size(), 1u);

  firstBinding.Set(firstCall, &first, &Receiver::OnFound);
  SteamAPI_RunCallbacks();
  SteamAPI_RunCallbacks();
  EXPECT_EQ(first.foundAtPump.size(), 1u);
  EXPECT_EQ(second.foundAtPump.size(), 1u) << "a result is delivered once";
}

}  // namespace
