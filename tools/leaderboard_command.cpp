#include "tools/leaderboard_command.h"

#include <cstdio>
#include <string>

#include "app/verb_table.h"
#include "protocol/exit_status.h"
#include "protocol/message_text.h"
#include "protocol/path_element.h"
#include "score/leaderboard_arguments.h"
#include "tools/path_output.h"

namespace {

// The elements' outcome; true when courier takes them.
bool ReportElements(const ArgumentList& command, ArgumentsRead outcome, const std::string& refusal,
                    const std::string& out) {
  std::printf("elements:\n");
  if (outcome == ArgumentsRead::kPathNotWellFormed) {
    std::printf("  the answer's path %s; courier would do nothing and end with status %d\n",
                ReadPathElement(command, 1).fault, kExitAnswerNotWritten);
    return false;
  }
  if (outcome == ArgumentsRead::kRefused) {
    std::printf("  %s; courier would do nothing and end with status %d\n", refusal.c_str(),
                kExitLeaderboardArgumentRefused);
    return false;
  }
  std::printf("  taken as courier takes them; answer file: ");
  // A path as the one who reads it should see it, whatever folder names it holds.
  PrintPath(out == "-" ? std::string("- (standard output)") : out);
  std::printf("\n");
  return true;
}

}  // namespace

bool CheckLeaderboardCommand(const ArgumentList& command, const CourierBeside& courier) {
  if (FindVerb(command.At(0))->names == VerbNames::kEntriesBoard) {
    const EntriesArguments read = ReadEntriesArguments(command);
    return ReportElements(command, read.outcome, read.refusal, read.out);
  }
  const UploadArguments read = ReadUploadArguments(command);
  if (!ReportElements(command, read.outcome, read.refusal, read.out)) {
    return false;
  }
  const UploadRequest& request = read.request;
  std::printf("upload check:\n");
  if (!courier.scoreCheckSecret) {
    std::printf("  not checked: the settings of the courier beside it were not read\n");
    return true;
  }
  const std::string checked = ShownInMessage(request.checkedText);
  const std::string value = ShownInMessage(request.checkValue);
  if (CheckValueMatches(courier, request.checkedText, request.checkValue)) {
    std::printf("  \"%s\" is the check value the courier beside it accepts for \"%s\"\n",
                value.c_str(), checked.c_str());
    return true;
  }
  std::printf(
      "  \"%s\" is not the check value the courier beside it accepts for \"%s\": it would do "
      "nothing and end with status %d; compare the game's value with "
      "\"courier-check --upload %s\"\n",
      value.c_str(), checked.c_str(), kExitCheckRefused, checked.c_str());
  return false;
}
