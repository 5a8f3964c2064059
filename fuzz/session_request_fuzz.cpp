// A session's standard input, on arbitrary bytes given in arbitrary pieces: every line is cut where
// its LF is whatever the pieces, none kept longer than the limit, and every request read from one
// has an id of the allowed bytes or "-", and a problem or a tail that holds no zero byte.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/session_request.h"

namespace {

void Check(const std::string& line, bool tooLong) {
  if (line.size() >= kRequestLineMaxBytes || line.find('\n') != std::string::npos) {
    __builtin_trap();
  }
  const SessionRequest request = ReadRequest(line, tooLong);
  if (request.id.empty() || request.id.size() > kRequestIdMaxBytes ||
      (tooLong && request.problem != SessionRequest::kTooLong)) {
    __builtin_trap();
  }
  for (const char c : request.id) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!allowed) {
      __builtin_trap();
    }
  }
  if (request.problem == SessionRequest::kNone &&
      (request.tail.empty() || request.tail.find('\0') != std::string::npos ||
       line.compare(line.size() - request.tail.size(), request.tail.size(), request.tail) != 0)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  // Byte 0 sets the pieces' size; the rest is what standard input gives, repeated so that a line
  // can run over the limit.
  const std::size_t piece = 1 + data[0] % 97;
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!input.empty() && data[0] >= 200) {
    while (input.size() < 2 * kRequestLineMaxBytes) {
      input += input;
    }
  }
  RequestLines lines;
  std::size_t whole = 0;
  for (std::size_t start = 0; start < input.size(); start += piece) {
    std::vector<std::string> complete;
    std::vector<bool> tooLong;
    const std::size_t count = std::min(piece, input.size() - start);
    lines.Feed(input.data() + start, count, &complete, &tooLong);
    if (complete.size() != tooLong.size()) {
      __builtin_trap();
    }
    for (std::size_t i = 0; i < complete.size(); ++i) {
      Check(complete[i], tooLong[i]);
    }
    whole += complete.size();
  }
  std::size_t ends = 0;
  for (const char c : input) {
    ends += c == '\n' ? 1 : 0;
  }
  if (whole != ends) {
    __builtin_trap();  // one line for each LF, whatever the pieces
  }
  std::string last;
  bool tooLong = false;
  if (lines.Rest(&last, &tooLong)) {
    Check(last, tooLong);
  }
  return 0;
}
