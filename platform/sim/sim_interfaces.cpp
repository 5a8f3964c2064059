#include "platform/sim/sim_interfaces.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/sim/journal.h"
#include "platform/sim/sim_avatars.h"
#include "platform/sim/sim_declarations.h"
#include "platform/sim/sim_icons.h"
#include "platform/sim/sim_layout.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_records.h"
#include "platform/sim/sim_settings.h"
#include "platform/sim/sim_world.h"
#include "platform/steam/abi.h"

namespace {

typedef void (*Entry)();

enum InterfaceId { kClient, kUserStats, kFriends, kUser, kUtils };

struct Interface {
  const char* name;
  const std::vector<const char*>* declarations;
};

const Interface kInterfaces[] = {
    {"ISteamClient", &ClientDeclarations()},   {"ISteamUserStats", &UserStatsDeclarations()},
    {"ISteamFriends", &FriendsDeclarations()}, {"ISteamUser", &UserDeclarations()},
    {"ISteamUtils", &UtilsDeclarations()},
};

[[noreturn]] void Unexpected(int interface, std::size_t declaration) {
  const Interface& called = kInterfaces[interface];
  const std::vector<std::size_t> order =
      DeclarationsBySlot(*called.declarations, steam_abi::kMsvcLayout);
  std::size_t slot = 0;
  while (order[slot] != declaration) {
    ++slot;
  }
  const char* name = (*called.declarations)[declaration];
  JournalLine("unexpected").Word(called.name).Word("slot").Unsigned(slot).Word(name).Write();
  std::fprintf(stderr, "simulated platform: courier called %s slot %zu (%s)\n", called.name, slot,
               name);
  std::exit(kSimUnexpectedCall);
}

// One function per declaration, for the slots courier should never call.
template <int InterfaceIndex, std::size_t Declaration>
void COURIER_THISCALL UnexpectedCall(void* /*self*/) {
  Unexpected(InterfaceIndex, Declaration);
}

template <int InterfaceIndex, std::size_t... Declarations>
std::vector<Entry> UnexpectedCalls(std::index_sequence<Declarations...> /*unused*/) {
  return {reinterpret_cast<Entry>(&UnexpectedCall<InterfaceIndex, Declarations>)...};
}

// A function the simulated platform implements: the overload-th declaration of name.
struct Implemented {
  const char* name;
  int overload;
  Entry function;
};

// A table in the platform compiler's order: the given functions at their declarations, every
// other declaration answered by UnexpectedCall.
template <int InterfaceIndex, std::size_t Count>
std::vector<Entry> LayOut(const std::vector<Implemented>& implemented) {
  const std::vector<const char*>& declarations = *kInterfaces[InterfaceIndex].declarations;
  if (declarations.size() != Count) {
    std::abort();  // the declaration list and its count of functions disagree
  }
  std::vector<Entry> byDeclaration =
      UnexpectedCalls<InterfaceIndex>(std::make_index_sequence<Count>());
  for (const Implemented& function : implemented) {
    int overload = 0;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
      if (std::strcmp(declarations[i], function.name) == 0 && overload++ == function.overload) {
        byDeclaration[i] = function.function;
      }
    }
  }
  std::vector<Entry> bySlot;
  for (std::size_t declaration : DeclarationsBySlot(declarations, steam_abi::kMsvcLayout)) {
    bySlot.push_back(byDeclaration[declaration]);
  }
  return bySlot;
}

// An interface object: the address of its table.
struct SimObject {
  const Entry* table;
};

template <typename Function>
Entry AsEntry(Function function) {
  return reinterpret_cast<Entry>(function);
}

// ISteamUserStats

// The request for the player's statistics: answered by COURIER_SIM_REQUEST, its answer posted as
// UserStatsReceived_t (1 OK, 2 Fail: the player has none yet, 3 NoConnection).
bool COURIER_THISCALL RequestCurrentStats(void* /*self*/) {
  const RequestOutcome outcome = Sim().settings.request;
  const bool sent = outcome != RequestOutcome::kRefused;
  JournalLine("RequestCurrentStats").Answer(sent).Write();
  if (outcome == RequestOutcome::kOk) {
    PostStatsReceived(1);
  } else if (outcome == RequestOutcome::kNoStats) {
    PostStatsReceived(2);
  } else if (outcome == RequestOutcome::kError) {
    PostStatsReceived(3);
  }
  return sent;
}

// The achievement's place; none when name is none of them.
std::optional<std::size_t> PlaceOf(const SimWorld& world, const char* name) {
  std::size_t place = 0;
  return SimAchievementPlace(world, name, &place) ? std::optional<std::size_t>(place)
                                                  : std::nullopt;
}

// The statistic of that name; null for none.
SimSettings::Statistic* StatisticNamed(SimWorld& world, const char* name) {
  if (name == nullptr) {
    return nullptr;
  }
  auto found = world.statPlace.find(name);
  return found == world.statPlace.end() ? nullptr : &world.settings.stats[found->second];
}

// The two that only read: answered from COURIER_SIM_ACHIEVEMENTS and COURIER_SIM_STATS (or the
// game file), as this process has changed them since its last store when the game is remembered.
bool COURIER_THISCALL GetAchievement(void* /*self*/, const char* name, bool* achieved) {
  JournalLine("GetAchievement").Text(name).Write();
  const SimWorld& world = Sim();
  const std::optional<std::size_t> place = PlaceOf(world, name);
  if (!place) {
    return false;
  }
  *achieved = world.settings.achievements[*place].second;
  return true;
}

bool COURIER_THISCALL GetStatInt32(void* /*self*/, const char* name, int32* value) {
  JournalLine("GetStat").Text(name).Write();
  const SimSettings::Statistic* statistic = StatisticNamed(Sim(), name);
  // The integer form of a float statistic is refused, as the platform refuses it.
  if (statistic == nullptr || statistic->isFloat) {
    return false;
  }
  *value = statistic->value;
  return true;
}

bool COURIER_THISCALL GetStatFloat(void* /*self*/, const char* name, float* value) {
  JournalLine("GetStat").Text(name).Word("float").Write();
  const SimSettings::Statistic* statistic = StatisticNamed(Sim(), name);
  if (statistic == nullptr || !statistic->isFloat) {
    return false;
  }
  *value = statistic->floatValue;
  return true;
}

// An achievement's state and unlock time: COURIER_SIM_ACHIEVEMENTS and COURIER_SIM_UNLOCK_TIMES
// (0 for a locked one, and for an unlocked one with no time given).
bool COURIER_THISCALL GetAchievementAndUnlockTime(void* /*self*/, const char* name, bool* achieved,
                                                  uint32* unlockTime) {
  JournalLine("GetAchievementAndUnlockTime").Text(name).Write();
  const SimWorld& world = Sim();
  const std::optional<std::size_t> place = PlaceOf(world, name);
  if (!place) {
    return false;
  }
  *achieved = world.settings.achievements[*place].second;
  *unlockTime = *achieved ? world.details[*place].unlockTime : 0;
  return true;
}

