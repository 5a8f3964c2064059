// courier-check SCORE_TEXT | --upload SCORE LEADERBOARD HOW METHOD [DETAIL ...] | --help |
// --version
//
// Prints the check value that courier expects with SCORE_TEXT in a "-score" request, or with the
// elements of an "-upload" request (the text hashed is those elements joined by single spaces),
// computed with the secret this build was made with, so a game developer can test the value the
// game computes. The secret itself is never printed. Exit status: 0 printed, 1 out of memory, 2 a
// usage error.

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/settings.h"
#include "score/score_check.h"
#include "tools/version_option.h"

namespace {

const char kUsage[] =
    "usage: courier-check SCORE_TEXT\n"
    "       courier-check --upload SCORE LEADERBOARD HOW METHOD [DETAIL ...]\n"
    "Prints the check value courier accepts with SCORE_TEXT in \"-score SCORE_TEXT LEADERBOARD "
    "CHECK\",\n"
    "or in \"-upload OUT SCORE LEADERBOARD HOW METHOD CHECK [DETAIL ...]\" (the MD5 of\n"
    "\"SCORE LEADERBOARD HOW METHOD DETAIL ...\", the elements as given, and the secret),\n"
    "computed with the secret this courier-check holds (see courier-configure).\n";

}  // namespace

int main(int argc, char** argv) try {
  if (PrintedVersion(argc, argv, "courier-check")) {
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // "--upload" alone is a score text, as it always was.
  const bool upload = argc >= 6 && std::strcmp(argv[1], "--upload") == 0;
  if (argc != 2 && !upload) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string text = upload ? argv[2] : argv[1];
  for (int i = 3; upload && i < argc; ++i) {
    text += ' ';
    text += argv[i];
  }
  std::printf(
      "%s\n",
      ExpectedCheckValue(text, std::string(ScoreCheckSecret, kScoreCheckSecretLength)).c_str());
  return 0;
} catch (const std::bad_alloc&) {
  std::fputs("courier-check: out of memory\n", stderr);
  return 1;
}
