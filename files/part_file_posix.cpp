#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/part_file.h"

bool PartFile::OpenNew(const std::string& path, bool* exists) {
  // O_EXCL: made now or not at all, a link there included (never followed, with O_NOFOLLOW too);
  // O_NONBLOCK: nothing already there is waited on.
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
           S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
  *exists = descriptor < 0 && errno == EEXIST;
  if (descriptor < 0) {
    return false;
  }
  handle_ = descriptor;
  return true;
}

bool PartFile::WriteBytes(const char* data, std::size_t size) {
  const int descriptor = static_cast<int>(handle_);
  std::size_t written = 0;
  while (written < size) {
    // A file-size limit fails the write (EFBIG): courier ignores SIGXFSZ.
    const ssize_t count = write(descriptor, data + written, size - written);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

bool PartFile::Close() {
  const int descriptor = static_cast<int>(handle_);
  handle_ = -1;
  return close(descriptor) == 0;
}

void PartFile::TakePermissionsOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    fchmod(static_cast<int>(handle_), status.st_mode & 0777);
  }
}
