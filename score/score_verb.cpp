#include "score/score_verb.h"

#include <string>

#include "app/numeric_text.h"
#include "platform/notice.h"
#include "score/score_check.h"
#include "score/steam_leaderboards.h"
#include "steam/steam_api.h"

void RunScoreVerb(const ArgumentList& arguments) {
  const std::string expected = ExpectedCheckValue(arguments.At(1));
  if (arguments.At(3) != expected) {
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
