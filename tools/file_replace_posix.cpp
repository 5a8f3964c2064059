#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/file_replace.h"

namespace {

// The file path names: a symbolic link's final target, or path itself when it names no file yet.
std::string Target(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) {
    return path;
  }
  return resolved;
}

// Makes a new temporary file beside target, under a name no other run uses: the process's id
// and a count. O_EXCL|O_NOFOLLOW: whatever is already there (a file left by a run that was
// stopped, a symbolic link or a named pipe planted there) is never opened, followed or waited on;
// the next name is tried instead. The descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, mode_t mode, std::string* temporary) {
  static unsigned count = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = target + ".courier-configure." + std::to_string(getpid()) + "-" +
                 std::to_string(count++) + ".tmp";
    const int file = open(temporary->c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (file >= 0 || errno != EEXIST) {
      return file;
    }
  }
  return -1;
}

}  // namespace

bool PrepareReplacement(const std::string& path, const std::string& data, const std::string& like,
                        PreparedReplacement* prepared, std::string* error) {
  prepared->target = Target(path);
  mode_t mode = 0755;
  struct stat existing {};
  if (!like.empty() && stat(like.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  }
  const int file = CreateTemporary(prepared->target, mode, &prepared->temporary);
  const std::string& temporary = prepared->temporary;
  if (file < 0) {
    *error = temporary + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = write(file, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      *error = temporary + ": " + std::strerror(errno);
      close(file);
      unlink(temporary.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  // The bytes are on the disk before the name points at them.
  if (fchmod(file, mode) != 0 || fsync(file) != 0 || close(file) != 0) {
    *error = temporary + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool CommitReplacement(const PreparedReplacement& prepared, std::string* error) {
  if (std::rename(prepared.temporary.c_str(), prepared.target.c_str()) != 0) {
    *error = prepared.target + ": " + std::strerror(errno);
    unlink(prepared.temporary.c_str());
    return false;
  }
  return true;
}

void DiscardReplacement(const PreparedReplacement& prepared) { unlink(prepared.temporary.c_str()); }
