#include "platform/sim/sim_interfaces.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/journal.h"
#include "platform/sim/sim_declarations.h"
#include "platform/sim/sim_icons.h"
#include "platform/sim/sim_layout.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_records.h"
#include "platform/sim/sim_settings.h"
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
  const RequestOutcome outcome = ReadSimSettings().request;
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

// The two that only read: answered from COURIER_SIM_ACHIEVEMENTS and COURIER_SIM_STATS.
bool COURIER_THISCALL GetAchievement(void* /*self*/, const char* name, bool* achieved) {
  JournalLine("GetAchievement").Text(name).Write();
  for (const auto& [known, unlocked] : ReadSimSettings().achievements) {
    if (name != nullptr && known == name) {
      *achieved = unlocked;
      return true;
    }
  }
  return false;
}

bool COURIER_THISCALL GetStatInt32(void* /*self*/, const char* name, int32* value) {
  JournalLine("GetStat").Text(name).Write();
  for (const SimSettings::Statistic& statistic : ReadSimSettings().stats) {
    if (name != nullptr && statistic.name == name) {
      // The integer form of a float statistic is refused, as the platform refuses it.
      if (statistic.isFloat) {
        return false;
      }
      *value = statistic.value;
      return true;
    }
  }
  return false;
}

bool COURIER_THISCALL GetStatFloat(void* /*self*/, const char* name, float* value) {
  JournalLine("GetStat").Text(name).Word("float").Write();
  for (const SimSettings::Statistic& statistic : ReadSimSettings().stats) {
    if (name != nullptr && statistic.name == name) {
      if (!statistic.isFloat) {
        return false;
      }
      *value = statistic.floatValue;
      return true;
    }
  }
  return false;
}

// An achievement's state and unlock time: COURIER_SIM_ACHIEVEMENTS and COURIER_SIM_UNLOCK_TIMES
// (0 for a locked one, and for an unlocked one with no time given).
bool COURIER_THISCALL GetAchievementAndUnlockTime(void* /*self*/, const char* name, bool* achieved,
                                                  uint32* unlockTime) {
  JournalLine("GetAchievementAndUnlockTime").Text(name).Write();
  const SimSettings settings = ReadSimSettings();
  for (const auto& [known, unlocked] : settings.achievements) {
    if (name != nullptr && known == name) {
      *achieved = unlocked;
      *unlockTime = 0;
      for (const auto& [timed, time] : settings.unlockTimes) {
        *unlockTime = unlocked && timed == known ? time : *unlockTime;
      }
      return true;
    }
  }
  return false;
}

// "name" and "desc": COURIER_SIM_TITLES and COURIER_SIM_DESCRIPTIONS; "hidden": "1" for a name of
// COURIER_SIM_HIDDEN, else "0"; any other key, or a name that is no achievement: "", as the
// platform answers. The text stays valid until the next call.
const char* COURIER_THISCALL GetAchievementDisplayAttribute(void* /*self*/, const char* name,
                                                            const char* key) {
  JournalLine("GetAchievementDisplayAttribute").Text(name).Text(key).Write();
  static std::string text;
  const SimSettings settings = ReadSimSettings();
  const std::string asked = key == nullptr ? "" : key;
  bool known = false;
  for (const auto& achievement : settings.achievements) {
    known = known || (name != nullptr && achievement.first == name);
  }
  text.clear();
  if (known && asked == "hidden") {
    text = "0";
    for (const std::string& hidden : settings.hidden) {
      text = hidden == name ? "1" : text;
    }
  }
  const auto* texts = asked == "name"   ? &settings.titles
                      : asked == "desc" ? &settings.descriptions
                                        : nullptr;
  for (std::size_t i = 0; known && texts != nullptr && i < texts->size(); ++i) {
    text = (*texts)[i].first == name ? (*texts)[i].second : text;
  }
  return text.c_str();
}

// Answered by COURIER_SIM_PERCENTAGES_REQUEST: a call whose result says 1 (OK) or 2 (Fail), call
// handle 0, or a call never answered.
SteamAPICall_t COURIER_THISCALL RequestGlobalAchievementPercentages(void* /*self*/) {
  const PercentagesOutcome outcome = ReadSimSettings().percentagesRequest;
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
  for (const auto& [known, share] : ReadSimSettings().percentages) {
    if (name != nullptr && known == name) {
      *percent = share;
      return true;
    }
  }
  return false;
}

