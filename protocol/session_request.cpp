#include "protocol/session_request.h"

namespace {

bool IsIdByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

void DropCarriageReturn(std::string* line) {
  if (!line->empty() && line->back() == '\r') {
    line->pop_back();
  }
}

}  // namespace

SessionRequest ReadRequest(const std::string& line, bool tooLong) {
  SessionRequest request;
  std::size_t end = 0;
  while (end < line.size() && end < kRequestIdMaxBytes && IsIdByte(line[end])) {
    ++end;
  }
  const bool idWhole = end > 0 && end < line.size() && line[end] == ' ';
  request.id = idWhole ? line.substr(0, end) : std::string("-");
  if (tooLong) {
    request.problem = SessionRequest::kTooLong;
  } else if (!idWhole) {
    request.problem = SessionRequest::kNoId;
  } else if (line.find('\0') != std::string::npos) {
    request.problem = SessionRequest::kZeroByte;
  } else if (end + 1 == line.size()) {
    request.problem = SessionRequest::kNoVerb;
  } else {
    request.tail = line.substr(end + 1);
  }
  return request;
}

const char* RequestProblemText(SessionRequest::Problem problem) {
  switch (problem) {
    case SessionRequest::kNoId:
      return "the line does not start with an id and a space";
    case SessionRequest::kTooLong:
      return "the line is longer than 65536 bytes";
    case SessionRequest::kZeroByte:
      return "a zero byte in the line";
    case SessionRequest::kNoVerb:
      return "nothing after the id";
    case SessionRequest::kNone:
      break;
  }
  return "";
}

void RequestLines::Feed(const char* bytes, std::size_t count, std::vector<std::string>* lines,
                        std::vector<bool>* tooLong) {
  for (std::size_t i = 0; i < count; ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      DropCarriageReturn(&line_);
      lines->push_back(line_);
      tooLong->push_back(over_);
      line_.clear();
      over_ = false;
    } else if (line_.size() + 1 < kRequestLineMaxBytes) {
      line_.push_back(c);
    } else {
      over_ = true;
    }
  }
}

bool RequestLines::Rest(std::string* line, bool* tooLong) {
  if (line_.empty() && !over_) {
    return false;
  }
  DropCarriageReturn(&line_);
  *line = line_;
  *tooLong = over_;
  line_.clear();
  over_ = false;
  return true;
}
