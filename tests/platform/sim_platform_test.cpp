// The simulated platform's timing and numbering, which tests and game developers rely on: a
// result arrives in exactly the N-th callback pump after its call, and call handles count 1, 2, 3
// in call order.

#include "platform/sim/sim_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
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

// A handler that runs out of memory throws no exception through the library's frames: the
// library delivers the rest of that pump's results, and then SteamAPI_RunCallbacks throws.
TEST_F(SimPlatformTest, MemoryRunningOutInAHandlerIsThrownOnceTheLibraryHasReturned) {
  setenv("COURIER_SIM_PUMPS", "1", 1);
  struct Failing {
    void OnFound(LeaderboardFindResult_t* /*result*/, bool /*ioFailure*/) {
      throw std::bad_alloc();
    }
  };
  Failing failing;
  Receiver first;
  Receiver last;
  CCallResult<Receiver, LeaderboardFindResult_t> firstBinding;
  CCallResult<Failing, LeaderboardFindResult_t> failingBinding;
  CCallResult<Receiver, LeaderboardFindResult_t> lastBinding;
  const UserStats stats = SteamUserStats();
  firstBinding.Set(stats.FindLeaderboard("A"), &first, &Receiver::OnFound);
  failingBinding.Set(stats.FindLeaderboard("B"), &failing, &Failing::OnFound);
  lastBinding.Set(stats.FindLeaderboard("C"), &last, &Receiver::OnFound);
  EXPECT_THROW(SteamAPI_RunCallbacks(), std::bad_alloc);
  EXPECT_EQ(first.foundAtPump.size(), 1u);
  EXPECT_EQ(last.foundAtPump.size(), 1u) << "the library went on delivering";
  EXPECT_NO_THROW(SteamAPI_RunCallbacks()) << "thrown once";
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

// Achievement icons, asked through courier's own binding: the handles, sizes and pixels the
// simulator documents, its refusals, and the icon fetched later.

struct IconReceiver {
  std::vector<std::string> fetched;  // "NAME achieved handle", in the order delivered
  void OnFetched(UserAchievementIconFetched_t* record) {
    fetched.push_back(std::string(record->m_rgchAchievementName) + " " +
                      (record->m_bAchieved ? "1" : "0") + " " +
                      std::to_string(record->m_nIconHandle));
  }
};

class SimIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"COURIER_SIM_JOURNAL", "COURIER_SIM_PUMPS", "COURIER_SIM_INTERFACES",
                             "COURIER_SIM_ICON_FETCH", "COURIER_SIM_ICON_BROKEN"}) {
      unsetenv(name);
    }
    // Achievement i = 0, 1, 2; C has no icon.
    setenv("COURIER_SIM_ACHIEVEMENTS", "A=locked,B=unlocked,C=locked", 1);
    setenv("COURIER_SIM_ICONS", "A:3x2,B:2x3,Big:1x1", 1);
    ASSERT_EQ(LoadPlatformLibraryAt(COURIER_SIM_LIBRARY), PlatformLibrary::kReady);
    CourierSim_Reset();
  }
  void TearDown() override {
    for (const char* name : {"COURIER_SIM_ACHIEVEMENTS", "COURIER_SIM_ICONS"}) {
      unsetenv(name);
    }
  }
};

// The pixel docs/simulated-platform.md gives: R = x, G = y, B = i * 16 + s * 128, A = 255 or
// 200, each mod 256.
std::vector<uint8> ExpectedIcon(uint32 width, uint32 height, unsigned place, bool achieved) {
  std::vector<uint8> pixels;
  for (uint32 y = 0; y < height; ++y) {
    for (uint32 x = 0; x < width; ++x) {
      pixels.push_back(static_cast<uint8>(x % 256));
      pixels.push_back(static_cast<uint8>(y % 256));
      pixels.push_back(static_cast<uint8>((place * 16 + (achieved ? 128 : 0)) % 256));
      pixels.push_back(static_cast<uint8>((x + y) % 2 == 0 ? 255 : 200));
    }
  }
  return pixels;
}

