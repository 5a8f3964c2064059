/*
 * Reads a whole file under a size limit and writes answers by the route their path calls for.
 * ReadSmallFile gathers the bytes in a local string and hands them to *text only on success.
 * WriteAnswer gives "-" to the registered taker, or to stdout when there is none; other paths are
 * replaced through a part file or, for kOther, written in place. The taker is process-wide, so it
 * must be set before the answers it is to receive.
 */
#include "files/small_file.h"

#include <cstdio>
#include <utility>

#include "files/file_open.h"
#include "files/file_system.h"
#include "files/part_file.h"

SmallFileRead ReadSmallFile(const std::string& path, std::size_t limit, std::string* text,
                            std::string* what) {
  std::FILE* file = OpenFileToRead(path, what);
  if (file == nullptr) {
    return what->empty() ? SmallFileRead::kMissing : SmallFileRead::kNotAFile;
  }
  std::string bytes;
  char buffer[16384];
  bool failed = false;
  for (;;) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
    bytes.append(buffer, count);
    // Checked after each block, so at most 16384 bytes beyond limit are ever held.
    if (bytes.size() > limit) {
      break;
    }
    // A short count means the end or an error; only ferror tells them apart.
    if (count < sizeof buffer) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  if (bytes.size() > limit) {
    return SmallFileRead::kTooLarge;
  }
  if (failed) {
    return SmallFileRead::kFailed;
  }
  *text = std::move(bytes);
  return SmallFileRead::kRead;
}

namespace {

AnswerTaker g_answerTaker = nullptr;
void* g_answerTakerContext = nullptr;

}  // namespace

void TakeStandardOutputAnswers(AnswerTaker write, void* context) {
  g_answerTaker = write;
  g_answerTakerContext = context;
}

bool WriteAnswer(const std::string& path, const std::string& text) {
  if (path == "-" && g_answerTaker != nullptr) {
    return g_answerTaker(text, g_answerTakerContext);
  }
  if (path == "-") {
    // An answer that fits the stream's buffer is only written out by the flush: its result is the
    // one that tells.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    const bool flushed = std::fflush(stdout) == 0;
    return written && flushed;
  }
  const PathHolds holds = LookAtAnswerPath(path);
  if (holds != PathHolds::kOther) {
    // A file that courier could not write in place is not replaced either: a read-only answer
    // file stays the game's.
    const std::string target = FollowedLink(path);
    if (holds == PathHolds::kRegularFile && !OpensForWriting(target)) {
      return false;
    }
    std::string folder;
    std::string name;
    SplitPath(target, &folder, &name);
    return !name.empty() && WriteFileWhole(folder, name, text);
  }
  std::FILE* file = OpenFileToWrite(path);
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose runs even after a short write, and its flush may be the first to meet an error.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
