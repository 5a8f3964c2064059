/*
 * Builds the one SimWorld of the process and keeps it until the settings' generation moves or
 * ForgetSimWorld is called. Build layers its sources: the settings, then the game file where they
 * leave room, then the state file's values on top. Between these it makes indexes from names and
 * ids to places, positions in the lists, which the later steps look up; so the order of its steps
 * matters. The boards come last, and RebuildSimBoards can make them again alone from a newer
 * state.
 */
#include "platform/sim/sim_world.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct WorldCache {
  bool built = false;
  uint64_t generation = 0;
  SimWorld world;
};

// The same object is handed out each time, so a reference from Sim() stays valid, but a rebuild
// replaces its contents and leaves pointers into its lists dangling.
WorldCache& Cache() {
  static WorldCache cache;
  return cache;
}

// The state file's path: COURIER_SIM_STATE, else the game file's with .state for its .txt.
std::string StatePath(const SimSettings& settings, const std::string& gamePath) {
  // With neither a state file set nor a game file, this hands back the empty path, and nothing is
  // remembered.
  if (!settings.stateFile.empty() || gamePath.empty()) {
    return settings.stateFile;
  }
  // "demo.txt" gives "demo.state" and "demo.dat" gives "demo.dat.state". The size must exceed the
  // suffix's, so a path that is just ".txt" becomes ".txt.state", not a bare ".state".
  const std::string suffix = ".txt";
  if (gamePath.size() > suffix.size() &&
      gamePath.compare(gamePath.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return gamePath.substr(0, gamePath.size() - suffix.size()) + ".state";
  }
  return gamePath + ".state";
}

// The game file's parts, each where its variable is unset.
void TakeGame(const SimGame& game, SimSettings* settings) {
  // The flag is set even when the game lists no achievements: the list is then known to be empty.
  // The same goes for statsKnown below.
  if (!settings->achievementsKnown) {
    settings->achievementsKnown = true;
    for (const SimGame::Achievement& achievement : game.achievements) {
      settings->achievements.emplace_back(achievement.name, achievement.unlocked);
    }
  }
  // Each property has its own flag, so a variable may give the titles while the file still gives
  // the descriptions. These lists go by name, and IndexAchievements drops names that are not among
  // the achievements.
  for (const SimGame::Achievement& achievement : game.achievements) {
    if (!settings->titlesGiven) {
      settings->titles.emplace_back(achievement.name, achievement.title);
    }
    if (!settings->descriptionsGiven) {
      settings->descriptions.emplace_back(achievement.name, achievement.description);
    }
    if (!settings->hiddenGiven && achievement.hidden) {
      settings->hidden.push_back(achievement.name);
    }
    if (!settings->unlockTimesGiven && achievement.unlocked) {
      settings->unlockTimes.emplace_back(achievement.name, achievement.unlockTime);
    }
    if (!settings->percentagesGiven && achievement.hasPercent) {
      settings->percentages.emplace_back(achievement.name, achievement.percent);
    }
  }
  if (!settings->statsKnown) {
    settings->statsKnown = true;
    for (const SimGame::Statistic& statistic : game.stats) {
      settings->stats.push_back(SimSettings::Statistic{statistic.name, statistic.isFloat,
                                                       statistic.value, statistic.floatValue});
    }
  }
  if (!settings->playersOnlineGiven && game.hasPlayersOnline) {
    settings->playersOnline = game.playersOnline;
  }
  if (!settings->playerGiven && game.hasPlayer) {
    settings->player = game.player.id;
  }
  // The order matters for an id listed twice: namePlace keeps the first, so the player's own name
  // comes before the friends' and the others'.
  if (!settings->namesGiven) {
    if (game.hasPlayer) {
      settings->names.push_back(SimSettings::Name{game.player.id, game.player.name, 0});
    }
    for (const auto* people : {&game.friends, &game.others}) {
      for (const SimGame::Person& person : *people) {
        settings->names.push_back(SimSettings::Name{person.id, person.name, 0});
      }
    }
  }
}

void IndexAchievements(SimWorld* world) {
  const SimSettings& settings = world->settings;
  // emplace keeps the first place of a repeated name. A repeat still has its place in details, so
  // both lists stay the same length, but no name leads to it.
  for (std::size_t i = 0; i < settings.achievements.size(); ++i) {
    world->achievementPlace.emplace(settings.achievements[i].first, i);
  }
  world->details.assign(settings.achievements.size(), SimAchievementDetails());
  // False for a name that is not an achievement; at then keeps its old value, so callers use it
  // only on true.
  auto place = [world](const std::string& name, std::size_t* at) {
    auto found = world->achievementPlace.find(name);
    if (found == world->achievementPlace.end()) {
      return false;
    }
    *at = found->second;
    return true;
  };
  std::size_t at = 0;
  // Walked forwards with plain assignment, so the last title listed for a name stays, unlike the
  // shares and icons below.
  for (const auto& [name, text] : settings.titles) {
    if (place(name, &at)) {
      world->details[at].title = text;
    }
  }
  for (const auto& [name, text] : settings.descriptions) {
    if (place(name, &at)) {
      world->details[at].description = text;
    }
  }
  for (const std::string& name : settings.hidden) {
    if (place(name, &at)) {
      world->details[at].hidden = true;
    }
  }
  for (const auto& [name, time] : settings.unlockTimes) {
    if (place(name, &at)) {
      world->details[at].unlockTime = time;
    }
  }
  // The first share and the first icon listed for a name count, as a scan finds them.
  for (auto it = settings.percentages.rbegin(); it != settings.percentages.rend(); ++it) {
    if (place(it->first, &at)) {
      world->details[at].hasPercent = true;
      world->details[at].percent = it->second;
    }
  }
  // The test comes before the decrement, so three icons give i = 2, 1, 0 and the unsigned index
  // never wraps inside the loop.
  for (std::size_t i = settings.icons.size(); i-- > 0;) {
    if (place(settings.icons[i].name, &at)) {
      world->details[at].listedIcon = static_cast<long>(i);
    }
  }
  for (const std::string& name : settings.brokenIcons) {
    if (place(name, &at)) {
      world->details[at].brokenIcon = true;
    }
  }
  if (world->game && !settings.iconsGiven) {
    for (const SimGame::Achievement& achievement : world->gameFile.achievements) {
      if (place(achievement.name, &at)) {
        world->details[at].icon = achievement.icon;
        world->details[at].lockedIcon = achievement.lockedIcon;
      }
    }
  }
}

void IndexStatsAndNames(SimWorld* world) {
  const SimSettings& settings = world->settings;
  for (std::size_t i = 0; i < settings.stats.size(); ++i) {
    world->statPlace.emplace(settings.stats[i].name, i);
  }
  // The rules point into gameFile.stats, so that list must not change while the world is used. A
  // statistic keeps null when the file lacks it or has it as the other kind, as limits for an
  // integer do not fit a float.
  world->rules.assign(settings.stats.size(), nullptr);
  for (const SimGame::Statistic& statistic : world->gameFile.stats) {
    auto found = world->statPlace.find(statistic.name);
    if (found != world->statPlace.end() &&
        settings.stats[found->second].isFloat == statistic.isFloat) {
      world->rules[found->second] = &statistic;
    }
  }
  // Copied before TakeState runs, so a reset gives the values from the settings or the file, not
  // the remembered ones.
  world->defaults = settings.stats;
  for (std::size_t i = 0; i < settings.names.size(); ++i) {
    world->namePlace.emplace(settings.names[i].user, i);
  }
  for (const SimGame::Person& person : world->gameFile.friends) {
    world->friends.insert(person.id);
  }
}

void IndexOtherPlayers(SimWorld* world) {
  // Friends go first, and emplace keeps them: an id in both lists leads to the friend's record.
  // The pointers lead into gameFile.
  for (const auto* people : {&world->gameFile.friends, &world->gameFile.others}) {
    for (const SimGame::Person& person : *people) {
      world->otherPlayers.emplace(person.id, &person);
    }
  }
}

// The avatars: COURIER_SIM_AVATARS' when it is set, else the game file's pictures, the player's
// first, then the friends' and the other users', each in the order listed.
void IndexAvatars(SimWorld* world) {
  const auto add = [world](uint64_t user, const std::shared_ptr<const SimImage>& picture) {
    // The place is the size before the push, and the push happens only for a new user, so index
    // and list stay in step: users 7, 9, 7 give 7 place 0, 9 place 1, and the repeat is dropped.
    if (world->avatarPlace.emplace(user, world->avatars.size()).second) {
      world->avatars.push_back(picture);
    }
  };
  if (world->settings.avatarsGiven) {
    for (const uint64_t user : world->settings.avatars) {
      add(user, nullptr);
    }
    // A list that was given stands alone, even an empty one; the file's pictures are not mixed in.
    return;
  }
  const SimGame& game = world->gameFile;
  if (game.hasPlayer && game.player.avatar) {
    add(game.player.id, game.player.avatar);
  }
  for (const auto* people : {&game.friends, &game.others}) {
    for (const SimGame::Person& person : *people) {
      if (person.avatar) {
        add(person.id, person.avatar);
      }
    }
  }
}

// The remembered unlocks and values, over those the settings and the file give.
void TakeState(SimWorld* world, const SimState& state) {
  SimSettings& settings = world->settings;
  for (const auto& [name, achievement] : state.achievements) {
    // The state may hold names the settings no longer list; they are passed over here and stay in
    // the state file.
    auto found = world->achievementPlace.find(name);
    if (found == world->achievementPlace.end()) {
      continue;
    }
    settings.achievements[found->second].second = achievement.unlocked;
    if (!settings.unlockTimesGiven) {
      world->details[found->second].unlockTime = achievement.unlocked ? achievement.time : 0;
    }
  }
  for (const auto& [name, value] : state.stats) {
    auto found = world->statPlace.find(name);
    if (found == world->statPlace.end()) {
      continue;
    }
    SimSettings::Statistic& statistic = settings.stats[found->second];
    // The statistic's present kind decides. A remembered integer 3 becomes 3.0 for a float
    // statistic, but a remembered 2.5 is ignored for an integer one, which keeps the value it had.
    if (statistic.isFloat) {
      statistic.floatValue = value.isFloat ? value.floatValue : static_cast<float>(value.value);
    } else if (!value.isFloat) {
      statistic.value = value.value;
    }
  }
  // Taken after the remembered values went in: if the file gives 5 and the state 8, stored and
  // settings hold 8 while defaults holds 5.
  world->stored = settings.stats;
}

// Starts from an empty world, so no index entry or unstored change outlives a rebuild. The
// achievement and statistic indexes must exist before TakeState, which finds its places through
// them.
void Build(SimWorld* world) {
  *world = SimWorld();
  world->settings = ReadSimSettings();
  const std::string gamePath = SimGamePath(world->settings.gameFile);
  world->game = !gamePath.empty();
  if (world->game) {
    world->gameFile = ReadSimGame(gamePath);
    TakeGame(world->gameFile, &world->settings);
  }
  world->statePath = StatePath(world->settings, gamePath);
  IndexAchievements(world);
  IndexStatsAndNames(world);
  IndexOtherPlayers(world);
  IndexAvatars(world);
  SimState state;
  if (!world->statePath.empty()) {
    state = ReadSimState(world->statePath);
  }
  TakeState(world, state);
  // Without a game file there are no boards, even if the state remembers some.
  if (world->game) {
    RebuildSimBoards(world, state);
  }
}

}  // namespace

