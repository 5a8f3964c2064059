#pragma once

#include <vector>

// The interfaces the simulated platform provides, as the platform's SDK headers declare them: the
// names of their virtual functions in order of declaration, up to the last one courier calls.
// Overloads share a name; sim/sim_layout.h places them as the platform's compiler does.

// ISteamClient, the same in every release.
const std::vector<const char*>& ClientDeclarations();
// ISteamUserStats, version 011.
const std::vector<const char*>& UserStatsDeclarations();
// ISteamFriends, version 015.
const std::vector<const char*>& FriendsDeclarations();
// ISteamUser, version 019.
const std::vector<const char*>& UserDeclarations();
// ISteamUtils, version 008.
const std::vector<const char*>& UtilsDeclarations();
// A call-result binding (CCallbackBase).
const std::vector<const char*>& CallbackDeclarations();
