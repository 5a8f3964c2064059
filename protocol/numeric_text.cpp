#include "protocol/numeric_text.h"

namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int32_t NumberFromText(const char* text) {
  const char* p = text;
  while (IsWhiteSpace(*p)) {
    ++p;
  }
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') {
    ++p;
  }
  // Accumulate the magnitude in 64 bits and stop growing it once it is past any 32-bit value.
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (magnitude <= limit) {
      magnitude = magnitude * 10 + (*p - '0');
    }
  }
  if (magnitude > limit) {
    magnitude = limit;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

bool StrictNumberFromText(const std::string& text, int32_t* value) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    at = 1;
  }
  if (at == text.size()) {
    return false;
  }
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') {
      return false;
    }
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > limit) {
      return false;
    }
  }
  *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

bool StrictPlayerIdFromText(const std::string& text, uint64_t* id) {
  if (text.empty() || text.size() > 20) {
    return false;
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    const auto digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) {
      return false;
    }
    value = value * 10 + digit;
  }
  if (value == 0) {
    return false;
  }
  *id = value;
  return true;
}
