#pragma once

// courier-doctor's questions about the names in a courier command line: is this an achievement of
// the app (and has the player unlocked it), an integer statistic (and its value), a leaderboard
// the platform finds (and its handle). Each is asked through a call that only reads: nothing of
// the player's data is unlocked, set, reset, uploaded or opened.

#include <chrono>
#include <string>
#include <vector>

#include "app/argument_list.h"

struct NameQuestion {
  enum Kind { kAchievement, kStatistic, kLeaderboard };
  Kind kind;
  std::string name;
};

// The names a courier command names, in its order: -achv NAME and -indicate NAME CURRENT MAX name
// an achievement, -stats NAME VALUE a statistic, -score SCORE LEADERBOARD CHECK a leaderboard;
// -clear, -showleaderboards and an empty command name none. False, with the reason in *problem,
// for a word that is no verb of courier or a verb given fewer elements than courier needs.
bool NamesInCommand(const ArgumentList& command, std::vector<NameQuestion>* questions,
                    std::string* problem);

// Asks the platform about each name and prints one line per answer. A leaderboard's find is
// waited for at most `limit`, pumping the platform's callbacks. The platform must be initialised
// and serve its user-statistics interface. Returns true when every name is known.
bool CheckNames(const std::vector<NameQuestion>& questions, std::chrono::milliseconds limit);
