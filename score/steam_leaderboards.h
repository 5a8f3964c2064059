#pragma once

#include "platform/steam_platform.h"
#include "score/score_ending.h"
#include "score/score_notices.h"

// The score that the next SteamLeaderboards object submits; written by the score verb right
// before it creates the object, and read only by the object's constructor.
extern int32 g_scoreToSubmit;

// SteamLeaderboards
//
// Submits one score for the current user to one leaderboard named by text: finds the
// leaderboard, uploads the score to it with the keep-best method, and tells the player the
// outcome in one notice (unless notices are off). Both steps are asynchronous; their results
// arrive through the two bindings while the caller pumps SteamAPI_RunCallbacks. Every ending
// records itself in `ending`, shows its notice and, once the player has closed it, sets
// `finished`; a call the platform refuses to start (call handle 0) or an interface the platform
// does not give is such an ending, so the caller's wait always ends.
//
// The platform holds the bindings' addresses: the object must stay where it is until the process
// ends, and is never copied.
class SteamLeaderboards {
 public:
  SteamLeaderboards();

  // Starts the find of the leaderboard called name (passed on unchanged).
  void RequestLeaderboard(const char* name);
  // Handler of the find result: uploads `score` to the leaderboard found, or ends the submission.
  void OnLeaderboardFound(LeaderboardFindResult_t* result, bool ioFailure);
  // Starts the upload of newScore to `leaderboard`. Returns false, after its notice, when there
  // is no leaderboard; no platform call is made then.
  bool UploadScore(int32 newScore);
  // Handler of the upload result: ends the submission with its outcome's notice.
  void OnScoreUploaded(LeaderboardScoreUploaded_t* result, bool ioFailure);
  // Stops waiting for the pending find or upload, whose result has not come in time: the platform
  // forgets the call, and the submission ends with that step's failure notice and its own ending
  // (ScoreEnding::kFindTimedOut or kUploadTimedOut).
  void GiveUp();

  SteamLeaderboard_t leaderboard;
  int32 score;
  bool finished;
  // Whether the notices are shown to the player; set by the caller before the find starts.
  bool noticesShown;
  // How the submission ended, once `finished` is set.
  ScoreEnding ending;
  CCallResult<SteamLeaderboards, LeaderboardFindResult_t> findCall;
  CCallResult<SteamLeaderboards, LeaderboardScoreUploaded_t> uploadCall;

 private:
  void Finish(const ScoreNotice& notice, ScoreEnding how);
};
