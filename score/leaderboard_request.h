#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/steam_platform.h"
#include "score/score_ending.h"

// What the two leaderboard verbs that answer in a file ask, in plain values read from their
// elements (score/leaderboard_arguments.h), and what they answer.

// Which board: one that must exist, or one made with this sort method and display type when the
// app has none of that name.
struct BoardChoice {
  bool create = false;
  ELeaderboardSortMethod sort = k_ELeaderboardSortMethodNone;
  ELeaderboardDisplayType display = k_ELeaderboardDisplayTypeNone;
};

// -entries: the entries of one range of a board.
struct EntriesRequest {
  std::string leaderboard;  // passed on unchanged
  BoardChoice how;
  ELeaderboardDataRequest range = k_ELeaderboardDataRequestGlobal;
  int32_t first = 0;      // global: the first rank; around: how far before the player (negative)
  int32_t last = 0;       // global: the last rank; around: how far after; friends: both 0
  bool forUsers = false;  // users: the entries of these players (range unused)
  std::vector<SteamIdBits> users;  // 1 to 100, in the order given
  int resultTimeoutSeconds = 0;    // for the find and the download, each
  int extrasTimeoutSeconds = 0;    // for the players' names
};

// -upload: a score with its method and details, checked with the game's check value.
struct UploadRequest {
  std::string checkedText;  // the elements the check value covers, joined by single spaces
  std::string checkValue;
  std::string secret;
  int32_t score = 0;
  std::string leaderboard;
  BoardChoice how;
  bool forceReplace = false;  // else keep-best
  std::vector<int32_t> details;
  int resultTimeoutSeconds = 0;
};

// How a verb ended and, when it ended with ScoreEnding::kSubmitted, the whole answer to write.
struct LeaderboardAnswer {
  ScoreEnding ending = ScoreEnding::kSubmitted;
  std::string text;
};
