#include "tools/name_checks.h"

#include <cstdio>
#include <stdexcept>

#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "protocol/escaped_text.h"
#include "protocol/exit_status.h"
#include "protocol/float_text.h"
#include "protocol/message_text.h"
#include "protocol/numeric_text.h"
#include "protocol/path_element.h"
#include "score/leaderboard_arguments.h"

namespace {

// The usual reasons the platform does not know a name.
const char kUnknownCauses[] =
    "not published, spelt differently (names are case-sensitive), or the player's data not yet "
    "received from the platform";

// What begins an answer's line: the batch file's line that asked it, if any.
std::string Where(const NameQuestion& question) {
  return question.line == 0 ? std::string() : "line " + std::to_string(question.line) + ": ";
}

// Prints the achievement's line when the platform knows it; false when it does not.
bool KnownAchievement(const UserStats& stats, const std::string& where, const std::string& name) {
  bool achieved = false;
  if (!stats.GetAchievement(name.c_str(), &achieved)) {
    return false;
  }
  std::printf("  %sachievement \"%s\": known, %s\n", where.c_str(), ShownInMessage(name).c_str(),
              achieved ? "unlocked by this player" : "not yet unlocked by this player");
  return true;
}

void CheckAchievement(const UserStats& stats, const NameQuestion& question, bool* known) {
  const std::string where = Where(question);
  if (KnownAchievement(stats, where, question.name)) {
    return;
  }
  *known = false;
  std::printf("  %sachievement \"%s\": not an achievement of this app; %s\n", where.c_str(),
              ShownInMessage(question.name).c_str(), kUnknownCauses);
}

// A statistic of the form its verb sets, -stats an integer one and -statf a float one; a statistic
// of the other form is named as such, since the platform would refuse to set it.
void CheckStatistic(const UserStats& stats, const NameQuestion& question, bool* known) {
  const std::string where = Where(question);
  const bool wantsFloat = question.kind == NameQuestion::kFloatStatistic;
  int32 whole = 0;
  float fraction = 0;
  const bool isInteger = stats.GetStat(question.name.c_str(), &whole);
  const bool isFloat = !isInteger && stats.GetStat(question.name.c_str(), &fraction);
  const std::string shown = ShownInMessage(question.name);
  const char* const name = shown.c_str();
  if (isInteger && !wantsFloat) {
    std::printf("  %sstatistic \"%s\": an integer statistic, value %ld\n", where.c_str(), name,
                static_cast<long>(whole));
    return;
  }
  if (isFloat && wantsFloat) {
    std::printf("  %sstatistic \"%s\": a float statistic, value %s\n", where.c_str(), name,
                TextOfFloat(fraction).c_str());
    return;
  }
  *known = false;
  const char* const form = wantsFloat ? "a float" : "an integer";
  if (isInteger) {
    std::printf(
        "  %sstatistic \"%s\": not a float statistic of this app but an integer one, value %ld: "
        "the platform would refuse -statf on it (courier would end with status %d); use -stats\n",
        where.c_str(), name, static_cast<long>(whole), kExitOperationRefused);
  } else if (isFloat) {
    std::printf(
        "  %sstatistic \"%s\": not an integer statistic of this app but a float one, value %s: "
        "the platform would refuse -stats on it (courier would end with status %d); use -statf\n",
        where.c_str(), name, TextOfFloat(fraction).c_str(), kExitOperationRefused);
  } else {
    std::printf("  %sstatistic \"%s\": not %s statistic of this app; %s\n", where.c_str(), name,
                form, kUnknownCauses);
  }
}

// A name -read reads back: the lines its answer would hold.
void CheckAnyName(const UserStats& stats, const NameQuestion& question, bool* known) {
  const std::string where = Where(question);
  const std::string shown = ShownInMessage(question.name);
  const char* const name = shown.c_str();
  bool found = KnownAchievement(stats, where, question.name);
  int32 whole = 0;
  float fraction = 0;
  if (stats.GetStat(question.name.c_str(), &whole)) {
    std::printf("  %sstatistic \"%s\": an integer statistic, value %ld\n", where.c_str(), name,
                static_cast<long>(whole));
    found = true;
  } else if (stats.GetStat(question.name.c_str(), &fraction)) {
    std::printf("  %sstatistic \"%s\": a float statistic, value %s\n", where.c_str(), name,
                TextOfFloat(fraction).c_str());
    found = true;
  }
  if (!found) {
    *known = false;
    std::printf(
        "  %s\"%s\": neither an achievement nor a statistic of this app (courier's answer would "
        "say \"unknown %s\"); %s\n",
        where.c_str(), name, name, kUnknownCauses);
  }
}

// A name -globalstats asks the total of: a statistic of the app, either form. Whether the app
// aggregates it over its players only the totals say, which are not asked here.
void CheckGlobalStatistic(const UserStats& stats, const NameQuestion& question, bool* known) {
  const std::string where = Where(question);
  const std::string shown = ShownInMessage(question.name);
  const char* const name = shown.c_str();
  int32 whole = 0;
  float fraction = 0;
  if (stats.GetStat(question.name.c_str(), &whole)) {
    std::printf(
        "  %sstatistic \"%s\": an integer statistic; courier answers its total if the app "
        "aggregates it\n",
        where.c_str(), name);
  } else if (stats.GetStat(question.name.c_str(), &fraction)) {
    std::printf(
        "  %sstatistic \"%s\": a float statistic; courier answers its total if the app "
        "aggregates it\n",
        where.c_str(), name);
  } else {
    *known = false;
    std::printf(
        "  %sstatistic \"%s\": not a statistic of this app (courier's answer would say "
        "\"unknown %s\"); %s\n",
        where.c_str(), name, name, kUnknownCauses);
  }
}

// Every achievement the platform names for the app, as -read with no names lists them.
void CheckEveryAchievement(const UserStats& stats, bool* known) {
  const uint32 count = stats.GetNumAchievements();
  std::printf("  achievements of this app: %lu\n", static_cast<unsigned long>(count));
  for (uint32 i = 0; i < count; ++i) {
    const char* const given = stats.GetAchievementName(i);
    const std::string name = given == nullptr ? std::string() : std::string(given);
    if (!KnownAchievement(stats, std::string(), name)) {
      *known = false;
      std::printf(
          "  achievement %lu, \"%s\": named by the platform, but its state cannot be read "
          "(courier's answer would say \"unknown %s\")\n",
          static_cast<unsigned long>(i), ShownInMessage(name).c_str(), EscapedField(name).c_str());
    }
  }
}

// Waits for one find's result.
struct FindAnswer {
  bool answered = false;
  bool found = false;
  bool ioFailure = false;
  SteamLeaderboard_t leaderboard = 0;
  void OnFound(LeaderboardFindResult_t* result, bool failed) {
    answered = true;
    ioFailure = failed;
    found = result->m_bLeaderboardFound != 0;
    leaderboard = result->m_hSteamLeaderboard;
  }
};

// Only ever finds: a board that -entries or -upload would make is not made here.
void CheckLeaderboard(const UserStats& stats, const std::string& name, bool madeOnDemand,
                      std::chrono::milliseconds limit, bool* known) {
  const std::string shown = ShownInMessage(name);
  const char* const quoted = shown.c_str();
  FindAnswer answer;
  CCallResult<FindAnswer, LeaderboardFindResult_t> binding;
  const SteamAPICall_t call = stats.FindLeaderboard(name.c_str());
  if (call == k_uAPICallInvalid) {
    *known = false;
    std::printf("  leaderboard \"%s\": the platform refused to start the find\n", quoted);
    return;
  }
  binding.Set(call, &answer, &FindAnswer::OnFound);
  PumpUntil(&answer.answered, limit);
  if (!answer.answered) {
    binding.Cancel();
    *known = false;
    std::printf("  leaderboard \"%s\": no answer from the platform within %lld s\n", quoted,
                static_cast<long long>(std::chrono::ceil<std::chrono::seconds>(limit).count()));
    return;
  }
  if (answer.ioFailure) {
    *known = false;
    std::printf("  leaderboard \"%s\": the find failed on the way (I/O failure); try again\n",
                quoted);
  } else if (!answer.found && madeOnDemand) {
    std::printf(
        "  leaderboard \"%s\": not found; courier would make it (create:...), which "
        "courier-doctor never does: it only finds\n",
        quoted);
  } else if (!answer.found) {
    *known = false;
    std::printf(
        "  leaderboard \"%s\": not found; not created or not published for this app, or spelt "
        "differently (a find never creates a leaderboard)\n",
        quoted);
  } else if (answer.leaderboard == 0) {
    *known = false;
    std::printf("  leaderboard \"%s\": found, but the platform gave no handle for it\n", quoted);
  } else {
    std::printf("  leaderboard \"%s\": found, handle %llu\n", quoted,
                static_cast<unsigned long long>(answer.leaderboard));
  }
}

// -read OUT NAME..., -achievements OUT NAME..., -icons OUT FOLDER NAME... and -readuser OUT
// STEAMID NAME...: the names after the paths (and the id), each a question of kind, or every
// achievement when there are none.
void NamesToReadBack(const ArgumentList& command, const Verb& verb, NameQuestion::Kind kind,
                     std::vector<NameQuestion>* questions) {
  PathElement out = ReadPathElement(command, 1);
  if (out.wellFormed && (verb.checks & kCheckIconFolder) != 0) {
    if (out.next >= command.Count()) {
      return;  // no FOLDER: courier would end with status 2
    }
    out = ReadPathElement(command, out.next);
  }
  if (!out.wellFormed) {
    return;  // courier would read nothing (tools/command_files.h says why)
  }
  std::size_t first = out.next;
  if ((verb.checks & kCheckPlayerId) != 0) {
    uint64_t id = 0;
    if (first >= command.Count() || !StrictSteamIdFromText(command.At(first), &id)) {
      return;  // courier would read nothing (tools/command_files.h says why)
    }
    ++first;
  }
  if (first >= command.Count()) {
    questions->push_back({NameQuestion::kEveryAchievement, std::string()});
  }
  for (std::size_t i = first; i < command.Count(); ++i) {
    questions->push_back({kind, command.At(i)});
  }
}

// -globalstats OUT DAYS NAME...: the names after DAYS, each a statistic.
void NamesOfTotals(const ArgumentList& command, std::vector<NameQuestion>* questions) {
  const PathElement out = ReadPathElement(command, 1);
  if (!out.wellFormed) {
    return;  // courier would read nothing (tools/command_files.h says why)
  }
  for (std::size_t i = out.next + 1; i < command.Count(); ++i) {
    questions->push_back({NameQuestion::kGlobalStatistic, command.At(i)});
  }
}

// -entries and -upload: their board, when courier would take every element.
bool BoardOfCommand(const ArgumentList& command, std::vector<NameQuestion>* questions,
                    std::string* problem) {
  const std::string& word = command.At(0);
  bool taken = false;
  BoardChoice how;
  std::string board;
  try {
    if (FindVerb(word)->names == VerbNames::kEntriesBoard) {
      const EntriesArguments read = ReadEntriesArguments(command);
      taken = read.outcome == ArgumentsRead::kRead;
      how = read.request.how;
      board = read.request.leaderboard;
    } else {
      const UploadArguments read = ReadUploadArguments(command);
      taken = read.outcome == ArgumentsRead::kRead;
      how = read.request.how;
      board = read.request.leaderboard;
    }
  } catch (const std::out_of_range&) {
    *problem = word + " has fewer elements than courier needs (courier would end with status 2)";
    return false;
  }
  if (taken) {
    questions->push_back(
        {how.create ? NameQuestion::kBoardMadeOnDemand : NameQuestion::kLeaderboard, board});
  }
  return true;
}

}  // namespace

