#include "score/leaderboard_verbs.h"

#include <cstdio>
#include <string>

#include "files/own_files.h"
#include "files/small_file.h"
#include "platform/steam_platform.h"
#include "protocol/numeric_text.h"
#include "protocol/path_element.h"
#include "score/entries_verb.h"
#include "score/leaderboard_arguments.h"
#include "score/score_verb.h"
#include "score/upload_verb.h"

namespace {

// The exit status of each of the score verb's endings.
ExitStatus StatusOf(ScoreEnding ending) {
  switch (ending) {
    case ScoreEnding::kSubmitted:
      return kExitDone;
    case ScoreEnding::kNoInterface:
      return kExitNoInterface;
    case ScoreEnding::kCheckRefused:
      return kExitCheckRefused;
    case ScoreEnding::kNoSuchLeaderboard:
      return kExitNoSuchLeaderboard;
    case ScoreEnding::kNoHandle:
      return kExitNoLeaderboardHandle;
    case ScoreEnding::kUploadRefused:
      return kExitUploadRefused;
    case ScoreEnding::kFindTimedOut:
      return kExitFindTimedOut;
    case ScoreEnding::kUploadTimedOut:
      return kExitUploadTimedOut;
    case ScoreEnding::kFindFailedInPassing:
      return kExitFindFailed;
    case ScoreEnding::kUploadFailedInPassing:
      return kExitUploadFailed;
    case ScoreEnding::kDownloadTimedOut:
      return kExitDownloadTimedOut;
    case ScoreEnding::kDownloadFailed:
      return kExitDownloadFailed;
  }
  return kExitUploadFailed;  // not reached: every ending is listed above
}

// A leaderboard verb's elements could not be used: nothing is done, and standard error says why.
ExitStatus RefusedArguments(ArgumentsRead outcome, const char* verb, const std::string& refusal) {
  if (outcome == ArgumentsRead::kPathNotWellFormed) {
    return kExitAnswerNotWritten;
  }
  std::fprintf(stderr, "courier: %s: %s\n", verb, refusal.c_str());
  return kExitLeaderboardArgumentRefused;
}

// The answer is written whole once the verb is done, or not at all.
ExitStatus Answered(const LeaderboardAnswer& answer, const std::string& out) {
  if (answer.ending != ScoreEnding::kSubmitted) {
    return StatusOf(answer.ending);
  }
  return WriteAnswer(out, answer.text) ? kExitDone : kExitAnswerNotWritten;
}

}  // namespace

ExitStatus SubmitScore(const ArgumentList& arguments, const RunSettings& settings) {
  ScoreRequest request;
  request.checkValue = arguments.At(3);
  request.leaderboard = arguments.At(2);
  request.scoreText = arguments.At(1);
  request.score = NumberFromText(request.scoreText.c_str());
  request.secret = settings.scoreCheckSecret;
  request.resultTimeoutSeconds = settings.resultTimeoutSeconds;
  request.noticesShown = settings.noticesShown;
  return StatusOf(RunScoreVerb(request));
}

ExitStatus DownloadEntries(const ArgumentList& arguments, const RunSettings& settings) {
  EntriesArguments read = ReadEntriesArguments(arguments);
  if (read.outcome != ArgumentsRead::kRead) {
    return RefusedArguments(read.outcome, "-entries", read.refusal);
  }
  if (AnswerOverOwnFile(ReadPathElement(arguments, 1), PlatformLibraryPath())) {
    return kExitAnswerNotWritten;
  }
  read.request.resultTimeoutSeconds = settings.resultTimeoutSeconds;
  read.request.extrasTimeoutSeconds = settings.extrasTimeoutSeconds;
  return Answered(RunEntriesVerb(read.request), read.out);
}

ExitStatus UploadScore(const ArgumentList& arguments, const RunSettings& settings) {
  UploadArguments read = ReadUploadArguments(arguments);
  if (read.outcome != ArgumentsRead::kRead) {
    return RefusedArguments(read.outcome, "-upload", read.refusal);
  }
  if (AnswerOverOwnFile(ReadPathElement(arguments, 1), PlatformLibraryPath())) {
    return kExitAnswerNotWritten;
  }
  read.request.secret = settings.scoreCheckSecret;
  read.request.resultTimeoutSeconds = settings.resultTimeoutSeconds;
  return Answered(RunUploadVerb(read.request), read.out);
}
