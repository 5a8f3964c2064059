#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include "app/session_input.h"

namespace {

// The process id of the process that started this one, or 0.
DWORD StarterId() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return 0;
  }
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD starter = 0;
  const DWORD own = GetCurrentProcessId();
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == own) {
      starter = entry.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return starter;
}

}  // namespace

SessionInput::SessionInput() {
  const DWORD starter = StarterId();
  const HANDLE process = starter == 0 ? nullptr : OpenProcess(SYNCHRONIZE, FALSE, starter);
  starter_ = reinterpret_cast<std::intptr_t>(process);
}

void SessionInput::Release() {
  if (starter_ != 0) {
    CloseHandle(reinterpret_cast<HANDLE>(starter_));
  }
}

SessionInput::Read SessionInput::Take(char* buffer, std::size_t capacity, std::size_t* count,
                                      std::chrono::milliseconds limit) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) {
    return kEnded;
  }
  DWORD toRead = static_cast<DWORD>(capacity);
  if (GetFileType(input) == FILE_TYPE_PIPE) {
    // A pipe is looked at, never read while empty: ReadFile would wait until the game writes.
    DWORD available = 0;
    if (PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) {
      if (available == 0) {
        Sleep(static_cast<DWORD>(limit.count()));
        return kNothing;
      }
      toRead = available < toRead ? available : toRead;
    } else if (GetLastError() == ERROR_BROKEN_PIPE) {
      return kEnded;  // the game has closed its end
    }
    // A pipe that cannot be looked at (one Wine was handed by a Linux process) is read as it is:
    // the read waits for the game's next line, pumping nothing meanwhile.
  }
  DWORD read = 0;
  if (!ReadFile(input, buffer, toRead, &read, nullptr) || read == 0) {
    return kEnded;
  }
  *count = read;
  return kBytes;
}

bool SessionInput::StarterRunning() const {
  return starter_ == 0 ||
         WaitForSingleObject(reinterpret_cast<HANDLE>(starter_), 0) == WAIT_TIMEOUT;
}
