#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// ReadBack()
//
// The "-read OUT [NAME ...]" verb: asks the platform for the player's current statistics, waits
// for them up to the result time limit, and writes one line per name to OUT ("-": standard
// output), in the order given:
//
//   achievement NAME unlocked|locked     (GetAchievement knows the name)
//   int NAME VALUE                       (the integer form of GetStat knows it)
//   float NAME VALUE                     (else the float form does; protocol/float_text.h's
//   notation) unknown NAME                         (none of them does)
//
// A name that is both an achievement and a statistic gives two lines. Without names, every
// achievement of the app is listed, in the platform's order. Lines end with LF; names are the
// bytes the game passed. The answer is written in one go once everything is read; nothing is
// changed on the platform. Throws std::out_of_range when OUT is missing.
ExitStatus ReadBack(const ArgumentList& arguments, const RunSettings& settings);
