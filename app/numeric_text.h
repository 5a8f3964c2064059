#pragma once

#include <cstdint>

// NumberFromText()
//
// The value of a numeric argument, read the way the C library's atoi reads it: leading white
// space (space, \t, \n, \v, \f, \r) skipped, an optional '+' or '-', then decimal digits up to
// the first other byte; text without leading digits gives 0. Unlike atoi, a value beyond the
// signed 32-bit range is defined: it saturates to INT32_MAX or INT32_MIN, as the Windows C
// runtime's atoi does.
int32_t NumberFromText(const char* text);
