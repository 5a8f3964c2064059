#pragma once

#include "app/argument_list.h"
#include "app/exit_status.h"

// RunScoreVerb()
//
// Carries out "-score SCORE_TEXT LEADERBOARD CHECK_VALUE". A check value that is not exactly the
// expected one (score/score_check.h) is refused with the notice "Check error" and nothing is
// submitted. With notices off (app/settings.h) nothing is shown on any ending. An accepted score
// (SCORE_TEXT read like atoi) is submitted by one SteamLeaderboards object, and the platform's
// callbacks are pumped, about every 10 ms, until the submission has finished and the player has
// closed its notice; a find or an upload whose result has not come within ResultTimeoutSeconds() is
// given up with that step's failure notice. Returns how it ended: kExitDone (submitted),
// kExitCheckRefused, or the submission's ending (SteamLeaderboards::ending). Throws
// std::out_of_range, before anything is shown or submitted, when an element is missing.
ExitStatus RunScoreVerb(const ArgumentList& arguments);
