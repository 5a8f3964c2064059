#include "files/part_file.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/file_system.h"

namespace {

// Tries this many names of this run's own before giving up: each taken one is a leftover of a run
// that had this process's number, or something put there on purpose.
constexpr int kNamesTried = 16;

// The process's number in a part file's name after the target's prefix, or 0 when rest ("4711-0"
// and ".part") is no part file's.
std::uint32_t ProcessOfPart(const std::string& rest) {
  const std::string ending = ".part";
  if (rest.size() <= ending.size() ||
      rest.compare(rest.size() - ending.size(), ending.size(), ending) != 0) {
    return 0;
  }
  const std::string middle = rest.substr(0, rest.size() - ending.size());
  const std::size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size() || dash > 10) {
    return 0;
  }
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    const char c = middle[i];
    if (i == dash) {
      continue;
    }
    if (c < '0' || c > '9') {
      return 0;
    }
    if (i < dash) {
      number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
  }
  return number > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(number);
}

// The names in folder that may be part files (".", then ".part" at the end), listed once per run
// and folder: a run that writes many files into one folder (the icons of -icons) reads the folder
// once, not once per file. What a run that ends after this listing leaves behind is removed by a
// later run.
std::vector<std::string>& PartNamesIn(const std::string& folder) {
  static std::map<std::string, std::vector<std::string>> listed;
  const auto found = listed.find(folder);
  if (found != listed.end()) {
    return found->second;
  }
  std::vector<std::string> names;
  const std::string ending = ".part";
  for (std::string& name : NamesInFolder(folder, ".")) {
    if (name.size() > ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      names.push_back(std::move(name));
    }
  }
  return listed.emplace(folder, std::move(names)).first->second;
}

// Removes the part files for the file name in folder whose runs have ended.
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  const std::uint32_t own = CurrentProcessNumber();
  std::vector<std::string>& names = PartNamesIn(folder);
  for (auto it = names.begin(); it != names.end();) {
    const std::uint32_t process =
        it->compare(0, prefix.size(), prefix) == 0 ? ProcessOfPart(it->substr(prefix.size())) : 0;
    if (process != 0 && process != own && !ProcessIsRunning(process)) {
      RemoveFile(PathInFolder(folder, *it));
      it = names.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

bool PartFile::Create(const std::string& folder, const std::string& name) {
  target_ = PathInFolder(folder, name);
  const std::string prefix = "." + name + ".";
  RemoveLeftovers(folder, prefix);
  const std::string stem = prefix + std::to_string(CurrentProcessNumber()) + "-";
  for (int count = 0; count < kNamesTried; ++count) {
    const std::string path = PathInFolder(folder, stem + std::to_string(count) + ".part");
    bool exists = false;
    if (OpenNew(path, &exists)) {
      path_ = path;
      TakePermissionsOf(target_);
      return true;
    }
    if (!exists) {
      break;
    }
  }
  failed_ = true;
  return false;
}

bool PartFile::Write(const std::string& bytes) {
  if (failed_ || handle_ == -1 || !WriteBytes(bytes.data(), bytes.size())) {
    failed_ = true;
  }
  return !failed_;
}

bool PartFile::Commit() {
  if (handle_ == -1) {
    return false;
  }
  const bool closed = Close();
  if (failed_ || !closed || !MoveFileOver(path_, target_)) {
    failed_ = true;
    RemoveFile(path_);
    return false;
  }
  committed_ = true;
  return true;
}

PartFile::~PartFile() {
  if (handle_ != -1) {
    Close();
  }
  if (!path_.empty() && !committed_) {
    RemoveFile(path_);
  }
}

bool WriteFileWhole(const std::string& folder, const std::string& name, const std::string& bytes) {
  PartFile part;
  return part.Create(folder, name) && part.Write(bytes) && part.Commit();
}
