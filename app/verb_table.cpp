#include "app/verb_table.h"

#include <cstring>
#include <string>

#include "app/numeric_text.h"
#include "app/settings.h"
#include "platform/steam_platform.h"
#include "score/score_verb.h"

namespace {

VerbOutcome UnlockAchievement(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& name = arguments.At(1);
  if (!stats) {
    return VerbOutcome::kNoInterface;
  }
  stats.SetAchievement(name.c_str());
  return VerbOutcome::kDone;
}

VerbOutcome SetStatistic(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& value = arguments.At(2);
  const std::string& name = arguments.At(1);
  if (!stats) {
    return VerbOutcome::kNoInterface;
  }
  stats.SetStat(name.c_str(), NumberFromText(value.c_str()));
  return VerbOutcome::kDone;
}

VerbOutcome ResetStatistics(const ArgumentList& /*arguments*/) {
  const UserStats stats = SteamUserStats();
  if (!stats) {
    return VerbOutcome::kNoInterface;
  }
  stats.ResetAllStats(true);
  return VerbOutcome::kDone;
}

VerbOutcome ShowAchievementProgress(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& maximum = arguments.At(3);
  const std::string& current = arguments.At(2);
  const std::string& name = arguments.At(1);
  if (!stats) {
    return VerbOutcome::kNoInterface;
  }
  stats.IndicateAchievementProgress(name.c_str(), NumberFromText(current.c_str()),
                                    NumberFromText(maximum.c_str()));
  return VerbOutcome::kDone;
}

VerbOutcome SubmitScore(const ArgumentList& arguments) {
  // A missing interface during a submission is one of its failed steps, reported by its notice.
  RunScoreVerb(arguments);
  return VerbOutcome::kDone;
}

VerbOutcome ShowLeaderboards(const ArgumentList& /*arguments*/) {
  const Friends friends = SteamFriends();
  if (!friends) {
    return VerbOutcome::kNoInterface;
  }
  friends.ActivateGameOverlayToWebPage(OverlayPageAddress);
  return VerbOutcome::kDone;
}

struct Verb {
  const char* name;
  VerbOutcome (*carryOut)(const ArgumentList&);
};

// Compared in this order; the first verb equal to element 0 is carried out.
const Verb kVerbs[] = {
    {"-achv", UnlockAchievement}, {"-stats", SetStatistic},
    {"-clear", ResetStatistics},  {"-indicate", ShowAchievementProgress},
    {"-score", SubmitScore},      {"-showleaderboards", ShowLeaderboards},
};

}  // namespace

VerbOutcome CarryOutVerb(const ArgumentList& arguments) {
  const std::string& verb = arguments.At(0);
  for (const Verb& candidate : kVerbs) {
    if (verb == candidate.name) {
      return candidate.carryOut(arguments);
    }
  }
  return VerbOutcome::kDone;
}
