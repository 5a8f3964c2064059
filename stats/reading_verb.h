#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/steam_platform.h"
#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// The course that the verbs that only read and answer in a file share (-read, -achievements).

// The lines of one name, appended to *answer.
typedef std::function<void(const UserStats& stats, const std::string& name, std::string* answer)>
    NameAnswer;

struct ReadingVerb {
  // Reads the verb's own elements after OUT, before anything is called: *next is the index after
  // OUT on entry and must be left at the first name's. Any status but kExitDone ends the verb with
  // it. May be empty: the names follow OUT.
  std::function<ExitStatus(const ArgumentList& arguments, std::size_t* next)> readElements;
  // Called once the player's statistics have arrived, before any name is read; any status but
  // kExitDone ends the verb with it, nothing written. May be empty.
  std::function<ExitStatus(const UserStats& stats)> prepare;
  NameAnswer forGivenName;   // each name the game passed after OUT
  NameAnswer forListedName;  // each achievement the platform lists when the game passed none
  // Called once every name has been read, to complete the answer; its status is the verb's when
  // the answer is written, and kExitAnswerNotWritten ends the verb without writing it. May be
  // empty.
  std::function<ExitStatus(std::string* answer)> finish;
};

// RunReadingVerb()
//
// Reads OUT at element 1 (protocol/path_element.h; 17 when its quote is not closed, or when it
// names courier's own program or library: files/own_files.h) and the verb's own elements
// (verb.readElements), fetches the statistics interface (1 without it), asks the platform for the
// player's current statistics (RequestCurrentStats) and waits for UserStatsReceived_t at most the
// result time limit (16 when the request is refused, fails or is not answered in time; a player
// with no statistics yet is read with the game's defaults), then calls verb.prepare, then
// verb.forGivenName for each name after OUT in order, or, when there is none, verb.forListedName
// for every achievement of the app in the platform's order (GetNumAchievements, then
// GetAchievementName for each just before its lines; a name the platform does not give is empty),
// then verb.finish. The answer is written to OUT whole, once everything is read (17 when it cannot
// be, whatever verb.finish answered). Throws std::out_of_range when OUT is missing.
ExitStatus RunReadingVerb(const ArgumentList& arguments, const ReadingVerb& verb,
                          const RunSettings& settings);
