#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The folder part of path and the name after it: ("a/b", "c.txt") for "a/b/c.txt", ("", "c.txt")
// for "c.txt" (the working folder); on Windows "\\" and a drive's ":" end a folder too. The two
// joined by PathInFolder give path again.
void SplitPath(const std::string& path, std::string* folder, std::string* name);

// The names in folder (empty: the working folder) that start with prefix, "." and ".." left out;
// none when it cannot be read.
std::vector<std::string> NamesInFolder(const std::string& folder, const std::string& prefix);

// The number the system knows the running process by, and whether a process with that number is
// running now (true when that cannot be told).
std::uint32_t CurrentProcessNumber();
bool ProcessIsRunning(std::uint32_t number);

// Which file a path names, links followed: two paths with equal identities name one file.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && index == other.index;
  }
};

// True, with *identity, when path names a file or folder that can be looked at.
bool IdentifyFile(const std::string& path, FileIdentity* identity);

// The path of the running program, for IdentifyFile.
std::string RunningProgramPath();

// What an answer's path names, links followed: nothing yet, a regular file, or something else (a
// folder, a named pipe, a device, a terminal) that cannot be replaced by another file.
enum class PathHolds { kNothing, kRegularFile, kOther };
PathHolds LookAtAnswerPath(const std::string& path);

// The file that path names when it is a symbolic link to a regular file (the link's final
// target), else path itself. Windows: path itself (a link there is replaced).
std::string FollowedLink(const std::string& path);

// Whether two names in one folder name the same entry: equal bytes, or on Windows equal but for
// the case of A-Z.
bool SameNameInFolder(const std::string& a, const std::string& b);

// Whether the regular file at path opens for writing (opened without being emptied, closed at
// once): a file that is read-only, or in use on Windows, does not.
bool OpensForWriting(const std::string& path);
