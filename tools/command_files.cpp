#include "tools/command_files.h"

#include <cstdio>
#include <string>

#include "app/batch_file.h"
#include "app/exit_status.h"
#include "app/path_element.h"
#include "app/small_file.h"

namespace {

// Prints why courier would not read the batch file; always false.
bool NotRead(const std::string& why) {
  std::printf("  not read: %s; courier would do nothing and end with status %d\n", why.c_str(),
              kExitBatchUnreadable);
  return false;
}

NameQuestion QuestionOf(const BatchOperation& operation) {
  switch (operation.kind) {
    case BatchOperation::kAchievement:
    case BatchOperation::kProgress:
      return {NameQuestion::kAchievement, operation.name, operation.line};
    case BatchOperation::kStat:
      return {NameQuestion::kStatistic, operation.name, operation.line};
    case BatchOperation::kFloatStat:
      return {NameQuestion::kFloatStatistic, operation.name, operation.line};
    case BatchOperation::kReset:
      break;
  }
  return {NameQuestion::kReset, std::string(), operation.line};
}

}  // namespace

bool CheckBatchFile(const ArgumentList& command, std::vector<NameQuestion>* questions) {
  const PathElement file = ReadPathElement(command, 1);
  if (!file.wellFormed) {
    std::printf("batch file:\n");
    return NotRead("its path has no closing quote");
  }
  std::printf("batch file: %s\n", file.path.c_str());
  std::string text;
  switch (ReadSmallFile(file.path, kBatchFileMaxBytes, &text)) {
    case SmallFileRead::kRead:
      break;
    case SmallFileRead::kMissing:
      return NotRead(
          "no such file, or it cannot be opened (a relative path starts from the working folder, "
          "the one the game starts courier in)");
    case SmallFileRead::kFailed:
      return NotRead("it cannot be read (a folder, or an error while reading)");
    case SmallFileRead::kTooLarge:
      return NotRead("larger than " + std::to_string(kBatchFileMaxBytes) + " bytes");
  }
  const BatchFile batch = ParseBatchFile(text);
  if (batch.problem == BatchFile::kUtf16Text) {
    return NotRead(batch.problemText);
  }
  if (batch.utf8MarkSkipped) {
    std::printf("  it starts with a UTF-8 byte-order mark, which courier skips\n");
  }
  if (batch.problem != BatchFile::kNone) {
    std::printf("  line %zu: %s; courier would do nothing and end with status %d\n",
                batch.problemLine, batch.problemText.c_str(), BatchProblemStatus(batch.problem));
    return false;
  }
  if (batch.operations.empty()) {
    std::printf("  no operations: courier would only store statistics\n");
  } else {
    std::printf("  %zu operation(s), in this order, then one store\n", batch.operations.size());
  }
  for (const BatchOperation& operation : batch.operations) {
    questions->push_back(QuestionOf(operation));
  }
  return true;
}

bool CheckAnswerPath(const ArgumentList& command) {
  const PathElement out = ReadPathElement(command, 1);
  if (!out.wellFormed) {
    std::printf(
        "answer file:\n  its path has no closing quote; courier would write nothing and end with "
        "status %d\n",
        kExitAnswerNotWritten);
    return false;
  }
  if (out.path == "-") {
    std::printf("answer file: - (standard output)\n");
  } else {
    std::printf("answer file: %s\n", out.path.c_str());
  }
  return true;
}
