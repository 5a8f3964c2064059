#pragma once

#include <cstdint>
#include <string>

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// ReadGlobalStats()
//
// The "-globalstats OUT DAYS NAME [NAME ...]" verb: the totals of the app's aggregated statistics
// over all its players, with DAYS (0 to 60, a strict number as -entries reads them; 23 otherwise,
// before anything is called) days of daily history. The player's own statistics are asked for and
// waited for as -read does (stats/reading_verb.h; 16), then RequestGlobalStats(DAYS), whose
// GlobalStatsReceived_t is waited for at most the result time limit (31 when the call is refused,
// its result is an I/O failure or not OK, or does not come in time; nothing written). Then, per
// name in the order given:
//
//   int NAME TOTAL      the int64 form of GetGlobalStat knows it
//   float NAME TOTAL    else the double form does (the shortest text that reads back the same)
//   unknown NAME        neither does
//
// and when DAYS > 0 each known name's total is followed by "history NAME N V1 ... VN", the values
// GetGlobalStatHistory of the same type gives, today's first; N is what it answers, 0 (and no
// values) when that is negative or more than DAYS. Nothing is changed or stored. Throws
// std::out_of_range when OUT, DAYS or the first NAME is missing.
ExitStatus ReadGlobalStats(const ArgumentList& arguments, const RunSettings& settings);

// The days of history DAYS asks for, read as -globalstats reads it: a strict number
// (protocol/numeric_text.h) from 0 to 60, the most the platform keeps. False, with *days
// unchanged, for any other text.
bool DaysOfHistoryFromText(const std::string& text, int32_t* days);
