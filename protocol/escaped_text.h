#pragma once

#include <string>

// EscapedName()
//
// Free text as an answer writes it (a player's display name, an achievement's title or
// description): the platform's bytes unchanged, except '\' written "\\" and every byte below
// 0x20, and 0x7F, written "\xNN" (two lower-case hex digits), so that the text never ends its line
// or the line's fields early.
std::string EscapedName(const std::string& name);

// EscapedField()
//
// A name in a field that more of its line follows (an achievement's name as the platform lists
// it): escaped as EscapedName escapes, and a space written "\x20" too, so that the name stays one
// field. The same escape: one reading undoes both.
std::string EscapedField(const std::string& name);
