#include "score/board_calls.h"

#include <chrono>
#include <map>

#include "platform/pump.h"

namespace {

// The boards found since the platform was last initialised, by name: a handle stays valid while
// it stays so, and a session finds each board once.
std::map<std::string, SteamLeaderboard_t>& FoundBoards() {
  static std::map<std::string, SteamLeaderboard_t> boards;
  static unsigned foundIn = 0;
  if (foundIn != PlatformInitialisations()) {
    boards.clear();
    foundIn = PlatformInitialisations();
  }
  return boards;
}

}  // namespace

void BoardCalls::OnFound(LeaderboardFindResult_t* result, bool ioFailure) {
  arrived_ = true;
  ioFailure_ = ioFailure;
  found_ = *result;
}

void BoardCalls::OnDownloaded(LeaderboardScoresDownloaded_t* result, bool ioFailure) {
  arrived_ = true;
  ioFailure_ = ioFailure;
  downloaded_ = *result;
}

void BoardCalls::OnUploaded(LeaderboardScoreUploaded_t* result, bool ioFailure) {
  arrived_ = true;
  ioFailure_ = ioFailure;
  uploaded_ = *result;
}

ScoreEnding BoardCalls::Find(const UserStats& stats, const std::string& name,
                             const BoardChoice& how, int limitSeconds, SteamLeaderboard_t* board) {
  const auto known = FoundBoards().find(name);
  if (known != FoundBoards().end()) {
    *board = known->second;
    return ScoreEnding::kSubmitted;
  }
  const SteamAPICall_t call =
      how.create ? stats.FindOrCreateLeaderboard(name.c_str(), how.sort, how.display)
                 : stats.FindLeaderboard(name.c_str());
  if (call == k_uAPICallInvalid) {
    return ScoreEnding::kFindFailedInPassing;
  }
  arrived_ = false;
  findCall_.Set(call, this, &BoardCalls::OnFound);
  if (!PumpUntil([this] { return arrived_; }, std::chrono::seconds(limitSeconds))) {
    findCall_.Cancel();
    return ScoreEnding::kFindTimedOut;
  }
  // An I/O failure says nothing about the board, whatever the record holds: it may pass.
  if (ioFailure_) {
    return ScoreEnding::kFindFailedInPassing;
  }
  if (!found_.m_bLeaderboardFound) {
    return ScoreEnding::kNoSuchLeaderboard;
  }
  if (found_.m_hSteamLeaderboard == 0) {
    return ScoreEnding::kNoHandle;
  }
  *board = found_.m_hSteamLeaderboard;
  FoundBoards()[name] = *board;
  return ScoreEnding::kSubmitted;
}

ScoreEnding BoardCalls::Download(const UserStats& stats, SteamLeaderboard_t board,
                                 ELeaderboardDataRequest range, int32_t first, int32_t last,
                                 int limitSeconds, LeaderboardScoresDownloaded_t* result) {
  return AwaitDownload(stats.DownloadLeaderboardEntries(board, range, first, last), limitSeconds,
                       result);
}

ScoreEnding BoardCalls::DownloadForUsers(const UserStats& stats, SteamLeaderboard_t board,
                                         const std::vector<SteamIdBits>& users, int limitSeconds,
                                         LeaderboardScoresDownloaded_t* result) {
  return AwaitDownload(
      stats.DownloadLeaderboardEntriesForUsers(board, users.data(), static_cast<int>(users.size())),
      limitSeconds, result);
}

ScoreEnding BoardCalls::AwaitDownload(SteamAPICall_t call, int limitSeconds,
                                      LeaderboardScoresDownloaded_t* result) {
  if (call == k_uAPICallInvalid) {
    return ScoreEnding::kDownloadFailed;
  }
  arrived_ = false;
  downloadCall_.Set(call, this, &BoardCalls::OnDownloaded);
  if (!PumpUntil([this] { return arrived_; }, std::chrono::seconds(limitSeconds))) {
    downloadCall_.Cancel();
    return ScoreEnding::kDownloadTimedOut;
  }
  if (ioFailure_) {
    return ScoreEnding::kDownloadFailed;
  }
  *result = downloaded_;
  return ScoreEnding::kSubmitted;
}

ScoreEnding BoardCalls::Upload(const UserStats& stats, SteamLeaderboard_t board, bool forceReplace,
                               int32_t score, const std::vector<int32_t>& details, int limitSeconds,
                               LeaderboardScoreUploaded_t* result) {
  const ELeaderboardUploadScoreMethod method = forceReplace
                                                   ? k_ELeaderboardUploadScoreMethodForceUpdate
                                                   : k_ELeaderboardUploadScoreMethodKeepBest;
  const SteamAPICall_t call =
      stats.UploadLeaderboardScore(board, method, score, details.empty() ? nullptr : details.data(),
                                   static_cast<int>(details.size()));
  if (call == k_uAPICallInvalid) {
    return ScoreEnding::kUploadFailedInPassing;
  }
  arrived_ = false;
  uploadCall_.Set(call, this, &BoardCalls::OnUploaded);
  if (!PumpUntil([this] { return arrived_; }, std::chrono::seconds(limitSeconds))) {
    uploadCall_.Cancel();
    return ScoreEnding::kUploadTimedOut;
  }
  if (ioFailure_) {
    return ScoreEnding::kUploadFailedInPassing;
  }
  if (!uploaded_.m_bSuccess) {
    return ScoreEnding::kUploadRefused;
  }
  *result = uploaded_;
  return ScoreEnding::kSubmitted;
}

ScoreEnding OpenBoard(BoardCalls* calls, const std::string& name, const BoardChoice& how,
                      int limitSeconds, UserStats* stats, SteamLeaderboard_t* board) {
  *stats = SteamUserStats();
  if (!*stats) {
    return ScoreEnding::kNoInterface;
  }
  return calls->Find(*stats, name, how, limitSeconds, board);
}
