#pragma once

#include <cstddef>
#include <string>

// Reading a file the game names, whole, and writing courier's answer to one. Paths are opened by
// files/file_open.h: UTF-8 on Windows, bytes unchanged elsewhere.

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

// Writes text to the file at path whole, or leaves it as it was: when path names nothing yet or a
// regular file (a symbolic link to one: the file it points to), the text goes into a part file
// beside it that then takes its place (files/part_file.h), so that a full disk, a file-size limit
// or a run killed meanwhile leaves the old file whole; a file that does not open for writing
// (read-only) is not replaced. What cannot be replaced by another file (a named pipe, a terminal, a
// device) is opened and written in place: a named pipe waits for its reader, as a game that hands
// courier a pipe of its own expects. "-" is standard output, flushed. True only when every byte was
// written, flushed and closed without an error: a full device, a pipe whose reader has gone
// (courier never dies of it) or a failed flush is false.
bool WriteAnswer(const std::string& path, const std::string& text);

// Where an answer to "-" goes: standard output, unless a session (app/session.h) takes such
// answers into its replies while it runs. write is handed each whole answer and says whether it
// was taken; null sends answers to standard output again.
using AnswerTaker = bool (*)(const std::string& text, void* context);
void TakeStandardOutputAnswers(AnswerTaker write, void* context);
