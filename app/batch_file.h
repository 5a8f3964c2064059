#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"

// The operations of a batch file, one per line, each written as courier's own command line
// writes it: "-achv NAME", "-stats NAME VALUE", "-statf NAME VALUE", "-indicate NAME CURRENT MAX",
// "-clear" or "-clearachv NAME", elements separated by single spaces. Lines end with LF (a CR right
// before it is dropped; the last line may lack its LF); empty lines and lines that start with '#'
// are skipped. A UTF-8 byte-order mark at the start (EF BB BF, which editors on Windows write when
// they save "UTF-8 with BOM") is skipped; a file that starts with a UTF-16 one (FF FE or FE FF) is
// not read.

// The longest name a line may give, in bytes: the platform's limit for statistic and achievement
// names.
inline constexpr std::size_t kBatchNameMaxBytes = 128;
// The largest batch file courier reads, in bytes.
inline constexpr std::size_t kBatchFileMaxBytes = 1048576;

struct Verb;  // app/verb_table.h

// One line's operation: a verb of the table that a batch may hold, with exactly its elements.
struct BatchOperation {
  const Verb* verb = nullptr;
  ArgumentList elements{{}};  // the verb first
  std::size_t line = 0;       // counted from 1
  std::string name;           // element 1 (at most kBatchNameMaxBytes); empty for -clear
};

struct BatchFile {
  enum Problem {
    kNone,
    kNotAnOperation,    // a line that is none of the operations above, as written there
    kNotAFiniteNumber,  // a -statf line whose value is no finite float (protocol/float_text.h)
    kUtf16Text,         // the whole file: it starts with a UTF-16 byte-order mark; no line read
  };
  Problem problem = kNone;
  std::size_t problemLine = 0;             // the first bad line, counted from 1; 0 for kUtf16Text
  std::string problemText;                 // what is wrong with it, in a few words
  std::vector<BatchOperation> operations;  // all of them when problem is kNone, else none
  bool utf8MarkSkipped = false;            // the file started with a UTF-8 byte-order mark
};

// ParseBatchFile()
//
// Reads every line of text; the first bad line ends the reading, and then no operation is given.
BatchFile ParseBatchFile(const std::string& text);

// The status courier ends with for a batch file with this problem (not kNone): 18 for a file it
// does not read, 19 for a line that is no operation, 15 for a -statf value that is no number.
ExitStatus BatchProblemStatus(BatchFile::Problem problem);
