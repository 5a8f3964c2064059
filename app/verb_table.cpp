#include "app/verb_table.h"

#include <cstring>
#include <string>

#include "app/numeric_text.h"
#include "app/settings.h"
#include "platform/steam_platform.h"
#include "score/score_verb.h"

namespace {

ExitStatus UnlockAchievement(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& name = arguments.At(1);
  if (!stats) {
    return kExitNoInterface;
  }
  stats.SetAchievement(name.c_str());
  return kExitDone;
}

ExitStatus SetStatistic(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& value = arguments.At(2);
  const std::string& name = arguments.At(1);
  if (!stats) {
    return kExitNoInterface;
  }
  stats.SetStat(name.c_str(), NumberFromText(value.c_str()));
  return kExitDone;
}

ExitStatus ResetStatistics(const ArgumentList& /*arguments*/) {
  const UserStats stats = SteamUserStats();
  if (!stats) {
    return kExitNoInterface;
  }
  stats.ResetAllStats(true);
  return kExitDone;
}

ExitStatus ShowAchievementProgress(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& maximum = arguments.At(3);
  const std::string& current = arguments.At(2);
  const std::string& name = arguments.At(1);
  if (!stats) {
    return kExitNoInterface;
  }
  stats.IndicateAchievementProgress(name.c_str(), NumberFromText(current.c_str()),
                                    NumberFromText(maximum.c_str()));
  return kExitDone;
}

ExitStatus SubmitScore(const ArgumentList& arguments) { return RunScoreVerb(arguments); }

ExitStatus ShowLeaderboards(const ArgumentList& /*arguments*/) {
  const Friends friends = SteamFriends();
  if (!friends) {
    return kExitNoInterface;
  }
  friends.ActivateGameOverlayToWebPage(OverlayPageAddress);
  return kExitDone;
}

struct Verb {
  const char* name;
  ExitStatus (*carryOut)(const ArgumentList&);
};

// Compared in this order; the first verb equal to element 0 is carried out.
const Verb kVerbs[] = {
    {"-achv", UnlockAchievement}, {"-stats", SetStatistic},
    {"-clear", ResetStatistics},  {"-indicate", ShowAchievementProgress},
    {"-score", SubmitScore},      {"-showleaderboards", ShowLeaderboards},
};

}  // namespace

ExitStatus CarryOutVerb(const ArgumentList& arguments) {
  const std::string& verb = arguments.At(0);
  for (const Verb& candidate : kVerbs) {
    if (verb == candidate.name) {
      return candidate.carryOut(arguments);
    }
  }
  return kExitDone;
}
