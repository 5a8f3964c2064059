#include "protocol/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the digits that start at p.
const char* SkipDigits(const char* p) {
  while (IsDigit(*p)) {
    ++p;
  }
  return p;
}

// Whether text is a decimal number in the notation FloatFromText takes, nothing before or after.
bool IsDecimalNumber(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-') {
    ++p;
  }
  const char* integerEnd = SkipDigits(p);
  bool anyDigit = integerEnd != p;
  p = integerEnd;
  if (*p == '.') {
    const char* fractionEnd = SkipDigits(p + 1);
    anyDigit = anyDigit || fractionEnd != p + 1;
    p = fractionEnd;
  }
  if (!anyDigit) {
    return false;
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') {
      ++p;
    }
    const char* exponentEnd = SkipDigits(p);
    if (exponentEnd == p) {
      return false;
    }
    p = exponentEnd;
  }
  return *p == '\0';
}

}  // namespace

bool FloatFromText(const char* text, float* value) {
  // Only '.' can be the decimal point here, and courier never sets a locale, so strtof reads the
  // checked text in the C locale's notation.
  if (!IsDecimalNumber(text)) {
    return false;
  }
  const float parsed = std::strtof(text, nullptr);
  if (!std::isfinite(parsed)) {
    return false;
  }
  *value = parsed;
  return true;
}

std::string TextOfFloat(float value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-inf" : "inf";
  }
  char text[32] = {};
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) {
      break;  // nine digits always read back; -0 and 0 compare equal and print their own sign
    }
  }
  return text;
}

std::string TextOfDouble(double value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-inf" : "inf";
  }
  char text[40] = {};
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) {
      break;  // seventeen digits always read back
    }
  }
  // A whole number may be shorter in plain digits: 30, not 3e+01.
  if (std::fabs(value) < 1e17 && std::trunc(value) == value) {
    char plain[24] = {};
    std::snprintf(plain, sizeof plain, "%.0f", value);
    if (std::strlen(plain) <= std::strlen(text)) {
      return plain;
    }
  }
  return text;
}
