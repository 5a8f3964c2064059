#pragma once

#include <cstdint>
#include <string>

// NumberFromText()
//
// The value of a numeric argument, read the way the C library's atoi reads it: leading white
// space (space, \t, \n, \v, \f, \r) skipped, an optional '+' or '-', then decimal digits up to
// the first other byte; text without leading digits gives 0. Unlike atoi, a value beyond the
// signed 32-bit range is defined: it saturates to INT32_MAX or INT32_MIN, as the Windows C
// runtime's atoi does.
int32_t NumberFromText(const char* text);

// StrictNumberFromText()
//
// The value of a numeric argument of the leaderboard verbs that answer in a file, read strictly:
// an optional '+' or '-', then one or more decimal digits, nothing before or after, within
// -2147483648..2147483647. False, with *value unchanged, for any other text ("", " 1", "1.0",
// "0x10", "2147483648", "1e3").
bool StrictNumberFromText(const std::string& text, int32_t* value);

// StrictPlayerIdFromText()
//
// A player's 64-bit id as the verbs that name players take it: 1 to 20 decimal digits, nothing
// before or after (no sign, no space), its value from 1 to 18446744073709551615; leading zeros
// are taken ("007" is 7). False, with *id unchanged, for any other text ("", "0", "+1", " 1",
// "18446744073709551616").
bool StrictPlayerIdFromText(const std::string& text, uint64_t* id);
