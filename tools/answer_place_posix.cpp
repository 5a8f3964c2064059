#include <fcntl.h>
#include <unistd.h>

#include "tools/answer_place.h"

bool CanMakeFileIn(const std::string& folder) {
  const std::string probe = folder + ".courier-doctor-probe-" + std::to_string(getpid());
  const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    return false;
  }
  close(descriptor);
  unlink(probe.c_str());
  return true;
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
