#include <windows.h>

#include <cstdio>

#include "protocol/utf16_win32.h"
#include "tools/path_output.h"

void PrintPath(const std::string& path) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == nullptr || output == INVALID_HANDLE_VALUE || !GetConsoleMode(output, &mode)) {
    std::fputs(path.c_str(), stdout);
    return;
  }
  // What the C runtime holds goes out first, so that the lines keep their order.
  std::fflush(stdout);
  const std::wstring wide = Utf16FromUtf8(path);
  DWORD written = 0;
  WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}
