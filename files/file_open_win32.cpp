#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "files/file_open.h"
#include "protocol/utf16_win32.h"

namespace {

// Opens what path names, with access (0: only to look at it), without waiting on it:
// FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened, so that it can be named as one rather than
// refused as if access were denied, and opening a pipe fails when it is busy rather than waiting.
// *notAFile says what it is when it is no disk file.
HANDLE OpenAndLook(const std::string& path, DWORD access, std::string* notAFile) {
  notAFile->clear();
  const HANDLE handle = CreateFileW(
      Utf16FromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return handle;
  }
  const DWORD type = GetFileType(handle);
  BY_HANDLE_FILE_INFORMATION information{};
  if (type != FILE_TYPE_DISK) {
    *notAFile = type == FILE_TYPE_PIPE ? "a pipe" : "a device";
  } else if (!GetFileInformationByHandle(handle, &information)) {
    *notAFile = "not a regular file";
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *notAFile = "a folder";
  }
  return handle;
}

}  // namespace

std::FILE* OpenFileToRead(const std::string& path, std::string* notAFile) {
  const HANDLE handle = OpenAndLook(path, GENERIC_READ, notAFile);
  if (handle == INVALID_HANDLE_VALUE) {
    // What does not open for reading may still be there: a pipe busy with another client, a
    // device that takes no reader. A disk file that does not open (no permission, in use) leaves
    // *notAFile empty.
    if (GetLastError() == ERROR_PIPE_BUSY) {
      *notAFile = "a pipe";
    } else {
      LookAtPath(path, notAFile);
    }
    return nullptr;
  }
  if (!notAFile->empty()) {
    CloseHandle(handle);
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "rb");
  if (file == nullptr) {
    _close(descriptor);  // closes the handle too
  }
  return file;
}

std::FILE* OpenFileToWrite(const std::string& path) {
  return _wfopen(Utf16FromUtf8(path).c_str(), L"wb");
}

bool LookAtPath(const std::string& path, std::string* notAFile) {
  if (GetFileAttributesW(Utf16FromUtf8(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
    notAFile->clear();
    return false;
  }
  const HANDLE handle = OpenAndLook(path, 0, notAFile);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
  }
  return true;
}
