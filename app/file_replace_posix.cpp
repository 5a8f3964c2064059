#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/file_replace.h"

bool ReplaceFileAtomically(const std::string& path, const std::string& data,
                           const std::string& like, std::string* error) {
  const std::string temporary = path + ".courier-configure.tmp";
  mode_t mode = 0755;
  struct stat existing {};
  if (!like.empty() && stat(like.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  }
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
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    *error = path + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}
