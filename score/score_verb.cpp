#include "score/score_verb.h"

#include <chrono>
#include <thread>

#include "platform/steam_platform.h"
#include "score/score_check.h"
#include "score/score_notices.h"
#include "score/steam_leaderboards.h"

namespace {

// Between two pumps the wait sleeps about a frame: a result that is already complete is still
// delivered by the next pump, and courier leaves the player's processor to the game meanwhile.
constexpr std::chrono::milliseconds kPumpInterval(10);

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
  typedef std::chrono::steady_clock Clock;
  const std::chrono::seconds limit(limitSeconds);
  int step = PendingStep(submitter);
  Clock::time_point deadline = Clock::now() + limit;
  while (!submitter.finished) {
    SteamAPI_RunCallbacks();
    if (submitter.finished) {
      break;
    }
    const int now = PendingStep(submitter);
    if (now != step) {
      step = now;
      deadline = Clock::now() + limit;
    } else if (Clock::now() >= deadline) {
      submitter.GiveUp();
      break;
    }
    std::this_thread::sleep_for(kPumpInterval);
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
