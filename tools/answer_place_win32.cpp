#include <windows.h>

#include "protocol/utf16_win32.h"
#include "tools/answer_place.h"

bool CanMakeFileIn(const std::string& folder) {
  // FILE_FLAG_DELETE_ON_CLOSE: the file goes with its handle, even if the doctor were stopped.
  const std::string probe =
      folder + ".courier-doctor-probe-" + std::to_string(GetCurrentProcessId());
  const HANDLE handle =
      CreateFileW(Utf16FromUtf8(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  CloseHandle(handle);
  return true;
}

std::string FolderOfPath(const std::string& path) {
  // "C:answer.txt" is in drive C's working folder: "C:" names it.
  const std::size_t separator = path.find_last_of("/\\:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}
