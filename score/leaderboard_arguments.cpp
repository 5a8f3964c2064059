#include "score/leaderboard_arguments.h"

#include <cstddef>
#include <vector>

#include "protocol/message_text.h"
#include "protocol/numeric_text.h"
#include "protocol/path_element.h"
#include "score/leaderboard_text.h"

namespace {

std::string Refusal(std::size_t index, const std::string& element, const char* why) {
  return "element " + std::to_string(index) + " (\"" + ShownInMessage(element) + "\"): " + why;
}

// Judges the elements in order; the first refusal is kept.
class Judge {
 public:
  explicit Judge(const ArgumentList& arguments) : arguments_(arguments) {}

  bool Refused() const { return !refusal_.empty(); }
  const std::string& RefusalText() const { return refusal_; }

  void Refuse(std::size_t index, const char* why) {
    if (refusal_.empty()) {
      refusal_ = Refusal(index, arguments_.At(index), why);
    }
  }

  int32_t Number(std::size_t index) {
    int32_t value = 0;
    if (!StrictNumberFromText(arguments_.At(index), &value)) {
      Refuse(index, "not a 32-bit integer");
    }
    return value;
  }

  void BoardName(std::size_t index, std::string* name) {
    *name = arguments_.At(index);
    if (name->empty() || name->size() > static_cast<std::size_t>(k_cchLeaderboardNameMax)) {
      Refuse(index, "a board name has 1 to 128 bytes");
    }
  }

  void Board(std::size_t index, BoardChoice* how) {
    if (!BoardChoiceFromText(arguments_.At(index), how)) {
      Refuse(index,
             "not find or create:SORT:DISPLAY (SORT ascending or descending, DISPLAY numeric, "
             "seconds or milliseconds)");
    }
  }

 private:
  const ArgumentList& arguments_;
  std::string refusal_;
};

// Reads OUT, element 1, into read->out; false, with the outcome set, when its quote is not closed.
// *next is the index of the element after it.
template <typename Read>
bool ReadOut(const ArgumentList& arguments, Read* read, std::size_t* next) {
  const PathElement out = ReadPathElement(arguments, 1);
  if (!out.wellFormed) {
    read->outcome = ArgumentsRead::kPathNotWellFormed;
    return false;
  }
  read->out = out.path;
  *next = out.next;
  return true;
}

}  // namespace

EntriesArguments ReadEntriesArguments(const ArgumentList& arguments) {
  EntriesArguments read;
  std::size_t at = 0;
  if (!ReadOut(arguments, &read, &at)) {
    return read;
  }
  const std::string& kind = arguments.At(at + 2);
  const bool ranged = kind == "global" || kind == "around";
  if (ranged) {
    arguments.At(at + 4);  // both numbers must be there before anything is judged
  }
  Judge judge(arguments);
  EntriesRequest& request = read.request;
  judge.BoardName(at, &request.leaderboard);
  judge.Board(at + 1, &request.how);
  if (kind == "friends") {
    request.range = k_ELeaderboardDataRequestFriends;
  } else if (!ranged) {
    judge.Refuse(at + 2, "not global, around or friends");
  } else {
    request.range = kind == "global" ? k_ELeaderboardDataRequestGlobal
                                     : k_ELeaderboardDataRequestGlobalAroundUser;
    request.first = judge.Number(at + 3);
    request.last = judge.Number(at + 4);
    if (kind == "global" && !judge.Refused() && request.first < 1) {
      judge.Refuse(at + 3, "a global range starts at rank 1 or later");
    }
    if (!judge.Refused() && request.first > request.last) {
      judge.Refuse(at + 4, "the range ends before it starts");
    }
  }
  read.outcome = judge.Refused() ? ArgumentsRead::kRefused : ArgumentsRead::kRead;
  read.refusal = judge.RefusalText();
  return read;
}

UploadArguments ReadUploadArguments(const ArgumentList& arguments) {
  UploadArguments read;
  std::size_t at = 0;
  if (!ReadOut(arguments, &read, &at)) {
    return read;
  }
  UploadRequest& request = read.request;
  request.checkValue = arguments.At(at + 4);
  const std::string& method = arguments.At(at + 3);
  Judge judge(arguments);
  request.score = judge.Number(at);
  judge.BoardName(at + 1, &request.leaderboard);
  judge.Board(at + 2, &request.how);
  if (method == "force") {
    request.forceReplace = true;
  } else if (method != "best") {
    judge.Refuse(at + 3, "not best or force");
  }
  const std::size_t firstDetail = at + 5;
  request.checkedText = arguments.At(at);
  for (std::size_t i = at + 1; i < at + 4; ++i) {
    request.checkedText += " " + arguments.At(i);
  }
  for (std::size_t i = firstDetail; i < arguments.Count(); ++i) {
    request.details.push_back(judge.Number(i));
    request.checkedText += " " + arguments.At(i);
  }
  if (request.details.size() > static_cast<std::size_t>(k_cLeaderboardDetailsMax)) {
    judge.Refuse(firstDetail + k_cLeaderboardDetailsMax, "more than 64 details");
  }
  read.outcome = judge.Refused() ? ArgumentsRead::kRefused : ArgumentsRead::kRead;
  read.refusal = judge.RefusalText();
  return read;
}
