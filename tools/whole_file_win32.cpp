#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "tools/whole_file.h"

std::FILE* OpenRegularFile(const std::string& path, std::string* why) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    *why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
               ? std::string("no such file")
               : "cannot be read (error " + std::to_string(error) + ")";
    return nullptr;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *why = "a directory";
    return nullptr;
  }
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *why = "cannot be read (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  // A disk file only: a device (NUL, CON, COM1) or a pipe is refused before anything is read.
  const DWORD type = GetFileType(handle);
  BY_HANDLE_FILE_INFORMATION information{};
  if (type == FILE_TYPE_CHAR) {
    *why = "a device";
  } else if (type == FILE_TYPE_PIPE) {
    *why = "a named pipe";
  } else if (type != FILE_TYPE_DISK || GetFileInformationByHandle(handle, &information) == 0 ||
             (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *why = "not a regular file";
  } else {
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
      CloseHandle(handle);
      *why = "cannot be read";
      return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (file == nullptr) {
      _close(descriptor);  // closes the handle too
      *why = "cannot be read";
    }
    return file;
  }
  CloseHandle(handle);
  return nullptr;
}
