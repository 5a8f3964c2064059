// courier-check SCORE_TEXT | --upload SCORE LEADERBOARD HOW METHOD [DETAIL ...] | --help |
// --version
//
// Prints the check value that courier expects with SCORE_TEXT in a "-score" request, or with the
// elements of an "-upload" request (the text hashed is those elements joined by single spaces),
// computed with the secret this build was made with, so a game developer can test the value the
// game computes. The secret itself is never printed. An upload that courier would refuse (status
// 23) has no check value: it is read with courier's own reader, and refused with status 2. Exit
// status: 0 printed, 1 out of memory, 2 a usage error or a refused upload.

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "protocol/argument_list.h"
#include "score/leaderboard_arguments.h"
#include "score/score_check.h"
#include "settings/settings.h"
#include "tools/version_option.h"

namespace {

const char kUsage[] =
    "usage: courier-check SCORE_TEXT\n"
    "       courier-check --upload SCORE LEADERBOARD HOW METHOD [DETAIL ...]\n"
    "Prints the check value courier accepts with SCORE_TEXT in \"-score SCORE_TEXT LEADERBOARD "
    "CHECK\",\n"
    "or in \"-upload OUT SCORE LEADERBOARD HOW METHOD CHECK [DETAIL ...]\" (the MD5 of\n"
    "\"SCORE LEADERBOARD HOW METHOD DETAIL ...\", the elements as given, and the secret),\n"
    "computed with the secret this courier-check holds (see courier-configure).\n"
    "An upload that courier would refuse with status 23 is refused here with status 2, its\n"
    "elements counted as courier counts them (OUT is element 1, CHECK element 6).\n";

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
  std::string text = argv[1];
  if (upload) {
    // The -upload command courier would get with these elements in place, OUT standard output and
    // a stand-in CHECK, cut at every space as courier cuts its command line: it has every element
    // the reader needs, so nothing is missing, and what courier would refuse is refused.
    std::string command = "-upload -";
    for (int i = 2; i < argc; ++i) {
      command += ' ';
      command += argv[i];
      if (i == 5) {
        command += " CHECK";
      }
    }
    const UploadArguments read = ReadUploadArguments(SplitArguments(command));
    if (read.outcome != ArgumentsRead::kRead) {
      std::fprintf(stderr,
                   "courier-check: -upload: %s; courier refuses it with status 23, so it has no "
                   "check value\n",
                   read.refusal.c_str());
      return 2;
    }
    text = read.request.checkedText;
  }
  std::printf(
      "%s\n",
      ExpectedCheckValue(text, std::string(ScoreCheckSecret, kScoreCheckSecretLength)).c_str());
  return 0;
} catch (const std::bad_alloc&) {
  std::fputs("courier-check: out of memory\n", stderr);
  return 1;
}
