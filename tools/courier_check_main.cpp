// courier-check SCORE_TEXT | --upload SCORE LEADERBOARD HOW METHOD [DETAIL ...] | --help |
// --version
//
// Prints the check value that courier expects with SCORE_TEXT in a "-score" request, or with the
// elements of an "-upload" request (the text hashed is those elements joined by single spaces, a
// board name that holds spaces between its double quotes: an argument that holds a space is taken
// as such a name, one that starts and ends with a quote as given), computed with the secret this
// build was made with, so a game developer can test the value the game computes. The secret itself
// is never printed. An upload that courier would refuse (status 23) has no check value: it is read
// with courier's own reader, and refused with status 2. Exit status: 0 printed, 1 out of memory, 2
// a usage error or a refused upload.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "protocol/argument_list.h"
#include "protocol/name_element.h"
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
    "An argument that holds a space is taken between double quotes, as a game passes a board\n"
    "name that holds one: from a shell, --upload 1500 \"Feet Traveled\" find force hashes the\n"
    "text 1500 \"Feet Traveled\" find force. One that starts and ends with a double quote is\n"
    "taken as given.\n"
    "An upload that courier would refuse with status 23 is refused here with status 2, its\n"
    "elements counted as courier counts them (OUT is element 1, CHECK element 6).\n";

// An argument as the element a game passes: one that holds a space (the shell took the quotes
// away) between double quotes, as a board name that holds one is written, unless it starts and
// ends with a quote itself (given with them).
std::string AsElement(const std::string& argument) {
  const bool quoted = argument.size() >= 2 && argument.front() == '"' && argument.back() == '"';
  return argument.find(' ') == std::string::npos || quoted ? argument : '"' + argument + '"';
}

// The -upload command courier would get with argv's elements in place, OUT standard output and a
// stand-in CHECK after METHOD, cut at every space as courier cuts its command line, so that what
// courier would refuse is refused. Throws std::out_of_range when METHOD is missing.
ArgumentList UploadCommand(int argc, char** argv) {
  std::string tail = "-upload -";
  for (int i = 2; i < argc; ++i) {
    tail += ' ';
    tail += AsElement(argv[i]);
  }
  const ArgumentList cut = SplitArguments(tail);
  std::vector<std::string> elements;
  for (std::size_t i = 0; i < cut.Count(); ++i) {
    elements.push_back(cut.At(i));
  }
  // SCORE is element 2, LEADERBOARD 3; CHECK comes after HOW and METHOD, which follow the name.
  // A name whose quote is not closed is refused before anything after it is read.
  const NameElement board = ReadNameElement(cut, 3);
  if (board.wellFormed) {
    const std::size_t check = board.next + 2;
    if (check > elements.size()) {
      throw std::out_of_range("no METHOD");
    }
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(check), "CHECK");
  }
  return ArgumentList(std::move(elements));
}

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
    const UploadArguments read = ReadUploadArguments(UploadCommand(argc, argv));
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
} catch (const std::out_of_range&) {
  // Fewer elements than an upload has, once a quoted board name has taken its own.
  std::fputs(kUsage, stderr);
  return 2;
} catch (const std::bad_alloc&) {
  std::fputs("courier-check: out of memory\n", stderr);
  return 1;
}
