#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace

bool PrepareReplacement(const std::string& path, const std::string& data, const std::string& like,
                        PreparedReplacement* prepared, std::string* error) {
  prepared->target = Target(path);
  prepared->temporary = prepared->target + ".courier-configure.tmp";
  const std::string& temporary = prepared->temporary;
  mode_t mode = 0755;
  struct stat existing {};
  if (!like.empty() && stat(like.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  }
  // O_TRUNC: a temporary file left behind by an earlier run loses its old bytes.
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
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
