#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"

// Run()
//
// One run of courier, given the command's elements (protocol/command_line.h): loads the platform's
// client library from courier's own folder, initialises the platform, carries out the verb and asks
// the platform to store the user's statistics. Without a usable library nothing else happens and
// the status is kExitNoPlatformLibrary; when the platform cannot be initialised nothing else
// happens and the status is kExitNotInitialised; an empty command does nothing more and ends with
// kExitDone. Otherwise the status is the verb's ending (app/verb_table.h), unless the store finds
// no interface (kExitNoInterface), or, after a verb that ended with kExitDone, the store is
// refused, rejected, failed or not confirmed in time (stats/store_ending.h).
// Memory running out at any point ends the run there with kExitOutOfMemory (OutOfMemory()).
// Returns the exit status; the entry ends the process with it and shuts nothing down first.
int Run(const ArgumentList& arguments);

// OutOfMemory()
//
// Says so on standard error and returns kExitOutOfMemory: for the entry, whose reading of the
// command line may run out of memory before Run.
int OutOfMemory();
