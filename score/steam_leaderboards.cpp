#include "score/steam_leaderboards.h"

#include "platform/notice.h"

int32 g_scoreToSubmit = 0;

namespace {

const char kMessage[] = "Message";
const char kWarning[] = "Warning";
const char kFindFailed[] = "Something got wrong... please try again later.";
const char kNoLeaderboard[] = "Something got wrong... no leaderboard found.";
const char kUploadFailed[] = "Something got wrong... Score could not be uploaded to Steam.";
const char kSubmitted[] = "Score submited to Steam!";

}  // namespace

SteamLeaderboards::SteamLeaderboards() : leaderboard(0), score(g_scoreToSubmit), finished(false) {}

void SteamLeaderboards::Finish(const char* text, const char* caption) {
  ShowNotice(text, caption);
  finished = true;
}

void SteamLeaderboards::RequestLeaderboard(const char* name) {
  leaderboard = 0;
  const UserStats stats = SteamUserStats();
  if (!stats) {
    Finish(kFindFailed, kWarning);
    return;
  }
  const SteamAPICall_t call = stats.FindLeaderboard(name);
  if (call == k_uAPICallInvalid) {
    // No result will ever come for this call: waiting for it would hang the player's machine.
    Finish(kFindFailed, kWarning);
    return;
  }
  findCall.Set(call, this, &SteamLeaderboards::OnLeaderboardFound);
}

void SteamLeaderboards::OnLeaderboardFound(LeaderboardFindResult_t* result, bool ioFailure) {
  if (!result->m_bLeaderboardFound || ioFailure) {
    Finish(kFindFailed, kWarning);
    return;
  }
  leaderboard = result->m_hSteamLeaderboard;
  UploadScore(score);
}

bool SteamLeaderboards::UploadScore(int32 newScore) {
  if (leaderboard == 0) {
    Finish(kNoLeaderboard, kWarning);
    return false;
  }
  const UserStats stats = SteamUserStats();
  if (!stats) {
    Finish(kUploadFailed, kWarning);
    return true;
  }
  const SteamAPICall_t call = stats.UploadLeaderboardScore(
      leaderboard, k_ELeaderboardUploadScoreMethodKeepBest, newScore, nullptr, 0);
  if (call == k_uAPICallInvalid) {
    // As for the find: no result will come, so the submission ends here.
    Finish(kUploadFailed, kWarning);
    return true;
  }
  uploadCall.Set(call, this, &SteamLeaderboards::OnScoreUploaded);
  return true;
}

void SteamLeaderboards::OnScoreUploaded(LeaderboardScoreUploaded_t* result, bool ioFailure) {
  if (result->m_bSuccess && !ioFailure) {
    Finish(kSubmitted, kMessage);
  } else {
    Finish(kUploadFailed, kWarning);
  }
}

void SteamLeaderboards::GiveUp() {
  if (finished) {
    return;
  }
  if (uploadCall.IsActive()) {
    uploadCall.Cancel();
    Finish(kUploadFailed, kWarning);
    return;
  }
  findCall.Cancel();
  Finish(kFindFailed, kWarning);
}
