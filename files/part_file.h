#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file courier makes for itself beside a file it writes whole: the new bytes go into it, and it
// then takes the target's name in one step, so that a reader of the target sees the old file or
// the new one, never a part. A part file is made new, by this run alone: it never opens what is
// already there (a link, a named pipe, another run's part file, a leftover), so nothing there is
// followed, written through or waited on. Its name is the target's, with "." before it and the
// process's number, a count and ".part" after it (".ACH_WIN.png.4711-0.part"); the part files of
// runs that are no longer running, left behind when one was killed, are removed as the next part
// file of the same target is made. The pair part_file_posix.cpp and part_file_win32.cpp is chosen
// by the build; part_file.cpp holds what both share.
class PartFile {
 public:
  PartFile() = default;
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  // Removes the part file unless it took its target's place.
  ~PartFile();

  // Makes a new, empty part file for the file name in folder (files/file_system.h joins them). The
  // new file takes the permissions of a regular file already at the target (POSIX). False when
  // none can be made.
  bool Create(const std::string& folder, const std::string& name);

  // Appends bytes; false (and every later call false) when they could not all be written: a full
  // disk, a file-size limit.
  bool Write(const std::string& bytes);

  // Closes the part file and puts it in its target's place, replacing what is there under that
  // name (a link there is replaced, not followed). False when a write, the close or the move
  // failed; the part file is removed then and the target is as it was.
  bool Commit();

 private:
  // The pair's own: open path as a new file, exclusively and without following a link; *exists
  // tells a name already taken apart from other failures.
  bool OpenNew(const std::string& path, bool* exists);
  bool WriteBytes(const char* data, std::size_t size);
  bool Close();
  void TakePermissionsOf(const std::string& path);

  std::string target_;
  std::string path_;
  std::intptr_t handle_ = -1;  // a descriptor (POSIX) or a HANDLE (Windows); -1 for none
  bool failed_ = false;
  bool committed_ = false;
};

// WriteFileWhole()
//
// Writes bytes to the file name in folder through a part file: true when the file now holds them
// all; false when any of it failed, and then the part file is gone and a file already there is
// as it was.
bool WriteFileWhole(const std::string& folder, const std::string& name, const std::string& bytes);
