#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/whole_file.h"

std::FILE* OpenRegularFile(const std::string& path, std::string* why) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer, for ever.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    *why = errno == ENOENT || errno == ENOTDIR
               ? std::string("no such file")
               : std::string("cannot be read (") + std::strerror(errno) + ")";
    return nullptr;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    *why = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (S_ISDIR(status.st_mode)) {
    *why = "a directory";
  } else if (S_ISFIFO(status.st_mode)) {
    *why = "a named pipe (FIFO)";
  } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
    *why = "a device";
  } else if (S_ISSOCK(status.st_mode)) {
    *why = "a socket";
  } else if (!S_ISREG(status.st_mode)) {
    *why = "not a regular file";
  } else {
    // A regular file's reads never wait, with or without O_NONBLOCK.
    std::FILE* file = fdopen(descriptor, "rb");
    if (file != nullptr) {
      return file;
    }
    *why = std::string("cannot be read (") + std::strerror(errno) + ")";
  }
  close(descriptor);
  return nullptr;
}
