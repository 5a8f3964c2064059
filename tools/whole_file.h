#pragma once

#include <string>

// Reading a whole file for the developer tools, with the reason in words when it cannot be read.
// A directory, a missing file or a read error is reported, never thrown.

// Why path cannot be read as a file ("no such file", "a directory"), or an empty string when it
// may be opened.
std::string Unreadable(const std::string& path);

// Reads all of path into bytes; false with the reason (one line, without path) when it cannot.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* why);
