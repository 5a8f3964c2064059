#include "platform/sim/sim_platform.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/journal.h"
#include "platform/sim/sim_interfaces.h"
#include "platform/sim/sim_records.h"
#include "platform/sim/sim_settings.h"
#include "platform/sim/sim_world.h"

namespace {

struct PendingCall {
  SteamAPICall_t handle = 0;
  int32_t callbackId = 0;
  uint64_t duePump = 0;  // the SteamAPI_RunCallbacks count at which it is completed
  bool ioFailure = false;
  bool found = false;    // the find's answer
  bool success = false;  // the upload's answer, or the players counted's
  uint64_t leaderboard = 0;
  int32_t count = 0;   // the download's entries
  int32_t result = 0;  // the percentages' answer, the totals' and another player's statistics'
  int32_t days = 0;    // the totals' days of history
  uint64_t user = 0;   // the player another player's statistics name
  SimRecord record;    // what the binding is handed
  // The players counted.
  int32_t players = 0;
};

// A callback the platform posts to every binding registered for its identifier, not the result of
// one call.
struct PostedCallback {
  int32_t callbackId = 0;
  uint64_t duePump = 0;
  std::string line;         // its journal line, after "deliver"
  uint64_t user = 0;        // a persona change's user
  std::string achievement;  // an icon fetched's achievement
  int avatarSize = 0;       // an avatar loaded's size (its user in user)
  bool heardOnly = false;   // delivered and journaled only when a binding waits for it
  SimRecord record;
};

struct CallState {
  SteamAPICall_t nextHandle = 1;
  uint64_t pumpCount = 0;
  std::vector<PendingCall> pending;
  std::map<SteamAPICall_t, void*> bindings;
  std::vector<PostedCallback> posted;
  std::vector<void*> callbackBindings;              // in the order registered
  std::set<uint64_t> learnt;                        // users whose persona change has been delivered
  std::set<std::string> iconsAsked;                 // achievements whose icon fetch has been posted
  std::set<std::string> iconsFetched;               // ... and delivered
  std::set<std::pair<uint64_t, int>> avatarsAsked;  // avatars (user, size) whose load is posted
  std::set<std::pair<uint64_t, int>> avatarsLoaded;  // ... and delivered
  bool percentages = false;           // an OK answer to the percentages has been delivered
  int32_t globalStatsDays = -1;       // an OK answer to the global statistics: its days
  std::set<uint64_t> usersReceived;   // players whose statistics have been delivered, OK
  std::vector<std::string> unlocked;  // achievements unlocked since the last store, in order
  uint64_t overlayClosesAt = 0;       // the pump that delivers the overlay's closing
  bool overlayOpen = false;           // ... open until then (for ever, when it never closes)
};

CallState& State() {
  static CallState state;
  return state;
}

SteamAPICall_t Start(PendingCall call, bool delivered) {
  CallState& state = State();
  call.handle = state.nextHandle++;
  call.duePump = delivered ? state.pumpCount + ReadSimSettings().pumps : UINT64_MAX;
  state.pending.push_back(call);
  return call.handle;
}

const char* Word(bool value) { return value ? "true" : "false"; }

// Journals the delivery, then hands the record to the binding.
void Deliver(PendingCall& call, void* binding) {
  JournalLine line("deliver");
  if (call.callbackId == kSimFindResultId) {
    line.Word("LeaderboardFindResult_t")
        .Unsigned(call.handle)
        .Word(std::string("found=") + Word(call.found))
        .Word("leaderboard=" + std::to_string(call.leaderboard));
  } else if (call.callbackId == kSimPercentagesReadyId) {
    line.Word("GlobalAchievementPercentagesReady_t")
        .Unsigned(call.handle)
        .Word("result=" + std::to_string(call.result));
    State().percentages = State().percentages || call.result == 1;
  } else if (call.callbackId == kSimPlayersCountedId) {
    line.Word("NumberOfCurrentPlayers_t")
        .Unsigned(call.handle)
        .Word(std::string("success=") + Word(call.success))
        .Word("players=" + std::to_string(call.players));
  } else if (call.callbackId == kSimGlobalStatsId) {
    line.Word("GlobalStatsReceived_t")
        .Unsigned(call.handle)
        .Word("result=" + std::to_string(call.result));
    if (call.result == 1 && !call.ioFailure) {
      State().globalStatsDays = call.days;
    }
  } else if (call.callbackId == kSimStatsReceivedId) {
    line.Word("UserStatsReceived_t")
        .Unsigned(call.handle)
        .Word("result=" + std::to_string(call.result))
        .Word("user=" + std::to_string(call.user));
    if (call.result == 1 && !call.ioFailure) {
      State().usersReceived.insert(call.user);
    }
  } else if (call.callbackId == kSimDownloadResultId) {
    line.Word("LeaderboardScoresDownloaded_t")
        .Unsigned(call.handle)
        .Word("entries=" + std::to_string(call.count));
  } else {
    line.Word("LeaderboardScoreUploaded_t")
        .Unsigned(call.handle)
        .Word(std::string("success=") + Word(call.success));
  }
  line.Word(std::string("ioFailure=") + Word(call.ioFailure)).Write();
  RunBinding(binding, call.record.bytes, call.ioFailure, call.handle);
}

// Journals the size a binding gives for its record and ends the process when it is not the
// platform's for the binding's callback identifier.
void CheckRecordSize(void* binding) {
  const int32_t callbackId = CallbackIdOf(binding);
  const int size = BindingRecordSize(binding);
  const std::size_t expected = RecordSize(callbackId);
  if (size < 0 || static_cast<std::size_t>(size) != expected) {
    JournalLine("unexpected")
        .Word("GetCallbackSizeBytes")
        .Unsigned(static_cast<uint32_t>(callbackId))
        .Word(std::to_string(size))
        .Write();
    std::fprintf(stderr,
                 "simulated platform: the binding for callback %d says its record has %d bytes, "
                 "not %zu\n",
                 static_cast<int>(callbackId), size, expected);
    std::exit(kSimUnexpectedCall);
  }
}

// Whether a binding is registered for the callback.
bool Heard(int32_t callbackId) {
  for (void* binding : State().callbackBindings) {
    if (CallbackIdOf(binding) == callbackId) {
      return true;
    }
  }
  return false;
}

// Hands every posted callback that is due to the bindings registered for it; one that no binding
// waits for is dropped, as the platform drops it.
void DeliverPostedCallbacks() {
  CallState& state = State();
  // Split in one pass: thousands may be posted at once (an icon fetch for each achievement).
  std::vector<PostedCallback> due;
  std::vector<PostedCallback> later;
  for (PostedCallback& callback : state.posted) {
    (callback.duePump <= state.pumpCount ? due : later).push_back(std::move(callback));
  }
  state.posted = std::move(later);
  for (PostedCallback& callback : due) {
    if (callback.heardOnly && !Heard(callback.callbackId)) {
      continue;
    }
    JournalLine("deliver").Word(callback.line).Write();
    if (callback.callbackId == kSimPersonaChangeId) {
      state.learnt.insert(callback.user);
    }
    if (callback.callbackId == kSimIconFetchedId) {
      state.iconsFetched.insert(callback.achievement);
    }
    if (callback.callbackId == kSimAvatarLoadedId) {
      state.avatarsLoaded.emplace(callback.user, callback.avatarSize);
    }
    // A handler may unregister its binding: walk a copy.
    const std::vector<void*> bindings = state.callbackBindings;
    for (void* binding : bindings) {
      if (CallbackIdOf(binding) == callback.callbackId) {
        RunPostedBinding(binding, callback.record.bytes);
      }
    }
  }
}

}  // namespace

