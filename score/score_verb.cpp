#include "score/score_verb.h"

#include "app/numeric_text.h"
#include "platform/notice.h"
#include "platform/steam_platform.h"
#include "score/score_check.h"
#include "score/steam_leaderboards.h"

void RunScoreVerb(const ArgumentList& arguments) {
  if (!CheckValueMatches(arguments.At(1), arguments.At(3))) {
    ShowNotice("Check error", "Message");
    return;
  }
  g_scoreToSubmit = NumberFromText(arguments.At(1).c_str());
  // The platform holds the bindings of this object until the process ends, so it is never
  // destroyed; the static keeps it reachable for leak checkers.
  static SteamLeaderboards* submitter = nullptr;
  submitter = new SteamLeaderboards();
  submitter->RequestLeaderboard(arguments.At(2).c_str());
  while (!submitter->finished) {
    SteamAPI_RunCallbacks();
  }
}
