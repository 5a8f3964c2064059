#include "score/steam_leaderboards.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "platform/steam/abi.h"

// The notices are observed here rather than through the simulated platform: this definition takes
// the place of the simulated message box for this test program, and records whether the
// submission had already been marked finished when its notice was shown.
namespace {

struct Notice {
  std::string text;
  std::string caption;
  unsigned int style;
  bool finishedWhenShown;
};

std::vector<Notice> g_notices;
const SteamLeaderboards* g_observed = nullptr;

}  // namespace

extern "C" int MessageBoxA(void* /*hWnd*/, const char* text, const char* caption,
                           unsigned int style) {
  g_notices.push_back({text, caption, style, g_observed != nullptr && g_observed->finished});
  return 1;
}

namespace {

// Hands a result to a binding as the platform's library does: through the binding's own table.
void RunAsTheLibrary(CCallbackBase* binding, void* result, SteamAPICall_t call) {
  typedef void(COURIER_THISCALL * RunForCall)(void*, void*, bool, SteamAPICall_t);
  reinterpret_cast<RunForCall>(binding->m_pTable[steam_abi::kCallbackRunForCall.Index()])(
      binding, result, false, call);
}

const char kFindFailed[] = "Something got wrong... please try again later.";
const char kNoLeaderboard[] = "Something got wrong... no leaderboard found.";
const char kUploadFailed[] = "Something got wrong... Score could not be uploaded to Steam.";
const char kSubmitted[] = "Score submited to Steam!";

class SteamLeaderboardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal_ =
        ::testing::TempDir() + "steam_leaderboards_journal_" + std::to_string(getpid()) + ".txt";
    std::remove(journal_.c_str());
    setenv("COURIER_SIM_JOURNAL", journal_.c_str(), 1);
    for (const char* name : {"COURIER_SIM_FIND", "COURIER_SIM_UPLOAD", "COURIER_SIM_INTERFACES",
                             "COURIER_SIM_LEADERBOARD", "COURIER_SIM_PUMPS"}) {
      unsetenv(name);
    }
    ASSERT_EQ(LoadPlatformLibraryAt(COURIER_SIM_LIBRARY), PlatformLibrary::kReady);
    CourierSim_Reset();
    g_notices.clear();
    g_scoreToSubmit = 0;
  }

  void TearDown() override {
    g_observed = nullptr;
    unsetenv("COURIER_SIM_JOURNAL");
  }

  std::vector<std::string> Journal() const {
    std::vector<std::string> lines;
    std::ifstream in(journal_);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  // Starts a submission and pumps until it has finished, as the score verb does.
  void Submit(SteamLeaderboards& submitter, const char* name) {
    g_observed = &submitter;
    submitter.RequestLeaderboard(name);
    for (int pump = 0; !submitter.finished; ++pump) {
      ASSERT_LT(pump, 100) << "the submission never finished";
      SteamAPI_RunCallbacks();
    }
  }

  void ExpectOneNotice(const char* text, const char* caption) {
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].text, text);
    EXPECT_EQ(g_notices[0].caption, caption);
    EXPECT_EQ(g_notices[0].style, 0x1000u);
    EXPECT_FALSE(g_notices[0].finishedWhenShown) << "finished was set before the notice closed";
  }

  std::string journal_;
};

// Every way a submission can end, driven through the simulated platform's outcomes.
TEST_F(SteamLeaderboardsTest, EveryEndingShowsOneNoticeThenFinishes) {
  const struct {
    const char* find;
    const char* upload;
    const char* notice;
    const char* caption;
    bool uploads;
    ScoreEnding ending;
  } cases[] = {
      {"found", "ok", kSubmitted, "Message", true, ScoreEnding::kSubmitted},
      {"found", "fail", kUploadFailed, "Warning", true, ScoreEnding::kUploadRefused},
      {"found", "ioerror", kUploadFailed, "Warning", true, ScoreEnding::kUploadFailedInPassing},
      {"found", "nocall", kUploadFailed, "Warning", true, ScoreEnding::kUploadFailedInPassing},
      {"notfound", "ok", kFindFailed, "Warning", false, ScoreEnding::kNoSuchLeaderboard},
      {"ioerror", "ok", kFindFailed, "Warning", false, ScoreEnding::kFindFailedInPassing},
      {"nocall", "ok", kFindFailed, "Warning", false, ScoreEnding::kFindFailedInPassing},
      {"nohandle", "ok", kNoLeaderboard, "Warning", false, ScoreEnding::kNoHandle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("find=") + c.find + " upload=" + c.upload);
    SetUp();
    setenv("COURIER_SIM_FIND", c.find, 1);
    setenv("COURIER_SIM_UPLOAD", c.upload, 1);
    SteamLeaderboards submitter;
    Submit(submitter, "BOARD");
    ExpectOneNotice(c.notice, c.caption);
    EXPECT_TRUE(submitter.finished);
    EXPECT_EQ(submitter.ending, c.ending);
    bool uploaded = false;
    for (const std::string& line : Journal()) {
      uploaded = uploaded || line.rfind("UploadLeaderboardScore", 0) == 0;
    }
    EXPECT_EQ(uploaded, c.uploads);
  }
}