namespace {

// The simulated game's id and user: the numbers the journal's user and pipe are not.
constexpr uint64_t kSimGameId = 480;
constexpr uint64_t kSimUser = 76561197960265731ULL;

void Post(const char* name, int32_t callbackId, int32_t result, const SimRecord& record) {
  CallState& state = State();
  PostedCallback callback;
  callback.callbackId = callbackId;
  callback.duePump = state.pumpCount + ReadSimSettings().pumps;
  callback.line = std::string(name) + " result=" + std::to_string(result);
  callback.record = record;
  state.posted.push_back(callback);
}

// UserAchievementStored_t, due `pumps` pumps from now.
void PostAchievementStored(const char* name, uint32_t current, uint32_t maximum, uint32_t pumps) {
  CallState& state = State();
  PostedCallback callback;
  callback.callbackId = kSimAchievementStoredId;
  callback.duePump = state.pumpCount + pumps;
  callback.line = "UserAchievementStored_t " + QuoteForJournal(name) + " " +
                  std::to_string(current) + " " + std::to_string(maximum);
  callback.heardOnly = true;
  callback.record = AchievementStoredRecord(kSimGameId, name, current, maximum);
  state.posted.push_back(callback);
}

// GameOverlayActivated_t, due at that pump; the game opens the overlay, the player closes it.
void PostOverlay(bool active, uint64_t duePump) {
  PostedCallback callback;
  callback.callbackId = kSimOverlayActivatedId;
  callback.duePump = duePump;
  callback.line = std::string("GameOverlayActivated_t active=") + (active ? "1" : "0");
  callback.heardOnly = true;
  callback.record = OverlayActivatedRecord(active, !active, static_cast<uint32_t>(kSimGameId));
  State().posted.push_back(callback);
}

}  // namespace

