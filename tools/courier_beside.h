#pragma once

// courier-doctor's look at the settings of the courier beside it: read-only, from the program's
// settings block, and never the secret, only whether it is still the development one.

#include <chrono>
#include <string>

// The overlay address of examples and development: a host of example.com, example.org or
// example.net (or a name under them), or under the reserved .example domain.
bool IsExampleAddress(const std::string& address);

// Prints what the courier in folder (as the platform library's path names it) is set to, with a
// warning for a development secret or an example address. Returns its result time limit, or
// fallback when it cannot be read.
std::chrono::seconds ReportCourierBeside(const std::string& libraryPath,
                                         std::chrono::seconds fallback);
