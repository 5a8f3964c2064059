#pragma once

#include <string>

#include "platform/steam_platform.h"
#include "score/leaderboard_request.h"

// The words of the leaderboard verbs, both ways: what a game writes for a board, a sort method or
// a display type, and how a board's properties are written in an answer (a player's name:
// protocol/escaped_text.h).

// "find", or "create:SORT:DISPLAY" with SORT ascending|descending and DISPLAY
// numeric|seconds|milliseconds; false for any other text.
bool BoardChoiceFromText(const std::string& text, BoardChoice* how);

// none|ascending|descending, and none|numeric|seconds|milliseconds; a value the platform has no
// name for is written "none".
std::string SortWord(int sort);
std::string DisplayWord(int display);
