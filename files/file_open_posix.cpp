#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_open.h"

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a named pipe (FIFO)";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a regular file";
}

}  // namespace

std::FILE* OpenFileToRead(const std::string& path, std::string* notAFile) {
  notAFile->clear();
  // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer, for ever.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    // What does not open may still be there: a socket (ENXIO), a device without its driver. A
    // regular file that does not open (no permission) leaves *notAFile empty.
    LookAtPath(path, notAFile);
    return nullptr;
  }
  struct stat status {};
  const bool known = fstat(descriptor, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    *notAFile = known ? KindOf(status.st_mode) : "not a regular file";
    close(descriptor);
    return nullptr;
  }
  // A regular file's reads never wait, with or without O_NONBLOCK.
  std::FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) {
    close(descriptor);
  }
  return file;
}

std::FILE* OpenFileToWrite(const std::string& path) { return std::fopen(path.c_str(), "wbe"); }

bool LookAtPath(const std::string& path, std::string* notAFile) {
  notAFile->clear();
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    *notAFile = KindOf(status.st_mode);
  }
  return true;
}
