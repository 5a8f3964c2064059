/*
 * Guards that keep an answer from landing on a file the run depends on or writes itself. Both let
 * "-" through at once, then compare by file identity, so that links and other spellings of a path
 * match too. A match prints one line to standard error and returns true.
 */
#include "files/own_files.h"

#include <cstdio>

#include "files/file_system.h"
#include "protocol/message_text.h"

namespace {

// An empty path, or one that cannot be identified, matches nothing: an empty libraryPath is simply
// no match.
bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity first;
  FileIdentity second;
  return !a.empty() && !b.empty() && IdentifyFile(a, &first) && IdentifyFile(b, &second) &&
         first == second;
}

}  // namespace

bool AnswerOverOwnFile(const PathElement& out, const std::string& libraryPath) {
  if (out.path == "-") {
    return false;
  }
  const char* what = nullptr;
  if (SameFile(out.path, RunningProgramPath())) {
    what = "courier itself";
  } else if (SameFile(out.path, libraryPath)) {
    what = "the platform's library courier uses";
  }
  if (what == nullptr) {
    return false;
  }
  std::fprintf(stderr, "courier: %s: %s; an answer is never written over it\n",
               ShownInMessage(out.asPassed).c_str(), what);
  return true;
}

bool AnswerIsFileInFolder(const PathElement& out, const std::string& folder,
                          const std::string& name) {
  if (out.path == "-") {
    return false;
  }
  std::string outFolder;
  std::string outName;
  SplitPath(out.path, &outFolder, &outName);
  // Folder and name are compared separately, since an icon not written yet has no file to
  // identify.
  const bool sameEntry =
      SameNameInFolder(outName, name) &&
      SameFile(outFolder.empty() ? "." : outFolder, folder.empty() ? "." : folder);
  if (!sameEntry && !SameFile(out.path, PathInFolder(folder, name))) {
    return false;
  }
  std::fprintf(stderr,
               "courier: %s: the icon file %s of this run; the answer is not written there\n",
               ShownInMessage(out.asPassed).c_str(), name.c_str());
  return true;
}
