#pragma once

#include <string>

#include "platform/steam_platform.h"

// What the verbs that read ask of the platform first: the player's current statistics, and the
// names of the app's achievements.

// ReceiveCurrentStats()
//
// Asks the platform for the player's current statistics (RequestCurrentStats) and pumps callbacks
// until its UserStatsReceived_t arrives or the result time limit passes. True when they can be
// read: they arrived, or the platform answered that the player has none yet (the app's defaults
// are read then). False when the request was refused, failed or not answered in time.
bool ReceiveCurrentStats(const UserStats& stats);

// ForEachAchievement()
//
// Calls visit(name) for every achievement of the app, in the platform's order
// (GetNumAchievements, then GetAchievementName for each before its visit); a name the platform
// does not give is empty.
template <typename Visit>
void ForEachAchievement(const UserStats& stats, Visit visit) {
  const uint32 count = stats.GetNumAchievements();
  for (uint32 i = 0; i < count; ++i) {
    const char* name = stats.GetAchievementName(i);
    const std::string copy = name == nullptr ? std::string() : std::string(name);
    visit(copy);
  }
}
