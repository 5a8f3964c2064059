// This process's changes to the simulated game and the stores that keep them (sim/sim_world.h).

#include <cmath>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/sim_state.h"
#include "platform/sim/sim_world.h"

namespace {

uint32_t Now() { return static_cast<uint32_t>(std::time(nullptr)); }

bool Differs(const SimSettings::Statistic& a, const SimSettings::Statistic& b) {
  return a.isFloat ? !(a.floatValue == b.floatValue) : a.value != b.value;
}

double Number(const SimSettings::Statistic& statistic) {
  return statistic.isFloat ? static_cast<double>(statistic.floatValue) : statistic.value;
}

// Whether a store of value over stored breaks the statistic's rules.
bool Breaks(const SimGame::Statistic& rules, const SimSettings::Statistic& stored,
            const SimSettings::Statistic& value) {
  const double now = Number(value);
  const double before = Number(stored);
  return (rules.hasMin && now < rules.min) || (rules.hasMax && now > rules.max) ||
         (rules.hasMaxChange && std::fabs(now - before) > rules.maxChange) ||
         (rules.incrementOnly && now < before) || std::isnan(now);
}

SimState::Value ValueOf(const SimSettings::Statistic& statistic) {
  return SimState::Value{statistic.isFloat, statistic.value, statistic.floatValue};
}

// Stores the achievements changed and the statistics at the places kept.
void Keep(SimWorld* world, const std::vector<bool>& kept) {
  const uint32_t time = Now();
  const std::map<std::string, bool> achievements = world->changedAchievements;
  std::vector<std::pair<std::string, SimState::Value>> values;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i]) {
      values.emplace_back(world->settings.stats[i].name, ValueOf(world->settings.stats[i]));
      world->stored[i] = world->settings.stats[i];
    }
  }
  world->changedAchievements.clear();
  if (achievements.empty() && values.empty()) {
    return;
  }
  UpdateSimState(world->statePath, [&](SimState* state) {
    for (const auto& [name, unlocked] : achievements) {
      SimState::Achievement& remembered = state->achievements[name];
      if (!unlocked) {
        remembered = SimState::Achievement{false, 0};
      } else if (!remembered.unlocked) {
        remembered = SimState::Achievement{true, time};  // an earlier unlock keeps its time
      }
    }
    for (const auto& [name, value] : values) {
      state->stats[name] = value;
    }
  });
}

// The player's entry among the ranked ones; null for none.
const SimSettings::Entry* EntryOf(const std::vector<SimSettings::Entry>& entries, uint64_t user) {
  for (const SimSettings::Entry& entry : entries) {
    if (entry.user == user) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

void SimSetAchievement(SimWorld* world, std::size_t place, bool unlocked) {
  auto& [name, state] = world->settings.achievements[place];
  state = unlocked;
  world->details[place].unlockTime = unlocked ? Now() : 0;
  world->changedAchievements[name] = unlocked;
}

int32_t SimStore(SimWorld* world, int32_t variableAnswer) {
  std::vector<SimSettings::Statistic>& stats = world->settings.stats;
  std::vector<bool> kept(stats.size(), false);
  if (world->settings.storedGiven) {
    if (variableAnswer == 1) {
      for (std::size_t i = 0; i < stats.size(); ++i) {
        kept[i] = Differs(stats[i], world->stored[i]);
      }
      Keep(world, kept);
    } else if (variableAnswer == 8) {
      stats = world->stored;
    }
    return variableAnswer;
  }
  bool broken = false;
  for (std::size_t i = 0; i < stats.size(); ++i) {
    if (!Differs(stats[i], world->stored[i])) {
      continue;
    }
    if (world->rules[i] != nullptr && Breaks(*world->rules[i], world->stored[i], stats[i])) {
      stats[i] = world->stored[i];  // the platform sends its own value back
      broken = true;
    } else {
      kept[i] = true;
    }
  }
  Keep(world, kept);
  return broken ? 8 : 1;
}

void SimReset(SimWorld* world, bool achievementsToo) {
  world->settings.stats = world->defaults;
  world->stored = world->defaults;
  std::vector<std::string> names;
  if (achievementsToo) {
    for (std::size_t i = 0; i < world->settings.achievements.size(); ++i) {
      world->settings.achievements[i].second = false;
      world->details[i].unlockTime = 0;
      names.push_back(world->settings.achievements[i].first);
    }
    world->changedAchievements.clear();
  }
  UpdateSimState(world->statePath, [&](SimState* state) {
    state->stats.clear();
    if (achievementsToo) {
      state->achievements.clear();
      for (const std::string& name : names) {
        state->achievements[name] = SimState::Achievement{false, 0};
      }
    }
  });
}

SimUploaded SimUpload(SimWorld* world, uint64_t leaderboard, int32_t method, int32_t score,
                      const std::vector<int32_t>& details) {
  SimUploaded uploaded;
  auto found = world->boardOfHandle.find(leaderboard);
  if (found == world->boardOfHandle.end()) {
    return uploaded;
  }
  const SimBoard& board = world->boards[found->second];
  const std::string name = board.name;
  const SimGame::Board* file = board.file;
  const int32_t sort = board.sort;
  const uint64_t player = world->settings.player;
  uploaded.success = true;
  const SimState after = UpdateSimState(world->statePath, [&](SimState* state) {
    std::map<uint64_t, SimState::Entry>& entries = state->entries[name];
    const std::vector<SimSettings::Entry> before = RankedEntries(file, sort, &entries);
    const SimSettings::Entry* own = EntryOf(before, player);
    uploaded.rankPrevious = own != nullptr ? own->rank : 0;
    const bool better =
        own == nullptr || method == 2 || (sort == 1 ? score < own->score : score > own->score);
    if (better) {
      uploaded.changed = own == nullptr || own->score != score;
      entries[player] = SimState::Entry{score, details};
    }
    const std::vector<SimSettings::Entry> ranked = RankedEntries(file, sort, &entries);
    const SimSettings::Entry* now = EntryOf(ranked, player);
    uploaded.rankNew = now != nullptr ? now->rank : 0;
  });
  RebuildSimBoards(world, after);
  return uploaded;
}

std::size_t SimMakeBoard(SimWorld* world, const std::string& name, int32_t sort, int32_t display) {
  const SimState after = UpdateSimState(world->statePath, [&](SimState* state) {
    for (const SimState::Board& board : state->boards) {
      if (board.name == name) {
        return;  // made by another run meanwhile
      }
    }
    state->boards.push_back(SimState::Board{name, sort, display});
  });
  RebuildSimBoards(world, after);
  return world->boardNamed.at(name);
}
