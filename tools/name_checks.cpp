#include "tools/name_checks.h"

#include <cstdio>
#include <thread>

#include "platform/steam_platform.h"

namespace {

// Between two pumps the wait sleeps about a frame, as courier's own wait does.
constexpr std::chrono::milliseconds kPumpInterval(10);

struct Verb {
  const char* name;
  std::size_t elements;  // courier's count, the verb included
  std::size_t nameAt;    // 0: the verb names nothing
  NameQuestion::Kind kind;
};

const Verb kVerbs[] = {
    {"-achv", 2, 1, NameQuestion::kAchievement},
    {"-stats", 3, 1, NameQuestion::kStatistic},
    {"-clear", 1, 0, NameQuestion::kAchievement},
    {"-indicate", 4, 1, NameQuestion::kAchievement},
    {"-score", 4, 2, NameQuestion::kLeaderboard},
    {"-showleaderboards", 1, 0, NameQuestion::kAchievement},
};

void CheckAchievement(const UserStats& stats, const std::string& name, bool* known) {
  bool achieved = false;
  if (stats.GetAchievement(name.c_str(), &achieved)) {
    std::printf("  achievement \"%s\": known, %s\n", name.c_str(),
                achieved ? "unlocked by this player" : "not yet unlocked by this player");
    return;
  }
  *known = false;
  std::printf(
      "  achievement \"%s\": not an achievement of this app; not published, spelt differently "
      "(names are case-sensitive), or the player's data not yet received from the platform\n",
      name.c_str());
}

void CheckStatistic(const UserStats& stats, const std::string& name, bool* known) {
  int32 value = 0;
  if (stats.GetStat(name.c_str(), &value)) {
    std::printf("  statistic \"%s\": an integer statistic, value %ld\n", name.c_str(),
                static_cast<long>(value));
    return;
  }
  *known = false;
  std::printf(
      "  statistic \"%s\": not an integer statistic of this app; not published, a float "
      "statistic, spelt differently, or the player's data not yet received from the platform\n",
      name.c_str());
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

void CheckLeaderboard(const UserStats& stats, const std::string& name,
                      std::chrono::milliseconds limit, bool* known) {
  const char* const quoted = name.c_str();
  FindAnswer answer;
  CCallResult<FindAnswer, LeaderboardFindResult_t> binding;
  const SteamAPICall_t call = stats.FindLeaderboard(quoted);
  if (call == k_uAPICallInvalid) {
    *known = false;
    std::printf("  leaderboard \"%s\": the platform refused to start the find\n", quoted);
    return;
  }
  binding.Set(call, &answer, &FindAnswer::OnFound);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    SteamAPI_RunCallbacks();
    if (answer.answered || std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(kPumpInterval);
  }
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
  } else if (!answer.found) {
    *known = false;
    std::printf(
        "  leaderboard \"%s\": not found; not created or not published for this app, or spelt "
        "differently (courier never creates a leaderboard)\n",
        quoted);
  } else if (answer.leaderboard == 0) {
    *known = false;
    std::printf("  leaderboard \"%s\": found, but the platform gave no handle for it\n", quoted);
  } else {
    std::printf("  leaderboard \"%s\": found, handle %llu\n", quoted,
                static_cast<unsigned long long>(answer.leaderboard));
  }
}

}  // namespace

bool NamesInCommand(const ArgumentList& command, std::vector<NameQuestion>* questions,
                    std::string* problem) {
  if (command.Count() == 0) {
    return true;
  }
  const std::string& word = command.At(0);
  for (const Verb& verb : kVerbs) {
    if (word != verb.name) {
      continue;
    }
    if (command.Count() < verb.elements) {
      *problem = word + " takes " + std::to_string(verb.elements - 1) +
                 " elements after it, as courier does (courier would end with status 2)";
      return false;
    }
    if (verb.nameAt != 0) {
      questions->push_back({verb.kind, command.At(verb.nameAt)});
    }
    return true;
  }
  *problem = "\"" + word + "\" is not a verb of courier";
  return false;
}

bool CheckNames(const std::vector<NameQuestion>& questions, std::chrono::milliseconds limit) {
  bool known = true;
  for (const NameQuestion& question : questions) {
    // Fetched afresh for each question, as courier fetches it for each call.
    const UserStats stats = SteamUserStats();
    if (!stats) {
      std::printf("  \"%s\": not asked, the user-statistics interface was not served\n",
                  question.name.c_str());
      known = false;
      continue;
    }
    switch (question.kind) {
      case NameQuestion::kAchievement:
        CheckAchievement(stats, question.name, &known);
        break;
      case NameQuestion::kStatistic:
        CheckStatistic(stats, question.name, &known);
        break;
      case NameQuestion::kLeaderboard:
        CheckLeaderboard(stats, question.name, limit, &known);
        break;
    }
  }
  return known;
}
