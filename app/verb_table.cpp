#include "app/verb_table.h"

#include "app/batch_run.h"
#include "app/session.h"
#include "overlay/overlay_verbs.h"
#include "score/leaderboard_verbs.h"
#include "stats/achievement_list.h"
#include "stats/avatar_list.h"
#include "stats/global_stats.h"
#include "stats/icon_list.h"
#include "stats/players_verb.h"
#include "stats/read_back.h"
#include "stats/stat_operations.h"
#include "stats/user_read.h"

namespace {

// A command line's course for an operation on the player's statistics: the accessor first, then
// every element, then the interface, the value and the operation.
ExitStatus CarryOutOperation(const Verb& verb, const ArgumentList& arguments,
                             const RunSettings& /*settings*/) {
  const UserStats stats = SteamUserStats();
  if (verb.elements > 1) {
    arguments.At(verb.elements - 1);
  }
  if (!stats) {
    return kExitNoInterface;
  }
  if (verb.batch->valueProblem != nullptr && !verb.batch->valueProblem(arguments).empty()) {
    return kExitNotAFiniteNumber;
  }
  return verb.batch->operate(stats, arguments) ? kExitDone : kExitOperationRefused;
}

// A body of its family's room, which needs nothing of its row.
template <ExitStatus (*body)(const ArgumentList&, const RunSettings&)>
ExitStatus CarryOut(const Verb& /*verb*/, const ArgumentList& arguments,
                    const RunSettings& settings) {
  return body(arguments, settings);
}

const BatchForm kSetAchievement = {"SetAchievement", SetAchievementNamed, nullptr};
const BatchForm kSetStatistic = {"SetStat", SetIntegerStatistic, nullptr};
const BatchForm kReset = {"ResetAllStats", ResetStatistics, nullptr};
const BatchForm kIndicate = {"IndicateAchievementProgress", ShowAchievementProgress, nullptr};
const BatchForm kSetFloatStatistic = {"SetStat (float)", SetFloatStatistic, FloatValueProblem};
const BatchForm kClearAchievement = {"ClearAchievement", ClearAchievementNamed, nullptr};
const BatchForm kResetKeepingAchievements = {"ResetAllStats", ResetStatisticsKeepingAchievements,
                                             nullptr};

// name, elements, stores, body, batch form, names for the doctor, the name's element, checks
const Verb kVerbs[] = {
    {"-achv", 2, true, CarryOutOperation, &kSetAchievement, VerbNames::kAchievement, 1, 0},
    {"-stats", 3, true, CarryOutOperation, &kSetStatistic, VerbNames::kStatistic, 1, 0},
    {"-clear", 1, true, CarryOutOperation, &kReset, VerbNames::kNone, 0, 0},
    {"-indicate", 4, true, CarryOutOperation, &kIndicate, VerbNames::kAchievement, 1, 0},
    {"-score", 4, true, CarryOut<SubmitScore>, nullptr, VerbNames::kLeaderboard, 2,
     kCheckScoreCheckValue},
    {"-showleaderboards", 1, true, CarryOut<ShowLeaderboards>, nullptr, VerbNames::kNone, 0, 0},
    {"-statf", 3, true, CarryOutOperation, &kSetFloatStatistic, VerbNames::kFloatStatistic, 1,
     kCheckFloatValue},
    {"-read", 2, false, CarryOut<ReadBack>, nullptr, VerbNames::kReadBack, 0, kCheckAnswerPath},
    {"-batch", 2, true, CarryOut<RunBatch>, nullptr, VerbNames::kNone, 0, kCheckBatchFile},
    {"-entries", 2, false, CarryOut<DownloadEntries>, nullptr, VerbNames::kEntriesBoard, 0,
     kCheckBoardCommand},
    {"-upload", 2, false, CarryOut<UploadScore>, nullptr, VerbNames::kUploadBoard, 0,
     kCheckBoardCommand},
    {"-clearachv", 2, true, CarryOutOperation, &kClearAchievement, VerbNames::kAchievement, 1, 0},
    {"-overlay", 2, false, CarryOut<ShowOverlayPage>, nullptr, VerbNames::kNone, 0,
     kCheckOverlayPage},
    {"-achievements", 2, false, CarryOut<ListAchievements>, nullptr, VerbNames::kAchievements, 0,
     kCheckAnswerPath},
    {"-icons", 3, false, CarryOut<SaveAchievementIcons>, nullptr, VerbNames::kAchievements, 0,
     kCheckAnswerPath | kCheckIconFolder},
    {"-players", 2, false, CarryOut<CountPlayers>, nullptr, VerbNames::kNone, 0, kCheckAnswerPath},
    {"-resetstats", 1, true, CarryOutOperation, &kResetKeepingAchievements, VerbNames::kNone, 0, 0},
    {"-globalstats", 4, false, CarryOut<ReadGlobalStats>, nullptr, VerbNames::kGlobalStats, 0,
     kCheckAnswerPath | kCheckGlobalDays},
    {"-readuser", 3, false, CarryOut<ReadAnotherPlayer>, nullptr, VerbNames::kReadBack, 0,
     kCheckAnswerPath | kCheckPlayerId},
    {"-avatars", 4, false, CarryOut<SaveAvatars>, nullptr, VerbNames::kNone, 0,
     kCheckAnswerPath | kCheckIconFolder | kCheckAvatarElements},
    {"-session", 1, false, CarryOut<RunSession>, nullptr, VerbNames::kNone, 0, 0, false},
};

// The endings after which nothing was done, so nothing is stored: the verb's input could not be
// used.
bool InputUnusable(ExitStatus status) {
  return status == kExitNotAFiniteNumber || status == kExitBatchUnreadable ||
         status == kExitBatchLineRefused;
}

}  // namespace

const Verb* FindVerb(const std::string& name) {
  for (const Verb& verb : kVerbs) {
    if (name == verb.name) {
      return &verb;
    }
  }
  return nullptr;
}

const Verb* EveryVerb(std::size_t* count) {
  *count = sizeof(kVerbs) / sizeof(kVerbs[0]);
  return kVerbs;
}

VerbEnding CarryOutVerb(const ArgumentList& arguments, const RunSettings& settings) {
  const Verb* verb = FindVerb(arguments.At(0));
  if (verb == nullptr) {
    return {kExitDone, true};
  }
  const ExitStatus status = verb->carryOut(*verb, arguments, settings);
  return {status, verb->stores && !InputUnusable(status)};
}
