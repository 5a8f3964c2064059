#pragma once

// courier's own declarations of the few parts of the platform client library that it uses: the
// library functions, the two interfaces, the binding of an asynchronous call result to a member
// handler, and the two result records. The simulated platform (platform/sim) implements exactly
// these; a build against the platform's own SDK replaces this header with the SDK's.

#include <cstdint>

typedef uint8_t uint8;
typedef int32_t int32;
typedef uint32_t uint32;
typedef uint64_t uint64;

// Handle of a pending asynchronous call; 0 means none.
typedef uint64 SteamAPICall_t;
const SteamAPICall_t k_uAPICallInvalid = 0;

// Handle of a leaderboard; 0 means none.
typedef uint64 SteamLeaderboard_t;

enum ELeaderboardUploadScoreMethod {
  k_ELeaderboardUploadScoreMethodNone = 0,
  k_ELeaderboardUploadScoreMethodKeepBest = 1,  // keep the user's best score
  k_ELeaderboardUploadScoreMethodForceUpdate = 2,
};

// Result of ISteamUserStats::FindLeaderboard.
struct LeaderboardFindResult_t {
  enum { k_iCallback = 1104 };
  SteamLeaderboard_t m_hSteamLeaderboard;  // 0 when no leaderboard was found
  uint8 m_bLeaderboardFound;               // non-zero when the leaderboard was found
};

// Result of ISteamUserStats::UploadLeaderboardScore.
struct LeaderboardScoreUploaded_t {
  enum { k_iCallback = 1106 };
  uint8 m_bSuccess;  // non-zero when the score was taken
  SteamLeaderboard_t m_hSteamLeaderboard;
  int32 m_nScore;
  uint8 m_bScoreChanged;
  int32 m_nGlobalRankNew;
  int32 m_nGlobalRankPrevious;
};

static_assert(sizeof(LeaderboardFindResult_t) == 16, "the platform's record is 16 bytes");
static_assert(sizeof(LeaderboardScoreUploaded_t) == 32, "the platform's record is 32 bytes");

// Statistics, achievements and leaderboards of the current user in the running game.
class ISteamUserStats {
 public:
  virtual bool SetAchievement(const char* pchName) = 0;
  virtual bool SetStat(const char* pchName, int32 nData) = 0;
  virtual bool ResetAllStats(bool bAchievementsToo) = 0;
  virtual bool IndicateAchievementProgress(const char* pchName, int32 nCurProgress,
                                           int32 nMaxProgress) = 0;
  virtual bool StoreStats() = 0;
  virtual SteamAPICall_t FindLeaderboard(const char* pchLeaderboardName) = 0;
  virtual SteamAPICall_t UploadLeaderboardScore(
      SteamLeaderboard_t hSteamLeaderboard,
      ELeaderboardUploadScoreMethod eLeaderboardUploadScoreMethod, int32 nScore,
      const int32* pScoreDetails, int cScoreDetailsCount) = 0;

 protected:
  ~ISteamUserStats() = default;
};

// The platform's friends and overlay services.
class ISteamFriends {
 public:
  virtual void ActivateGameOverlayToWebPage(const char* pchURL) = 0;

 protected:
  ~ISteamFriends() = default;
};

// What the library holds of a binding: the library is given the binding's address and calls
// Run on it, inside SteamAPI_RunCallbacks, when the call it waits for has completed.
class CCallbackBase {
 public:
  CCallbackBase() : m_nCallbackFlags(0), m_iCallback(0) {}
  CCallbackBase(const CCallbackBase&) = delete;
  CCallbackBase& operator=(const CCallbackBase&) = delete;

  // Delivers the result of hSteamAPICall; a binding ignores a call it does not wait for.
  virtual void Run(void* pvParam, bool bIOFailure, SteamAPICall_t hSteamAPICall) = 0;
  // Delivers a result without naming its call.
  virtual void Run(void* pvParam) = 0;
  // Size in bytes of the result record this binding takes.
  virtual int GetCallbackSizeBytes() = 0;

  // Callback identifier of the result record this binding takes.
  int GetICallback() const { return m_iCallback; }

 protected:
  ~CCallbackBase() = default;

  uint8 m_nCallbackFlags;
  int m_iCallback;
};

#ifndef S_API
#define S_API extern "C"
#endif

S_API bool SteamAPI_Init();
S_API void SteamAPI_RunCallbacks();
S_API void SteamAPI_RegisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hAPICall);
S_API void SteamAPI_UnregisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hAPICall);
S_API ISteamUserStats* SteamUserStats();
S_API ISteamFriends* SteamFriends();

// Binds one pending call, whose result record is P, to a member handler of T. A zero call is
// stored but never registered, so its handler never runs.
template <class T, class P>
class CCallResult : private CCallbackBase {
 public:
  typedef void (T::*func_t)(P*, bool);

  CCallResult() { m_iCallback = P::k_iCallback; }

  void Set(SteamAPICall_t hAPICall, T* p, func_t func) {
    if (m_hAPICall != k_uAPICallInvalid) {
      SteamAPI_UnregisterCallResult(this, m_hAPICall);
    }
    m_hAPICall = hAPICall;
    m_pObj = p;
    m_Func = func;
    if (hAPICall != k_uAPICallInvalid) {
      SteamAPI_RegisterCallResult(this, hAPICall);
    }
  }

  bool IsActive() const { return m_hAPICall != k_uAPICallInvalid; }

  void Run(void* pvParam, bool bIOFailure, SteamAPICall_t hSteamAPICall) override {
    if (hSteamAPICall == m_hAPICall) {
      m_hAPICall = k_uAPICallInvalid;
      (m_pObj->*m_Func)(static_cast<P*>(pvParam), bIOFailure);
    }
  }

  void Run(void* pvParam) override {
    m_hAPICall = k_uAPICallInvalid;
    (m_pObj->*m_Func)(static_cast<P*>(pvParam), false);
  }

  int GetCallbackSizeBytes() override { return static_cast<int>(sizeof(P)); }

 private:
  SteamAPICall_t m_hAPICall = k_uAPICallInvalid;
  T* m_pObj = nullptr;
  func_t m_Func = nullptr;
};