// "name" and "desc": COURIER_SIM_TITLES and COURIER_SIM_DESCRIPTIONS; "hidden": "1" for a name of
// COURIER_SIM_HIDDEN, else "0"; any other key, or a name that is no achievement: "", as the
// platform answers. The text stays valid until the next call.
const char* COURIER_THISCALL GetAchievementDisplayAttribute(void* /*self*/, const char* name,
                                                            const char* key) {
  JournalLine("GetAchievementDisplayAttribute").Text(name).Text(key).Write();
  static std::string text;
  const SimWorld& world = Sim();
  const std::optional<std::size_t> place = PlaceOf(world, name);
  const std::string asked = key == nullptr ? "" : key;
  text.clear();
  if (place.has_value()) {
    const SimAchievementDetails& details = world.details[*place];
    text = asked == "hidden" ? (details.hidden ? "1" : "0")
           : asked == "name" ? details.title
           : asked == "desc" ? details.description
                             : "";
  }
  return text.c_str();
}

// Answered by COURIER_SIM_PERCENTAGES_REQUEST: a call whose result says 1 (OK) or 2 (Fail), call
// handle 0, or a call never answered.
SteamAPICall_t COURIER_THISCALL RequestGlobalAchievementPercentages(void* /*self*/) {
  const PercentagesOutcome outcome = Sim().settings.percentagesRequest;
  SteamAPICall_t call = k_uAPICallInvalid;
  if (outcome != PercentagesOutcome::kRefused) {
    call = StartPercentagesCall(outcome == PercentagesOutcome::kFail ? 2 : 1,
                                outcome != PercentagesOutcome::kNever);
  }
  JournalLine("RequestGlobalAchievementPercentages").Returns(call).Write();
  return call;
}

// The share of COURIER_SIM_PERCENTAGES, once an OK answer to the request has been delivered;
// false before, and for a name not listed.
bool COURIER_THISCALL GetAchievementAchievedPercent(void* /*self*/, const char* name,
                                                    float* percent) {
  JournalLine("GetAchievementAchievedPercent").Text(name).Write();
  if (!PercentagesArrived()) {
    return false;
  }
  const SimWorld& world = Sim();
  const std::optional<std::size_t> place = PlaceOf(world, name);
  if (!place || !world.details[*place].hasPercent) {
    return false;
  }
  *percent = world.details[*place].percent;
  return true;
}

// Answered by COURIER_SIM_GLOBAL_STATS: a call whose result says 1 (OK) or 2 (Fail), or comes with
// the I/O-failure flag, call handle 0, or a call never answered.
SteamAPICall_t COURIER_THISCALL RequestGlobalStats(void* /*self*/, int days) {
  const GlobalStatsOutcome outcome = Sim().settings.globalStats;
  SteamAPICall_t call = k_uAPICallInvalid;
  if (outcome != GlobalStatsOutcome::kNoCall) {
    call = StartGlobalStatsCall(days, outcome == GlobalStatsOutcome::kFail ? 2 : 1,
                                outcome == GlobalStatsOutcome::kIoError,
                                outcome != GlobalStatsOutcome::kNever);
  }
  JournalLine("RequestGlobalStats").Word(std::to_string(days)).Returns(call).Write();
  return call;
}

// The game file's totals (global= on a stat line) of the statistic of that kind, once an OK answer
// to RequestGlobalStats has been delivered; null before, and for a name the app does not aggregate.
const SimGame::Statistic* AggregatedStatistic(const char* name, bool isFloat) {
  if (GlobalStatsDays() < 0 || name == nullptr) {
    return nullptr;
  }
  const SimWorld& world = Sim();
  const auto found = world.statPlace.find(name);
  if (found == world.statPlace.end()) {
    return nullptr;
  }
  const SimGame::Statistic* statistic = world.rules[found->second];
  return statistic != nullptr && statistic->hasGlobal && statistic->isFloat == isFloat ? statistic
                                                                                       : nullptr;
}

bool COURIER_THISCALL GetGlobalStatInt64(void* /*self*/, const char* name, int64* total) {
  JournalLine("GetGlobalStat").Text(name).Write();
  const SimGame::Statistic* statistic = AggregatedStatistic(name, false);
  if (statistic == nullptr) {
    return false;
  }
  *total = statistic->globalValue;
  return true;
}

bool COURIER_THISCALL GetGlobalStatDouble(void* /*self*/, const char* name, double* total) {
  JournalLine("GetGlobalStat").Text(name).Word("double").Write();
  const SimGame::Statistic* statistic = AggregatedStatistic(name, true);
  if (statistic == nullptr) {
    return false;
  }
  *total = statistic->globalFloatValue;
  return true;
}

const std::vector<int64_t>& HistoryValues(const SimGame::Statistic& statistic, int64* /*kind*/) {
  return statistic.history;
}
const std::vector<double>& HistoryValues(const SimGame::Statistic& statistic, double* /*kind*/) {
  return statistic.floatHistory;
}

// The daily totals the room (in bytes) takes, no more than the days the request asked for: how
// many were set; 0 for a name the app does not aggregate in that kind.
template <typename Value>
int32 HistoryOf(const char* name, Value* values, uint32 bytes, const char* form) {
  JournalLine line("GetGlobalStatHistory");
  line.Text(name);
  if (form != nullptr) {
    line.Word(form);
  }
  line.Word(std::to_string(bytes)).Write();
  const SimGame::Statistic* statistic =
      AggregatedStatistic(name, std::is_same<Value, double>::value);
  if (statistic == nullptr) {
    return 0;
  }
  const auto& history = HistoryValues(*statistic, values);
  std::size_t count = std::min<std::size_t>(history.size(), bytes / sizeof(Value));
  count = std::min<std::size_t>(count, static_cast<std::size_t>(GlobalStatsDays()));
  std::copy(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(count), values);
  const SimSettings& settings = Sim().settings;
  return settings.globalHistoryCountGiven ? settings.globalHistoryCount : static_cast<int32>(count);
}

int32 COURIER_THISCALL GetGlobalStatHistoryInt64(void* /*self*/, const char* name, int64* values,
                                                 uint32 bytes) {
  return HistoryOf(name, values, bytes, nullptr);
}

int32 COURIER_THISCALL GetGlobalStatHistoryDouble(void* /*self*/, const char* name, double* values,
                                                  uint32 bytes) {
  return HistoryOf(name, values, bytes, "double");
}