TEST_F(SimIconTest, EachStateOfAnAchievementWithAnIconHasItsOwnHandleSizeAndPixels) {
  const Utils utils = SteamUtils();
  ASSERT_TRUE(utils);
  struct Row {
    const char* what;
    int handle;
    uint32 width;
    uint32 height;
    unsigned place;
    bool achieved;
  };
  const Row rows[] = {
      {"A, locked: its current state", SteamUserStats().GetAchievementIcon("A"), 3, 2, 0, false},
      {"B, unlocked: its current state", SteamUserStats().GetAchievementIcon("B"), 2, 3, 1, true},
      {"A, the unlocked state's handle", 2, 3, 2, 0, true},
      {"B, the locked state's handle", 3, 2, 3, 1, false},
  };
  EXPECT_EQ(rows[0].handle, 1);
  EXPECT_EQ(rows[1].handle, 4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    uint32 width = 0;
    uint32 height = 0;
    ASSERT_TRUE(utils.GetImageSize(row.handle, &width, &height));
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
    std::vector<uint8> pixels(std::size_t{4} * width * height, 0x11);
    ASSERT_TRUE(utils.GetImageRGBA(row.handle, pixels.data(), static_cast<int>(pixels.size())));
    EXPECT_EQ(pixels, ExpectedIcon(width, height, row.place, row.achieved));
  }
  EXPECT_EQ(SteamUserStats().GetAchievementIcon("C"), 0) << "an achievement with no icon";
  EXPECT_EQ(SteamUserStats().GetAchievementIcon("Big"), 0) << "an icon of no achievement";
  EXPECT_EQ(SteamUserStats().GetAchievementIcon("Nope"), 0);
}

TEST_F(SimIconTest, ImagesAreRefusedForAnUnknownHandleABufferOfAnotherSizeOrABrokenIcon) {
  setenv("COURIER_SIM_ICON_BROKEN", "B", 1);
  const Utils utils = SteamUtils();
  // No image: nothing, the handles of C (5, 6), one past the last achievement, Big's.
  for (const int handle : {0, -1, 5, 6, 7, 99}) {
    SCOPED_TRACE(handle);
    uint32 width = 7;
    uint32 height = 7;
    EXPECT_FALSE(utils.GetImageSize(handle, &width, &height));
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 7u);
    std::vector<uint8> pixels(4, 0x11);
    EXPECT_FALSE(utils.GetImageRGBA(handle, pixels.data(), 4));
  }
  // A (3x2) takes exactly 24 bytes.
  for (const int size : {23, 25, 28, 0, -24}) {
    SCOPED_TRACE(size);
    std::vector<uint8> pixels(32, 0x11);
    EXPECT_FALSE(utils.GetImageRGBA(1, pixels.data(), size));
    EXPECT_EQ(pixels, std::vector<uint8>(32, 0x11)) << "nothing written";
  }
  uint32 width = 0;
  uint32 height = 0;
  EXPECT_TRUE(utils.GetImageSize(4, &width, &height)) << "a broken icon has its size";
  std::vector<uint8> pixels(24, 0x11);
  EXPECT_FALSE(utils.GetImageRGBA(4, pixels.data(), 24)) << "but no pixels";
  EXPECT_TRUE(utils.GetImageRGBA(1, pixels.data(), 24));
}

TEST_F(SimIconTest, TheLargestSizeIsAnsweredWithoutAnImageBeingMade) {
  setenv("COURIER_SIM_ICONS", "A:4294967295x4294967295,B:65536x65536", 1);
  const Utils utils = SteamUtils();
  uint32 width = 0;
  uint32 height = 0;
  ASSERT_TRUE(utils.GetImageSize(1, &width, &height));
  EXPECT_EQ(width, 4294967295u);
  EXPECT_EQ(height, 4294967295u);
  // 4 * 65536 * 65536 overflows 32 bits to 0; neither size is the image's.
  std::vector<uint8> pixels(16, 0x11);
  EXPECT_FALSE(utils.GetImageRGBA(1, pixels.data(), 2147483647));
  EXPECT_FALSE(utils.GetImageRGBA(4, pixels.data(), 0));
  EXPECT_FALSE(utils.GetImageRGBA(4, pixels.data(), 16));
}

