#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// RunSession()
//
// "-session": one courier for the game's whole run. The platform, initialised once by the run,
// stays so; requests come on standard input, one per line (protocol/session_request.h), and are
// carried out one after the other, in the order they came, through the verb table
// (app/verb_table.h). Standard output carries, one per line:
//
//   ready VERSION              once, first: requests are taken from now on
//   data ID LINE               a line of what the request's verb answers to "-" (as -read - does)
//   done ID STATUS             the request is done; STATUS is its exit status
//   (protocol/exit_status.h) event stored STATUS        the platform's answer to a store: 0, 20 or
//   21 event achievement NAME CURRENT MAX   UserAchievementStored_t (0 0: unlocked) event overlay
//   shown|hidden GameOverlayActivated_t
//
// Between requests, and while one waits on the platform, the platform's callbacks are pumped
// every kPumpInterval (platform/pump.h), so that an event is written as soon as it comes. A
// session stores statistics only when the game asks ("ID store") and when it ends, if a verb that
// changes them has run since the last store; it ends at "ID end", at the end of input, when the
// process that started it has gone, or when standard output fails. Returns the status of the
// last store (0 when none was needed), or 17 when standard output failed.
ExitStatus RunSession(const ArgumentList& arguments, const RunSettings& settings);
