#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// ReadAnotherPlayer()
//
// The "-readuser OUT STEAMID [NAME ...]" verb: another player's achievements and statistics, read
// as -read reads the player's own (stats/read_back.h). STEAMID is the player's 64-bit id in
// decimal (protocol/numeric_text.h, StrictSteamIdFromText; 23 for anything else, standard error
// naming the element). First the player's own statistics are asked for as -read asks (16 when they
// do not come; they also bring the game's names), then RequestUserStats(STEAMID), whose
// UserStatsReceived_t result must say OK for that player within the result time limit (33
// otherwise: no call, an I/O failure, another result or player, no result in time; a player who
// keeps them private ends so). Then one line per name, in the order given:
//
//   achievement NAME unlocked TIME | achievement NAME locked 0   (GetUserAchievementAndUnlockTime;
//                                                                 TIME in Unix seconds)
//   int NAME VALUE                   (the integer form of GetUserStat knows it)
//   float NAME VALUE                 (else the float form does; protocol/float_text.h's notation)
//   unknown NAME                     (none of them does)
//
// A name that is both gives both lines, the achievement's first. Without names, every achievement
// of the app, in the platform's order, its name escaped as -read escapes it. The answer is written
// whole once everything is read, or not at all; nothing is changed or stored. Throws
// std::out_of_range when OUT or STEAMID is missing.
ExitStatus ReadAnotherPlayer(const ArgumentList& arguments, const RunSettings& settings);
