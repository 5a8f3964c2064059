#pragma once

#include <string>

#include "platform/steam_platform.h"
#include "protocol/argument_list.h"

// The operations on the player's achievements and statistics that a command line or a batch line
// carries out: one platform call each, on the elements of its line (the verb is element 0).
// Each answers whether the platform did it.

// -achv NAME: SetAchievement. -clearachv NAME: ClearAchievement.
bool SetAchievementNamed(const UserStats& stats, const ArgumentList& elements);
bool ClearAchievementNamed(const UserStats& stats, const ArgumentList& elements);

// -stats NAME VALUE: SetStat with VALUE read as atoi reads it (protocol/numeric_text.h).
bool SetIntegerStatistic(const UserStats& stats, const ArgumentList& elements);

// -statf NAME VALUE: SetStat with VALUE as a float (protocol/float_text.h); FloatValueProblem has
// found it usable.
bool SetFloatStatistic(const UserStats& stats, const ArgumentList& elements);

// -indicate NAME CURRENT MAX: IndicateAchievementProgress, both numbers read as atoi reads them.
bool ShowAchievementProgress(const UserStats& stats, const ArgumentList& elements);

// -clear: ResetAllStats, achievements included.
bool ResetStatistics(const UserStats& stats, const ArgumentList& elements);
// -resetstats: ResetAllStats, the achievements kept.
bool ResetStatisticsKeepingAchievements(const UserStats& stats, const ArgumentList& elements);

// FloatValueProblem()
//
// Empty when element 2 is a finite float as courier reads one; otherwise what is wrong with it, in
// a few words, its control bytes shown (protocol/message_text.h).
std::string FloatValueProblem(const ArgumentList& elements);
