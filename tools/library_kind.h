#pragma once

// courier-doctor's look at a platform library courier could not load: what the file is, read
// from its header (a Windows PE file's machine, a Linux ELF file's class and machine), so that a
// library of the other architecture is named as such, with the package that loads it, instead of
// the system's "error 193" or "wrong ELF class".

#include <string>
#include <vector>

// Why the library at path was not loaded, in one line: when its header shows another
// architecture than the one this courier loads (ownFileName: steam_api.dll, steam_api64.dll or
// libsteam_api.so), which it is and which package to take; when it is no library at all, that;
// otherwise (no such file, or a library of the right kind that failed for another reason) the
// system's own words, systemError.
std::string WhyNotLoaded(const std::string& path, const std::string& systemError,
                         const char* ownFileName);

// One line for each other platform library in folder (a path ending in its separator, or empty
// for the working folder) under the name another package's courier loads, saying what it is and
// which package loads it; nothing when there is none.
std::vector<std::string> OtherLibrariesIn(const std::string& folder, const char* ownFileName);
