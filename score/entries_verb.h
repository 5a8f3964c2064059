#pragma once

#include "score/leaderboard_request.h"

// RunEntriesVerb()
//
// Finds (or makes) the board, downloads the entries of the range (or of the players) asked for,
// and builds the whole answer (nothing is written here):
//
//   board COUNT SORT DISPLAY
//   entry RANK SCORE STEAMID me|other DETAILS [DETAIL ...] unknown|name NAME
//
// one entry line per downloaded entry, in the platform's order. The names the platform does not
// know yet are asked for all at once and waited for, at most the extras time limit in all; a
// name that has not come by then is written "unknown". Each of the find and the download gets the
// result time limit. Ends with kNoInterface when the platform serves no statistics, user or
// friends interface; the text is the answer only on kSubmitted.
LeaderboardAnswer RunEntriesVerb(const EntriesRequest& request);
