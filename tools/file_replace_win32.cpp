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

// Makes a new temporary file beside target, under a name no other run uses: the process's id
// and a count. CREATE_NEW: whatever is already there (a file left by a run that was stopped, a
// link planted there) is never opened or followed; the next name is tried instead.
HANDLE CreateTemporary(const std::string& target, std::string* temporary) {
  static unsigned count = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = target + ".courier-configure." + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(count++) + ".tmp";
    HANDLE file = CreateFileA(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE ||
        (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)) {
      return file;
    }
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool PrepareReplacement(const std::string& path, const std::string& data, const std::string& like,
                        PreparedReplacement* prepared, std::string* error) {
  prepared->target = Target(path);
  const DWORD likeAttributes =
      like.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(like.c_str());
  const bool readOnly =
      likeAttributes != INVALID_FILE_ATTRIBUTES && (likeAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  HANDLE file = CreateTemporary(prepared->target, &prepared->temporary);
  const std::string& temporary = prepared->temporary;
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
