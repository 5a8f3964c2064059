#include "protocol/utf16_win32.h"

#include <windows.h>

std::wstring Utf16FromUtf8(const std::string& text) {
  if (text.empty()) {
    return std::wstring();
  }
  const int size = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
  if (count > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], count);
  }
  return wide;
}

namespace {

std::string Narrow(const std::wstring& text, UINT codePage) {
  if (text.empty()) {
    return std::string();
  }
  const int size = static_cast<int>(text.size());
  const int count =
      WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
  if (count > 0) {
    WideCharToMultiByte(codePage, 0, text.data(), size, &narrow[0], count, nullptr, nullptr);
  }
  return narrow;
}

}  // namespace

std::string Utf8FromUtf16(const std::wstring& text) { return Narrow(text, CP_UTF8); }

std::string AnsiFromUtf16(const std::wstring& text) { return Narrow(text, CP_ACP); }