// The icon of the achievement's current state: its handle at once (COURIER_SIM_ICON_FETCH
// ready), 0 until its UserAchievementIconFetched_t has been delivered (later), or 0 for ever
// (never). An achievement with no icon is answered 0, and its fetch, posted at the first call
// (ready, later), says it has none (handle 0), as the platform's does; nothing is posted for a
// name that is no achievement.
int COURIER_THISCALL GetAchievementIcon(void* /*self*/, const char* name) {
  const SimWorld& world = Sim();
  const std::optional<std::size_t> place = PlaceOf(world, name);
  int handle = 0;
  if (place.has_value()) {
    const bool achieved = world.settings.achievements[*place].second;
    const IconFetch fetch = world.settings.iconFetch;
    handle = SimIconHandle(world, *place, achieved);
    if (fetch != IconFetch::kNever && (fetch == IconFetch::kLater || handle == 0)) {
      PostIconFetched(name, achieved, handle);
    }
    if (fetch == IconFetch::kNever || (fetch == IconFetch::kLater && !IconFetched(name))) {
      handle = 0;
    }
  }
  JournalLine("GetAchievementIcon").Text(name).Word("->").Signed(handle).Write();
  return handle;
}

uint32 COURIER_THISCALL GetNumAchievements(void* /*self*/) {
  JournalLine("GetNumAchievements").Write();
  return static_cast<uint32>(Sim().settings.achievements.size());
}

// The name stays valid until the next call, as the platform's does.
const char* COURIER_THISCALL GetAchievementName(void* /*self*/, uint32 index) {
  JournalLine("GetAchievementName").Unsigned(index).Write();
  static std::string name;
  const SimSettings& settings = Sim().settings;
  name = index < settings.achievements.size() ? settings.achievements[index].first : "";
  return name.c_str();
}

// Another player's statistics.

// The game file's line of a player other than the current one; null for none.
const SimGame::Person* OtherPlayer(const SimWorld& world, uint64_t user) {
  auto found = world.otherPlayers.find(user);
  return found == world.otherPlayers.end() ? nullptr : found->second;
}

// Answered by COURIER_SIM_USER_STATS: a call whose result names the player asked for (or, with
// otheruser, the next id), 1 OK (2 Fail with fail, and with ok for a player the game file gives
// as private), the I/O-failure flag with ioerror; call handle 0; or a call never answered.
SteamAPICall_t COURIER_THISCALL RequestUserStats(void* /*self*/, uint64_t user) {
  const SimWorld& world = Sim();
  const UserStatsOutcome outcome = world.settings.userStats;
  SteamAPICall_t call = k_uAPICallInvalid;
  if (outcome != UserStatsOutcome::kNoCall) {
    const SimGame::Person* person = OtherPlayer(world, user);
    const bool fails = outcome == UserStatsOutcome::kFail ||
                       (outcome == UserStatsOutcome::kOk && person != nullptr &&
                        person->statsPrivate && user != world.settings.player);
    call = StartUserStatsCall(
        fails ? 2 : 1, outcome == UserStatsOutcome::kOtherUser ? user + 1 : user,
        outcome == UserStatsOutcome::kIoError, outcome != UserStatsOutcome::kNever);
  }
  JournalLine("RequestUserStats").Unsigned(user).Returns(call).Write();
  return call;
}

// A player's achievement once their statistics have arrived: the current player's as
// GetAchievementAndUnlockTime gives it; another's from their game file line (none given: locked).
bool UserAchievement(const SimWorld& world, uint64_t user, const char* name, bool* achieved,
                     uint32* unlockTime) {
  const std::optional<std::size_t> place = PlaceOf(world, name);
  if (!place || !UserStatsArrived(user)) {
    return false;
  }
  *achieved = false;
  *unlockTime = 0;
  if (user == world.settings.player) {
    *achieved = world.settings.achievements[*place].second;
    *unlockTime = *achieved ? world.details[*place].unlockTime : 0;
    return true;
  }
  if (const SimGame::Person* person = OtherPlayer(world, user)) {
    for (const auto& [unlocked, time] : person->unlocked) {
      if (unlocked == name) {
        *achieved = true;
        *unlockTime = time;
      }
    }
  }
  return true;
}

bool COURIER_THISCALL GetUserAchievementAndUnlockTime(void* /*self*/, uint64_t user,
                                                      const char* name, bool* achieved,
                                                      uint32* unlockTime) {
  JournalLine("GetUserAchievementAndUnlockTime").Unsigned(user).Text(name).Write();
  return UserAchievement(Sim(), user, name, achieved, unlockTime);
}

bool COURIER_THISCALL GetUserAchievement(void* /*self*/, uint64_t user, const char* name,
                                         bool* achieved) {
  JournalLine("GetUserAchievement").Unsigned(user).Text(name).Write();
  uint32 unlockTime = 0;
  return UserAchievement(Sim(), user, name, achieved, &unlockTime);
}

// A player's statistic of the form asked for, once their statistics have arrived: the current
// player's as GetStat reads it; another's from their game file line, else the game's default.
const SimSettings::Statistic* UserStatistic(uint64_t user, const char* name, bool isFloat,
                                            SimSettings::Statistic* value) {
  SimWorld& world = Sim();
  const SimSettings::Statistic* statistic = StatisticNamed(world, name);
  if (statistic == nullptr || statistic->isFloat != isFloat || !UserStatsArrived(user)) {
    return nullptr;
  }
  if (user == world.settings.player) {
    return statistic;
  }
  *value = world.defaults[world.statPlace.at(name)];
  if (const SimGame::Person* person = OtherPlayer(world, user)) {
    for (const SimGame::PlayerStat& given : person->statValues) {
      if (given.name == name && given.isFloat == isFloat) {
        value->value = given.value;
        value->floatValue = given.floatValue;
      }
    }
  }
  return value;
}

bool COURIER_THISCALL GetUserStatInt32(void* /*self*/, uint64_t user, const char* name,
                                       int32* value) {
  JournalLine("GetUserStat").Unsigned(user).Text(name).Write();
  SimSettings::Statistic other{};
  const SimSettings::Statistic* statistic = UserStatistic(user, name, false, &other);
  if (statistic == nullptr) {
    return false;
  }
  *value = statistic->value;
  return true;
}

bool COURIER_THISCALL GetUserStatFloat(void* /*self*/, uint64_t user, const char* name,
                                       float* value) {
  JournalLine("GetUserStat").Unsigned(user).Text(name).Word("float").Write();
  SimSettings::Statistic other{};
  const SimSettings::Statistic* statistic = UserStatistic(user, name, true, &other);
  if (statistic == nullptr) {
    return false;
  }
  *value = statistic->floatValue;
  return true;
}

