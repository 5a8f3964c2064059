#include <windows.h>

#include <algorithm>
#include <string>

#include "tools/file_replace.h"

namespace {

std::string LastError(const std::string& path) {
  return path + ": error " + std::to_string(GetLastError());
}

// The file path names: a symbolic link's final target, or path itself when it is no link.
std::string Target(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return path;
  }
  char final[MAX_PATH * 4];
  const DWORD length = GetFinalPathNameByHandleA(file, final, sizeof final, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  return length > 0 && length < sizeof final ? std::string(final, length) : path;
}

}  // namespace

bool PrepareReplacement(const std::string& path, const std::string& data, const std::string& like,
                        PreparedReplacement* prepared, std::string* error) {
  prepared->target = Target(path);
  prepared->temporary = prepared->target + ".courier-configure.tmp";
  const std::string& temporary = prepared->temporary;
  const DWORD likeAttributes =
      like.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(like.c_str());
  const bool readOnly =
      likeAttributes != INVALID_FILE_ATTRIBUTES && (likeAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  // A temporary file left read-only by an earlier run could not be opened for writing.
  SetFileAttributesA(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
  // CREATE_ALWAYS: a temporary file left behind by an earlier run loses its old bytes.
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
  // A read-only program stays read-only: the new file is made so before it takes the place.
  if (ok && readOnly && SetFileAttributesA(temporary.c_str(), FILE_ATTRIBUTE_READONLY) == 0) {
    *error = LastError(temporary);
    ok = false;
  }
  if (!ok) {
    DeleteFileA(temporary.c_str());
  }
  return ok;
}

bool CommitReplacement(const PreparedReplacement& prepared, std::string* error) {
  // Windows refuses to replace a read-only file: the attribute is lifted for the one step and
  // put back should it fail (the new file carries its own).
  const DWORD targetAttributes = GetFileAttributesA(prepared.target.c_str());
  const bool targetReadOnly = targetAttributes != INVALID_FILE_ATTRIBUTES &&
                              (targetAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (targetReadOnly) {
    const DWORD writable = targetAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(prepared.target.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL);
  }
  if (MoveFileExA(prepared.temporary.c_str(), prepared.target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    *error = LastError(prepared.target);
    if (targetReadOnly) {
      SetFileAttributesA(prepared.target.c_str(), targetAttributes);
    }
    DiscardReplacement(prepared);
    return false;
  }
  return true;
}

void DiscardReplacement(const PreparedReplacement& prepared) {
  SetFileAttributesA(prepared.temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(prepared.temporary.c_str());
}
