#pragma once

#include <string>

// Whether courier could write its answer to -read OUT at path (files/file_open.h's paths), for
// courier-doctor. The pair answer_place_posix.cpp and answer_place_win32.cpp is chosen by the
// build.

// CanMakeFileIn()
//
// Whether a new file can be made in folder (empty: the working folder). Asking the system is not
// enough (permissions, read-only volumes, access lists, an administrator's own rights all differ by
// system), so it is tried: an empty file with a name of its own (".courier-doctor-probe-" and the
// process's id) is made, only when no such file exists, and removed at once.
bool CanMakeFileIn(const std::string& folder);

// FolderOfPath()
//
// The folder part of path, separator included ("" when it has none: the working folder).
std::string FolderOfPath(const std::string& path);