TEST_F(SimIconTest, AnIconFetchedLaterIsPostedOnceAndDeliveredAtTheNextPump) {
  setenv("COURIER_SIM_ICON_FETCH", "later", 1);
  setenv("COURIER_SIM_PUMPS", "5", 1);  // not the icons' delay
  IconReceiver receiver;
  CCallback<IconReceiver, UserAchievementIconFetched_t> binding(&receiver,
                                                                &IconReceiver::OnFetched);
  binding.Register();
  const UserStats stats = SteamUserStats();
  EXPECT_EQ(stats.GetAchievementIcon("B"), 0);
  EXPECT_EQ(stats.GetAchievementIcon("B"), 0) << "still fetching";
  EXPECT_EQ(stats.GetAchievementIcon("C"), 0);
  EXPECT_EQ(stats.GetAchievementIcon("Nope"), 0);
  SteamAPI_RunCallbacks();
  EXPECT_EQ(receiver.fetched, (std::vector<std::string>{"B 1 4", "C 0 0"}));
  EXPECT_EQ(stats.GetAchievementIcon("B"), 4);
  EXPECT_EQ(stats.GetAchievementIcon("C"), 0);
  SteamAPI_RunCallbacks();
  EXPECT_EQ(receiver.fetched.size(), 2u) << "each posted once";

  setenv("COURIER_SIM_ICON_FETCH", "never", 1);
  EXPECT_EQ(stats.GetAchievementIcon("A"), 0);
  for (int pump = 0; pump < 3; ++pump) {
    SteamAPI_RunCallbacks();
  }
  EXPECT_EQ(receiver.fetched.size(), 2u) << "nothing comes";
  EXPECT_EQ(stats.GetAchievementIcon("B"), 0) << "not even for one fetched before";
}

TEST_F(SimIconTest, TheUtilitiesAreServedPerPipeForTheirVersionAndJournaled) {
  const std::string journal = ::testing::TempDir() + "courier_sim_icons_journal.txt";
  std::remove(journal.c_str());
  setenv("COURIER_SIM_JOURNAL", journal.c_str(), 1);
  setenv("COURIER_SIM_ICON_FETCH", "later", 1);
  IconReceiver receiver;
  CCallback<IconReceiver, UserAchievementIconFetched_t> binding(&receiver,
                                                                &IconReceiver::OnFetched);
  binding.Register();
  const Utils utils = SteamUtils();
  uint32 width = 0;
  uint32 height = 0;
  std::vector<uint8> pixels(24);
  SteamUserStats().GetAchievementIcon("A\"");
  SteamUserStats().GetAchievementIcon("A");
  SteamAPI_RunCallbacks();
  SteamUserStats().GetAchievementIcon("A");
  utils.GetImageSize(1, &width, &height);
  utils.GetImageSize(6, &width, &height);
  utils.GetImageRGBA(1, pixels.data(), 24);
  utils.GetImageRGBA(1, pixels.data(), 20);
  binding.Unregister();
  unsetenv("COURIER_SIM_JOURNAL");

  std::ifstream file(journal);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(line);
  }
  const std::vector<std::string> expected = {
      "SteamAPI_RegisterCallback 1109",
      "GetISteamUtils 5 \"SteamUtils008\"",
      "GetISteamUserStats 3 5 \"STEAMUSERSTATS_INTERFACE_VERSION011\"",
      "GetAchievementIcon \"A\\\"\" -> 0",
      "GetISteamUserStats 3 5 \"STEAMUSERSTATS_INTERFACE_VERSION011\"",
      "GetAchievementIcon \"A\" -> 0",
      "deliver UserAchievementIconFetched_t \"A\" achieved=0 icon=1",
      "GetISteamUserStats 3 5 \"STEAMUSERSTATS_INTERFACE_VERSION011\"",
      "GetAchievementIcon \"A\" -> 1",
      "GetImageSize 1 -> 3 2",
      "GetImageSize 6 -> false",
      "GetImageRGBA 1 24 -> true",
      "GetImageRGBA 1 20 -> false",
      "SteamAPI_UnregisterCallback 1109",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(receiver.fetched, std::vector<std::string>{"A 0 1"});

  for (const char* served : {"noutils", "missing"}) {
    setenv("COURIER_SIM_INTERFACES", served, 1);
    EXPECT_FALSE(SteamUtils()) << served;
  }
  setenv("COURIER_SIM_INTERFACES", "nouser", 1);
  EXPECT_TRUE(SteamUtils());
}

