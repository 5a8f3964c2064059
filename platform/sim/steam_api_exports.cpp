// The client library's functions and interfaces, as the simulated platform provides them: every
// call is journaled, and the outcomes come from the COURIER_SIM_* settings.

#include "sim/journal.h"
#include "sim/sim_platform.h"
#include "sim/sim_settings.h"
#include "steam/steam_api.h"

namespace {

class SimUserStats final : public ISteamUserStats {
 public:
  bool SetAchievement(const char* pchName) override {
    JournalLine("SetAchievement").Text(pchName).Write();
    return true;
  }

  bool SetStat(const char* pchName, int32 nData) override {
    JournalLine("SetStat").Text(pchName).Signed(nData).Write();
    return true;
  }

  bool ResetAllStats(bool bAchievementsToo) override {
    JournalLine("ResetAllStats").Bool(bAchievementsToo).Write();
    return true;
  }

  bool IndicateAchievementProgress(const char* pchName, int32 nCurProgress,
                                   int32 nMaxProgress) override {
    JournalLine("IndicateAchievementProgress")
        .Text(pchName)
        .Signed(nCurProgress)
        .Signed(nMaxProgress)
        .Write();
    return true;
  }

  bool StoreStats() override {
    JournalLine("StoreStats").Write();
    return true;
  }

  SteamAPICall_t FindLeaderboard(const char* pchLeaderboardName) override {
    const SimSettings settings = ReadSimSettings();
    SteamAPICall_t call = k_uAPICallInvalid;
    if (settings.find != FindOutcome::kNoCall) {
      LeaderboardFindResult_t result{};
      const bool found = settings.find != FindOutcome::kNotFound;
      const bool withHandle = found && settings.find != FindOutcome::kNoHandle;
      result.m_bLeaderboardFound = found ? 1 : 0;
      result.m_hSteamLeaderboard = withHandle ? settings.leaderboard : 0;
      call = StartFindCall(result, settings.find == FindOutcome::kIoError);
    }
    JournalLine("FindLeaderboard").Text(pchLeaderboardName).Returns(call).Write();
    return call;
  }

  SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t hSteamLeaderboard,
                                        ELeaderboardUploadScoreMethod eLeaderboardUploadScoreMethod,
                                        int32 nScore, const int32* pScoreDetails,
                                        int cScoreDetailsCount) override {
    const SimSettings settings = ReadSimSettings();
    SteamAPICall_t call = k_uAPICallInvalid;
    if (settings.upload != UploadOutcome::kNoCall) {
      LeaderboardScoreUploaded_t result{};
      result.m_bSuccess = settings.upload == UploadOutcome::kFail ? 0 : 1;
      result.m_hSteamLeaderboard = hSteamLeaderboard;
      result.m_nScore = nScore;
      call = StartUploadCall(result, settings.upload == UploadOutcome::kIoError);
    }
    JournalLine line("UploadLeaderboardScore");
    line.Unsigned(hSteamLeaderboard)
        .Signed(static_cast<int32>(eLeaderboardUploadScoreMethod))
        .Signed(nScore);
    if (pScoreDetails == nullptr) {
      line.Null();
    } else {
      line.Word("details");
    }
    line.Signed(cScoreDetailsCount).Returns(call).Write();
    return call;
  }
};

class SimFriends final : public ISteamFriends {
 public:
  void ActivateGameOverlayToWebPage(const char* pchURL) override {
    JournalLine("ActivateGameOverlayToWebPage").Text(pchURL).Write();
  }
};

SimUserStats g_userStats;
SimFriends g_friends;

}  // namespace

S_API bool SteamAPI_Init() {
  JournalLine("SteamAPI_Init").Write();
  return ReadSimSettings().initSucceeds;
}

S_API void SteamAPI_RunCallbacks() { DeliverCompletedCalls(); }

S_API void SteamAPI_RegisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hAPICall) {
  RegisterBinding(pCallback, hAPICall);
}

S_API void SteamAPI_UnregisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hAPICall) {
  UnregisterBinding(pCallback, hAPICall);
}

S_API ISteamUserStats* SteamUserStats() {
  JournalLine("SteamUserStats").Write();
  return ReadSimSettings().interfacesPresent ? &g_userStats : nullptr;
}

S_API ISteamFriends* SteamFriends() {
  JournalLine("SteamFriends").Write();
  return ReadSimSettings().interfacesPresent ? &g_friends : nullptr;
}
