// The elements of -entries and -upload, read as courier reads them: byte 0 chooses the verb (bit 0:
// -upload, else -entries), the rest is the command's tail after the verb. Whatever the input, the
// reading ends in one of its outcomes or throws std::out_of_range (too few elements), and what it
// takes holds what the verbs rely on: a board name of 1 to 128 bytes, a range in order (a global
// one from rank 1) or 1 to 100 players' ids (none 0), at most 64 details, each detail and the score
// the strict reading of its element, the check text the elements joined by single spaces, a quoted
// board name in it with its quotes (and the name inside them holding a space, or empty). The
// escaped form of any name holds no control byte and reads back as the name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "protocol/argument_list.h"
#include "protocol/escaped_text.h"
#include "protocol/name_element.h"
#include "protocol/numeric_text.h"
#include "protocol/path_element.h"
#include "score/leaderboard_arguments.h"
#include "score/leaderboard_text.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// The strict reading, worked out another way: the text is what std::to_string writes for the
// value, give or take a '+' and leading zeros.
void CheckStrictNumber(const std::string& text) {
  int32_t value = 0;
  if (!StrictNumberFromText(text, &value)) {
    return;
  }
  std::string digits = text;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    digits.erase(0, 1);
  }
  const std::size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  const std::string expected = std::to_string(value);
  Require((negative && value != 0 ? "-" + digits : digits) == expected);
}

std::string Unescaped(const std::string& escaped) {
  std::string name;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      name += escaped[i];
    } else if (escaped.at(i + 1) == '\\') {
      name += '\\';
      ++i;
    } else {
      Require(escaped.at(i + 1) == 'x');
      name += static_cast<char>(std::strtoul(escaped.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    }
  }
  return name;
}

// The board name of a command that was read, found again after OUT (which may span elements) and,
// for an upload, SCORE: it is the name taken, either the element as passed or, between double
// quotes, a name without a quote that holds a space ("" alone gives the empty name, refused).
NameElement CheckedBoard(const ArgumentList& arguments, bool upload, const std::string& taken) {
  NameElement board =
      ReadNameElement(arguments, ReadPathElement(arguments, 1).next + (upload ? 1 : 0));
  Require(board.wellFormed && board.name == taken);
  Require(board.asPassed == board.name ||
          (board.asPassed == "\"" + board.name + "\"" &&
           board.name.find('"') == std::string::npos && board.name.find(' ') != std::string::npos));
  return board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) {
    return 0;
  }
  const bool upload = (data[0] & 1) != 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string escaped = EscapedName(rest);
  for (const char c : escaped) {
    Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  }
  Require(Unescaped(escaped) == rest);
  const ArgumentList arguments = SplitArguments((upload ? "-upload " : "-entries ") + rest);
  for (std::size_t i = 0; i < arguments.Count(); ++i) {
    CheckStrictNumber(arguments.At(i));
  }
  try {
    if (upload) {
      const UploadArguments read = ReadUploadArguments(arguments);
      Require(read.outcome != ArgumentsRead::kRefused || !read.refusal.empty());
      if (read.outcome == ArgumentsRead::kRead) {
        const UploadRequest& request = read.request;
        Require(!request.leaderboard.empty() && request.leaderboard.size() <= 128);
        Require(request.details.size() <= 64);
        Require(request.checkedText.size() >= request.leaderboard.size());
        // The board as the game passed it, quotes and all, is in the check text after SCORE.
        const NameElement board = CheckedBoard(arguments, true, request.leaderboard);
        Require(request.checkedText.find(" " + board.asPassed + " ") != std::string::npos);
        int32_t score = 0;
        Require(StrictNumberFromText(request.checkedText.substr(0, request.checkedText.find(' ')),
                                     &score) &&
                score == request.score);
      }
    } else {
      const EntriesArguments read = ReadEntriesArguments(arguments);
      Require(read.outcome != ArgumentsRead::kRefused || !read.refusal.empty());
      if (read.outcome == ArgumentsRead::kRead) {
        const EntriesRequest& request = read.request;
        Require(!request.leaderboard.empty() && request.leaderboard.size() <= 128);
        CheckedBoard(arguments, false, request.leaderboard);
        if (request.forUsers) {
          // Chosen players: 1 to 100 ids, none 0; the range is not used.
          Require(!request.users.empty() && request.users.size() <= 100);
          for (const SteamIdBits user : request.users) {
            Require(user != 0);
          }
        } else {
          Require(request.first <= request.last);
          Require(request.range != k_ELeaderboardDataRequestGlobal || request.first >= 1);
        }
      }
    }
  } catch (const std::out_of_range&) {
    // Too few elements: courier ends with status 2, having done nothing.
  }
  return 0;
}