// The two callbacks the platform posts unasked: an achievement stored and the overlay opened or
// closed, each only to a process that has a binding for it.

struct EventReceiver {
  std::vector<std::string> events;  // in the order delivered, each with the pump it came in
  int pump = 0;
  void OnStored(UserAchievementStored_t* record) {
    events.push_back(std::to_string(pump) + ": " + record->m_rgchAchievementName + " " +
                     std::to_string(record->m_nCurProgress) + "/" +
                     std::to_string(record->m_nMaxProgress) + " game " +
                     std::to_string(record->m_nGameID) +
                     (record->m_bGroupAchievement ? " group" : ""));
  }
  void OnOverlay(GameOverlayActivated_t* record) {
    // The later releases' fields after the one courier declares: by the player (1), the app (4).
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    uint32 app = 0;
    std::memcpy(&app, bytes + 4, sizeof app);
    events.push_back(std::to_string(pump) + ": overlay " + std::to_string(record->m_bActive) +
                     " by player " + std::to_string(bytes[1]) + " app " + std::to_string(app));
  }
};

class SimEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"COURIER_SIM_JOURNAL", "COURIER_SIM_PUMPS", "COURIER_SIM_STORE",
                             "COURIER_SIM_STORED", "COURIER_SIM_OVERLAY_CLOSES_AFTER"}) {
      unsetenv(name);
    }
    setenv("COURIER_SIM_ACHIEVEMENTS", "A=locked,B=unlocked,C=locked", 1);
    ASSERT_EQ(LoadPlatformLibraryAt(COURIER_SIM_LIBRARY), PlatformLibrary::kReady);
    CourierSim_Reset();
  }
  void TearDown() override {
    unsetenv("COURIER_SIM_ACHIEVEMENTS");
    unsetenv("COURIER_SIM_JOURNAL");
  }
  // Pumps `count` times, numbering the pumps on from the receiver's last.
  void Pump(int count) {
    for (int i = 0; i < count; ++i) {
      ++receiver.pump;
      SteamAPI_RunCallbacks();
    }
  }
  std::vector<std::string> JournalOf(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      lines.push_back(line);
    }
    return lines;
  }
  EventReceiver receiver;
};

TEST_F(SimEventTest, AStoreThatSucceedsStoresTheAchievementsUnlockedSinceTheLastOne) {
  const std::string journal = ::testing::TempDir() + "courier_sim_events_journal.txt";
  std::remove(journal.c_str());
  setenv("COURIER_SIM_JOURNAL", journal.c_str(), 1);
  CCallback<EventReceiver, UserAchievementStored_t> binding(&receiver, &EventReceiver::OnStored);
  binding.Register();
  const UserStats stats = SteamUserStats();
  stats.SetAchievement("C");
  stats.SetAchievement("A");
  stats.SetAchievement("B");     // unlocked already: nothing to store
  stats.ClearAchievement("C");   // locked again before the store
  stats.SetAchievement("A");     // once
  stats.SetAchievement("Nope");  // refused
  stats.IndicateAchievementProgress("B", 3, 10);
  stats.StoreStats();
  Pump(2);
  stats.StoreStats();  // nothing unlocked since
  Pump(2);
  binding.Unregister();
  EXPECT_EQ(receiver.events, (std::vector<std::string>{"1: B 3/10 game 480", "2: A 0/0 game 480"}));
  const std::vector<std::string> expected = {
      "SteamAPI_RegisterCallback 1103",
      "GetISteamUserStats 3 5 \"STEAMUSERSTATS_INTERFACE_VERSION011\"",
      "SetAchievement \"C\"",
      "SetAchievement \"A\"",
      "SetAchievement \"B\"",
      "ClearAchievement \"C\"",
      "SetAchievement \"A\"",
      "SetAchievement \"Nope\" -> false",
      "IndicateAchievementProgress \"B\" 3 10",
      "StoreStats",
      "deliver UserAchievementStored_t \"B\" 3 10",
      "deliver UserStatsStored_t result=1",
      "deliver UserAchievementStored_t \"A\" 0 0",
      "StoreStats",
      "deliver UserStatsStored_t result=1",
      "SteamAPI_UnregisterCallback 1103",
  };
  EXPECT_EQ(JournalOf(journal), expected);
}

