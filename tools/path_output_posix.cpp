/*
 * Writes the path's bytes unconverted through stdout's buffer, adding no newline.
 */
#include <cstdio>

#include "tools/path_output.h"

void PrintPath(const std::string& path) { std::fputs(path.c_str(), stdout); }
