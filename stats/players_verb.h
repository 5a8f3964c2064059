#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// CountPlayers()
//
// The "-players OUT" verb: asks the platform how many players are playing the game now
// (GetNumberOfCurrentPlayers), waits for its answer up to the result time limit, and writes
//
//   players COUNT
//
// to OUT ("-": standard output), whole, with an LF. Ends with 17 for OUT's quote not closed (or
// OUT courier's own file) and for an answer not written, 1 without a user-statistics interface,
// 32 when the count did not come (no call, an I/O failure, no success, not in time): nothing is
// written then. Stores nothing. Throws std::out_of_range when OUT is missing.
ExitStatus CountPlayers(const ArgumentList& arguments, const RunSettings& settings);