void PostStatsReceived(int32_t result) {
  Post("UserStatsReceived_t", kSimStatsReceivedId, result,
       StatsReceivedRecord(kSimGameId, result, kSimUser));
}

void PostStatsStored(int32_t result) {
  Post("UserStatsStored_t", kSimStatsStoredId, result, StatsStoredRecord(kSimGameId, result));
  if (result == 1) {
    CallState& state = State();
    for (const std::string& name : state.unlocked) {
      PostAchievementStored(name.c_str(), 0, 0, ReadSimSettings().pumps);
    }
    state.unlocked.clear();
  }
}

void NoteAchievementUnlocked(const char* name) {
  NoteAchievementLocked(name);
  State().unlocked.push_back(name == nullptr ? "" : name);
}

void NoteAchievementLocked(const char* name) {
  std::vector<std::string>& unlocked = State().unlocked;
  const std::string achievement = name == nullptr ? "" : name;
  for (auto it = unlocked.begin(); it != unlocked.end(); ++it) {
    if (*it == achievement) {
      unlocked.erase(it);
      break;
    }
  }
}

void ForgetUnlockedAchievements() { State().unlocked.clear(); }

void PostAchievementProgress(const char* name, uint32_t current, uint32_t maximum) {
  PostAchievementStored(name, current, maximum, 1);
}

void OpenOverlay() {
  CallState& state = State();
  if (state.overlayOpen && state.pumpCount < state.overlayClosesAt) {
    return;
  }
  const SimSettings& settings = ReadSimSettings();
  state.overlayOpen = true;
  state.overlayClosesAt = UINT64_MAX;
  PostOverlay(true, state.pumpCount + 1);
  if (settings.overlayCloses) {
    state.overlayClosesAt = state.pumpCount + 1 + settings.overlayClosesAfter;
    PostOverlay(false, state.overlayClosesAt);
  }
}

void PostPersonaChange(uint64_t user, uint32_t pumps) {
  CallState& state = State();
  PostedCallback callback;
  callback.callbackId = kSimPersonaChangeId;
  callback.duePump = state.pumpCount + pumps;
  callback.line = "PersonaStateChange_t " + std::to_string(user);
  callback.user = user;
  // The flags say the name changed (k_EPersonaChangeName, 1).
  callback.record = PersonaChangeRecord(user, 1);
  state.posted.push_back(callback);
}

bool NameLearnt(uint64_t user) { return State().learnt.count(user) != 0; }

