#pragma once

#include <cstdint>
#include <string>

#include "score/score_ending.h"

// What the score verb is asked to do, in plain values: the request's three elements as the game
// gave them, the score they stand for, and the settings the verb follows.
struct ScoreRequest {
  std::string scoreText;     // the score as the game wrote it; the check covers exactly these bytes
  int32_t score;             // the number the score text stands for, as submitted
  std::string leaderboard;   // the leaderboard's name, passed on unchanged
  std::string checkValue;    // the game's check value for scoreText
  std::string secret;        // the secret shared with the game (score/score_check.h)
  int resultTimeoutSeconds;  // how long each of the two results is waited for
  bool noticesShown;         // whether the player is shown a notice of the ending
};

// RunScoreVerb()
//
// Submits request.score to the leaderboard named request.leaderboard. A check value that is not
// exactly the expected one (score/score_check.h) is refused with the notice "Check error" and
// nothing is submitted. With notices off nothing is shown on any ending. An accepted score is
// submitted by one SteamLeaderboards object, and the platform's callbacks are pumped, about every
// 10 ms, until the submission has finished and the player has closed its notice; a find or an
// upload whose result has not come within request.resultTimeoutSeconds is given up with that
// step's failure notice. Returns how it ended.
ScoreEnding RunScoreVerb(const ScoreRequest& request);
