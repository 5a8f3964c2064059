#pragma once

// The notices of the score verb: the five texts and captions the player may see, and the one
// place that shows them, or not (the notice mode the verb was given).

struct ScoreNotice {
  const char* text;
  const char* caption;
};

extern const ScoreNotice kCheckErrorNotice;
extern const ScoreNotice kSubmittedNotice;
extern const ScoreNotice kFindFailedNotice;
extern const ScoreNotice kNoLeaderboardNotice;
extern const ScoreNotice kUploadFailedNotice;

// TellPlayer()
//
// Shows notice and returns once the player has closed it; with notices off (shown false) it shows
// nothing and returns at once, the exit status being the game's only report.
void TellPlayer(const ScoreNotice& notice, bool shown);