// Only a store whose answer says OK stores them; after any other the achievements wait for the
// next one, as does ResetAllStats's forgetting them.
TEST_F(SimEventTest, AnUnlockedAchievementWaitsForAStoreThatSucceeds) {
  struct Row {
    const char* variable;
    const char* value;
  };
  const Row rows[] = {{"COURIER_SIM_STORED", "ok"},
                      {"COURIER_SIM_STORED", "fail"},
                      {"COURIER_SIM_STORED", "invalidparam"},
                      {"COURIER_SIM_STORED", "never"},
                      {"COURIER_SIM_STORE", "refused"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.variable) + "=" + row.value);
    SetUp();
    receiver = EventReceiver();
    setenv("COURIER_SIM_PUMPS", "1", 1);
    CCallback<EventReceiver, UserAchievementStored_t> binding(&receiver, &EventReceiver::OnStored);
    binding.Register();
    const UserStats stats = SteamUserStats();
    setenv(row.variable, row.value, 1);
    stats.SetAchievement("A");
    stats.StoreStats();
    Pump(2);
    const bool stored = std::string(row.value) == "ok";
    EXPECT_EQ(receiver.events.size(), stored ? 1u : 0u);
    unsetenv(row.variable);
    stats.StoreStats();
    Pump(2);
    EXPECT_EQ(receiver.events,
              std::vector<std::string>{stored ? "1: A 0/0 game 480" : "3: A 0/0 game 480"});
  }
  receiver = EventReceiver();
  CCallback<EventReceiver, UserAchievementStored_t> binding(&receiver, &EventReceiver::OnStored);
  binding.Register();
  const UserStats stats = SteamUserStats();
  stats.SetAchievement("A");
  stats.ResetAllStats(false);  // the statistics alone
  stats.StoreStats();
  Pump(2);
  stats.SetAchievement("C");
  stats.ResetAllStats(true);
  stats.StoreStats();
  Pump(2);
  EXPECT_EQ(receiver.events, std::vector<std::string>{"1: A 0/0 game 480"})
      << "the reset of the achievements forgot C";
}