void PostIconFetched(const char* name, bool achieved, int32_t handle) {
  CallState& state = State();
  const std::string achievement = name == nullptr ? "" : name;
  if (!state.iconsAsked.insert(achievement).second) {
    return;
  }
  PostedCallback callback;
  callback.callbackId = kSimIconFetchedId;
  callback.duePump = state.pumpCount + 1;
  callback.line = "UserAchievementIconFetched_t " + QuoteForJournal(name) +
                  " achieved=" + (achieved ? "1" : "0") + " icon=" + std::to_string(handle);
  callback.achievement = achievement;
  callback.record = IconFetchedRecord(kSimGameId, name, achieved, handle);
  state.posted.push_back(callback);
}

bool IconFetched(const char* name) {
  return name != nullptr && State().iconsFetched.count(name) != 0;
}

void PostAvatarLoaded(uint64_t user, int size, int32_t handle, uint32_t side) {
  CallState& state = State();
  if (!state.avatarsAsked.emplace(user, size).second) {
    return;
  }
  PostedCallback callback;
  callback.callbackId = kSimAvatarLoadedId;
  callback.duePump = state.pumpCount + 1;
  callback.line = "AvatarImageLoaded_t " + std::to_string(user) +
                  " image=" + std::to_string(handle) + " " + std::to_string(side) + "x" +
                  std::to_string(side);
  callback.user = user;
  callback.avatarSize = size;
  const auto wide = static_cast<int32_t>(side);
  callback.record = AvatarLoadedRecord(user, handle, wide, wide);
  state.posted.push_back(callback);
}

bool AvatarLoaded(uint64_t user, int size) {
  return State().avatarsLoaded.count({user, size}) != 0;
}

void RegisterCallbackBinding(void* binding, int callbackId) {
  JournalLine("SteamAPI_RegisterCallback").Unsigned(static_cast<uint32_t>(callbackId)).Write();
  // The library marks the binding registered (flags bit 1) and sets its identifier.
  unsigned char* bytes = static_cast<unsigned char*>(binding);
  bytes[sizeof(void*)] = static_cast<unsigned char>(bytes[sizeof(void*)] | 1);
  const int32_t id = callbackId;
  std::memcpy(bytes + sizeof(void*) + 4, &id, sizeof id);
  CheckRecordSize(binding);
  State().callbackBindings.push_back(binding);
}

void UnregisterCallbackBinding(void* binding) {
  JournalLine("SteamAPI_UnregisterCallback")
      .Unsigned(static_cast<uint32_t>(CallbackIdOf(binding)))
      .Write();
  unsigned char* bytes = static_cast<unsigned char*>(binding);
  bytes[sizeof(void*)] = static_cast<unsigned char>(bytes[sizeof(void*)] & ~1u);
  std::vector<void*>& bindings = State().callbackBindings;
  for (auto it = bindings.begin(); it != bindings.end(); ++it) {
    if (*it == binding) {
      bindings.erase(it);
      break;
    }
  }
}

int32_t CallbackIdOf(const void* binding) {
  // A binding: the address of its table, a flags byte, then the identifier, aligned to 4.
  int32_t callbackId = 0;
  std::memcpy(&callbackId, static_cast<const char*>(binding) + sizeof(void*) + 4,
              sizeof callbackId);
  return callbackId;
}

SteamAPICall_t StartFindCall(bool found, uint64_t leaderboard, bool ioFailure, bool delivered) {
  PendingCall call;
  call.callbackId = kSimFindResultId;
  call.found = found;
  call.leaderboard = leaderboard;
  call.record = FindResultRecord(found, leaderboard);
  call.ioFailure = ioFailure;
  return Start(call, delivered);
}

SteamAPICall_t StartUploadCall(bool success, uint64_t leaderboard, int32_t score, bool changed,
                               int32_t rankNew, int32_t rankPrevious, bool ioFailure,
                               bool delivered) {
  PendingCall call;
  call.callbackId = kSimUploadResultId;
  call.success = success;
  call.leaderboard = leaderboard;
  call.record = UploadResultRecord(success, leaderboard, score, changed, rankNew, rankPrevious);
  call.ioFailure = ioFailure;
  return Start(call, delivered);
}

