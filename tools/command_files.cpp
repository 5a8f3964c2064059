#include "tools/command_files.h"

#include <cstdio>
#include <string>

#include "app/batch_file.h"
#include "app/verb_table.h"
#include "files/file_open.h"
#include "files/file_system.h"
#include "files/small_file.h"
#include "platform/library_loader.h"
#include "platform/steam_platform.h"
#include "protocol/exit_status.h"
#include "protocol/message_text.h"
#include "protocol/numeric_text.h"
#include "protocol/path_element.h"
#include "tools/answer_place.h"
#include "tools/path_output.h"

namespace {

// Prints why courier would not read the batch file; always false.
bool NotRead(const std::string& why) {
  std::printf("  not read: %s; courier would do nothing and end with status %d\n", why.c_str(),
              kExitBatchUnreadable);
  return false;
}

// Prints why courier would not write its answer, a path between before and after; always false.
bool NotWritten(const std::string& before, const std::string& path = std::string(),
                const std::string& after = std::string()) {
  std::printf("  %s", before.c_str());
  PrintPath(path);
  std::printf("%s; courier would write nothing and end with status %d\n", after.c_str(),
              kExitAnswerNotWritten);
  return false;
}

// Whether two paths name one file (links followed).
bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity first;
  FileIdentity second;
  return IdentifyFile(a, &first) && IdentifyFile(b, &second) && first == second;
}

NameQuestion QuestionOf(const BatchOperation& operation) {
  const NameQuestion::Kind kind = QuestionKindOf(operation.verb->names);
  if (operation.verb->nameAt == 0) {
    return {NameQuestion::kReset, operation.verb->name, operation.line};
  }
  return {kind, operation.name, operation.line};
}

}  // namespace

bool CheckBatchFile(const ArgumentList& command, std::vector<NameQuestion>* questions) {
  const PathElement file = ReadPathElement(command, 1);
  if (!file.wellFormed) {
    std::printf("batch file:\n");
    return NotRead(std::string("its path ") + file.fault);
  }
  std::printf("batch file: ");
  PrintPath(file.path);
  std::printf("\n");
  std::string text;
  std::string what;
  switch (ReadSmallFile(file.path, kBatchFileMaxBytes, &text, &what)) {
    case SmallFileRead::kRead:
      break;
    case SmallFileRead::kMissing:
      return NotRead(
          "no such file, or it cannot be opened (a relative path starts from the working folder, "
          "the one the game starts courier in)");
    case SmallFileRead::kNotAFile:
      return NotRead(what + ", not a regular file");
    case SmallFileRead::kFailed:
      return NotRead("it cannot be read (an error while reading)");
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
    std::printf("answer file:\n  its path %s; courier would write nothing and end with status %d\n",
                out.fault, kExitAnswerNotWritten);
    return false;
  }
  if (out.path == "-") {
    std::printf("answer file: - (standard output)\n");
    return true;
  }
  std::printf("answer file: ");
  PrintPath(out.path);
  std::printf("\n");
  const std::string library = PlatformLibraryPath();
  if (!library.empty()) {
    std::string courierFolder;
    std::string libraryName;
    SplitPath(library, &courierFolder, &libraryName);
    if (SameFile(out.path, library)) {
      return NotWritten("it is the platform's library beside courier, never written over");
    }
    if (SameFile(out.path, PathInFolder(courierFolder, CourierProgramFileName()))) {
      return NotWritten("it is courier itself, never written over");
    }
  }
  std::string what;
  if (LookAtPath(out.path, &what)) {
    if (what == "a folder") {
      return NotWritten("it is a folder");
    }
    if (!what.empty()) {
      // A game may hand courier a pipe of its own on purpose: courier writes there as to a file.
      std::printf(
          "  it is %s, not a regular file: courier writes its answer there as to a file (a named "
          "pipe makes it wait until a reader opens the pipe)\n",
          what.c_str());
      return true;
    }
    if (!OpensForWriting(out.path)) {
      return NotWritten("it cannot be opened for writing");
    }
  }
  // A new answer goes into a part file beside OUT first, so its folder must take a new file even
  // when OUT is there already.
  const std::string folder = FolderOfPath(out.path);
  std::string folderWhat;
  if (!folder.empty() && (!LookAtPath(folder, &folderWhat) || folderWhat != "a folder")) {
    return NotWritten("its folder ", folder, " does not exist");
  }
  return CanMakeFileIn(folder) ||
         NotWritten("its folder ", folder.empty() ? std::string("(the working folder)") : folder,
                    " takes no new file from courier");
}

bool CheckIconFolder(const ArgumentList& command) {
  const PathElement out = ReadPathElement(command, 1);
  std::printf("icon folder: ");
  if (out.next >= command.Count()) {
    std::printf(
        "\n  none after OUT (its quotes hold every element); courier would end with status "
        "%d\n",
        kExitTooFewElements);
    return false;
  }
  const PathElement folder = ReadPathElement(command, out.next);
  if (!folder.wellFormed) {
    std::printf("\n  its path %s; courier would call nothing and end with status %d\n",
                folder.fault, kExitIconFolderUnusable);
    return false;
  }
  PrintPath(folder.path);
  std::printf("\n");
  if (!IsFolder(folder.path)) {
    std::printf("  not a folder that exists; courier would call nothing and end with status %d\n",
                kExitIconFolderUnusable);
    return false;
  }
  if (!CanMakeFileIn(PathInFolder(folder.path, ""))) {
    std::printf(
        "  it takes no new file from courier; courier would save no icon and end with "
        "status %d\n",
        kExitIconNotWritten);
    return false;
  }
  std::printf("  a folder courier can save icons in\n");
  return true;
}

bool CheckPlayerId(const ArgumentList& command) {
  const PathElement out = ReadPathElement(command, 1);
  std::printf("player:\n");
  if (out.next >= command.Count()) {
    std::printf(
        "  none after OUT (its quotes hold every element); courier would end with status %d\n",
        kExitTooFewElements);
    return false;
  }
  const std::string& text = command.At(out.next);
  uint64_t id = 0;
  if (!StrictSteamIdFromText(text, &id)) {
    std::printf(
        "  \"%s\" is no player's id (1 to 20 digits, from 1 to 18446744073709551615); courier "
        "would call nothing and end with status %d\n",
        ShownInMessage(text).c_str(), kExitLeaderboardArgumentRefused);
    return false;
  }
  std::printf("  %llu, a player's id courier takes\n", static_cast<unsigned long long>(id));
  return true;
}
