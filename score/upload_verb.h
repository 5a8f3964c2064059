#pragma once

#include "score/leaderboard_request.h"

// RunUploadVerb()
//
// Checks the game's check value against request.checkedText (score/score_check.h; refused:
// kCheckRefused, nothing asked of the platform), finds (or makes) the board, uploads the score
// with its method and details, and builds the answer from the platform's result:
//
//   upload changed|unchanged SCORE NEWRANK PREVIOUSRANK
//
// Silent: no notice on any ending. Each of the find and the upload gets the result time limit.
LeaderboardAnswer RunUploadVerb(const UploadRequest& request);
