// courier-check SCORE_TEXT | --version
//
// Prints the check value that courier expects with SCORE_TEXT in a "-score" request, computed
// with the secret this build was made with, so a game developer can test the value the game
// computes. The secret itself is never printed.

#include <cstdio>

#include "score/score_check.h"
#include "tools/version_option.h"

int main(int argc, char** argv) {
  if (PrintedVersion(argc, argv, "courier-check")) {
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: courier-check SCORE_TEXT\n");
    return 2;
  }
  std::printf("%s\n", ExpectedCheckValue(argv[1]).c_str());
  return 0;
}
