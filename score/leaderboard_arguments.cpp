#include "score/leaderboard_arguments.h"

#include <cstddef>
#include <vector>

#include "protocol/message_text.h"
#include "protocol/name_element.h"
#include "protocol/numeric_text.h"
#include "protocol/path_element.h"
#include "score/leaderboard_text.h"

namespace {

std::string Refusal(std::size_t index, const std::string& element, const std::string& why) {
  return "element " + std::to_string(index) + " (\"" + ShownInMessage(element) + "\"): " + why;
}

// Judges the elements in order; the first refusal is kept.
class Judge {
 public:
  explicit Judge(const ArgumentList& arguments) : arguments_(arguments) {}

  bool Refused() const { return !refusal_.empty(); }
  const std::string& RefusalText() const { return refusal_; }

  void Refuse(std::size_t index, const std::string& why) {
    RefuseShown(index, arguments_.At(index), why);
  }

  // The same, the element shown as text (a quoted name: the elements it spans).
  void RefuseShown(std::size_t index, const std::string& text, const std::string& why) {
    if (refusal_.empty()) {
      refusal_ = Refusal(index, text, why);
    }
  }

  int32_t Number(std::size_t index) {
    int32_t value = 0;
    if (!StrictNumberFromText(arguments_.At(index), &value)) {
      Refuse(index, "not a 32-bit integer");
    }
    return value;
  }

  // The board name read at index: refused when its quote is not closed or not followed by a
  // space, or when the name between the quotes, or the element, has not 1 to 128 bytes.
  void BoardName(std::size_t index, const NameElement& board, std::string* name) {
    if (!board.wellFormed) {
      Refuse(index, std::string("the quoted board name ") + board.fault);
      return;
    }
    *name = board.name;
    if (name->empty() || name->size() > static_cast<std::size_t>(k_cchLeaderboardNameMax)) {
      RefuseShown(index, board.asPassed, "a board name has 1 to 128 bytes");
    }
  }

  // The players' ids from index to the last element: each strict, at most 100 of them.
  void Users(std::size_t index, std::vector<SteamIdBits>* users) {
    for (std::size_t i = index; i < arguments_.Count(); ++i) {
      uint64_t user = 0;
      if (!StrictSteamIdFromText(arguments_.At(i), &user)) {
        Refuse(i, "not a player's id (1 to 20 digits, 1 to 18446744073709551615)");
      }
      users->push_back(user);
    }
    if (users->size() > static_cast<std::size_t>(k_cLeaderboardUsersMax)) {
      Refuse(index + k_cLeaderboardUsersMax, "more than 100 players");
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

// The outcome and refusal of what judge found.
template <typename Read>
void Judged(const Judge& judge, Read* read) {
  read->outcome = judge.Refused() ? ArgumentsRead::kRefused : ArgumentsRead::kRead;
  read->refusal = judge.RefusalText();
}

}  // namespace

EntriesArguments ReadEntriesArguments(const ArgumentList& arguments) {
  EntriesArguments read;
  std::size_t at = 0;
  if (!ReadOut(arguments, &read, &at)) {
    return read;
  }
  Judge judge(arguments);
  EntriesRequest& request = read.request;
  const NameElement board = ReadNameElement(arguments, at);
  if (!board.wellFormed) {
    // Where the elements after it start is unknown: nothing more can be read.
    judge.BoardName(at, board, &request.leaderboard);
    Judged(judge, &read);
    return read;
  }
  const std::size_t how = board.next;
  const std::string& kind = arguments.At(how + 1);
  const bool ranged = kind == "global" || kind == "around";
  if (ranged) {
    arguments.At(how + 3);  // both numbers must be there before anything is judged
  }
  if (kind == "users") {
    arguments.At(how + 2);  // at least one id
  }
  judge.BoardName(at, board, &request.leaderboard);
  judge.Board(how, &request.how);
  if (kind == "users") {
    request.forUsers = true;
    judge.Users(how + 2, &request.users);
  } else if (kind == "friends") {
    request.range = k_ELeaderboardDataRequestFriends;
  } else if (!ranged) {
    judge.Refuse(how + 1, "not global, around, friends or users");
  } else {
    request.range = kind == "global" ? k_ELeaderboardDataRequestGlobal
                                     : k_ELeaderboardDataRequestGlobalAroundUser;
    request.first = judge.Number(how + 2);
    request.last = judge.Number(how + 3);
    if (kind == "global" && !judge.Refused() && request.first < 1) {
      judge.Refuse(how + 2, "a global range starts at rank 1 or later");
    }
    if (!judge.Refused() && request.first > request.last) {
      judge.Refuse(how + 3, "the range ends before it starts");
    }
  }
  Judged(judge, &read);
  return read;
}

UploadArguments ReadUploadArguments(const ArgumentList& arguments) {
  UploadArguments read;
  std::size_t at = 0;
  if (!ReadOut(arguments, &read, &at)) {
    return read;
  }
  Judge judge(arguments);
  UploadRequest& request = read.request;
  const NameElement board = ReadNameElement(arguments, at + 1);
  if (!board.wellFormed) {
    // Where the elements after it start is unknown: the score is judged, then nothing more.
    request.score = judge.Number(at);
    judge.BoardName(at + 1, board, &request.leaderboard);
    Judged(judge, &read);
    return read;
  }
  const std::size_t how = board.next;
  const std::size_t check = how + 2;
  request.checkValue = arguments.At(check);
  const std::string& method = arguments.At(how + 1);
  request.score = judge.Number(at);
  judge.BoardName(at + 1, board, &request.leaderboard);
  judge.Board(how, &request.how);
  if (method == "force") {
    request.forceReplace = true;
  } else if (method != "best") {
    judge.Refuse(how + 1, "not best or force");
  }
  // The check covers the elements as they were passed, a quoted name with its quotes.
  const std::size_t firstDetail = check + 1;
  request.checkedText = arguments.At(at);
  for (std::size_t i = at + 1; i < check; ++i) {
    request.checkedText += " " + arguments.At(i);
  }
  for (std::size_t i = firstDetail; i < arguments.Count(); ++i) {
    request.details.push_back(judge.Number(i));
    request.checkedText += " " + arguments.At(i);
  }
  if (request.details.size() > static_cast<std::size_t>(k_cLeaderboardDetailsMax)) {
    judge.Refuse(firstDetail + k_cLeaderboardDetailsMax, "more than 64 details");
  }
  Judged(judge, &read);
  return read;
}