// The operations that write answer whether they did it, as the platform does: an achievement or a
// statistic that the app does not have is refused, and so is a float statistic's integer form.
// Without COURIER_SIM_ACHIEVEMENTS or COURIER_SIM_STATS (and a game file) every name is the app's.
bool IsAchievement(const SimWorld& world, const char* name) {
  return !world.settings.achievementsKnown || PlaceOf(world, name).has_value();
}

bool IsStatistic(SimWorld& world, const char* name, bool isFloat) {
  if (!world.settings.statsKnown) {
    return true;
  }
  const SimSettings::Statistic* statistic = StatisticNamed(world, name);
  return statistic != nullptr && statistic->isFloat == isFloat;
}

// An achievement set that COURIER_SIM_ACHIEVEMENTS does not give as unlocked is unlocked by it,
// and stored by the next store that succeeds (sim/sim_platform.h); with a state file, this
// process reads it back unlocked from then on.
bool COURIER_THISCALL SetAchievement(void* /*self*/, const char* name) {
  SimWorld& world = Sim();
  const bool done = IsAchievement(world, name);
  JournalLine("SetAchievement").Text(name).Answer(done).Write();
  const std::optional<std::size_t> place = PlaceOf(world, name);
  const bool unlockedBefore = place.has_value() && world.settings.achievements[*place].second;
  if (done && !unlockedBefore) {
    NoteAchievementUnlocked(name);
    if (place.has_value() && SimRemembers(world)) {
      SimSetAchievement(&world, *place, true);
    }
  }
  return done;
}

// Refused, as SetAchievement is, for a name that is no achievement of the app.
bool COURIER_THISCALL ClearAchievement(void* /*self*/, const char* name) {
  SimWorld& world = Sim();
  const bool done = IsAchievement(world, name);
  JournalLine("ClearAchievement").Text(name).Answer(done).Write();
  if (done) {
    NoteAchievementLocked(name);
    const std::optional<std::size_t> place = PlaceOf(world, name);
    if (place.has_value() && SimRemembers(world)) {
      SimSetAchievement(&world, *place, false);
    }
  }
  return done;
}

bool COURIER_THISCALL SetStatInt32(void* /*self*/, const char* name, int32 value) {
  SimWorld& world = Sim();
  const bool done = IsStatistic(world, name, false);
  JournalLine("SetStat").Text(name).Signed(value).Answer(done).Write();
  SimSettings::Statistic* statistic = StatisticNamed(world, name);
  if (done && statistic != nullptr && SimRemembers(world)) {
    statistic->value = value;
  }
  return done;
}

bool COURIER_THISCALL SetStatFloat(void* /*self*/, const char* name, float value) {
  SimWorld& world = Sim();
  const bool done = IsStatistic(world, name, true);
  JournalLine("SetStat").Text(name).Word("float").Float(value).Answer(done).Write();
  SimSettings::Statistic* statistic = StatisticNamed(world, name);
  if (done && statistic != nullptr && SimRemembers(world)) {
    statistic->floatValue = value;
  }
  return done;
}

bool COURIER_THISCALL ResetAllStats(void* /*self*/, bool achievementsToo) {
  SimWorld& world = Sim();
  const bool done = world.settings.resetDone;
  JournalLine("ResetAllStats").Bool(achievementsToo).Answer(done).Write();
  if (done && achievementsToo) {
    ForgetUnlockedAchievements();
  }
  if (done && SimRemembers(world)) {
    SimReset(&world, achievementsToo);
  }
  return done;
}

bool COURIER_THISCALL IndicateAchievementProgress(void* /*self*/, const char* name,
                                                  uint32_t current, uint32_t maximum) {
  const bool done = IsAchievement(Sim(), name);
  // Journaled as the signed values a game gave on the command line.
  JournalLine("IndicateAchievementProgress")
      .Text(name)
      .Signed(static_cast<int32>(current))
      .Signed(static_cast<int32>(maximum))
      .Answer(done)
      .Write();
  if (done) {
    PostAchievementProgress(name, current, maximum);
  }
  return done;
}

// A store taken is answered by UserStatsStored_t (COURIER_SIM_STORED: 1 OK, 8 InvalidParam, 2
// Fail, or none ever; with a state file and no COURIER_SIM_STORED, 8 when a value breaks its
// game's rules, else 1).
bool COURIER_THISCALL StoreStats(void* /*self*/) {
  SimWorld& world = Sim();
  const bool done = world.settings.storeDone;
  JournalLine("StoreStats").Answer(done).Write();
  if (done) {
    static const int32_t kAnswers[] = {1, 8, 2, 0};  // by StoredOutcome
    int32_t answer = kAnswers[static_cast<int>(world.settings.stored)];
    if (SimRemembers(world)) {
      answer = SimStore(&world, answer);
    }
    if (answer != 0) {
      PostStatsStored(answer);
    }
  }
  return done;
}

// The board a find names with a game file; null for none.
const SimBoard* BoardNamed(const SimWorld& world, const char* name) {
  if (name == nullptr) {
    return nullptr;
  }
  auto found = world.boardNamed.find(name);
  return found == world.boardNamed.end() ? nullptr : &world.boards[found->second];
}

// The find's answer as COURIER_SIM_FIND gives it; with a game file, the board's own handle, and
// a find that would be found is not found when the game has no board of that name.
SteamAPICall_t StartFind(const SimWorld& world, const SimBoard* board, bool made) {
  const SimSettings& settings = world.settings;
  if (settings.find == FindOutcome::kNoCall) {
    return k_uAPICallInvalid;
  }
  const bool empty = settings.find == FindOutcome::kIoErrorEmpty;
  bool found = (made || settings.find != FindOutcome::kNotFound) && !empty;
  uint64_t handle = settings.leaderboard;
  if (world.game) {
    found = found && board != nullptr;
    handle = found ? board->handle : 0;
  }
  const bool withHandle = found && settings.find != FindOutcome::kNoHandle;
  return StartFindCall(found, withHandle ? handle : 0,
                       settings.find == FindOutcome::kIoError || empty,
                       settings.find != FindOutcome::kNever);
}

SteamAPICall_t COURIER_THISCALL FindLeaderboard(void* /*self*/, const char* name) {
  const SimWorld& world = Sim();
  const SteamAPICall_t call = StartFind(world, BoardNamed(world, name), false);
  JournalLine("FindLeaderboard").Text(name).Returns(call).Write();
  return call;
}

