#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// SaveAchievementIcons()
//
// The "-icons OUT FOLDER [NAME ...]" verb: each achievement's icon, as the platform shows it for
// the player's state, saved as a PNG file in FOLDER, and an answer to OUT ("-": standard output)
// saying what became of each. FOLDER (a path element, quoted when it holds spaces) must be a folder
// that exists (27 otherwise, before anything is called). The player's statistics are asked for and
// waited for as -read does (stats/reading_verb.h); then, for each name in the order given (without
// names: every achievement of the app, in the platform's order), GetAchievementIcon. A handle of 0
// may mean the platform is still fetching the icon: courier waits, at most the extras time limit
// in all, for a UserAchievementIconFetched_t for each such name. Then, in order, one line each:
//
//   icon NAME FILE     FILE written in FOLDER (stats/icon_file_name.h names it)
//   icon NAME none     the platform has no icon for it, or none courier can read (its size 0 or
//                      over 1024 pixels a side, its pixels refused)
//   icon NAME pending  the icon did not come within the time limit
//   icon NAME unwritten  the file could not be written (status 28)
//   unknown NAME       no achievement of the app
//
// Each file is written whole or not at all (files/small_file.h); nothing is changed or stored.
// Throws std::out_of_range when OUT or FOLDER is missing.
ExitStatus SaveAchievementIcons(const ArgumentList& arguments, const RunSettings& settings);
