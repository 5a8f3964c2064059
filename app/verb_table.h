#pragma once

#include <cstddef>
#include <string>

#include "platform/steam_platform.h"
#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "protocol/verb_ending.h"
#include "settings/run_settings.h"

// The one table of courier's verbs: each is named once, with what a command line, a batch line and
// courier-doctor need to know of it, and its body, which lives in its family's room (stats/,
// score/, overlay/; -batch here). Adding a verb is one row and one body.

// The names courier-doctor asks the platform about.
enum class VerbNames {
  kNone,            // none (-clear, -showleaderboards, -overlay, -avatars; -batch: those of its
                    // lines)
  kAchievement,     // element nameAt names an achievement
  kStatistic,       // element nameAt names an integer statistic
  kFloatStatistic,  // element nameAt names a float statistic
  kLeaderboard,     // element nameAt names a leaderboard
  kReadBack,        // the names after OUT (after STEAMID with kCheckPlayerId), each an
                    // achievement or a statistic; none: every achievement
  kAchievements,    // the names after OUT (after FOLDER with kCheckIconFolder), each an
                    // achievement; none: every achievement
  kEntriesBoard,    // the board of an entries' download, read with courier's own reader
  kUploadBoard,     // the board of an upload, likewise
  kGlobalStats,     // the names after DAYS, each a statistic the app aggregates
};

// What courier-doctor checks of the other elements, before courier would use them.
enum VerbCheck : unsigned {
  kCheckAnswerPath = 1u << 0,       // OUT, element 1
  kCheckIconFolder = 1u << 1,       // FOLDER, after OUT
  kCheckBatchFile = 1u << 2,        // FILE, element 1, read as courier reads it
  kCheckBoardCommand = 1u << 3,     // every element of -entries and -upload
  kCheckFloatValue = 1u << 4,       // VALUE, element 2
  kCheckOverlayPage = 1u << 5,      // PAGE, element 1
  kCheckScoreCheckValue = 1u << 6,  // SCORE and CHECK, elements 1 and 3
  kCheckGlobalDays = 1u << 7,       // DAYS, after OUT (-globalstats)
  kCheckPlayerId = 1u << 8,         // STEAMID, after OUT (-readuser)
  kCheckAvatarElements = 1u << 9,   // SIZE and the ids of -avatars, read with courier's own reader
};

// How a batch line carries out a verb that a batch may hold: one operation on the player's
// statistics (stats/stat_operations.h) through the interface the batch fetched once.
struct BatchForm {
  const char* call;  // the platform's operation, named when it refuses
  bool (*operate)(const UserStats& stats, const ArgumentList& elements);
  // What is wrong with a value that is no finite number (15), or empty; null: every value is
  // taken.
  std::string (*valueProblem)(const ArgumentList& elements);
};

struct Verb {
  const char* name;  // element 0, compared byte for byte, case-sensitive, no prefix
  std::size_t
      elements;  // the fewest courier reads, the verb included; a batch line has exactly these
  bool stores;   // statistics are stored after every ending, unless its input could not be
                 // used (15, 18, 19: nothing was done then)
  ExitStatus (*carryOut)(const Verb& verb, const ArgumentList& arguments,
                         const RunSettings& settings);
  const BatchForm* batch;  // null: no batch line may hold it
  VerbNames names;
  std::size_t nameAt;     // the element that names what names says; 0 for the others
  unsigned checks;        // VerbCheck
  bool inSession = true;  // a session's request may carry it out
};

// The verb named name, or null when courier has none of that name.
const Verb* FindVerb(const std::string& name);

// Every verb of the table, in its order: the first, and in *count how many there are.
const Verb* EveryVerb(std::size_t* count);

// CarryOutVerb()
//
// Carries out the verb that element 0 of arguments names; an element 0 that names no verb does
// nothing (kExitDone, and a store). An operation on the player's statistics (a verb with a batch
// form) calls its accessor before it reads its elements, and reads them all before it converts any
// (1 without an interface, 15 for a value that is no finite number, 13 when the platform answers
// that it did not do it); the other verbs check their own requests in their own order. Throws
// std::out_of_range when the verb needs an element that the list does not have; no operation of
// the verb has been made then.
VerbEnding CarryOutVerb(const ArgumentList& arguments, const RunSettings& settings);
