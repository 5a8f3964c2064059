#pragma once

#include <string>

// Writes data to path so that path holds either its old bytes or all of the new ones, never a
// mix: the bytes go to a new file beside it, which then takes its place in one step. A new file
// takes the permissions of like (a path, or empty for the system's default). A pair of files
// chosen by the build: file_replace_win32.cpp and file_replace_posix.cpp.
bool ReplaceFileAtomically(const std::string& path, const std::string& data,
                           const std::string& like, std::string* error);
