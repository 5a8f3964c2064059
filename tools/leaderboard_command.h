#pragma once

// courier-doctor's look at an -entries or -upload command: whether courier takes its elements
// (and, for -upload, its check value), read with courier's own reading
// (score/leaderboard_arguments.h). The board itself is asked about with the other names
// (tools/name_checks.h), by a find only.

#include "protocol/argument_list.h"
#include "tools/courier_beside.h"

// Prints what courier would make of the command's elements: the element it would refuse (status
// 23), an answer path whose quote is not closed (17), or where the answer would go; for -upload,
// whether CHECK is the value the courier beside it accepts (else status 5). True when courier
// would take them all. The command has as many elements as courier needs (tools/name_checks.h).
bool CheckLeaderboardCommand(const ArgumentList& command, const CourierBeside& courier);