NameQuestion::Kind QuestionKindOf(VerbNames names) {
  switch (names) {
    case VerbNames::kStatistic:
      return NameQuestion::kStatistic;
    case VerbNames::kFloatStatistic:
      return NameQuestion::kFloatStatistic;
    case VerbNames::kLeaderboard:
      return NameQuestion::kLeaderboard;
    case VerbNames::kReadBack:
      return NameQuestion::kAnyName;
    case VerbNames::kNone:
    case VerbNames::kAchievement:
    case VerbNames::kAchievements:
    case VerbNames::kEntriesBoard:
    case VerbNames::kUploadBoard:
    case VerbNames::kGlobalStats:
      break;
  }
  return NameQuestion::kAchievement;
}

bool NamesInCommand(const ArgumentList& command, std::vector<NameQuestion>* questions,
                    std::string* problem) {
  if (command.Count() == 0) {
    return true;
  }
  const std::string& word = command.At(0);
  const Verb* verb = FindVerb(word);
  if (verb == nullptr) {
    *problem = "\"" + ShownInMessage(word) + "\" is not a verb of courier";
    return false;
  }
  if (verb->names == VerbNames::kEntriesBoard || verb->names == VerbNames::kUploadBoard) {
    return BoardOfCommand(command, questions, problem);
  }
  if (command.Count() < verb->elements) {
    const std::size_t after = verb->elements - 1;
    *problem = word + " takes " + std::to_string(after) + (after == 1 ? " element" : " elements") +
               " after it, as courier does (courier would end with status 2)";
    return false;
  }
  const NameQuestion::Kind kind = QuestionKindOf(verb->names);
  if (verb->nameAt != 0) {
    questions->push_back({kind, command.At(verb->nameAt)});
  } else if (verb->names == VerbNames::kReadBack || verb->names == VerbNames::kAchievements) {
    NamesToReadBack(command, *verb, kind, questions);
  } else if (verb->names == VerbNames::kGlobalStats) {
    NamesOfTotals(command, questions);
  }
  return true;
}

