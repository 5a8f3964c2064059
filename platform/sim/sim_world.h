#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sim/sim_game.h"
#include "platform/sim/sim_settings.h"
#include "platform/sim/sim_state.h"

// What the simulated platform answers from: the settings, the game file's parts that no variable
// overrides, and the state file, built once and again only when a variable changes
// (sim/sim_settings.h), with indexes so that no call scans a list.

// What the platform says of an achievement besides its state.
struct SimAchievementDetails {
  std::string title;
  std::string description;
  bool hidden = false;
  uint32_t unlockTime = 0;
  bool hasPercent = false;
  float percent = 0;
  // COURIER_SIM_ICONS: its place there, or -1 for none.
  long listedIcon = -1;
  bool brokenIcon = false;
  // The game file's icons (when COURIER_SIM_ICONS is unset); null: none in that state.
  std::shared_ptr<const SimImage> icon;
  std::shared_ptr<const SimImage> lockedIcon;
};

// A board of the game file or made by FindOrCreateLeaderboard, its entries ranked.
struct SimBoard {
  std::string name;
  uint64_t handle = 0;
  int32_t sort = 2;
  int32_t display = 1;
  int32_t entryCount = -1;                  // COURIER_SIM_BOARD's count; -1: the entries'
  std::vector<SimSettings::Entry> entries;  // in rank order
  const SimGame::Board* file = nullptr;     // the game file's; null for one made
};

struct SimWorld {
  // The variables, with the game file's parts where no variable overrides them; the
  // achievements' states and the statistics' values are this process's own.
  SimSettings settings;
  bool game = false;      // a game file is used
  std::string statePath;  // empty: nothing is remembered, and nothing changes the values read
  SimGame gameFile;

  std::unordered_map<std::string, std::size_t> achievementPlace;  // the first of a name
  std::vector<SimAchievementDetails> details;                     // by place
  std::unordered_map<std::string, std::size_t> statPlace;
  std::vector<const SimGame::Statistic*> rules;  // by place; null: none
  std::vector<SimSettings::Statistic> stored;    // by place: the platform's values
  std::vector<SimSettings::Statistic> defaults;  // by place: the values a reset gives
  std::unordered_map<uint64_t, std::size_t> namePlace;
  std::set<uint64_t> friends;
  // The game file's friends and users, by id: whose statistics RequestUserStats brings.
  std::unordered_map<uint64_t, const SimGame::Person*> otherPlayers;
  // The users with an avatar (sim/sim_avatars.h): each one's place (the first listed), and by
  // place its picture (null: the pattern).
  std::unordered_map<uint64_t, std::size_t> avatarPlace;
  std::vector<std::shared_ptr<const SimImage>> avatars;
  // Achievements set or cleared since the last store that kept them: unlocked or not.
  std::map<std::string, bool> changedAchievements;

  std::vector<SimBoard> boards;  // a game file's
  std::unordered_map<std::string, std::size_t> boardNamed;
  std::unordered_map<uint64_t, std::size_t> boardOfHandle;
};

// The world, built afresh when the settings have changed.
SimWorld& Sim();
// The next Sim() builds afresh, as in a new process (CourierSim_Reset).
void ForgetSimWorld();

// The game's boards, rebuilt from the state: the file's entries, each player's replaced by the
// one uploaded, ranked by the board's sort (ties in the order given); the boards made added.
void RebuildSimBoards(SimWorld* world, const SimState& state);

// The entries of the board ranked as its sort ranks them: sort 1 lowest score first, 2 (and 0)
// highest first; rank i + 1.
std::vector<SimSettings::Entry> RankedEntries(const SimGame::Board* board, int32_t sort,
                                              const std::map<uint64_t, SimState::Entry>* uploaded);

// This process's changes and the stores that keep them, all in the state file. None changes
// anything without a state file (SimRemembers false), as the values read come from the settings.
inline bool SimRemembers(const SimWorld& world) { return !world.statePath.empty(); }

// SetAchievement and ClearAchievement: the state this process reads back until a store.
void SimSetAchievement(SimWorld* world, std::size_t place, bool unlocked);

// A store the platform took: the answer it gives (1 OK, 8 InvalidParam, 2 Fail, 0 none ever).
// With COURIER_SIM_STORED, its answer: OK keeps every change, InvalidParam sends the statistics
// back to the stored values, the others keep nothing. Without it, the platform's rules: a
// statistic whose new value breaks its game's rules goes back to the stored value, and the answer
// is 8; every other change (values within the rules, unlocks, achievements cleared) is kept,
// the unlocks with the store's time.
int32_t SimStore(SimWorld* world, int32_t variableAnswer);

// ResetAllStats: every statistic back to its default, and every achievement locked when asked,
// stored at once.
void SimReset(SimWorld* world, bool achievementsToo);

// An upload taken, kept as the platform keeps it (keep-best: method 1, only a better score;
// force-replace: 2) on a board of the game; success false for a handle that names no board.
struct SimUploaded {
  bool success = false;
  bool changed = false;
  int32_t rankNew = 0;
  int32_t rankPrevious = 0;
};
SimUploaded SimUpload(SimWorld* world, uint64_t leaderboard, int32_t method, int32_t score,
                      const std::vector<int32_t>& details);

// FindOrCreateLeaderboard of a name the game has no board of: the board is made and remembered.
// Hands back the board's place in world->boards.
std::size_t SimMakeBoard(SimWorld* world, const std::string& name, int32_t sort, int32_t display);
