#pragma once

#include <string>

// PrintPath()
//
// Prints a path (files/file_open.h's text) on standard output so that the one who reads it sees the
// folder's real name: on Windows a console is written through its wide calls (any name shows,
// whatever the console's code page), and anything else (a file, a pipe) gets the path in UTF-8;
// elsewhere the path's bytes go out unchanged.
void PrintPath(const std::string& path);
