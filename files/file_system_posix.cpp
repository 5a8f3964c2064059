/*
 * Answers questions about paths and processes with direct system calls and keeps no state between
 * them. IsFolder, IdentifyFile and LookAtAnswerPath ask stat, which follows links, while
 * FollowedLink asks lstat first so that it sees the link itself. A path call that fails comes back
 * as false, kNothing, an empty list or the path unchanged, without the reason.
 */
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "files/file_system.h"

std::string PathInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') {
    return folder + name;
  }
  return folder + "/" + name;
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// rename replaces a link at to, not the file it leads to, so a caller that must keep the link
// passes FollowedLink's result as to.
bool MoveFileOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

// The slash stays with the folder: "/c.txt" gives "/" and "c.txt", so the root is not mistaken for
// the empty working folder.
void SplitPath(const std::string& path, std::string* folder, std::string* name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder->clear();
    *name = path;
    return;
  }
  *folder = path.substr(0, slash + 1);
  *name = path.substr(slash + 1);
}

std::vector<std::string> NamesInFolder(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.empty() ? "." : folder.c_str()),
                                                    closedir);
  if (!listing) {
    return names;
  }
  while (const dirent* entry = readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

std::uint32_t CurrentProcessNumber() { return static_cast<std::uint32_t>(getpid()); }

bool ProcessIsRunning(std::uint32_t number) {
  // kill takes 0 and negative numbers as groups of processes: 4294967295 would become -1 and no
  // longer ask about one process.
  if (number == 0 || number > static_cast<std::uint32_t>(INT_MAX)) {
    return false;
  }
  // EPERM: it runs, as another user's.
  return kill(static_cast<pid_t>(number), 0) == 0 || errno != ESRCH;
}

bool IdentifyFile(const std::string& path, FileIdentity* identity) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    return false;
  }
  identity->volume = static_cast<std::uint64_t>(status.st_dev);
  identity->index = static_cast<std::uint64_t>(status.st_ino);
  return true;
}

std::string RunningProgramPath() { return "/proc/self/exe"; }

PathHolds LookAtAnswerPath(const std::string& path) {
  struct stat status {};
  // A link whose target is gone counts as nothing, since stat looks for the target.
  if (stat(path.c_str(), &status) != 0) {
    return PathHolds::kNothing;
  }
  return S_ISREG(status.st_mode) ? PathHolds::kRegularFile : PathHolds::kOther;
}

std::string FollowedLink(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return path;
  }
  // realpath allocates its result, freed below once copied; it gives null for a dangling link.
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return path;
  }
  std::string target = resolved;
  std::free(resolved);
  return target;
}

bool SameNameInFolder(const std::string& a, const std::string& b) { return a == b; }

bool OpensForWriting(const std::string& path) {
  // Without O_CREAT and O_TRUNC a missing file is not made and an existing one keeps its content.
  const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  close(descriptor);
  return true;
}
