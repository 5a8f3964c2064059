#include <windows.h>

#include <cstdint>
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

// The largest library taken: the platform's is well under a megabyte.
constexpr LONGLONG kLibraryMaxBytes = LONGLONG{64} << 20;

// Reads size bytes at offset of file; false when the file ends first or a read fails.
bool ReadAt(HANDLE file, uint64_t offset, void* bytes, DWORD size) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  return ReadFile(file, bytes, size, &read, &at) != 0 && read == size;
}

// A little-endian field of bytes.
uint32_t Field(const unsigned char* bytes, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) {
    value = (value << 8) | bytes[i];
  }
  return value;
}

// Whether the extent of size bytes at offset lies within a file of fileSize bytes.
bool Within(uint64_t offset, uint64_t size, uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

// Why the file at path is no whole Windows library, or an empty string when it may be handed to
// the system's loader (which also speaks for a path that names nothing). Only a disk file of a
// sane size is taken, never a device or a pipe, and its headers, section table and every
// section's bytes must lie within it: a copy cut short never reaches the loader.
std::string NotAWholeLibrary(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return std::string();
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return "a folder, not a library file";
  }
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return "cannot be opened: " + SystemMessage(GetLastError());
  }
  std::string why;
  LARGE_INTEGER size{};
  const DWORD type = GetFileType(file);
  if (type == FILE_TYPE_CHAR) {
    why = "a device, not a library file";
  } else if (type == FILE_TYPE_PIPE) {
    why = "a named pipe, not a library file";
  } else if (type != FILE_TYPE_DISK || GetFileSizeEx(file, &size) == 0) {
    why = "not a regular file";
  } else if (size.QuadPart > kLibraryMaxBytes) {
    why = "larger than " + std::to_string(kLibraryMaxBytes >> 20) + " MiB, no library";
  }
  const auto fileSize = static_cast<uint64_t>(size.QuadPart);
  unsigned char dos[64] = {};
  if (why.empty() && !ReadAt(file, 0, dos, sizeof dos)) {
    why = "too short for a library's header (" + std::to_string(fileSize) + " bytes)";
  }
  if (why.empty() && (dos[0] != 'M' || dos[1] != 'Z')) {
    why = "not a Windows library (no MZ header)";
  }
  // The signature and file header, then the optional header, whose SizeOfHeaders sits at the same
  // place in either form (PE32 or PE32+).
  const uint64_t pe = Field(dos + 0x3C, 4);
  unsigned char header[24] = {};
  if (why.empty() &&
      (!Within(pe, sizeof header, fileSize) || !ReadAt(file, pe, header, sizeof header) ||
       Field(header, 4) != 0x00004550)) {  // "PE\0\0"
    why = "not a whole Windows library (no PE header within the file)";
  }
  const uint32_t sections = Field(header + 6, 2);
  const uint32_t optionalSize = Field(header + 20, 2);
  unsigned char optional[64] = {};
  if (why.empty() &&
      (optionalSize < sizeof optional || !Within(pe + sizeof header, optionalSize, fileSize) ||
       !ReadAt(file, pe + sizeof header, optional, sizeof optional))) {
    why = "cut short: its optional header lies past the file's end";
  }
  const uint64_t table = pe + sizeof header + optionalSize;
  if (why.empty() &&
      (Field(optional + 60, 4) > fileSize || !Within(table, uint64_t{sections} * 40, fileSize))) {
    why = "cut short: its headers lie past the file's end (" + std::to_string(fileSize) + " bytes)";
  }
  for (uint32_t i = 0; why.empty() && i < sections; ++i) {
    unsigned char section[40] = {};
    if (!ReadAt(file, table + uint64_t{i} * 40, section, sizeof section)) {
      why = "its section table cannot be read";
      break;
    }
    const uint32_t rawSize = Field(section + 16, 4);
    const uint32_t rawStart = Field(section + 20, 4);
    if (rawSize > 0 && !Within(rawStart, rawSize, fileSize)) {
      why = "cut short: a section's bytes (from " + std::to_string(rawStart) + ", " +
            std::to_string(rawSize) + " of them) lie past the file's end (" +
            std::to_string(fileSize) + " bytes)";
    }
  }
  CloseHandle(file);
  return why;
}

Opened Open(const std::wstring& path) {
  // No dialog of the system's for a library that is missing or damaged: courier has no window
  // and must never stop a player's game with a box of its own.
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  Opened opened;
  opened.error = NotAWholeLibrary(path);
  if (opened.error.empty()) {
    // LOAD_WITH_ALTERED_SEARCH_PATH: the library's own dependencies are looked for beside it
    // first.
    opened.module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (opened.module == nullptr) {
      opened.error = SystemMessage(GetLastError());
    }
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
