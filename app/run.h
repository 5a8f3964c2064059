#pragma once

#include <string>

// Exit statuses of a run.
enum ExitStatus : int {
  kExitDone = 0,         // every path that ends normally, whatever the platform answered
  kExitNoInterface = 1,  // a platform accessor yielded no interface; nothing was called through it
  kExitTooFewElements = 2,  // the verb needs more elements than the command has; nothing was done
  kExitNoPlatformLibrary = 3,  // no usable platform library beside courier; nothing was done
};

// Run()
//
// One run of courier: splits the command-line tail into its elements, loads the platform's client
// library from courier's own folder, initialises the platform, carries out the verb and asks the
// platform to store the user's statistics. Without a usable library nothing else happens and the
// status is kExitNoPlatformLibrary; when the platform cannot be initialised, or the tail is empty,
// nothing else happens and the status is kExitDone.
// Returns the exit status; the entry ends the process with it and shuts nothing down first.
int Run(const std::string& tail);