// Either source may be null; with both null the result is empty. Say the file has user 1 with 50
// and user 2 with 70, and user 1 uploaded 70: the file's entry of user 1 is skipped, the list is
// user 2, user 1, and with sort 2 the tie keeps that order, so user 2 ranks 1 and user 1 ranks 2.
std::vector<SimSettings::Entry> RankedEntries(const SimGame::Board* board, int32_t sort,
                                              const std::map<uint64_t, SimState::Entry>* uploaded) {
  std::vector<SimSettings::Entry> entries;
  if (board != nullptr) {
    for (const SimGame::Entry& entry : board->entries) {
      if (uploaded == nullptr || uploaded->count(entry.user) == 0) {
        entries.push_back(SimSettings::Entry{entry.user, 0, entry.score, entry.details});
      }
    }
  }
  if (uploaded != nullptr) {
    for (const auto& [user, entry] : *uploaded) {
      entries.push_back(SimSettings::Entry{user, 0, entry.score, entry.details});
    }
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [sort](const SimSettings::Entry& a, const SimSettings::Entry& b) {
                     // Equal scores must compare false both ways, as std::stable_sort requires;
                     // that also keeps ties in the order above, where uploads come last, by user
                     // id.
                     return sort == 1 ? a.score < b.score : a.score > b.score;
                   });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].rank = static_cast<int32_t>(i + 1);
  }
  return entries;
}

