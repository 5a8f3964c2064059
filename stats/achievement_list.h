#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// ListAchievements()
//
// The "-achievements OUT [NAME ...]" verb: asks the platform for the player's current statistics
// and waits for them as -read does (stats/reading_verb.h), then for the share of players who have
// each achievement (RequestGlobalAchievementPercentages), waiting at most the extras time limit;
// shares that are refused, fail or do not come in time are written "unknown" and end nothing.
// Then it writes, for each name in the order given (without names: every achievement of the app,
// in the platform's order), to OUT ("-": standard output):
//
//   achievement NAME unlocked|locked TIME hidden|visible PERCENT
//   title NAME TEXT
//   description NAME TEXT
//
// or the one line "unknown NAME" for a name the platform does not know. TIME is the unlock time in
// Unix seconds as the platform gives it, 0 for a locked achievement (stats/achievement_line.h);
// PERCENT is protocol/float_text.h's notation, or "unknown"; TEXT is the rest of the line, the
// platform's bytes escaped as protocol/escaped_text.h escapes them. Lines end with LF; the answer
// is written in one go once everything is read; nothing is changed or stored. Throws
// std::out_of_range when OUT is missing.
ExitStatus ListAchievements(const ArgumentList& arguments, const RunSettings& settings);
