#pragma once

// --version for the developer tools and courier-doctor. courier itself takes verbs only.

#include <cstdio>
#include <cstring>

#include "courier_version.h"

// PrintedVersion()
//
// When the one argument is "--version", prints "PROGRAM VERSION" on standard output and returns
// true; otherwise prints nothing and returns false.
inline bool PrintedVersion(int argc, char** argv, const char* program) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) {
    return false;
  }
  std::printf("%s %s\n", program, COURIER_VERSION);
  return true;
}