// The icon of the achievement's current state (COURIER_SIM_ACHIEVEMENTS): its handle at once
// (COURIER_SIM_ICON_FETCH ready), 0 until its UserAchievementIconFetched_t has been delivered
// (later), or 0 for ever (never); 0 for an achievement with no icon, and for a name that is no
// achievement, for which nothing is posted.
int COURIER_THISCALL GetAchievementIcon(void* /*self*/, const char* name) {
  const SimSettings settings = ReadSimSettings();
  std::size_t place = 0;
  int handle = 0;
  if (SimAchievementPlace(settings, name, &place)) {
    const bool achieved = settings.achievements[place].second;
    handle = SimIconHandle(settings, place, achieved);
    if (settings.iconFetch == IconFetch::kNever ||
        (settings.iconFetch == IconFetch::kLater && !IconFetched(name))) {
      if (settings.iconFetch == IconFetch::kLater) {
        PostIconFetched(name, achieved, handle);
      }
      handle = 0;
    }
  }
  JournalLine("GetAchievementIcon").Text(name).Word("->").Signed(handle).Write();
  return handle;
}

uint32 COURIER_THISCALL GetNumAchievements(void* /*self*/) {
  JournalLine("GetNumAchievements").Write();
  return static_cast<uint32>(ReadSimSettings().achievements.size());
}

// The name stays valid until the next call, as the platform's does.
const char* COURIER_THISCALL GetAchievementName(void* /*self*/, uint32 index) {
  JournalLine("GetAchievementName").Unsigned(index).Write();
  static std::string name;
  const SimSettings settings = ReadSimSettings();
  name = index < settings.achievements.size() ? settings.achievements[index].first : "";
  return name.c_str();
}

// The operations that write answer whether they did it, as the platform does: an achievement or a
// statistic that the app does not have is refused, and so is a float statistic's integer form.
// Without COURIER_SIM_ACHIEVEMENTS or COURIER_SIM_STATS every name is the app's.
bool IsAchievement(const SimSettings& settings, const char* name) {
  if (!settings.achievementsKnown) {
    return true;
  }
  for (const auto& known : settings.achievements) {
    if (name != nullptr && known.first == name) {
      return true;
    }
  }
  return false;
}

bool IsIntegerStatistic(const SimSettings& settings, const char* name) {
  if (!settings.statsKnown) {
    return true;
  }
  for (const SimSettings::Statistic& statistic : settings.stats) {
    if (name != nullptr && statistic.name == name) {
      return !statistic.isFloat;
    }
  }
  return false;
}

bool IsFloatStatistic(const SimSettings& settings, const char* name) {
  if (!settings.statsKnown) {
    return true;
  }
  for (const SimSettings::Statistic& statistic : settings.stats) {
    if (name != nullptr && statistic.name == name) {
      return statistic.isFloat;
    }
  }
  return false;
}

// An achievement set that COURIER_SIM_ACHIEVEMENTS does not give as unlocked is unlocked by it,
// and stored by the next store that succeeds (sim/sim_platform.h).
bool COURIER_THISCALL SetAchievement(void* /*self*/, const char* name) {
  const SimSettings settings = ReadSimSettings();
  const bool done = IsAchievement(settings, name);
  JournalLine("SetAchievement").Text(name).Answer(done).Write();
  bool unlockedBefore = false;
  for (const auto& [known, unlocked] : settings.achievements) {
    unlockedBefore = unlockedBefore || (name != nullptr && known == name && unlocked);
  }
  if (done && !unlockedBefore) {
    NoteAchievementUnlocked(name);
  }
  return done;
}

// Refused, as SetAchievement is, for a name that is no achievement of the app.
bool COURIER_THISCALL ClearAchievement(void* /*self*/, const char* name) {
  const bool done = IsAchievement(ReadSimSettings(), name);
  JournalLine("ClearAchievement").Text(name).Answer(done).Write();
  if (done) {
    NoteAchievementLocked(name);
  }
  return done;
}

bool COURIER_THISCALL SetStatInt32(void* /*self*/, const char* name, int32 value) {
  const bool done = IsIntegerStatistic(ReadSimSettings(), name);
  JournalLine("SetStat").Text(name).Signed(value).Answer(done).Write();
  return done;
}

bool COURIER_THISCALL SetStatFloat(void* /*self*/, const char* name, float value) {
  const bool done = IsFloatStatistic(ReadSimSettings(), name);
  JournalLine("SetStat").Text(name).Word("float").Float(value).Answer(done).Write();
  return done;
}

bool COURIER_THISCALL ResetAllStats(void* /*self*/, bool achievementsToo) {
  const bool done = ReadSimSettings().resetDone;
  JournalLine("ResetAllStats").Bool(achievementsToo).Answer(done).Write();
  if (done && achievementsToo) {
    ForgetUnlockedAchievements();
  }
  return done;
}