void RebuildSimBoards(SimWorld* world, const SimState& state) {
  const SimSettings& settings = world->settings;
  // The list and both indexes are emptied together, as the indexes hold places in the list.
  // Pointers to a SimBoard do not survive this call; handles are looked up anew.
  world->boards.clear();
  world->boardNamed.clear();
  world->boardOfHandle.clear();
  auto add = [world, &settings, &state](const SimGame::Board* file, const std::string& name,
                                        int32_t sort, int32_t display) {
    // The first board of a name wins. The file's boards are added first, so a remembered board of
    // the same name is dropped and takes no handle.
    if (world->boardNamed.count(name) != 0) {
      return;
    }
    SimBoard board;
    board.name = name;
    board.file = file;
    // The handle is the base plus the place: with a base of 100 the third board gets 102. A board
    // keeps its handle over a rebuild as long as the boards before it stay the same, so new ones
    // belong at the end of state.boards.
    board.handle = settings.leaderboard + world->boards.size();
    // When the settings describe a board, that description goes for every board here, and the
    // entries are ranked by the sort chosen on this line.
    board.sort = settings.boardGiven ? settings.sort : sort;
    board.display = settings.boardGiven ? settings.display : display;
    board.entryCount = settings.boardGiven ? settings.entryCount : -1;
    auto uploaded = state.entries.find(name);
    board.entries =
        settings.entriesGiven
            ? settings.entries
            : RankedEntries(file, board.sort,
                            uploaded == state.entries.end() ? nullptr : &uploaded->second);
    // Both indexes take the size before push_back, which is the place the board is about to get.
    world->boardNamed[name] = world->boards.size();
    world->boardOfHandle[board.handle] = world->boards.size();
    world->boards.push_back(board);
  };
  for (const SimGame::Board& board : world->gameFile.boards) {
    add(&board, board.name, board.sort, board.display);
  }
  for (const SimState::Board& board : state.boards) {
    add(nullptr, board.name, board.sort, board.display);
  }
}

SimWorld& Sim() {
  WorldCache& cache = Cache();
  // Read before Build and kept afterwards, so a settings change is noticed at the next call, not
  // in the middle of one.
  const uint64_t generation = SimSettingsGeneration();
  if (!cache.built || cache.generation != generation) {
    Build(&cache.world);
    cache.built = true;
    cache.generation = generation;
  }
  return cache.world;
}

// Only the flag is cleared: the old world stays in memory until the next Sim() builds over it.
void ForgetSimWorld() {
  Cache().built = false;
  ForgetSimSettings();
}
