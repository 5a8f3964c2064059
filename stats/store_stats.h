#pragma once

#include "platform/steam_platform.h"
#include "stats/store_ending.h"

// StoreStatistics()
//
// Asks the platform to store the player's statistics (StoreStats). When it accepts and
// confirmationSeconds is not 0, waits for its answer, the posted UserStatsStored_t, at most that
// many whole seconds, pumping callbacks as -read's wait does; the wait ends as soon as the answer
// comes. With confirmationSeconds 0 nothing is registered or pumped: the store is only asked for.
StoreOutcome StoreStatistics(const UserStats& stats, int confirmationSeconds);
