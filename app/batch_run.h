#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// RunBatch()
//
// The "-batch FILE" verb: reads FILE whole (at most kBatchFileMaxBytes, app/batch_file.h) and
// checks every line before anything is done (18 for a file it does not read, 19 for a line that is
// no operation, 15 for a value that is no finite number: nothing is done then, nothing stored);
// then carries out each line's operation (app/verb_table.h) in order through one user-statistics
// interface. A refused operation does not stop the ones after it; the first refused one decides
// the status (13) and is named on standard error with its line, as is a bad line. Throws
// std::out_of_range when FILE is missing.
ExitStatus RunBatch(const ArgumentList& arguments, const RunSettings& settings);