bool COURIER_THISCALL IndicateAchievementProgress(void* /*self*/, const char* name,
                                                  uint32_t current, uint32_t maximum) {
  const bool done = IsAchievement(ReadSimSettings(), name);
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
// Fail, or none ever).
bool COURIER_THISCALL StoreStats(void* /*self*/) {
  const SimSettings settings = ReadSimSettings();
  const bool done = settings.storeDone;
  JournalLine("StoreStats").Answer(done).Write();
  if (done) {
    switch (settings.stored) {
      case StoredOutcome::kOk:
        PostStatsStored(1);
        break;
      case StoredOutcome::kInvalidParam:
        PostStatsStored(8);
        break;
      case StoredOutcome::kFail:
        PostStatsStored(2);
        break;
      case StoredOutcome::kNever:
        break;
    }
  }
  return done;
}

SteamAPICall_t COURIER_THISCALL FindLeaderboard(void* /*self*/, const char* name) {
  const SimSettings settings = ReadSimSettings();
  SteamAPICall_t call = k_uAPICallInvalid;
  if (settings.find != FindOutcome::kNoCall) {
    const bool empty = settings.find == FindOutcome::kIoErrorEmpty;
    const bool found = settings.find != FindOutcome::kNotFound && !empty;
    const bool withHandle = found && settings.find != FindOutcome::kNoHandle;
    call = StartFindCall(found, withHandle ? settings.leaderboard : 0,
                         settings.find == FindOutcome::kIoError || empty,
                         settings.find != FindOutcome::kNever);
  }
  JournalLine("FindLeaderboard").Text(name).Returns(call).Write();
  return call;
}

SteamAPICall_t COURIER_THISCALL UploadLeaderboardScore(void* /*self*/,
                                                       SteamLeaderboard_t leaderboard,
                                                       ELeaderboardUploadScoreMethod method,
                                                       int32 score, const int32* details,
                                                       int detailCount) {
  const SimSettings settings = ReadSimSettings();
  SteamAPICall_t call = k_uAPICallInvalid;
  if (settings.upload != UploadOutcome::kNoCall) {
    call = StartUploadCall(settings.upload != UploadOutcome::kFail, leaderboard, score,
                           settings.upload == UploadOutcome::kIoError,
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

// The board found or made: the find's answers, except that a board of no such name is made.
SteamAPICall_t COURIER_THISCALL FindOrCreateLeaderboard(void* /*self*/, const char* name,
                                                        ELeaderboardSortMethod sort,
                                                        ELeaderboardDisplayType display) {
  const SimSettings settings = ReadSimSettings();
  SteamAPICall_t call = k_uAPICallInvalid;
  if (settings.find != FindOutcome::kNoCall) {
    const bool empty = settings.find == FindOutcome::kIoErrorEmpty;
    const bool withHandle = settings.find != FindOutcome::kNoHandle && !empty;
    call = StartFindCall(!empty, withHandle ? settings.leaderboard : 0,
                         settings.find == FindOutcome::kIoError || empty,
                         settings.find != FindOutcome::kNever);
  }
  JournalLine("FindOrCreateLeaderboard")
      .Text(name)
      .Signed(sort)
      .Signed(display)
      .Returns(call)
      .Write();
  return call;
}

// What is known of a board: from COURIER_SIM_BOARD and COURIER_SIM_ENTRIES for the board's own
// handle; nothing (0, none) for any other.
int32 COURIER_THISCALL GetLeaderboardEntryCount(void* /*self*/, SteamLeaderboard_t leaderboard) {
  JournalLine("GetLeaderboardEntryCount").Unsigned(leaderboard).Write();
  const SimSettings settings = ReadSimSettings();
  if (leaderboard != settings.leaderboard) {
    return 0;
  }
  return settings.entryCount >= 0 ? settings.entryCount
                                  : static_cast<int32>(settings.entries.size());
}

ELeaderboardSortMethod COURIER_THISCALL GetLeaderboardSortMethod(void* /*self*/,
                                                                 SteamLeaderboard_t leaderboard) {
  JournalLine("GetLeaderboardSortMethod").Unsigned(leaderboard).Write();
  const SimSettings settings = ReadSimSettings();
  return static_cast<ELeaderboardSortMethod>(leaderboard == settings.leaderboard ? settings.sort
                                                                                 : 0);
}

ELeaderboardDisplayType COURIER_THISCALL GetLeaderboardDisplayType(void* /*self*/,
                                                                   SteamLeaderboard_t leaderboard) {
  JournalLine("GetLeaderboardDisplayType").Unsigned(leaderboard).Write();
  const SimSettings settings = ReadSimSettings();
  return static_cast<ELeaderboardDisplayType>(leaderboard == settings.leaderboard ? settings.display
                                                                                  : 0);
}

// The handle of the entries a download brings; they stay readable until the next download.
constexpr SteamLeaderboardEntries_t kSimEntriesHandle = 5001;

std::vector<SimSettings::Entry>& DownloadedEntries() {
  static std::vector<SimSettings::Entry> entries;
  return entries;
}

// The entries of a range: global ranks first..last; ranks first..last away from the player's own
// entry (none when the player has none); or every entry for the player's friends (any other
// request: none).
std::vector<SimSettings::Entry> EntriesOf(const SimSettings& settings, int32 request, int32 first,
                                          int32 last) {
  int64_t low = first;
  int64_t high = last;
  if (request == 1) {
    const SimSettings::Entry* own = nullptr;
    for (const SimSettings::Entry& entry : settings.entries) {
      own = entry.user == settings.player ? &entry : own;
    }
    if (own == nullptr) {
      return {};
    }
    low += own->rank;
    high += own->rank;
  } else if (request == 2) {
    return settings.entries;
  } else if (request != 0) {
    return {};
  }
  std::vector<SimSettings::Entry> chosen;
  for (const SimSettings::Entry& entry : settings.entries) {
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
  const SimSettings settings = ReadSimSettings();
  DownloadedEntries() = leaderboard == settings.leaderboard
                            ? EntriesOf(settings, request, first, last)
                            : std::vector<SimSettings::Entry>();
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

const SimSettings::Name* NameOf(const SimSettings& settings, uint64_t user) {
  for (const SimSettings::Name& name : settings.names) {
    if (name.user == user) {
      return &name;
    }
  }
  return nullptr;
}

// True when the name is not known yet: a name learnt later is posted as PersonaStateChange_t at
// its pump; a user with no name never is.
bool COURIER_THISCALL RequestUserInformation(void* /*self*/, uint64_t user, bool nameOnly) {
  const SimSettings settings = ReadSimSettings();
  const SimSettings::Name* name = NameOf(settings, user);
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
  const SimSettings settings = ReadSimSettings();
  const SimSettings::Name* name = NameOf(settings, user);
  text = name != nullptr && (name->pump == 0 || NameLearnt(user)) ? name->name : "[unknown]";
  return text.c_str();
}

// ISteamUser: GetSteamID returns the platform's CSteamID class, which the Windows libraries'
// compiler returns through a hidden pointer after the object and GCC in a register.
uint64_t PlayerId() {
  JournalLine("GetSteamID").Write();
  return ReadSimSettings().player;
}

void* COURIER_THISCALL GetSteamIdThroughPointer(void* /*self*/, SteamIdBits* result) {
  *result = PlayerId();
  return result;
}

SteamIdBits COURIER_THISCALL GetSteamIdInRegister(void* /*self*/) { return PlayerId(); }

// ISteamUtils: the icons' images (sim/sim_icons.h).

bool COURIER_THISCALL GetImageSize(void* /*self*/, int image, uint32* width, uint32* height) {
  SimIcon icon;
  JournalLine line("GetImageSize");
  line.Signed(image).Word("->");
  if (!SimIconOf(ReadSimSettings(), image, &icon) || width == nullptr || height == nullptr) {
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
  bool given = SimIconOf(ReadSimSettings(), image, &icon) && !icon.broken &&
               destination != nullptr && destinationSize > 0;
  if (given) {
    const uint64_t pixels = uint64_t{icon.width} * icon.height;
    given = pixels <= static_cast<uint64_t>(INT32_MAX) / 4 &&
            pixels * 4 == static_cast<uint64_t>(destinationSize);
  }
  JournalLine("GetImageRGBA").Signed(image).Signed(destinationSize).Word("->").Bool(given).Write();
  if (given) {
    WriteSimIconPixels(icon, destination);
  }
  return given;
}

void* UserStatsObject() {
  static const std::vector<Entry> table = LayOut<kUserStats, 38>({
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
                      ReadSimSettings().statsServed;
  return served ? UserStatsObject() : nullptr;
}

void* COURIER_THISCALL GetISteamFriends(void* /*self*/, HSteamUser user, HSteamPipe pipe,
                                        const char* version) {
  JournalLine("GetISteamFriends").Signed(user).Signed(pipe).Text(version).Write();
  const bool served = version != nullptr && std::strcmp(version, "SteamFriends015") == 0 &&
                      ReadSimSettings().friendsServed;
  return served ? FriendsObject() : nullptr;
}

void* COURIER_THISCALL GetISteamUser(void* /*self*/, HSteamUser user, HSteamPipe pipe,
                                     const char* version) {
  JournalLine("GetISteamUser").Signed(user).Signed(pipe).Text(version).Write();
  const bool served = version != nullptr && std::strcmp(version, "SteamUser019") == 0 &&
                      ReadSimSettings().userServed;
  return served ? UserObject() : nullptr;
}

// Served per pipe: no user.
void* COURIER_THISCALL GetISteamUtils(void* /*self*/, HSteamPipe pipe, const char* version) {
  JournalLine("GetISteamUtils").Signed(pipe).Text(version).Write();
  const bool served = version != nullptr && std::strcmp(version, "SteamUtils008") == 0 &&
                      ReadSimSettings().utilsServed;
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
