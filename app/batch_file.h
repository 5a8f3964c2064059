#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The operations of a batch file, one per line, each written as courier's own command line
// writes it: "-achv NAME", "-stats NAME VALUE", "-statf NAME VALUE", "-indicate NAME CURRENT MAX"
// or "-clear", elements separated by single spaces. Lines end with LF (a CR right before it is
// dropped; the last line may lack its LF); empty lines and lines that start with '#' are skipped.

// The longest name a line may give, in bytes: the platform's limit for statistic and achievement
// names.
inline constexpr std::size_t kBatchNameMaxBytes = 128;
// The largest batch file courier reads, in bytes.
inline constexpr std::size_t kBatchFileMaxBytes = 1048576;

struct BatchOperation {
  enum Kind { kAchievement, kStat, kFloatStat, kProgress, kReset };
  Kind kind = kReset;
  std::size_t line = 0;  // counted from 1
  std::string name;      // empty for kReset
  int32_t value = 0;     // kStat's value, read like atoi; kProgress's current count
  int32_t maximum = 0;   // kProgress's maximum
  float floatValue = 0;  // kFloatStat's value
};

struct BatchFile {
  enum Problem {
    kNone,
    kNotAnOperation,    // a line that is none of the operations above, as written there
    kNotAFiniteNumber,  // a -statf line whose value is no finite float (app/float_text.h)
  };
  Problem problem = kNone;
  std::size_t problemLine = 0;             // the first bad line, counted from 1
  std::string problemText;                 // what is wrong with it, in a few words
  std::vector<BatchOperation> operations;  // all of them when problem is kNone, else none
};

// ParseBatchFile()
//
// Reads every line of text; the first bad line ends the reading, and then no operation is given.
BatchFile ParseBatchFile(const std::string& text);
