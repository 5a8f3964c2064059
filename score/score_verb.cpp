#include "score/score_verb.h"

#include <chrono>

#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "score/score_check.h"
#include "score/score_notices.h"
#include "score/steam_leaderboards.h"

namespace {

// Which call the submission waits for: 0 none, 1 the find, 2 the upload.
int PendingStep(const SteamLeaderboards& submitter) {
  if (submitter.findCall.IsActive()) {
    return 1;
  }
  return submitter.uploadCall.IsActive() ? 2 : 0;
}

// Pumps the platform's callbacks until the submission has finished. Each pending call gets
// limitSeconds from when the wait first sees it; a call whose result has not come by then
// is given up, with that step's notice, so that courier always ends.
void WaitUntilFinished(SteamLeaderboards& submitter, int limitSeconds) {
  while (!submitter.finished) {
    const int step = PendingStep(submitter);
    const bool moved = PumpUntil(
        [&submitter, step] { return submitter.finished || PendingStep(submitter) != step; },
        std::chrono::seconds(limitSeconds));
    if (!moved) {
      submitter.GiveUp();
      return;
    }
  }
}

}  // namespace

ScoreEnding RunScoreVerb(const ScoreRequest& request) {
  if (!CheckValueMatches(request.scoreText, request.checkValue, request.secret)) {
    TellPlayer(kCheckErrorNotice, request.noticesShown);
    return ScoreEnding::kCheckRefused;
  }
  g_scoreToSubmit = request.score;
  // The platform holds the bindings of this object until the process ends, so it is never
  // destroyed; the static keeps it reachable for leak checkers.
  static SteamLeaderboards* submitter = nullptr;
  submitter = new SteamLeaderboards();
  submitter->noticesShown = request.noticesShown;
  submitter->RequestLeaderboard(request.leaderboard.c_str());
  WaitUntilFinished(*submitter, request.resultTimeoutSeconds);
  return submitter->ending;
}
