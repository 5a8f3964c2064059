#pragma once

#include <cstdio>
#include <string>

// Opening the files a game names. A path is the text courier took from its command line: UTF-8 on
// Windows, opened through the system's wide calls so that any folder a player has can be named;
// bytes handed to the system unchanged elsewhere. The pair file_open_posix.cpp and
// file_open_win32.cpp is chosen by the build.

// OpenFileToRead()
//
// Opens a regular file for reading in binary, without waiting on what the path names: a named
// pipe, a folder or a device is refused at once, and *notAFile then says what it is ("a folder",
// "a named pipe (FIFO)", "a device", "a socket", ...), also when it does not open at all (a
// socket never does). Returns nullptr with *notAFile empty when nothing is there, or a regular file
// that cannot be opened (no permission).
std::FILE* OpenFileToRead(const std::string& path, std::string* notAFile);

// OpenFileToWrite()
//
// Opens path for writing in binary, made or emptied first. Whatever the path names is opened as a
// file is: a named pipe then waits until a reader opens its other end, as a game that hands
// courier a pipe of its own expects.
std::FILE* OpenFileToWrite(const std::string& path);

// LookAtPath()
//
// Whether path names anything, looked at without opening it; when it does, *notAFile is empty for a
// regular file and otherwise says what it is, in OpenFileToRead's words.
bool LookAtPath(const std::string& path, std::string* notAFile);
