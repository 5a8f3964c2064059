#pragma once

// courier-doctor's look at the files a courier command names: the batch file of -batch FILE, read
// and checked exactly as courier reads it (app/batch_file.h), and the answer's path of -read OUT
// and -achievements OUT.
// Nothing is written; the only file made is CanMakeFileIn's probe (tools/answer_place.h), removed
// at once. Paths are printed by tools/path_output.h.

#include <vector>

#include "protocol/argument_list.h"
#include "tools/name_checks.h"

// CheckBatchFile()
//
// For a -batch FILE command (at least two elements): prints what courier would make of FILE and
// adds a question for each of its operations, with its line. False when courier would do nothing
// with it: the file cannot be read or a line is refused; the line and the status courier would end
// with (18, 19 or 15) are printed then, and no question is added.
bool CheckBatchFile(const ArgumentList& command, std::vector<NameQuestion>* questions);

// CheckAnswerPath()
//
// For a -read OUT or -achievements OUT command (at least two elements): prints where courier would
// write its answer, and whether it could. False when courier would write nothing there and end with
// status 17: OUT's quote is not closed, OUT is a folder or a file that does not open for writing,
// or OUT does not exist and its folder does not either or takes no new file. OUT that is a named
// pipe or a device is said to be one, and is no fault: courier writes there as to a file.
bool CheckAnswerPath(const ArgumentList& command);

// CheckIconFolder()
//
// For an -icons OUT FOLDER command whose OUT is well formed (at least three elements): prints
// FOLDER and whether courier could save icons there. False when it could not: there is no FOLDER
// after OUT (status 2), FOLDER's quote is not closed or it is no folder (courier would end with
// status 27 before calling anything), or it takes no new file (courier would answer "unwritten" for
// each icon and end with status 28).
bool CheckIconFolder(const ArgumentList& command);

// CheckPlayerId()
//
// -readuser OUT STEAMID: prints whether the element after OUT (whose quote must be closed) is a
// player's id as courier takes it (protocol/numeric_text.h); false when courier would end at it
// (2 without it, 23 for one it refuses).
bool CheckPlayerId(const ArgumentList& command);