TEST_F(SteamLeaderboardsTest, FindResultsAreJudgedByFlagAndHandle) {
  const struct {
    const char* what;
    uint8 found;
    SteamLeaderboard_t handle;
    bool ioFailure;
    const char* notice;  // nullptr: the upload starts
  } cases[] = {
      {"not found", 0, 0, false, kFindFailed},
      {"not found, with a handle", 0, 7, false, kFindFailed},
      {"I/O failure although found with a handle", 1, 7, true, kFindFailed},
      {"found with handle 0", 1, 0, false, kNoLeaderboard},
      {"found with a handle", 1, 7, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    SteamLeaderboards submitter;
    g_observed = &submitter;
    LeaderboardFindResult_t result{};
    result.m_bLeaderboardFound = c.found;
    result.m_hSteamLeaderboard = c.handle;
    submitter.OnLeaderboardFound(&result, c.ioFailure);
    if (c.notice != nullptr) {
      ExpectOneNotice(c.notice, "Warning");
      EXPECT_TRUE(submitter.finished);
      EXPECT_TRUE(Journal().empty()) << "no platform call after a failed find";
    } else {
      EXPECT_TRUE(g_notices.empty());
      EXPECT_FALSE(submitter.finished);
      EXPECT_EQ(submitter.leaderboard, 7u);
      EXPECT_TRUE(submitter.uploadCall.IsActive());
    }
  }
}

TEST_F(SteamLeaderboardsTest, UploadResultNeedsSuccessWithoutIoFailure) {
  const struct {
    uint8 success;
    bool ioFailure;
    const char* notice;
    const char* caption;
  } cases[] = {
      {1, false, kSubmitted, "Message"},
      {1, true, kUploadFailed, "Warning"},
      {0, false, kUploadFailed, "Warning"},
      {0, true, kUploadFailed, "Warning"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.success) + (c.ioFailure ? " with I/O failure" : ""));
    SetUp();
    SteamLeaderboards submitter;
    g_observed = &submitter;
    LeaderboardScoreUploaded_t result{};
    result.m_bSuccess = c.success;
    submitter.OnScoreUploaded(&result, c.ioFailure);
    ExpectOneNotice(c.notice, c.caption);
    EXPECT_TRUE(submitter.finished);
  }
}

TEST_F(SteamLeaderboardsTest, UploadScoreWithoutALeaderboardMakesNoPlatformCall) {
  SteamLeaderboards submitter;
  g_observed = &submitter;
  EXPECT_FALSE(submitter.UploadScore(5));
  ExpectOneNotice(kNoLeaderboard, "Warning");
  EXPECT_TRUE(submitter.finished);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(SteamLeaderboardsTest, AResultForAnotherCallIsIgnored) {
  SteamLeaderboards submitter;
  g_observed = &submitter;
  submitter.RequestLeaderboard("BOARD");  // call 1 is pending
  LeaderboardFindResult_t result{};
  result.m_bLeaderboardFound = 0;
  RunAsTheLibrary(submitter.findCall.AsCallbackBase(), &result, 2);
  EXPECT_TRUE(g_notices.empty());
  EXPECT_FALSE(submitter.finished);
  EXPECT_TRUE(submitter.findCall.IsActive());

  RunAsTheLibrary(submitter.findCall.AsCallbackBase(), &result, 1);
  ExpectOneNotice(kFindFailed, "Warning");
  EXPECT_FALSE(submitter.findCall.IsActive());
}

TEST_F(SteamLeaderboardsTest, UploadsTheScoreTakenAtConstructionWithKeepBestAndNoDetails) {
  for (const int32 score : {7, 0, -5, INT32_MIN}) {
    SCOPED_TRACE(score);
    SetUp();
    g_scoreToSubmit = score;
    SteamLeaderboards submitter;
    g_scoreToSubmit = 12345;  // a later change does not reach the upload
    Submit(submitter, "BOARD");
    const std::vector<std::string> expected = {
        "GetISteamUserStats 3 5 \"STEAMUSERSTATS_INTERFACE_VERSION011\"",
        "FindLeaderboard \"BOARD\" -> 1",
        "SteamAPI_RegisterCallResult 1104 1",
        "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false",
        "GetISteamUserStats 3 5 \"STEAMUSERSTATS_INTERFACE_VERSION011\"",
        "UploadLeaderboardScore 1001 1 " + std::to_string(score) + " null 0 -> 2",
        "SteamAPI_RegisterCallResult 1106 2",
        "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false",
    };
    EXPECT_EQ(Journal(), expected);
  }
}

TEST_F(SteamLeaderboardsTest, GivingUpEndsWithThePendingStepsNoticeAndTimeOut) {
  const struct {
    const char* setting;
    const char* notice;
    ScoreEnding ending;
  } cases[] = {
      {"COURIER_SIM_FIND", kFindFailed, ScoreEnding::kFindTimedOut},
      {"COURIER_SIM_UPLOAD", kUploadFailed, ScoreEnding::kUploadTimedOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    SetUp();
    setenv(c.setting, "never", 1);
    SteamLeaderboards submitter;
    g_observed = &submitter;
    submitter.RequestLeaderboard("BOARD");
    for (int pump = 0; pump < 10; ++pump) {
      SteamAPI_RunCallbacks();
    }
    ASSERT_FALSE(submitter.finished);
    submitter.GiveUp();
    ExpectOneNotice(c.notice, "Warning");
    EXPECT_TRUE(submitter.finished);
    EXPECT_EQ(submitter.ending, c.ending);
    unsetenv(c.setting);
  }
}

TEST_F(SteamLeaderboardsTest, AMissingInterfaceIsAFailedStep) {
  setenv("COURIER_SIM_INTERFACES", "missing", 1);
  SteamLeaderboards finder;
  Submit(finder, "BOARD");
  ExpectOneNotice(kFindFailed, "Warning");
  EXPECT_EQ(finder.ending, ScoreEnding::kNoInterface);

  g_notices.clear();
  SteamLeaderboards uploader;
  g_observed = &uploader;
  uploader.leaderboard = 1001;
  uploader.UploadScore(5);
  ExpectOneNotice(kUploadFailed, "Warning");
  EXPECT_TRUE(uploader.finished);
  EXPECT_EQ(uploader.ending, ScoreEnding::kNoInterface);
}

}  // namespace
