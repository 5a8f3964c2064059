#pragma once

#include <cstdint>
#include <string>

// One line of the simulated platform's journal. Arguments are added in order, each after one
// space, in the journal's notation; Write() appends the line to the file named by
// COURIER_SIM_JOURNAL and flushes it before returning, so a crash loses nothing already done.
class JournalLine {
 public:
  explicit JournalLine(const char* event);

  // A string argument: quoted, with " and \ escaped and bytes outside 0x20..0x7E as \xNN.
  JournalLine& Text(const char* text);
  JournalLine& Signed(int32_t value);
  JournalLine& Unsigned(uint64_t value);
  JournalLine& Bool(bool value);
  // A float in the fewest significant digits (at most 9) that read back as the same float.
  JournalLine& Float(float value);
  JournalLine& Null();
  // A word written as it stands, such as found=true.
  JournalLine& Word(const std::string& word);
  // The call handle that a call hands back: " -> N".
  JournalLine& Returns(uint64_t handle);
  // The answer of an operation that says whether it did what it was asked: " -> false" when it did
  // not; nothing when it did, so a line of an accepted operation reads as it always has.
  JournalLine& Answer(bool done);

  void Write() const;

 private:
  std::string line_;
};

// The journal's notation of a string argument, quotes included.
std::string QuoteForJournal(const char* text);
