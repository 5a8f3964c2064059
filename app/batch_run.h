#pragma once

#include "app/argument_list.h"
#include "app/exit_status.h"

// RunBatch()
//
// The "-batch FILE" verb: reads FILE whole (at most kBatchFileMaxBytes, app/batch_file.h) and
// checks every line before anything is done; then carries out each operation in order through
// one user-statistics interface. A refused operation does not stop the ones after it; the first
// refused one decides the status (13) and is named on standard error with its line, as is a bad
// line. Throws std::out_of_range when FILE is missing.
//
// *store says whether statistics are to be stored after it: not when the file could not be used
// (nothing was done then).
ExitStatus RunBatch(const ArgumentList& arguments, bool* store);
