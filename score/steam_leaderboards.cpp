#include "score/steam_leaderboards.h"

int32 g_scoreToSubmit = 0;

SteamLeaderboards::SteamLeaderboards()
    : leaderboard(0),
      score(g_scoreToSubmit),
      finished(false),
      noticesShown(true),
      ending(ScoreEnding::kSubmitted) {}

void SteamLeaderboards::Finish(const ScoreNotice& notice, ScoreEnding how) {
  ending = how;
  TellPlayer(notice, noticesShown);
  finished = true;
}

void SteamLeaderboards::RequestLeaderboard(const char* name) {
  leaderboard = 0;
  const UserStats stats = SteamUserStats();
  if (!stats) {
    Finish(kFindFailedNotice, ScoreEnding::kNoInterface);
    return;
  }
  const SteamAPICall_t call = stats.FindLeaderboard(name);
  if (call == k_uAPICallInvalid) {
    // No result will ever come for this call: waiting for it would hang the player's machine. The
    // platform gives no reason, so a later try may fare better.
    Finish(kFindFailedNotice, ScoreEnding::kFindFailedInPassing);
    return;
  }
  findCall.Set(call, this, &SteamLeaderboards::OnLeaderboardFound);
}

void SteamLeaderboards::OnLeaderboardFound(LeaderboardFindResult_t* result, bool ioFailure) {
  // An I/O failure says nothing about the leaderboard, whatever the record holds: it may pass.
  if (ioFailure) {
    Finish(kFindFailedNotice, ScoreEnding::kFindFailedInPassing);
    return;
  }
  if (!result->m_bLeaderboardFound) {
    Finish(kFindFailedNotice, ScoreEnding::kNoSuchLeaderboard);
    return;
  }
  leaderboard = result->m_hSteamLeaderboard;
  UploadScore(score);
}

bool SteamLeaderboards::UploadScore(int32 newScore) {
  if (leaderboard == 0) {
    Finish(kNoLeaderboardNotice, ScoreEnding::kNoHandle);
    return false;
  }
  const UserStats stats = SteamUserStats();
  if (!stats) {
    Finish(kUploadFailedNotice, ScoreEnding::kNoInterface);
    return true;
  }
  const SteamAPICall_t call = stats.UploadLeaderboardScore(
      leaderboard, k_ELeaderboardUploadScoreMethodKeepBest, newScore, nullptr, 0);
  if (call == k_uAPICallInvalid) {
    // As for the find: no result will come, so the submission ends here.
    Finish(kUploadFailedNotice, ScoreEnding::kUploadFailedInPassing);
    return true;
  }
  uploadCall.Set(call, this, &SteamLeaderboards::OnScoreUploaded);
  return true;
}

void SteamLeaderboards::OnScoreUploaded(LeaderboardScoreUploaded_t* result, bool ioFailure) {
  if (ioFailure) {
    Finish(kUploadFailedNotice, ScoreEnding::kUploadFailedInPassing);
  } else if (!result->m_bSuccess) {
    Finish(kUploadFailedNotice, ScoreEnding::kUploadRefused);
  } else {
    Finish(kSubmittedNotice, ScoreEnding::kSubmitted);
  }
}

void SteamLeaderboards::GiveUp() {
  if (finished) {
    return;
  }
  if (uploadCall.IsActive()) {
    uploadCall.Cancel();
    Finish(kUploadFailedNotice, ScoreEnding::kUploadTimedOut);
    return;
  }
  findCall.Cancel();
  Finish(kFindFailedNotice, ScoreEnding::kFindTimedOut);
}
