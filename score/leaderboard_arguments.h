#pragma once

#include <string>

#include "protocol/argument_list.h"
#include "score/leaderboard_request.h"

// Reading the elements of the two leaderboard verbs that answer in a file, shared by courier and
// courier-doctor. Every element a verb needs is read before any is judged, so too few elements
// throw std::out_of_range (status 2) before a refusal (23) is found.
//
//   -entries OUT LEADERBOARD HOW global FIRST LAST     (1 <= FIRST <= LAST)
//   -entries OUT LEADERBOARD HOW around BEFORE AFTER   (BEFORE <= AFTER)
//   -entries OUT LEADERBOARD HOW friends
//   -entries OUT LEADERBOARD HOW users STEAMID [STEAMID ...]   (1 to 100 ids)
//   -upload OUT SCORE LEADERBOARD HOW best|force CHECK [DETAIL ...]   (at most 64 details)
//
// OUT is a path element as -read's (protocol/path_element.h); LEADERBOARD is a name element
// (protocol/name_element.h: between double quotes when it holds spaces, the elements after it
// counted on from where it ends); HOW is "find" or "create:SORT:DISPLAY"
// (score/leaderboard_text.h); numbers and players' ids are read strictly (protocol/numeric_text.h),
// the ids written back in canonical decimal by the answer; a board name
// has 1 to 128 bytes. A quoted board name whose quote is not closed, or is followed by text, is
// refused (23) at once: the elements after it cannot be told apart, so none is read. The check
// text of -upload is its elements from SCORE to METHOD and its details as passed, joined by single
// spaces: a quoted name keeps its quotes.

enum class ArgumentsRead {
  kRead,               // every element is one the verb takes
  kPathNotWellFormed,  // OUT's quote is not closed, or not followed by a space (status 17)
  kRefused,            // an element is refused (status 23); `refusal` names it
};

struct EntriesArguments {
  ArgumentsRead outcome = ArgumentsRead::kRefused;
  std::string refusal;  // "element N (\"TEXT\"): why", for standard error
  std::string out;      // the answer's path ("-": standard output)
  EntriesRequest request;
};

struct UploadArguments {
  ArgumentsRead outcome = ArgumentsRead::kRefused;
  std::string refusal;
  std::string out;
  UploadRequest request;
};

// The requests' settings (time limit, secret) are left for the caller to fill in.
EntriesArguments ReadEntriesArguments(const ArgumentList& arguments);
UploadArguments ReadUploadArguments(const ArgumentList& arguments);
