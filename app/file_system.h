#pragma once

#include <string>

// Folders and files by name, as the verbs that write many files need them. Paths are those courier
// took from its command line: UTF-8 on Windows, handed to the system's wide calls; bytes unchanged
// elsewhere. The pair file_system_posix.cpp and file_system_win32.cpp is chosen by the build.

// The path of the file name in folder: name alone when folder is empty; otherwise joined with the
// system's separator unless folder already ends with one (or, on Windows, with a drive's ":").
std::string PathInFolder(const std::string& folder, const std::string& name);

// True when path names a folder (a link to one counts).
bool IsFolder(const std::string& path);

// Puts the file at from in to's place in one step, replacing a file there: a reader of to sees the
// old file or the new one whole, never a part. Both are in the same folder. False when it could not
// be done; both are then as they were.
bool MoveFileOver(const std::string& from, const std::string& to);

// Removes the file at path; false when it could not (it may not exist).
bool RemoveFile(const std::string& path);
