/*
 * Answers the same questions through the system's wide calls, turning each UTF-8 path into UTF-16
 * on the way in and found names back into UTF-8 on the way out. IdentifyFile and LookAtAnswerPath
 * share OpenToLookAt and close the handle it gives them before they return. Nothing is remembered
 * between calls, so an answer holds only for the moment it was taken.
 */
#include <windows.h>

#include "files/file_system.h"
#include "protocol/utf16_win32.h"

std::string PathInFolder(const std::string& folder, const std::string& name) {
  // "C:" must stay without a separator: "C:c.txt" is in the drive's current folder, "C:\c.txt" in
  // its root.
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\' || folder.back() == ':') {
    return folder + name;
  }
  return folder + "\\" + name;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf16FromUtf8(path).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit too, so a missing path would pass
  // for a folder without the first test.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of becoming a copy
// that readers could see half done.
bool MoveFileOver(const std::string& from, const std::string& to) {
  // Within one folder the system renames in one step; MOVEFILE_WRITE_THROUGH returns only once the
  // new name is on the disk.
  return MoveFileExW(Utf16FromUtf8(from).c_str(), Utf16FromUtf8(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(Utf16FromUtf8(path).c_str()) != 0; }

void SplitPath(const std::string& path, std::string* folder, std::string* name) {
  // The separator stays with the folder, so PathInFolder adds none: "C:c.txt" gives "C:" and
  // "c.txt", and joins back to the same text.
  const std::size_t end = path.find_last_of("/\\:");
  if (end == std::string::npos) {
    folder->clear();
    *name = path;
    return;
  }
  *folder = path.substr(0, end + 1);
  *name = path.substr(end + 1);
}

std::vector<std::string> NamesInFolder(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  // The search asks for every name and the prefix is compared below, byte for byte, so case counts
  // and a "*" in the prefix is no wildcard.
  const HANDLE search =
      FindFirstFileExW(Utf16FromUtf8(PathInFolder(folder, "*")).c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    return names;
  }
  // The first name is already in found, so it is handled before FindNextFileW overwrites it.
  do {
    const std::string name = Utf8FromUtf16(found.cFileName);
    if (name != "." && name != ".." && name.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(name);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::uint32_t CurrentProcessNumber() { return GetCurrentProcessId(); }

bool ProcessIsRunning(std::uint32_t number) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, number);
  if (process == nullptr) {
    // No such process; any other refusal (access denied) is one that runs.
    return GetLastError() != ERROR_INVALID_PARAMETER;
  }
  DWORD code = 0;
  // A process that has ended can still be opened while someone holds a handle to it, so its exit
  // code decides. A code that cannot be read counts as running.
  const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

namespace {

// Opens what path names only to look at it (a folder too), without waiting on it.
HANDLE OpenToLookAt(const std::string& path) {
  // Access 0 asks for neither reading nor writing, so a file others have open without sharing can
  // still be looked at. The caller closes the handle.
  return CreateFileW(Utf16FromUtf8(path).c_str(), 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

bool IdentifyFile(const std::string& path, FileIdentity* identity) {
  const HANDLE handle = OpenToLookAt(path);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  CloseHandle(handle);
  if (known) {
    identity->volume = information.dwVolumeSerialNumber;
    // The high half is widened before the shift, which a 32-bit value could not hold: high 1 and
    // low 2 give 4294967298.
    identity->index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  }
  return known;
}

std::string RunningProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) {
      return std::string();
    }
    // A path that does not fit is cut and its length given as the full buffer size, so only a
    // smaller length is a whole path. Otherwise the buffer doubles: 260, 520, 1040 characters.
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromUtf16(path.c_str());
    }
    path.resize(path.size() * 2);
  }
}

PathHolds LookAtAnswerPath(const std::string& path) {
  const HANDLE handle = OpenToLookAt(path);
  if (handle == INVALID_HANDLE_VALUE) {
    // A name that is there but cannot be opened (in use, denied) is left to the write to find.
    return GetFileAttributesW(Utf16FromUtf8(path).c_str()) == INVALID_FILE_ATTRIBUTES
               ? PathHolds::kNothing
               : PathHolds::kRegularFile;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  // The tests stop at the first that fails, so information is read only once it has been filled
  // in.
  const bool file = GetFileType(handle) == FILE_TYPE_DISK &&
                    GetFileInformationByHandle(handle, &information) &&
                    (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(handle);
  return file ? PathHolds::kRegularFile : PathHolds::kOther;
}

std::string FollowedLink(const std::string& path) { return path; }

bool SameNameInFolder(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A-Z are folded, so "Save.TXT" equals "save.txt", while the bytes of other letters in
    // UTF-8 must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

bool OpensForWriting(const std::string& path) {
  // OPEN_EXISTING neither makes nor empties the file. Sharing everything means that this open
  // fails over another's handle only when that one refuses writers.
  const HANDLE handle = CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  CloseHandle(handle);
  return true;
}
