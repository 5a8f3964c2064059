#include <windows.h>

#include <string>

#include "platform/library_loader.h"

namespace {

// The full path of the running program, or empty when it cannot be told.
std::wstring ProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return std::wstring();
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // cut short: try again with more room
  }
}

// The text in codePage: the ANSI code page (CP_ACP) or UTF-8.
std::string Narrow(const std::wstring& text, UINT codePage = CP_ACP) {
  const int size = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return std::string();
  }
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
  narrow.resize(static_cast<size_t>(size) - 1);
  return narrow;
}

std::wstring Widen(const std::string& text) {
  const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (size <= 1) {
    return std::wstring();
  }
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], size);
  wide.resize(static_cast<size_t>(size) - 1);
  return wide;
}

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = "error " + std::to_string(code);
  if (length > 0 && text != nullptr) {
    std::string described(text, length);
    while (!described.empty() && (described.back() == '\n' || described.back() == '\r')) {
      described.pop_back();
    }
    message += ": " + described;
  }
  LocalFree(text);
  return message;
}

}  // namespace

const char* CourierProgramFileName() { return "courier.exe"; }

const char* PlatformLibraryFileName() {
  return sizeof(void*) == 8 ? "steam_api64.dll" : "steam_api.dll";
}

namespace {

struct Opened {
  HMODULE module = nullptr;
  std::string error;
};

Opened Open(const std::wstring& path) {
  // No dialog of the system's for a library that is missing or damaged: courier has no window
  // and must never stop a player's game with a box of its own.
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  Opened opened;
  // LOAD_WITH_ALTERED_SEARCH_PATH: the library's own dependencies are looked for beside it first.
  opened.module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (opened.module == nullptr) {
    opened.error = SystemMessage(GetLastError());
  }
  SetThreadErrorMode(previousMode, nullptr);
  return opened;
}

}  // namespace

LoadedLibrary LoadedLibrary::BesideProgram(const char* fileName) {
  LoadedLibrary library;
  const std::wstring program = ProgramPath();
  const size_t slash = program.find_last_of(L"\\/");
  if (slash == std::wstring::npos) {
    library.path_ = fileName;
    library.error_ = "the program's own folder cannot be found";
    return library;
  }
  const std::wstring path = program.substr(0, slash + 1) + Widen(fileName);
  Opened opened = Open(path);
  library.handle_ = opened.module;
  library.path_ = Narrow(path);
  library.shownPath_ = Narrow(path, CP_UTF8);
  library.error_ = opened.error;
  return library;
}

LoadedLibrary LoadedLibrary::At(const std::string& path) {
  LoadedLibrary library;
  Opened opened = Open(Widen(path));
  library.handle_ = opened.module;
  library.path_ = path;
  library.error_ = opened.error;
  return library;
}

void* LoadedLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}
