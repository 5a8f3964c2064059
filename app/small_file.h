#pragma once

#include <cstddef>
#include <string>

// Reading a file the game names, whole, and writing courier's answer to one. Paths are opened by
// app/file_open.h: UTF-8 on Windows, bytes unchanged elsewhere.

enum class SmallFileRead {
  kRead,      // *text holds the whole file
  kMissing,   // no such file, or it cannot be opened for reading
  kNotAFile,  // a folder, a named pipe, a device: *what says which; nothing was read or waited on
  kFailed,    // it could be opened but not read (an I/O error)
  kTooLarge,  // it holds more than the limit's bytes; *text holds nothing of it
};

// Reads the regular file at path, in bytes, when it holds at most limit bytes. *what is set for
// kNotAFile.
SmallFileRead ReadSmallFile(const std::string& path, std::size_t limit, std::string* text,
                            std::string* what);

// Writes text to the file at path, made or emptied first, and closes it; "-" is standard output,
// flushed. True only when every byte was written, flushed and (for a file) closed without an error:
// a full device, a pipe whose reader has gone (courier never dies of it) or a failed flush is
// false.
bool WriteAnswer(const std::string& path, const std::string& text);

// Writes bytes to the file name in folder (app/file_system.h joins them) whole or not at all: first
// into a file of its own beside it ("." before the name, ".part" after it), which then takes the
// name's place in one step. A reader sees the old file or the new one, never a part of it. False
// when any of it failed; the file of its own is removed then, and a file already there stays as it
// was.
bool WriteWholeFile(const std::string& folder, const std::string& name, const std::string& bytes);