SteamAPICall_t COURIER_THISCALL UploadLeaderboardScore(void* /*self*/,
                                                       SteamLeaderboard_t leaderboard,
                                                       ELeaderboardUploadScoreMethod method,
                                                       int32 score, const int32* details,
                                                       int detailCount) {
  SimWorld& world = Sim();
  const SimSettings& settings = world.settings;
  SteamAPICall_t call = k_uAPICallInvalid;
  if (settings.upload != UploadOutcome::kNoCall) {
    SimUploaded uploaded{settings.upload != UploadOutcome::kFail, settings.scoreChanged,
                         settings.rankNew, settings.rankPrevious};
    if (world.game && uploaded.success) {
      std::vector<int32_t> given;
      for (int i = 0; details != nullptr && i < detailCount && i < k_cLeaderboardDetailsMax; ++i) {
        given.push_back(details[i]);
      }
      uploaded = SimUpload(&world, leaderboard, static_cast<int32_t>(method), score, given);
      if (settings.uploadedGiven) {
        uploaded.changed = settings.scoreChanged;
        uploaded.rankNew = settings.rankNew;
        uploaded.rankPrevious = settings.rankPrevious;
      }
    }
    call = StartUploadCall(uploaded.success, leaderboard, score, uploaded.changed, uploaded.rankNew,
                           uploaded.rankPrevious, settings.upload == UploadOutcome::kIoError,
                           settings.upload != UploadOutcome::kNever);
  }
  JournalLine line("UploadLeaderboardScore");
  line.Unsigned(leaderboard).Signed(static_cast<int32>(method)).Signed(score);
  if (details == nullptr) {
    line.Null();
  } else {
    // The details themselves, as many as the count says: details=3,7 (details= for none).
    std::string list = "details=";
    for (int i = 0; i < detailCount && i < k_cLeaderboardDetailsMax; ++i) {
      list += (i == 0 ? "" : ",") + std::to_string(details[i]);
    }
    line.Word(list);
  }
  line.Signed(detailCount).Returns(call).Write();
  return call;
}

// The board found or made: the find's answers, except that a board of no such name is made (with
// a game file, and remembered).
SteamAPICall_t COURIER_THISCALL FindOrCreateLeaderboard(void* /*self*/, const char* name,
                                                        ELeaderboardSortMethod sort,
                                                        ELeaderboardDisplayType display) {
  SimWorld& world = Sim();
  const SimBoard* board = BoardNamed(world, name);
  const bool makes = world.game && board == nullptr && name != nullptr && *name != '\0' &&
                     world.settings.find != FindOutcome::kNoCall &&
                     world.settings.find != FindOutcome::kIoErrorEmpty;
  if (makes) {
    board = &world.boards[SimMakeBoard(&world, name, sort, display)];
  }
  const SteamAPICall_t call = StartFind(world, board, true);
  JournalLine("FindOrCreateLeaderboard")
      .Text(name)
      .Signed(sort)
      .Signed(display)
      .Returns(call)
      .Write();
  return call;
}

// The board a handle names: with a game file, its board; else the one of COURIER_SIM_BOARD and
// COURIER_SIM_ENTRIES, for its handle alone. Null for none.
const SimBoard* BoardOf(SteamLeaderboard_t leaderboard) {
  static SimBoard single;
  const SimWorld& world = Sim();
  if (world.game) {
    auto found = world.boardOfHandle.find(leaderboard);
    return found == world.boardOfHandle.end() ? nullptr : &world.boards[found->second];
  }
  if (leaderboard != world.settings.leaderboard) {
    return nullptr;
  }
  single.sort = world.settings.sort;
  single.display = world.settings.display;
  single.entryCount = world.settings.entryCount;
  return &single;
}

// What is known of a board: from COURIER_SIM_BOARD and COURIER_SIM_ENTRIES (or the game file) for
// a board's own handle; nothing (0, none) for any other.
int32 COURIER_THISCALL GetLeaderboardEntryCount(void* /*self*/, SteamLeaderboard_t leaderboard) {
  JournalLine("GetLeaderboardEntryCount").Unsigned(leaderboard).Write();
  const SimBoard* board = BoardOf(leaderboard);
  if (board == nullptr) {
    return 0;
  }
  const std::size_t entries = Sim().game ? board->entries.size() : Sim().settings.entries.size();
  return board->entryCount >= 0 ? board->entryCount : static_cast<int32>(entries);
}

ELeaderboardSortMethod COURIER_THISCALL GetLeaderboardSortMethod(void* /*self*/,
                                                                 SteamLeaderboard_t leaderboard) {
  JournalLine("GetLeaderboardSortMethod").Unsigned(leaderboard).Write();
  const SimBoard* board = BoardOf(leaderboard);
  return static_cast<ELeaderboardSortMethod>(board != nullptr ? board->sort : 0);
}

ELeaderboardDisplayType COURIER_THISCALL GetLeaderboardDisplayType(void* /*self*/,
                                                                   SteamLeaderboard_t leaderboard) {
  JournalLine("GetLeaderboardDisplayType").Unsigned(leaderboard).Write();
  const SimBoard* board = BoardOf(leaderboard);
  return static_cast<ELeaderboardDisplayType>(board != nullptr ? board->display : 0);
}

// The handle of the entries a download brings; they stay readable until the next download.
constexpr SteamLeaderboardEntries_t kSimEntriesHandle = 5001;

std::vector<SimSettings::Entry>& DownloadedEntries() {
  static std::vector<SimSettings::Entry> entries;
  return entries;
}

// The entries of a range: global ranks first..last; ranks first..last away from the player's own
// entry (none when the player has none); or, for the player's friends, every entry (with a game
// file: the friends' and the player's own; any other request: none).
std::vector<SimSettings::Entry> EntriesOf(const SimWorld& world,
                                          const std::vector<SimSettings::Entry>& entries,
                                          int32 request, int32 first, int32 last) {
  int64_t low = first;
  int64_t high = last;
  const uint64_t player = world.settings.player;
  if (request == 1) {
    const SimSettings::Entry* own = nullptr;
    for (const SimSettings::Entry& entry : entries) {
      own = entry.user == player ? &entry : own;
    }
    if (own == nullptr) {
      return {};
    }
    low += own->rank;
    high += own->rank;
  } else if (request == 2) {
    if (!world.game) {
      return entries;
    }
    std::vector<SimSettings::Entry> friends;
    for (const SimSettings::Entry& entry : entries) {
      if (entry.user == player || world.friends.count(entry.user) != 0) {
        friends.push_back(entry);
      }
    }
    return friends;
  } else if (request != 0) {
    return {};
  }
  std::vector<SimSettings::Entry> chosen;
  for (const SimSettings::Entry& entry : entries) {
    if (entry.rank >= low && entry.rank <= high) {
      chosen.push_back(entry);
    }
  }
  return chosen;
}

