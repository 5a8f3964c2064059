#include "app/verb_table.h"

#include <cstdio>
#include <string>

#include "app/achievement_list.h"
#include "app/batch_run.h"
#include "app/float_text.h"
#include "app/icon_list.h"
#include "app/leaderboard_arguments.h"
#include "app/message_text.h"
#include "app/numeric_text.h"
#include "app/overlay_page.h"
#include "app/own_files.h"
#include "app/path_element.h"
#include "app/read_back.h"
#include "app/settings.h"
#include "app/small_file.h"
#include "platform/steam_platform.h"
#include "score/entries_verb.h"
#include "score/score_verb.h"
#include "score/upload_verb.h"

namespace {

// -achv (SetAchievement) and -clearachv (ClearAchievement, meant for testing: a released game
// rarely takes an achievement back): one call on the achievement that element 1 names.
template <bool (UserStats::*operation)(const char*) const>
ExitStatus OnAchievement(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& name = arguments.At(1);
  if (!stats) {
    return kExitNoInterface;
  }
  return (stats.*operation)(name.c_str()) ? kExitDone : kExitOperationRefused;
}

ExitStatus SetStatistic(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& value = arguments.At(2);
  const std::string& name = arguments.At(1);
  if (!stats) {
    return kExitNoInterface;
  }
  return stats.SetStat(name.c_str(), NumberFromText(value.c_str())) ? kExitDone
                                                                    : kExitOperationRefused;
}

// Nothing is done, and nothing stored, when the value is no finite float.
VerbEnding SetFloatStatistic(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& value = arguments.At(2);
  const std::string& name = arguments.At(1);
  if (!stats) {
    return {kExitNoInterface, true};
  }
  float number = 0;
  if (!FloatFromText(value.c_str(), &number)) {
    return {kExitNotAFiniteNumber, false};
  }
  return {stats.SetStat(name.c_str(), number) ? kExitDone : kExitOperationRefused, true};
}

// Only reads: nothing is stored after it.
VerbEnding ReadStatistics(const ArgumentList& arguments) { return {ReadBack(arguments), false}; }

// Only reads: nothing is stored after it.
VerbEnding ListAchievementDetails(const ArgumentList& arguments) {
  return {ListAchievements(arguments), false};
}

VerbEnding SaveIcons(const ArgumentList& arguments) {
  return {SaveAchievementIcons(arguments), false};
}

VerbEnding RunBatchFile(const ArgumentList& arguments) {
  bool store = false;
  const ExitStatus status = RunBatch(arguments, &store);
  return {status, store};
}

ExitStatus ResetStatistics(const ArgumentList& /*arguments*/) {
  const UserStats stats = SteamUserStats();
  if (!stats) {
    return kExitNoInterface;
  }
  return stats.ResetAllStats(true) ? kExitDone : kExitOperationRefused;
}

ExitStatus ShowAchievementProgress(const ArgumentList& arguments) {
  const UserStats stats = SteamUserStats();
  const std::string& maximum = arguments.At(3);
  const std::string& current = arguments.At(2);
  const std::string& name = arguments.At(1);
  if (!stats) {
    return kExitNoInterface;
  }
  const bool done = stats.IndicateAchievementProgress(name.c_str(), NumberFromText(current.c_str()),
                                                      NumberFromText(maximum.c_str()));
  return done ? kExitDone : kExitOperationRefused;
}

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

// Reads all three elements before anything is checked, shown or submitted.
ExitStatus SubmitScore(const ArgumentList& arguments) {
  ScoreRequest request;
  request.checkValue = arguments.At(3);
  request.leaderboard = arguments.At(2);
  request.scoreText = arguments.At(1);
  request.score = NumberFromText(request.scoreText.c_str());
  request.secret.assign(ScoreCheckSecret, kScoreCheckSecretLength);
  request.resultTimeoutSeconds = ResultTimeoutSeconds();
  request.noticesShown = NoticesShown();
  return StatusOf(RunScoreVerb(request));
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

// Only reads: nothing is stored after it.
VerbEnding DownloadEntries(const ArgumentList& arguments) {
  EntriesArguments read = ReadEntriesArguments(arguments);
  if (read.outcome != ArgumentsRead::kRead) {
    return {RefusedArguments(read.outcome, "-entries", read.refusal), false};
  }
  if (AnswerOverOwnFile(ReadPathElement(arguments, 1))) {
    return {kExitAnswerNotWritten, false};
  }
  read.request.resultTimeoutSeconds = ResultTimeoutSeconds();
  return {Answered(RunEntriesVerb(read.request), read.out), false};
}

// Nothing is stored after it: the upload is the platform's own store.
VerbEnding UploadScore(const ArgumentList& arguments) {
  UploadArguments read = ReadUploadArguments(arguments);
  if (read.outcome != ArgumentsRead::kRead) {
    return {RefusedArguments(read.outcome, "-upload", read.refusal), false};
  }
  if (AnswerOverOwnFile(ReadPathElement(arguments, 1))) {
    return {kExitAnswerNotWritten, false};
  }
  read.request.secret.assign(ScoreCheckSecret, kScoreCheckSecretLength);
  read.request.resultTimeoutSeconds = ResultTimeoutSeconds();
  return {Answered(RunUploadVerb(read.request), read.out), false};
}

ExitStatus ShowLeaderboards(const ArgumentList& /*arguments*/) {
  const Friends friends = SteamFriends();
  if (!friends) {
    return kExitNoInterface;
  }
  friends.ActivateGameOverlayToWebPage(OverlayPageAddress);
  return kExitDone;
}

// The page is checked before any accessor is called; nothing is stored after it, since it changes
// nothing. The call answers nothing: done means the platform was asked.
VerbEnding ShowOverlayPage(const ArgumentList& arguments) {
  const std::string& page = arguments.At(1);
  if (!IsOverlayPage(page)) {
    std::fprintf(stderr, "courier: -overlay: \"%s\" is no overlay page the platform names (%s)\n",
                 ShownInMessage(page).c_str(), OverlayPageNames().c_str());
    return {kExitOverlayPageUnknown, false};
  }
  const Friends friends = SteamFriends();
  if (!friends) {
    return {kExitNoInterface, false};
  }
  friends.ActivateGameOverlay(page.c_str());
  return {kExitDone, false};
}

// A verb of the first six: statistics are stored after every ending it has.
template <ExitStatus (*carryOut)(const ArgumentList&)>
VerbEnding ThenStore(const ArgumentList& arguments) {
  return {carryOut(arguments), true};
}

struct Verb {
  const char* name;
  VerbEnding (*carryOut)(const ArgumentList&);
};

// Compared in this order; the first verb equal to element 0 is carried out.
const Verb kVerbs[] = {
    {"-achv", ThenStore<OnAchievement<&UserStats::SetAchievement>>},
    {"-stats", ThenStore<SetStatistic>},
    {"-clear", ThenStore<ResetStatistics>},
    {"-indicate", ThenStore<ShowAchievementProgress>},
    {"-score", ThenStore<SubmitScore>},
    {"-showleaderboards", ThenStore<ShowLeaderboards>},
    {"-statf", SetFloatStatistic},
    {"-read", ReadStatistics},
    {"-batch", RunBatchFile},
    {"-entries", DownloadEntries},
    {"-upload", UploadScore},
    {"-clearachv", ThenStore<OnAchievement<&UserStats::ClearAchievement>>},
    {"-overlay", ShowOverlayPage},
    {"-achievements", ListAchievementDetails},
    {"-icons", SaveIcons},
};

}  // namespace

VerbEnding CarryOutVerb(const ArgumentList& arguments) {
  const std::string& verb = arguments.At(0);
  for (const Verb& candidate : kVerbs) {
    if (verb == candidate.name) {
      return candidate.carryOut(arguments);
    }
  }
  return {kExitDone, true};
}
