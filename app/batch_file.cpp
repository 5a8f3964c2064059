#include "app/batch_file.h"

#include <string>
#include <utility>

#include "app/verb_table.h"
#include "protocol/argument_list.h"
#include "protocol/message_text.h"

namespace {

// Reads one line's elements into *operation; false with *problem and *what set when it is no
// operation.
bool ReadOperation(const ArgumentList& elements, BatchOperation* operation,
                   BatchFile::Problem* problem, std::string* what) {
  *problem = BatchFile::kNotAnOperation;
  const Verb* verb = FindVerb(elements.At(0));
  if (verb == nullptr || verb->batch == nullptr) {
    *what = "\"" + ShownInMessage(elements.At(0)) + "\" is no operation a batch carries out";
    return false;
  }
  if (elements.Count() != verb->elements) {
    *what = elements.At(0) + " takes " + std::to_string(verb->elements - 1) + " element(s), not " +
            std::to_string(elements.Count() - 1);
    return false;
  }
  if (verb->elements > 1) {
    operation->name = elements.At(1);
    if (operation->name.size() > kBatchNameMaxBytes) {
      *what = "a name longer than " + std::to_string(kBatchNameMaxBytes) + " bytes";
      return false;
    }
  }
  if (verb->batch->valueProblem != nullptr) {
    *what = verb->batch->valueProblem(elements);
    if (!what->empty()) {
      *problem = BatchFile::kNotAFiniteNumber;
      return false;
    }
  }
  operation->verb = verb;
  operation->elements = elements;
  return true;
}

bool StartsWith(const std::string& text, const char* start) {
  return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

}  // namespace

BatchFile ParseBatchFile(const std::string& text) {
  BatchFile batch;
  // A UTF-16 file would otherwise be refused for the zero bytes in its first line, which says
  // nothing of what to do about it.
  const struct {
    const char* bytes;
    const char* named;
  } kUtf16Marks[] = {{"\xFF\xFE", "FF FE"}, {"\xFE\xFF", "FE FF"}};
  for (const auto& mark : kUtf16Marks) {
    if (StartsWith(text, mark.bytes)) {
      batch.problem = BatchFile::kUtf16Text;
      batch.problemText = std::string("UTF-16 text (it starts with the byte-order mark ") +
                          mark.named + "), which courier does not read: save the file as UTF-8";
      return batch;
    }
  }
  std::size_t start = 0;
  if (StartsWith(text, "\xEF\xBB\xBF")) {
    batch.utf8MarkSkipped = true;
    start = 3;
  }
  std::size_t lineNumber = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line[0] == '#') {
      continue;
    }
    BatchOperation operation;
    operation.line = lineNumber;
    if (line.find('\0') != std::string::npos) {
      // No name handed to the platform can hold a zero byte: it would end there.
      batch.problem = BatchFile::kNotAnOperation;
      batch.problemText = "a zero byte in the line";
      batch.problemLine = lineNumber;
      batch.operations.clear();
      return batch;
    }
    if (!ReadOperation(SplitArguments(line), &operation, &batch.problem, &batch.problemText)) {
      batch.problemLine = lineNumber;
      batch.operations.clear();
      return batch;
    }
    batch.operations.push_back(std::move(operation));
  }
  batch.problem = BatchFile::kNone;
  return batch;
}

ExitStatus BatchProblemStatus(BatchFile::Problem problem) {
  switch (problem) {
    case BatchFile::kUtf16Text:
      return kExitBatchUnreadable;
    case BatchFile::kNotAFiniteNumber:
      return kExitNotAFiniteNumber;
    case BatchFile::kNone:
    case BatchFile::kNotAnOperation:
      break;
  }
  return kExitBatchLineRefused;
}
