#include <windows.h>

#include <algorithm>
#include <string>

#include "app/file_replace.h"

namespace {

std::string LastError(const std::string& path) {
  return path + ": error " + std::to_string(GetLastError());
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& data,
                           const std::string& /*like*/, std::string* error) {
  const std::string temporary = path + ".courier-configure.tmp";
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = LastError(temporary);
    return false;
  }
  std::size_t written = 0;
  bool ok = true;
  while (ok && written < data.size()) {
    DWORD chunk = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - written, 1 << 20));
    ok = WriteFile(file, data.data() + written, want, &chunk, nullptr) != 0 && chunk > 0;
    written += chunk;
  }
  // The bytes are on the disk before the name points at them.
  ok = ok && FlushFileBuffers(file) != 0;
  if (!ok) {
    *error = LastError(temporary);
  }
  CloseHandle(file);
  if (ok && MoveFileExA(temporary.c_str(), path.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    *error = LastError(path);
    ok = false;
  }
  if (!ok) {
    DeleteFileA(temporary.c_str());
  }
  return ok;
}
