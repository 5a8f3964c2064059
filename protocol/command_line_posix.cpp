#include <string>

#include "protocol/command_line.h"

ArgumentList CommandArguments(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      tail += ' ';
    }
    tail += argv[i];
  }
  return SplitArguments(tail);
}