TEST_F(SimEventTest, TheOverlayOpensAtTheNextPumpAndClosesAsSetOrNever) {
  struct Row {
    const char* closesAfter;  // null: unset
    std::vector<std::string> events;
  };
  const Row rows[] = {
      {nullptr, {"1: overlay 1 by player 0 app 480"}},
      {"never", {"1: overlay 1 by player 0 app 480"}},
      {"0", {"1: overlay 1 by player 0 app 480", "1: overlay 0 by player 1 app 480"}},
      {"3", {"1: overlay 1 by player 0 app 480", "4: overlay 0 by player 1 app 480"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.closesAfter == nullptr ? "unset" : row.closesAfter);
    SetUp();
    receiver = EventReceiver();
    if (row.closesAfter != nullptr) {
      setenv("COURIER_SIM_OVERLAY_CLOSES_AFTER", row.closesAfter, 1);
    }
    setenv("COURIER_SIM_PUMPS", "5", 1);  // not the overlay's delay
    CCallback<EventReceiver, GameOverlayActivated_t> binding(&receiver, &EventReceiver::OnOverlay);
    binding.Register();
    SteamFriends().ActivateGameOverlay("Friends");
    Pump(1);
    SteamFriends().ActivateGameOverlayToWebPage("https://example.com/");  // open, or closed at 1
    Pump(5);
    std::vector<std::string> expected = row.events;
    if (row.closesAfter != nullptr && std::string(row.closesAfter) == "0") {
      expected.insert(expected.end(),
                      {"2: overlay 1 by player 0 app 480", "2: overlay 0 by player 1 app 480"});
    }
    EXPECT_EQ(receiver.events, expected);
  }
  // Open again once closed, by either call.
  SetUp();
  receiver = EventReceiver();
  setenv("COURIER_SIM_OVERLAY_CLOSES_AFTER", "1", 1);
  CCallback<EventReceiver, GameOverlayActivated_t> binding(&receiver, &EventReceiver::OnOverlay);
  binding.Register();
  SteamFriends().ActivateGameOverlayToWebPage("https://example.com/");
  Pump(2);
  SteamFriends().ActivateGameOverlay("Achievements");
  Pump(1);
  EXPECT_EQ(receiver.events, (std::vector<std::string>{"1: overlay 1 by player 0 app 480",
                                                       "2: overlay 0 by player 1 app 480",
                                                       "3: overlay 1 by player 0 app 480"}));
}

// Without a binding for them the two are neither delivered nor journaled, so a journal of a
// courier that registers none reads as before; the others are journaled as ever.
TEST_F(SimEventTest, NobodyListeningMeansNoDeliveryAndNoJournalLine) {
  const std::string journal = ::testing::TempDir() + "courier_sim_unheard_journal.txt";
  std::remove(journal.c_str());
  setenv("COURIER_SIM_JOURNAL", journal.c_str(), 1);
  setenv("COURIER_SIM_PUMPS", "1", 1);
  setenv("COURIER_SIM_OVERLAY_CLOSES_AFTER", "0", 1);
  CCallback<EventReceiver, GameOverlayActivated_t> overlay(&receiver, &EventReceiver::OnOverlay);
  {
    // Registered and gone again before the pump: it hears nothing either.
    CCallback<EventReceiver, UserAchievementStored_t> stored(&receiver, &EventReceiver::OnStored);
    stored.Register();
  }
  SteamUserStats().SetAchievement("A");
  SteamUserStats().IndicateAchievementProgress("C", 1, 2);
  SteamUserStats().StoreStats();
  SteamFriends().ActivateGameOverlay("Friends");
  Pump(1);
  overlay.Register();
  SteamFriends().ActivateGameOverlay("Friends");  // closed at pump 1: opens again
  Pump(1);
  unsetenv("COURIER_SIM_JOURNAL");
  const std::vector<std::string> lines = JournalOf(journal);
  const std::vector<std::string> tail = {
      "ActivateGameOverlay \"Friends\"",         "deliver UserStatsStored_t result=1",
      "SteamAPI_RegisterCallback 331",           "GetISteamFriends 3 5 \"SteamFriends015\"",
      "ActivateGameOverlay \"Friends\"",         "deliver GameOverlayActivated_t active=1",
      "deliver GameOverlayActivated_t active=0",
  };
  ASSERT_GE(lines.size(), tail.size());
  EXPECT_EQ(
      std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()),
      tail);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("UserAchievementStored_t"), std::string::npos) << line;
  }
  EXPECT_EQ(receiver.events, (std::vector<std::string>{"2: overlay 1 by player 0 app 480",
                                                       "2: overlay 0 by player 1 app 480"}));
}

// A binding for the overlay must say the first release's 1 byte, whatever the platform posts: one
// that says the later releases' 12 ends the process as the library may refuse it.
struct LaterOverlayRecord {
  enum { k_iCallback = 331 };
  uint8 m_bActive;
  bool m_bUserInitiated;
  uint32 m_nAppID;
  uint32 m_dwOverlayPID;
};

struct LaterOverlayReceiver {
  void On(LaterOverlayRecord* /*record*/) {}
  void Register() {
    CCallback<LaterOverlayReceiver, LaterOverlayRecord> binding(this, &LaterOverlayReceiver::On);
    binding.Register();
  }
};

TEST_F(SimEventTest, AnOverlayBindingSayingTheLaterRecordsSizeIsRefused) {
  LaterOverlayReceiver later;
  EXPECT_EXIT(later.Register(), ::testing::ExitedWithCode(71),
              "the binding for callback 331 says its record has 12 bytes");
  CCallback<EventReceiver, UserAchievementStored_t> stored(&receiver, &EventReceiver::OnStored);
  CCallback<EventReceiver, GameOverlayActivated_t> overlay(&receiver, &EventReceiver::OnOverlay);
  stored.Register();
  overlay.Register();  // the sizes courier declares are taken
}

}  // namespace
