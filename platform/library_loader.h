#pragma once

#include <string>

// A shared library loaded by full path, never from the system's search path, and kept for the
// life of the process. The file is opened without waiting and checked before the system's loader
// sees it, so that a named pipe, a device or a copy cut short ends in an error, never in a wait
// or a signal inside the loader. The loader is a pair of files chosen by the build:
// library_loader_win32.cpp and library_loader_posix.cpp.
class LoadedLibrary {
 public:
  // Loads fileName from the folder that holds the running program.
  static LoadedLibrary BesideProgram(const char* fileName);
  // Loads the library at path.
  static LoadedLibrary At(const std::string& path);

  bool Loaded() const { return handle_ != nullptr; }
  // The full path that was tried, in the system's narrow encoding.
  const std::string& Path() const { return path_; }
  // The same path for a person to read: in UTF-8 on Windows, so that a folder the ANSI code page
  // cannot spell keeps its name (files/file_open.h opens it); Path() elsewhere.
  const std::string& ShownPath() const { return shownPath_.empty() ? path_ : shownPath_; }
  // Why loading failed, in one line: the file's fault when it was refused before the system's
  // loader saw it (no regular file, over the size bound, cut short: the library's headers or the
  // bytes it maps lying past the file's end), otherwise the system's words; empty once loaded.
  const std::string& Error() const { return error_; }
  // The address of an exported function or object, or null when the library does not export it.
  void* Symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string shownPath_;  // empty: path_
  std::string error_;
};

// The file name of the platform's client library for this build: steam_api.dll (32-bit Windows),
// steam_api64.dll (64-bit Windows) or libsteam_api.so.
const char* PlatformLibraryFileName();

// courier's own file name on this system: courier.exe on Windows, courier elsewhere.
const char* CourierProgramFileName();
