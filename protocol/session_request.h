#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The requests of a session (courier -session), read from standard input: one per line,
//
//   ID VERB [ELEMENT ...]
//
// ID is chosen by the game (1 to kRequestIdMaxBytes of A-Z a-z 0-9 '_' '-' '.'), then one space,
// then exactly what follows the program's name on a command line (elements split at single
// spaces, a path or a board name that holds spaces between double quotes). A line ends with LF; a
// CR right before it is dropped. Two requests are the session's own: "ID store" and "ID end".

inline constexpr std::size_t kRequestIdMaxBytes = 64;
// The longest line a session reads, its LF included; the bytes of a longer one are not kept.
inline constexpr std::size_t kRequestLineMaxBytes = 65536;

struct SessionRequest {
  enum Problem {
    kNone,
    kNoId,      // the line does not start with an ID and a space
    kTooLong,   // longer than kRequestLineMaxBytes
    kZeroByte,  // a zero byte in the line
    kNoVerb,    // nothing after the ID
  };
  Problem problem = kNone;
  std::string id;    // "-" when the line has none that can be told
  std::string tail;  // after the ID and its space
};

// ReadRequest()
//
// The request of one line (without its LF, and without its CR). tooLong: the line ran over
// kRequestLineMaxBytes; line then holds its first bytes only.
SessionRequest ReadRequest(const std::string& line, bool tooLong);

// The words of a problem, for a session's message.
const char* RequestProblemText(SessionRequest::Problem problem);

// Cuts the bytes standard input gives into lines, keeping at most kRequestLineMaxBytes of any, so
// that a game that writes a line without end never makes courier hold more than that.
class RequestLines {
 public:
  // Takes the next bytes; each line they complete is added to *lines (its LF and a CR before it
  // dropped), with *tooLong (one flag per line) set for those that ran over the limit.
  void Feed(const char* bytes, std::size_t count, std::vector<std::string>* lines,
            std::vector<bool>* tooLong);
  // At the end of input: the last line, when it has no LF; false when there is none.
  bool Rest(std::string* line, bool* tooLong);

 private:
  std::string line_;
  bool over_ = false;
};
