/*
 * Win32 calls that find the folder of the module holding this code, lock a file and replace one
 * file by another. A SimFileLock's lock lasts as long as the object, and the destructor undoes
 * only what the constructor managed to do. SimTemporaryPathBeside names a file in the target's own
 * folder, so SimReplaceFile can move it there without crossing volumes.
 */
#include <windows.h>

#include <string>

#include "platform/sim/sim_files.h"

std::string SimLibraryFolder() {
  HMODULE module = nullptr;
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&SimLibraryFolder), &module) == 0) {
    return "";
  }
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  // A path cut short is reported with the full size passed in, so MAX_PATH itself counts as
  // failure.
  if (length == 0 || length >= MAX_PATH) {
    return "";
  }
  const std::string whole(path, length);
  const std::size_t separator = whole.find_last_of("\\/");
  return separator == std::string::npos ? "." : whole.substr(0, separator);
}

SimFileLock::SimFileLock(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;
  }
  handle_ = file;
  OVERLAPPED whole{};
  // Waits for byte 0, which can be locked even in an empty file.
  held_ = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) != 0;
}

SimFileLock::~SimFileLock() {
  if (handle_ != nullptr) {
    if (held_) {
      OVERLAPPED whole{};
      UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &whole);
    }
    CloseHandle(static_cast<HANDLE>(handle_));
  }
}

std::string SimTemporaryPathBeside(const std::string& path) {
  return path + ".tmp" + std::to_string(static_cast<unsigned long>(GetCurrentProcessId()));
}

bool SimReplaceFile(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
