#include "app/batch_run.h"

#include <cstdio>
#include <string>

#include "app/batch_file.h"
#include "app/verb_table.h"
#include "files/small_file.h"
#include "platform/steam_platform.h"
#include "protocol/message_text.h"
#include "protocol/path_element.h"

namespace {

// One line on standard error: "courier: FILE line N: WHAT".
void Report(const std::string& path, std::size_t line, const std::string& what) {
  std::fprintf(stderr, "courier: %s line %zu: %s\n", ShownInMessage(path).c_str(), line,
               what.c_str());
}

}  // namespace

ExitStatus RunBatch(const ArgumentList& arguments, const RunSettings& /*settings*/) {
  const PathElement file = ReadPathElement(arguments, 1);
  std::string text;
  if (!file.wellFormed) {
    std::fprintf(stderr, "courier: the batch file's path %s\n", file.fault);
    return kExitBatchUnreadable;
  }
  // Messages name the path in the bytes the game passed, control bytes shown.
  const std::string shownPath = ShownInMessage(file.asPassed);
  const char* path = shownPath.c_str();
  std::string what;
  switch (ReadSmallFile(file.path, kBatchFileMaxBytes, &text, &what)) {
    case SmallFileRead::kRead:
      break;
    case SmallFileRead::kMissing:
      std::fprintf(stderr, "courier: %s: no such file, or it cannot be opened\n", path);
      return kExitBatchUnreadable;
    case SmallFileRead::kNotAFile:
      std::fprintf(stderr, "courier: %s: %s, not a regular file\n", path, what.c_str());
      return kExitBatchUnreadable;
    case SmallFileRead::kFailed:
      std::fprintf(stderr, "courier: %s: cannot be read\n", path);
      return kExitBatchUnreadable;
    case SmallFileRead::kTooLarge:
      std::fprintf(stderr, "courier: %s: larger than %zu bytes\n", path, kBatchFileMaxBytes);
      return kExitBatchUnreadable;
  }
  const BatchFile batch = ParseBatchFile(text);
  if (batch.problem == BatchFile::kUtf16Text) {
    std::fprintf(stderr, "courier: %s: %s\n", path, batch.problemText.c_str());
  } else if (batch.problem != BatchFile::kNone) {
    Report(file.asPassed, batch.problemLine, batch.problemText);
  }
  if (batch.problem != BatchFile::kNone) {
    return BatchProblemStatus(batch.problem);
  }
  const UserStats stats = SteamUserStats();
  if (!stats) {
    return kExitNoInterface;
  }
  ExitStatus outcome = kExitDone;
  for (const BatchOperation& operation : batch.operations) {
    const BatchForm& form = *operation.verb->batch;
    if (!form.operate(stats, operation.elements) && outcome == kExitDone) {
      outcome = kExitOperationRefused;
      Report(file.asPassed, operation.line,
             std::string("the platform refused ") + form.call +
                 (operation.name.empty() ? std::string()
                                         : " \"" + ShownInMessage(operation.name) + "\""));
    }
  }
  return outcome;
}
