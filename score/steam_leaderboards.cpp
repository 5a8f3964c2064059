#include "score/steam_leaderboards.h"

int32 g_scoreToSubmit = 0;

SteamLeaderboards::SteamLeaderboards()
    : leaderboard(0), score(g_scoreToSubmit), finished(false), ending(kExitDone) {}

void SteamLeaderboards::Finish(const ScoreNotice& notice, ExitStatus how) {
  ending = how;
  TellPlayer(notice);
  finished = true;
}

void SteamLeaderboards::RequestLeaderboard(const char* name) {
  leaderboard = 0;
  const UserStats stats = SteamUserStats();
  if (!stats) {
    Finish(kFindFailedNotice, kExitNoInterface);
    return;
  }
  const SteamAPICall_t call = stats.FindLeaderboard(name);
  if (call == k_uAPICallInvalid) {
    // No result will ever come for this call: waiting for it would hang the player's machine.
    Finish(kFindFailedNotice, kExitFindFailed);
    return;
  }
  findCall.Set(call, this, &SteamLeaderboards::OnLeaderboardFound);
}

void SteamLeaderboards::OnLeaderboardFound(LeaderboardFindResult_t* result, bool ioFailure) {
  if (!result->m_bLeaderboardFound || ioFailure) {
    Finish(kFindFailedNotice, kExitFindFailed);
    return;
  }
  leaderboard = result->m_hSteamLeaderboard;
  UploadScore(score);
}

bool SteamLeaderboards::UploadScore(int32 newScore) {
  if (leaderboard == 0) {
    Finish(kNoLeaderboardNotice, kExitNoLeaderboard);
    return false;
  }
  const UserStats stats = SteamUserStats();
  if (!stats) {
    Finish(kUploadFailedNotice, kExitNoInterface);
    return true;
  }
  const SteamAPICall_t call = stats.UploadLeaderboardScore(
      leaderboard, k_ELeaderboardUploadScoreMethodKeepBest, newScore, nullptr, 0);
  if (call == k_uAPICallInvalid) {
    // As for the find: no result will come, so the submission ends here.
    Finish(kUploadFailedNotice, kExitUploadFailed);
    return true;
  }
  uploadCall.Set(call, this, &SteamLeaderboards::OnScoreUploaded);
  return true;
}

void SteamLeaderboards::OnScoreUploaded(LeaderboardScoreUploaded_t* result, bool ioFailure) {
  if (result->m_bSuccess && !ioFailure) {
    Finish(kSubmittedNotice, kExitDone);
  } else {
    Finish(kUploadFailedNotice, kExitUploadFailed);
  }
}

void SteamLeaderboards::GiveUp() {
  if (finished) {
    return;
  }
  if (uploadCall.IsActive()) {
    uploadCall.Cancel();
    Finish(kUploadFailedNotice, kExitUploadTimedOut);
    return;
  }
  findCall.Cancel();
  Finish(kFindFailedNotice, kExitFindTimedOut);
}