SteamAPICall_t COURIER_THISCALL DownloadLeaderboardEntries(void* /*self*/,
                                                           SteamLeaderboard_t leaderboard,
                                                           ELeaderboardDataRequest request,
                                                           int32 first, int32 last) {
  const SimWorld& world = Sim();
  const SimSettings& settings = world.settings;
  const SimBoard* board = BoardOf(leaderboard);
  DownloadedEntries() =
      board == nullptr
          ? std::vector<SimSettings::Entry>()
          : EntriesOf(world, world.game ? board->entries : settings.entries, request, first, last);
  SteamAPICall_t call = k_uAPICallInvalid;
  if (settings.download != DownloadOutcome::kNoCall) {
    call = StartDownloadCall(leaderboard, kSimEntriesHandle,
                             static_cast<int32>(DownloadedEntries().size()),
                             settings.download == DownloadOutcome::kIoError,
                             settings.download != DownloadOutcome::kNever);
  }
  JournalLine("DownloadLeaderboardEntries")
      .Unsigned(leaderboard)
      .Signed(request)
      .Signed(first)
      .Signed(last)
      .Returns(call)
      .Write();
  return call;
}

// The entries of the players given, in the board's order, each once however often it is asked
// for; fewer than 1 or more than 100 players is no call, as the platform refuses them. The
// outcome is COURIER_SIM_DOWNLOAD's, as for the ranges.
SteamAPICall_t COURIER_THISCALL DownloadLeaderboardEntriesForUsers(void* /*self*/,
                                                                   SteamLeaderboard_t leaderboard,
                                                                   const uint64_t* users,
                                                                   int count) {
  const SimWorld& world = Sim();
  const SimSettings& settings = world.settings;
  const bool asked = users != nullptr && count >= 1 && count <= 100;
  JournalLine line("DownloadLeaderboardEntriesForUsers");
  line.Unsigned(leaderboard).Signed(count);
  std::set<uint64_t> chosen;
  for (int i = 0; asked && i < count; ++i) {
    line.Unsigned(users[i]);
    chosen.insert(users[i]);
  }
  const SimBoard* board = BoardOf(leaderboard);
  DownloadedEntries().clear();
  if (board != nullptr) {
    for (const SimSettings::Entry& entry : world.game ? board->entries : settings.entries) {
      if (chosen.count(entry.user) != 0) {
        DownloadedEntries().push_back(entry);
      }
    }
  }
  SteamAPICall_t call = k_uAPICallInvalid;
  if (asked && settings.download != DownloadOutcome::kNoCall) {
    call = StartDownloadCall(leaderboard, kSimEntriesHandle,
                             static_cast<int32>(DownloadedEntries().size()),
                             settings.download == DownloadOutcome::kIoError,
                             settings.download != DownloadOutcome::kNever);
  }
  line.Returns(call).Write();
  return call;
}

// The count of COURIER_SIM_PLAYERS_ONLINE (or the game file's), answered as
// COURIER_SIM_PLAYERS_COUNT says.
SteamAPICall_t COURIER_THISCALL GetNumberOfCurrentPlayers(void* /*self*/) {
  const SimSettings& settings = Sim().settings;
  const PlayersOutcome outcome = settings.playersCount;
  SteamAPICall_t call = k_uAPICallInvalid;
  if (outcome != PlayersOutcome::kNoCall) {
    // A lost call's record still says what was counted: only its flag tells it is lost.
    const bool counted = outcome == PlayersOutcome::kOk || outcome == PlayersOutcome::kIoError;
    call = StartPlayersCall(counted, counted ? settings.playersOnline : 0,
                            outcome == PlayersOutcome::kIoError, outcome != PlayersOutcome::kNever);
  }
  JournalLine("GetNumberOfCurrentPlayers").Returns(call).Write();
  return call;
}

// The index-th downloaded entry, with at most maxDetails of its details; false for another
// handle or an index outside the download.
bool COURIER_THISCALL GetDownloadedLeaderboardEntry(void* /*self*/,
                                                    SteamLeaderboardEntries_t entries, int32 index,
                                                    LeaderboardEntry_t* entry, int32* details,
                                                    int32 maxDetails) {
  const std::vector<SimSettings::Entry>& downloaded = DownloadedEntries();
  const bool given = entries == kSimEntriesHandle && index >= 0 &&
                     static_cast<std::size_t>(index) < downloaded.size() && entry != nullptr;
  JournalLine("GetDownloadedLeaderboardEntry")
      .Unsigned(entries)
      .Signed(index)
      .Signed(maxDetails)
      .Answer(given)
      .Write();
  if (!given) {
    return false;
  }
  const SimSettings::Entry& chosen = downloaded[static_cast<std::size_t>(index)];
  const int32 count = static_cast<int32>(chosen.details.size());
  WriteEntryRecord(entry, chosen.user, chosen.rank, chosen.score, count);
  for (int32 i = 0; i < count && i < maxDetails && details != nullptr; ++i) {
    details[i] = chosen.details[static_cast<std::size_t>(i)];
  }
  return true;
}

// ISteamFriends

// Each opens the overlay (sim/sim_platform.h: its GameOverlayActivated_t).
void COURIER_THISCALL ActivateGameOverlayToWebPage(void* /*self*/, const char* url) {
  JournalLine("ActivateGameOverlayToWebPage").Text(url).Write();
  OpenOverlay();
}

void COURIER_THISCALL ActivateGameOverlay(void* /*self*/, const char* page) {
  JournalLine("ActivateGameOverlay").Text(page).Write();
  OpenOverlay();
}

const SimSettings::Name* NameOf(const SimWorld& world, uint64_t user) {
  auto found = world.namePlace.find(user);
  return found == world.namePlace.end() ? nullptr : &world.settings.names[found->second];
}

// True when the name is not known yet: a name learnt later is posted as PersonaStateChange_t at
// its pump; a user with no name never is.
bool COURIER_THISCALL RequestUserInformation(void* /*self*/, uint64_t user, bool nameOnly) {
  const SimSettings::Name* name = NameOf(Sim(), user);
  const bool known = name != nullptr && (name->pump == 0 || NameLearnt(user));
  JournalLine("RequestUserInformation")
      .Unsigned(user)
      .Bool(nameOnly)
      .Word("->")
      .Bool(!known)
      .Write();
  if (!known && name != nullptr) {
    PostPersonaChange(user, name->pump);
  }
  return !known;
}

