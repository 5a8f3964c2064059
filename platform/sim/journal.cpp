#include "platform/sim/journal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/sim/sim_settings.h"

JournalLine::JournalLine(const char* event) : line_(event) {}

std::string QuoteForJournal(const char* text) {
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p == '"' || *p == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(*p);
    } else if (*p >= 0x20 && *p <= 0x7E) {
      quoted += static_cast<char>(*p);
    } else {
      quoted += "\\x";
      quoted += kHex[*p >> 4];
      quoted += kHex[*p & 0x0F];
    }
  }
  quoted += '"';
  return quoted;
}

JournalLine& JournalLine::Text(const char* text) {
  line_ += ' ';
  line_ += text == nullptr ? std::string("null") : QuoteForJournal(text);
  return *this;
}

JournalLine& JournalLine::Signed(int32_t value) { return Word(std::to_string(value)); }

JournalLine& JournalLine::Unsigned(uint64_t value) { return Word(std::to_string(value)); }

JournalLine& JournalLine::Bool(bool value) { return Word(value ? "true" : "false"); }

JournalLine& JournalLine::Float(float value) {
  char text[32] = "nan";
  if (!std::isnan(value)) {
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
      if (std::strtof(text, nullptr) == value) {
        break;
      }
    }
  }
  return Word(text);
}

JournalLine& JournalLine::Null() { return Word("null"); }

JournalLine& JournalLine::Word(const std::string& word) {
  line_ += ' ';
  line_ += word;
  return *this;
}

JournalLine& JournalLine::Returns(uint64_t handle) {
  line_ += " -> ";
  line_ += std::to_string(handle);
  return *this;
}

JournalLine& JournalLine::Answer(bool done) {
  if (!done) {
    line_ += " -> false";
  }
  return *this;
}

void JournalLine::Write() const {
  const std::string path = ReadSimSettings().journal;
  if (path.empty()) {
    return;
  }
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    std::fprintf(stderr, "COURIER_SIM_JOURNAL: cannot open \"%s\" for appending\n", path.c_str());
    std::exit(kSimUsageError);
  }
  std::fwrite(line_.data(), 1, line_.size(), file);
  std::fputc('\n', file);
  std::fclose(file);
}
