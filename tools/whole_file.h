#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Reading files for the developer tools, with the reason in words when one cannot be read. Only a
// regular file is read: a folder, a named pipe or a device is refused at once, never waited on
// or read without end, and a read stops at a bound. Nothing is thrown. A pair of files chosen by
// the build: whole_file_posix.cpp and whole_file_win32.cpp (narrow paths, as the tools are given
// them).

// The most a program or a library read whole may hold: far more than any courier build.
inline constexpr std::size_t kWholeFileMaxBytes = std::size_t{64} << 20;

// Opens the regular file at path for reading, in binary, without waiting on what path names.
// nullptr when it cannot, with the reason (one line, without path): "no such file", "a
// directory", "a named pipe (FIFO)", "a device", "cannot be read (...)".
std::FILE* OpenRegularFile(const std::string& path, std::string* why);

// Reads all of the regular file at path into bytes when it holds at most limit bytes; false with
// the reason (one line, without path) when it cannot: OpenRegularFile's, "larger than N MiB" or
// "cannot be read".
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes,
                   std::string* why);
