#pragma once

#include <string>
#include <utility>
#include <vector>

// What the end-to-end tests give the simulated platform and read back from its journal: settings,
// and the journal's lines, compared whole.

using Env = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// The lines (or settings) of a, then those of b.
template <typename Item>
std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The first line of every run that initialises the platform (the internal family's initialiser),
// and the user-statistics interface asked for.
inline constexpr char kInternalInitLine[] = "SteamInternal_SteamAPI_Init null";
inline constexpr char kStatsInterfaceLine[] =
    "GetISteamUserStats 3 5 \"STEAMUSERSTATS_INTERFACE_VERSION011\"";
