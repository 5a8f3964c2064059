#pragma once

// courier-doctor's questions about the names in a courier command line: is this an achievement of
// the app (and has the player unlocked it), an integer or a float statistic (and its value), a
// leaderboard the platform finds (and its handle). Each is asked through a call that only reads:
// nothing of the player's data is unlocked, set, reset, uploaded or opened.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "app/verb_table.h"
#include "protocol/argument_list.h"

struct NameQuestion {
  enum Kind {
    kAchievement,
    kStatistic,       // one that -stats sets: an integer statistic
    kFloatStatistic,  // one that -statf sets
    kLeaderboard,
    kBoardMadeOnDemand,  // a board -entries or -upload makes when it is missing (create:...)
    kAnyName,            // a name -read reads back: an achievement, a statistic, or both
    kEveryAchievement,   // -read or -achievements with no names: every achievement named
    kReset,  // a batch file's -clear or -resetstats (name: the verb), which names nothing: only
             // its line is said
    kGlobalStatistic,  // a name -globalstats asks the total of: a statistic of the app
  };
  Kind kind;
  std::string name;
  std::size_t line = 0;  // the batch file's line that asks it, counted from 1; 0 for the command
};

// The question about a verb's name of these names (kAchievement, kStatistic, kFloatStatistic,
// kLeaderboard; kAchievement for the others, which name no single name).
NameQuestion::Kind QuestionKindOf(VerbNames names);

// The names a courier command names, in its order: -achv NAME, -clearachv NAME and -indicate NAME
// CURRENT MAX name an achievement, -stats NAME VALUE an integer statistic, -statf NAME VALUE a
// float one, -score SCORE LEADERBOARD CHECK a leaderboard, -read OUT NAME... names to read back
// and -achievements OUT NAME... achievements (with no NAME, every achievement; when OUT's quote is
// not closed, none), -globalstats OUT DAYS NAME... statistics (none when OUT's quote is not
// closed), -entries and -upload their board (none when courier would refuse an element:
// tools/leaderboard_command.h says which); -clear, -showleaderboards, -overlay PAGE (a page, not a
// name: courier-doctor checks it on its own), -batch FILE (its names are in the file:
// tools/command_files.h) and an empty command name none. False, with the reason in *problem, for a
// word that is no verb of courier or a verb given fewer elements than courier needs.
bool NamesInCommand(const ArgumentList& command, std::vector<NameQuestion>* questions,
                    std::string* problem);

// Asks the platform about each name and prints one line per answer (one per achievement for
// kEveryAchievement), beginning with its batch file's line when it has one. A leaderboard's find
// is waited for at most `limit`, pumping the platform's callbacks. The platform must be
// initialised and serve its user-statistics interface. Returns true when every name is known as
// what its verb needs.
bool CheckNames(const std::vector<NameQuestion>& questions, std::chrono::milliseconds limit);
