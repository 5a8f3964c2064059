#pragma once

#include <string>

// What the simulated platform needs of the file system beyond reading and writing a file: a
// _posix/_win32 pair chosen by CMake.

// The folder that holds the simulated library itself (not the working folder), with no separator
// at its end; empty when the system does not tell.
std::string SimLibraryFolder();

// An exclusive lock on a lock file, taken by the constructor (waiting for any other process that
// holds it) and given back by the destructor. The lock file is made when missing and left behind.
class SimFileLock {
 public:
  explicit SimFileLock(const std::string& path);
  ~SimFileLock();
  SimFileLock(const SimFileLock&) = delete;
  SimFileLock& operator=(const SimFileLock&) = delete;
  // False when the lock file could not be opened or locked.
  bool Held() const { return held_; }

 private:
  bool held_ = false;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int descriptor_ = -1;
#endif
};

// A name for a temporary file beside path, of this process alone.
std::string SimTemporaryPathBeside(const std::string& path);

// Puts the file at from in the place of the file at to, in one step; false when it cannot.
bool SimReplaceFile(const std::string& from, const std::string& to);