// The name when it is known, else "[unknown]", as the platform answers.
const char* COURIER_THISCALL GetFriendPersonaName(void* /*self*/, uint64_t user) {
  JournalLine("GetFriendPersonaName").Unsigned(user).Write();
  static std::string text;
  const SimSettings::Name* name = NameOf(Sim(), user);
  text = name != nullptr && (name->pump == 0 || NameLearnt(user)) ? name->name : "[unknown]";
  return text.c_str();
}

// The user's avatar at that size (sim/sim_avatars.h): its handle, 0 for a user without one, -1
// while it is loading (COURIER_SIM_AVATAR_LOAD).
int FriendAvatar(const char* call, uint64_t user, int size) {
  const SimWorld& world = Sim();
  const int32_t handle = SimAvatarHandle(world, user, size);
  int answer = handle;
  if (handle != 0 && world.settings.avatarLoad == AvatarLoad::kNever) {
    answer = -1;
  } else if (handle != 0 && world.settings.avatarLoad == AvatarLoad::kLater &&
             !AvatarLoaded(user, size)) {
    SimAvatar avatar;
    SimAvatarOf(world, handle, &avatar);
    PostAvatarLoaded(user, size, handle, avatar.side);
    answer = -1;
  }
  JournalLine(call).Unsigned(user).Word("->").Signed(answer).Write();
  return answer;
}

int COURIER_THISCALL GetSmallFriendAvatar(void* /*self*/, uint64_t user) {
  return FriendAvatar("GetSmallFriendAvatar", user, kSimAvatarSmall);
}

int COURIER_THISCALL GetMediumFriendAvatar(void* /*self*/, uint64_t user) {
  return FriendAvatar("GetMediumFriendAvatar", user, kSimAvatarMedium);
}

int COURIER_THISCALL GetLargeFriendAvatar(void* /*self*/, uint64_t user) {
  return FriendAvatar("GetLargeFriendAvatar", user, kSimAvatarLarge);
}

// ISteamUser: GetSteamID returns the platform's CSteamID class, which the Windows libraries'
// compiler returns through a hidden pointer after the object and GCC in a register.
uint64_t PlayerId() {
  JournalLine("GetSteamID").Write();
  return Sim().settings.player;
}

void* COURIER_THISCALL GetSteamIdThroughPointer(void* /*self*/, SteamIdBits* result) {
  *result = PlayerId();
  return result;
}

SteamIdBits COURIER_THISCALL GetSteamIdInRegister(void* /*self*/) { return PlayerId(); }

// ISteamUtils: the icons' and the avatars' images (sim/sim_icons.h, sim/sim_avatars.h).

bool COURIER_THISCALL GetImageSize(void* /*self*/, int image, uint32* width, uint32* height) {
  SimIcon icon;
  JournalLine line("GetImageSize");
  line.Signed(image).Word("->");
  SimAvatar avatar;
  if (SimAvatarOf(Sim(), image, &avatar)) {
    icon.width = avatar.side;
    icon.height = avatar.side;
  } else if (!SimIconOf(Sim(), image, &icon)) {
    width = nullptr;
  }
  if (width == nullptr || height == nullptr) {
    line.Bool(false).Write();
    return false;
  }
  line.Unsigned(icon.width).Unsigned(icon.height).Write();
  *width = icon.width;
  *height = icon.height;
  return true;
}

// Written pixel by pixel into the caller's buffer, which must hold exactly the image, as the
// platform refuses a buffer of another size; nothing is allocated, whatever the image's size.
bool COURIER_THISCALL GetImageRGBA(void* /*self*/, int image, uint8* destination,
                                   int destinationSize) {
  SimIcon icon;
  SimAvatar avatar;
  const bool isAvatar = SimAvatarOf(Sim(), image, &avatar);
  if (isAvatar) {
    icon.width = avatar.side;
    icon.height = avatar.side;
  }
  bool given = (isAvatar || SimIconOf(Sim(), image, &icon)) && !icon.broken &&
               destination != nullptr && destinationSize > 0;
  if (given) {
    const uint64_t pixels = uint64_t{icon.width} * icon.height;
    given = pixels <= static_cast<uint64_t>(INT32_MAX) / 4 &&
            pixels * 4 == static_cast<uint64_t>(destinationSize);
  }
  JournalLine("GetImageRGBA").Signed(image).Signed(destinationSize).Word("->").Bool(given).Write();
  if (given && isAvatar) {
    WriteSimAvatarPixels(avatar, destination);
  } else if (given) {
    WriteSimIconPixels(icon, destination);
  }
  return given;
}

void* UserStatsObject() {
  static const std::vector<Entry> table = LayOut<kUserStats, 43>({
      {"RequestCurrentStats", 0, AsEntry(&RequestCurrentStats)},
      {"GetAchievement", 0, AsEntry(&GetAchievement)},
      {"GetStat", 0, AsEntry(&GetStatInt32)},  // the int32 form, declared first
      {"GetStat", 1, AsEntry(&GetStatFloat)},
      {"SetAchievement", 0, AsEntry(&SetAchievement)},
      {"ClearAchievement", 0, AsEntry(&ClearAchievement)},
      {"SetStat", 0, AsEntry(&SetStatInt32)},  // the int32 form, declared first
      {"SetStat", 1, AsEntry(&SetStatFloat)},
      {"GetNumAchievements", 0, AsEntry(&GetNumAchievements)},
      {"GetAchievementName", 0, AsEntry(&GetAchievementName)},
      {"ResetAllStats", 0, AsEntry(&ResetAllStats)},
      {"IndicateAchievementProgress", 0, AsEntry(&IndicateAchievementProgress)},
      {"StoreStats", 0, AsEntry(&StoreStats)},
      {"FindLeaderboard", 0, AsEntry(&FindLeaderboard)},
      {"UploadLeaderboardScore", 0, AsEntry(&UploadLeaderboardScore)},
      {"FindOrCreateLeaderboard", 0, AsEntry(&FindOrCreateLeaderboard)},
      {"GetLeaderboardEntryCount", 0, AsEntry(&GetLeaderboardEntryCount)},
      {"GetLeaderboardSortMethod", 0, AsEntry(&GetLeaderboardSortMethod)},
      {"GetLeaderboardDisplayType", 0, AsEntry(&GetLeaderboardDisplayType)},
      {"DownloadLeaderboardEntries", 0, AsEntry(&DownloadLeaderboardEntries)},
      {"GetDownloadedLeaderboardEntry", 0, AsEntry(&GetDownloadedLeaderboardEntry)},
      {"GetAchievementAndUnlockTime", 0, AsEntry(&GetAchievementAndUnlockTime)},
      {"GetAchievementDisplayAttribute", 0, AsEntry(&GetAchievementDisplayAttribute)},
      {"RequestGlobalAchievementPercentages", 0, AsEntry(&RequestGlobalAchievementPercentages)},
      {"GetAchievementAchievedPercent", 0, AsEntry(&GetAchievementAchievedPercent)},
      {"GetAchievementIcon", 0, AsEntry(&GetAchievementIcon)},
      {"DownloadLeaderboardEntriesForUsers", 0, AsEntry(&DownloadLeaderboardEntriesForUsers)},
      {"GetNumberOfCurrentPlayers", 0, AsEntry(&GetNumberOfCurrentPlayers)},
      {"RequestGlobalStats", 0, AsEntry(&RequestGlobalStats)},
      {"GetGlobalStat", 0, AsEntry(&GetGlobalStatInt64)},  // the int64 form, declared first
      {"GetGlobalStat", 1, AsEntry(&GetGlobalStatDouble)},
      {"GetGlobalStatHistory", 0, AsEntry(&GetGlobalStatHistoryInt64)},
      {"GetGlobalStatHistory", 1, AsEntry(&GetGlobalStatHistoryDouble)},
      {"RequestUserStats", 0, AsEntry(&RequestUserStats)},
      {"GetUserStat", 0, AsEntry(&GetUserStatInt32)},  // the int32 form, declared first
      {"GetUserStat", 1, AsEntry(&GetUserStatFloat)},
      {"GetUserAchievement", 0, AsEntry(&GetUserAchievement)},
      {"GetUserAchievementAndUnlockTime", 0, AsEntry(&GetUserAchievementAndUnlockTime)},
  });
  static SimObject object{table.data()};
  return &object;
}

