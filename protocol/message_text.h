#pragma once

#include <string>

// ShownInMessage()
//
// A name, page, element or path as courier's messages (standard error) and courier-doctor's report
// show it: the bytes unchanged, except every byte below 0x20, and 0x7F, written "\xNN" (two
// lower-case hex digits), so that no line break, escape sequence or other control byte reaches the
// terminal raw. A backslash stays as it is, so that a Windows path reads as it was typed (answers
// escape differently: protocol/escaped_text.h).
std::string ShownInMessage(const std::string& text);
