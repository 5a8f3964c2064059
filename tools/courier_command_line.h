#pragma once

#include <string>

// CourierCommandLine()
//
// The command courier-doctor was given, as courier would get the same command: on Windows the
// tail of the process's own command line, untouched (quotes kept, so that a quoted path reads as
// courier reads it; app/command_tail.h); elsewhere the arguments joined by single spaces, as
// courier's own entry joins them.
std::string CourierCommandLine(int argc, char** argv);