SteamAPICall_t StartDownloadCall(uint64_t leaderboard, uint64_t entries, int32_t count,
                                 bool ioFailure, bool delivered) {
  PendingCall call;
  call.callbackId = kSimDownloadResultId;
  call.leaderboard = leaderboard;
  call.count = count;
  call.record = DownloadResultRecord(leaderboard, entries, count);
  call.ioFailure = ioFailure;
  return Start(call, delivered);
}

SteamAPICall_t StartPercentagesCall(int32_t result, bool delivered) {
  PendingCall call;
  call.callbackId = kSimPercentagesReadyId;
  call.result = result;
  call.record = PercentagesReadyRecord(kSimGameId, result);
  return Start(call, delivered);
}

bool PercentagesArrived() { return State().percentages; }

SteamAPICall_t StartPlayersCall(bool success, int32_t players, bool ioFailure, bool delivered) {
  PendingCall call;
  call.callbackId = kSimPlayersCountedId;
  call.success = success;
  call.players = players;
  call.record = PlayersCountedRecord(success, players);
  call.ioFailure = ioFailure;
  return Start(call, delivered);
}

SteamAPICall_t StartGlobalStatsCall(int32_t days, int32_t result, bool ioFailure, bool delivered) {
  PendingCall call;
  call.callbackId = kSimGlobalStatsId;
  call.result = result;
  call.days = days;
  call.ioFailure = ioFailure;
  call.record = GlobalStatsReceivedRecord(kSimGameId, result);
  return Start(call, delivered);
}

int32_t GlobalStatsDays() { return State().globalStatsDays; }
SteamAPICall_t StartUserStatsCall(int32_t result, uint64_t user, bool ioFailure, bool delivered) {
  PendingCall call;
  call.callbackId = kSimStatsReceivedId;
  call.result = result;
  call.user = user;
  call.ioFailure = ioFailure;
  call.record = StatsReceivedRecord(kSimGameId, result, user);
  return Start(call, delivered);
}

bool UserStatsArrived(uint64_t user) { return State().usersReceived.count(user) != 0; }

void RegisterBinding(void* binding, SteamAPICall_t call) {
  const int32_t callbackId = CallbackIdOf(binding);
  JournalLine("SteamAPI_RegisterCallResult")
      .Unsigned(static_cast<uint32_t>(callbackId))
      .Unsigned(call)
      .Write();
  CheckRecordSize(binding);
  State().bindings[call] = binding;
}

void UnregisterBinding(void* binding, SteamAPICall_t call) {
  JournalLine("SteamAPI_UnregisterCallResult")
      .Unsigned(static_cast<uint32_t>(CallbackIdOf(binding)))
      .Unsigned(call)
      .Write();
  auto found = State().bindings.find(call);
  if (found != State().bindings.end() && found->second == binding) {
    State().bindings.erase(found);
  }
}

void DeliverCompletedCalls() {
  CallState& state = State();
  ++state.pumpCount;
  DeliverPostedCallbacks();
  // A handler may start new calls (the upload starts inside the find's handler); they are not
  // due in this pump, and the index walk stays valid while the vector grows.
  for (std::size_t i = 0; i < state.pending.size();) {
    const PendingCall& candidate = state.pending[i];
    auto binding = state.bindings.find(candidate.handle);
    if (candidate.duePump > state.pumpCount || binding == state.bindings.end() ||
        CallbackIdOf(binding->second) != candidate.callbackId) {
      ++i;
      continue;
    }
    // A completed call is forgotten before its handler runs, as the platform forgets it.
    PendingCall call = candidate;
    void* target = binding->second;
    state.pending.erase(state.pending.begin() + static_cast<std::ptrdiff_t>(i));
    state.bindings.erase(binding);
    Deliver(call, target);
  }
}

COURIER_SIM_EXPORT void CourierSim_Reset() {
  State() = CallState();
  ForgetSimWorld();
}
