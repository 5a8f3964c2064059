/*
 * Creates, fills and closes a part file through Win32 calls, keeping the HANDLE as an integer in
 * handle_ between them.
 */
#include <windows.h>

#include "files/part_file.h"
#include "protocol/utf16_win32.h"

namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

bool PartFile::OpenNew(const std::string& path, bool* exists) {
  // CREATE_NEW: made now or not at all; whatever has the name already (a link included) is left.
  const HANDLE handle = CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Create tries its next name only when *exists is true; another error ends its search.
    const DWORD error = GetLastError();
    *exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return false;
  }
  *exists = false;
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool PartFile::WriteBytes(const char* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    // WriteFile takes a 32-bit length, so 600 MiB goes out as 256, 256 and 88 MiB.
    const DWORD chunk =
        static_cast<DWORD>(size - written > 0x10000000 ? 0x10000000 : size - written);
    DWORD count = 0;
    if (!WriteFile(HandleOf(handle_), data + written, chunk, &count, nullptr) || count == 0) {
      return false;
    }
    written += count;
  }
  return true;
}

bool PartFile::Close() {
  const HANDLE handle = HandleOf(handle_);
  // Cleared even if CloseHandle fails, so the destructor does not close it again.
  handle_ = -1;
  return CloseHandle(handle) != 0;
}

void PartFile::TakePermissionsOf(const std::string& /*path*/) {}
