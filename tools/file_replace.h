#pragma once

#include <string>

// Replacing files so that each holds either its old bytes or all of the new ones, never a mix,
// in two steps so that several files can be prepared before any is replaced: the new bytes go to
// a temporary file beside the target (PrepareReplacement), made new under a name of the process's
// own so that nothing already there is opened, followed or waited on, which then takes the
// target's place in one step (CommitReplacement). A path that is a symbolic link is followed: the
// file it points to is replaced and the link stays. A pair of files chosen by the build:
// file_replace_win32.cpp and file_replace_posix.cpp.

struct PreparedReplacement {
  std::string target;     // the file that is replaced (a symbolic link's target)
  std::string temporary;  // the new bytes, beside it
};

// Writes data to a temporary file beside path's target, and flushes it to the disk. The new file
// takes the permissions of like (a path, or empty for the system's default): its mode, or on
// Windows its read-only attribute. On failure nothing is left behind and error says why.
bool PrepareReplacement(const std::string& path, const std::string& data, const std::string& like,
                        PreparedReplacement* prepared, std::string* error);

// Puts the prepared bytes in the target's place in one step, a read-only target included. On
// failure the target is unchanged, the temporary file removed, and error says why.
bool CommitReplacement(const PreparedReplacement& prepared, std::string* error);

// Removes a prepared temporary file that will not be used.
void DiscardReplacement(const PreparedReplacement& prepared);