void* FriendsObject() {
  static const std::vector<Entry> table = LayOut<kFriends, 38>({
      {"ActivateGameOverlayToWebPage", 0, AsEntry(&ActivateGameOverlayToWebPage)},
      {"ActivateGameOverlay", 0, AsEntry(&ActivateGameOverlay)},
      {"RequestUserInformation", 0, AsEntry(&RequestUserInformation)},
      {"GetFriendPersonaName", 0, AsEntry(&GetFriendPersonaName)},
      {"GetSmallFriendAvatar", 0, AsEntry(&GetSmallFriendAvatar)},
      {"GetMediumFriendAvatar", 0, AsEntry(&GetMediumFriendAvatar)},
      {"GetLargeFriendAvatar", 0, AsEntry(&GetLargeFriendAvatar)},
  });
  static SimObject object{table.data()};
  return &object;
}

void* UserObject() {
  static const std::vector<Entry> table = LayOut<kUser, 3>({
      {"GetSteamID", 0,
       steam_abi::kMsvcLayout ? AsEntry(&GetSteamIdThroughPointer)
                              : AsEntry(&GetSteamIdInRegister)},
  });
  static SimObject object{table.data()};
  return &object;
}

void* UtilsObject() {
  static const std::vector<Entry> table = LayOut<kUtils, 7>({
      {"GetImageSize", 0, AsEntry(&GetImageSize)},
      {"GetImageRGBA", 0, AsEntry(&GetImageRGBA)},
  });
  static SimObject object{table.data()};
  return &object;
}

// ISteamClient

void* COURIER_THISCALL GetISteamUserStats(void* /*self*/, HSteamUser user, HSteamPipe pipe,
                                          const char* version) {
  JournalLine("GetISteamUserStats").Signed(user).Signed(pipe).Text(version).Write();
  const bool served = version != nullptr &&
                      std::strcmp(version, "STEAMUSERSTATS_INTERFACE_VERSION011") == 0 &&
                      Sim().settings.statsServed;
  return served ? UserStatsObject() : nullptr;
}

void* COURIER_THISCALL GetISteamFriends(void* /*self*/, HSteamUser user, HSteamPipe pipe,
                                        const char* version) {
  JournalLine("GetISteamFriends").Signed(user).Signed(pipe).Text(version).Write();
  const bool served = version != nullptr && std::strcmp(version, "SteamFriends015") == 0 &&
                      Sim().settings.friendsServed;
  return served ? FriendsObject() : nullptr;
}

void* COURIER_THISCALL GetISteamUser(void* /*self*/, HSteamUser user, HSteamPipe pipe,
                                     const char* version) {
  JournalLine("GetISteamUser").Signed(user).Signed(pipe).Text(version).Write();
  const bool served =
      version != nullptr && std::strcmp(version, "SteamUser019") == 0 && Sim().settings.userServed;
  return served ? UserObject() : nullptr;
}

// Served per pipe: no user.
void* COURIER_THISCALL GetISteamUtils(void* /*self*/, HSteamPipe pipe, const char* version) {
  JournalLine("GetISteamUtils").Signed(pipe).Text(version).Write();
  const bool served = version != nullptr && std::strcmp(version, "SteamUtils008") == 0 &&
                      Sim().settings.utilsServed;
  return served ? UtilsObject() : nullptr;
}

}  // namespace

void* SimClient() {
  static const std::vector<Entry> table =
      LayOut<kClient, 14>({{"GetISteamUserStats", 0, AsEntry(&GetISteamUserStats)},
                           {"GetISteamFriends", 0, AsEntry(&GetISteamFriends)},
                           {"GetISteamUser", 0, AsEntry(&GetISteamUser)},
                           {"GetISteamUtils", 0, AsEntry(&GetISteamUtils)}});
  static SimObject object{table.data()};
  return &object;
}

void RunBinding(void* binding, void* record, bool ioFailure, SteamAPICall_t call) {
  typedef void(COURIER_THISCALL * RunForCall)(void*, void*, bool, SteamAPICall_t);
  static const int slot = SlotOf(CallbackDeclarations(), "Run", 1, steam_abi::kMsvcLayout);
  const Entry* table = nullptr;
  std::memcpy(&table, binding, sizeof table);
  reinterpret_cast<RunForCall>(table[slot])(binding, record, ioFailure, call);
}

void RunPostedBinding(void* binding, void* record) {
  typedef void(COURIER_THISCALL * Run)(void*, void*);
  static const int slot = SlotOf(CallbackDeclarations(), "Run", 0, steam_abi::kMsvcLayout);
  const Entry* table = nullptr;
  std::memcpy(&table, binding, sizeof table);
  reinterpret_cast<Run>(table[slot])(binding, record);
}

int BindingRecordSize(void* binding) {
  typedef int(COURIER_THISCALL * GetCallbackSizeBytes)(void*);
  static const int slot =
      SlotOf(CallbackDeclarations(), "GetCallbackSizeBytes", 0, steam_abi::kMsvcLayout);
  const Entry* table = nullptr;
  std::memcpy(&table, binding, sizeof table);
  return reinterpret_cast<GetCallbackSizeBytes>(table[slot])(binding);
}
