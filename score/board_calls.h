#pragma once

#include <cstdint>
#include <vector>

#include "platform/steam_platform.h"
#include "score/leaderboard_request.h"
#include "score/score_ending.h"

// BoardCalls
//
// The leaderboard's asynchronous calls one after another, each waited for on this thread: the
// find (or find-or-create), the download of entries and the upload. Each starts its call, pumps
// the platform's callbacks about every 10 ms until its result has come or its time limit has
// passed (then the platform forgets the call), and returns how it ended: kSubmitted when the
// result came and says the step was done. A call the platform would not start (handle 0) ends at
// once. No call is left registered when a step returns, so the object may live on the stack.
class BoardCalls {
 public:
  BoardCalls() = default;
  BoardCalls(const BoardCalls&) = delete;
  BoardCalls& operator=(const BoardCalls&) = delete;

  // On kSubmitted, *board holds the board's handle.
  ScoreEnding Find(const UserStats& stats, const std::string& name, const BoardChoice& how,
                   int limitSeconds, SteamLeaderboard_t* board);
  // On kSubmitted, *result holds the download's record.
  ScoreEnding Download(const UserStats& stats, SteamLeaderboard_t board,
                       ELeaderboardDataRequest range, int32_t first, int32_t last, int limitSeconds,
                       LeaderboardScoresDownloaded_t* result);
  // The same for the entries of the players given (1 to 100).
  ScoreEnding DownloadForUsers(const UserStats& stats, SteamLeaderboard_t board,
                               const std::vector<SteamIdBits>& users, int limitSeconds,
                               LeaderboardScoresDownloaded_t* result);
  // On kSubmitted, *result holds the upload's record.
  ScoreEnding Upload(const UserStats& stats, SteamLeaderboard_t board, bool forceReplace,
                     int32_t score, const std::vector<int32_t>& details, int limitSeconds,
                     LeaderboardScoreUploaded_t* result);

  // The handlers the platform calls.
  void OnFound(LeaderboardFindResult_t* result, bool ioFailure);
  void OnDownloaded(LeaderboardScoresDownloaded_t* result, bool ioFailure);
  void OnUploaded(LeaderboardScoreUploaded_t* result, bool ioFailure);

 private:
  // Waits for a download's result, started as call.
  ScoreEnding AwaitDownload(SteamAPICall_t call, int limitSeconds,
                            LeaderboardScoresDownloaded_t* result);

  bool arrived_ = false;
  bool ioFailure_ = false;
  LeaderboardFindResult_t found_{};
  LeaderboardScoresDownloaded_t downloaded_{};
  LeaderboardScoreUploaded_t uploaded_{};
  CCallResult<BoardCalls, LeaderboardFindResult_t> findCall_;
  CCallResult<BoardCalls, LeaderboardScoresDownloaded_t> downloadCall_;
  CCallResult<BoardCalls, LeaderboardScoreUploaded_t> uploadCall_;
};

// OpenBoard()
//
// The first steps of both leaderboard verbs: fetches the user-statistics interface into *stats
// (kNoInterface when the platform serves none) and finds, or makes, the board into *board with
// calls.Find.
ScoreEnding OpenBoard(BoardCalls* calls, const std::string& name, const BoardChoice& how,
                      int limitSeconds, UserStats* stats, SteamLeaderboard_t* board);
