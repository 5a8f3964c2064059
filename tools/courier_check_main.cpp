// courier-check SCORE_TEXT | --help | --version
//
// Prints the check value that courier expects with SCORE_TEXT in a "-score" request, computed
// with the secret this build was made with, so a game developer can test the value the game
// computes. The secret itself is never printed.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "score/score_check.h"
#include "tools/version_option.h"

namespace {

const char kUsage[] =
    "usage: courier-check SCORE_TEXT\n"
    "Prints the check value courier accepts with SCORE_TEXT in \"-score SCORE_TEXT LEADERBOARD "
    "CHECK\",\n"
    "computed with the secret this courier-check holds (see courier-configure).\n";

}  // namespace

int main(int argc, char** argv) {
  if (PrintedVersion(argc, argv, "courier-check")) {
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::printf(
      "%s\n",
      ExpectedCheckValue(argv[1], std::string(ScoreCheckSecret, kScoreCheckSecretLength)).c_str());
  return 0;
}