bool CheckNames(const std::vector<NameQuestion>& questions, std::chrono::milliseconds limit) {
  bool known = true;
  for (const NameQuestion& question : questions) {
    if (question.kind == NameQuestion::kReset) {
      const bool keeps = question.name == "-resetstats";
      std::printf("  %s%s: no name to ask; it resets all statistics%s\n", Where(question).c_str(),
                  keeps ? "-resetstats" : "-clear",
                  keeps ? ", the achievements kept" : " and achievements");
      continue;
    }
    // Fetched afresh for each question, as courier fetches it for each call.
    const UserStats stats = SteamUserStats();
    if (!stats) {
      std::printf("  %s\"%s\": not asked, the user-statistics interface was not served\n",
                  Where(question).c_str(), ShownInMessage(question.name).c_str());
      known = false;
      continue;
    }
    switch (question.kind) {
      case NameQuestion::kAchievement:
        CheckAchievement(stats, question, &known);
        break;
      case NameQuestion::kStatistic:
      case NameQuestion::kFloatStatistic:
        CheckStatistic(stats, question, &known);
        break;
      case NameQuestion::kLeaderboard:
        CheckLeaderboard(stats, question.name, false, limit, &known);
        break;
      case NameQuestion::kBoardMadeOnDemand:
        CheckLeaderboard(stats, question.name, true, limit, &known);
        break;
      case NameQuestion::kAnyName:
        CheckAnyName(stats, question, &known);
        break;
      case NameQuestion::kEveryAchievement:
        CheckEveryAchievement(stats, &known);
        break;
      case NameQuestion::kGlobalStatistic:
        CheckGlobalStatistic(stats, question, &known);
        break;
      case NameQuestion::kReset:
        break;  // asked nothing, above
    }
  }
  return known;
}
