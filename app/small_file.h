#pragma once

#include <cstddef>
#include <string>

// Reading a file the game names, whole, and writing courier's answer to one. Paths are byte
// strings handed to the C library unchanged (the process's ANSI code page on Windows).

enum class SmallFileRead {
  kRead,      // *text holds the whole file
  kMissing,   // no such file, or it cannot be opened for reading
  kFailed,    // it could be opened but not read (a folder, an I/O error)
  kTooLarge,  // it holds more than the limit's bytes; *text holds nothing of it
};

// Reads the file at path, in bytes, when it holds at most limit bytes.
SmallFileRead ReadSmallFile(const std::string& path, std::size_t limit, std::string* text);

// Writes text to the file at path, made or emptied first, and closes it; "-" is standard output
// (flushed). True only when every byte was written and the file closed without an error.
bool WriteAnswer(const std::string& path, const std::string& text);
