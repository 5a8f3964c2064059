#pragma once

#include <string>

// EscapedName()
//
// Free text as an answer writes it (a player's display name, an achievement's title or
// description): the platform's bytes unchanged, except '\' written "\\" and every byte below
// 0x20, and 0x7F, written "\xNN" (two lower-case hex digits), so that the text never ends its line
// or the line's fields early.
std::string EscapedName(const std::string& name);
