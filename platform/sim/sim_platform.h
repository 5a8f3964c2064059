#pragma once

#include <cstdint>

#include "platform/sim/sim_export.h"
#include "platform/steam/steam_types.h"

// The simulated platform's asynchronous calls: a call started now is completed by the N-th
// SteamAPI_RunCallbacks after it (COURIER_SIM_PUMPS) and delivered to the binding registered
// for it, inside that SteamAPI_RunCallbacks, on the calling thread. A binding is the address the
// program registered, read as the platform's library reads a CCallbackBase.

// Starts a call whose result is the record these values make (sim/sim_records.h); hands back its
// handle (1, 2, 3, ...). A call started with delivered false never completes.
SteamAPICall_t StartFindCall(bool found, uint64_t leaderboard, bool ioFailure, bool delivered);
// The upload's result says whether the score changed and the new and the previous global rank.
SteamAPICall_t StartUploadCall(bool success, uint64_t leaderboard, int32_t score, bool changed,
                               int32_t rankNew, int32_t rankPrevious, bool ioFailure,
                               bool delivered);
// A download whose result names `count` entries under the entries' handle `entries`.
SteamAPICall_t StartDownloadCall(uint64_t leaderboard, uint64_t entries, int32_t count,
                                 bool ioFailure, bool delivered);

// A request for the players' shares of each achievement, answered with this result; once an OK
// one (1) has been delivered, PercentagesArrived() is true.
SteamAPICall_t StartPercentagesCall(int32_t result, bool delivered);
bool PercentagesArrived();

// The count of players online: a result that says success (or not) and the count.
SteamAPICall_t StartPlayersCall(bool success, int32_t players, bool ioFailure, bool delivered);
// A request for the totals over all players with `days` of history, answered with this result;
// once an OK one (1) has been delivered, GlobalStatsDays() is the days of the last such request
// (-1 before).
SteamAPICall_t StartGlobalStatsCall(int32_t days, int32_t result, bool ioFailure, bool delivered);
int32_t GlobalStatsDays();
// A request for another player's statistics, answered with this result for `user` (the player
// the record names); once an OK one without the I/O-failure flag has been delivered,
// UserStatsArrived(user) is true.
SteamAPICall_t StartUserStatsCall(int32_t result, uint64_t user, bool ioFailure, bool delivered);
bool UserStatsArrived(uint64_t user);

// Registers a binding for a call, after asking the binding the size of the record it takes, as
// the library may: a size other than the platform's for its callback identifier is journaled as
// "unexpected" and ends the process with kSimUnexpectedCall.
void RegisterBinding(void* binding, SteamAPICall_t call);
void UnregisterBinding(void* binding, SteamAPICall_t call);

// Posts UserStatsReceived_t with this result, due COURIER_SIM_PUMPS pumps from now, to every
// binding registered for it then.
void PostStatsReceived(int32_t result);
// Posts UserStatsStored_t with this result, the same way; with OK (1), also one
// UserAchievementStored_t (progress 0 of 0) due with it for each achievement unlocked since the
// last such store, in the order they were unlocked.
void PostStatsStored(int32_t result);

// An achievement SetAchievement unlocked (one that was not unlocked already), or ClearAchievement
// locked again; ResetAllStats with the achievements forgets every one unlocked.
void NoteAchievementUnlocked(const char* name);
void NoteAchievementLocked(const char* name);
void ForgetUnlockedAchievements();

// Posts UserAchievementStored_t with this progress, due at the next pump.
void PostAchievementProgress(const char* name, uint32_t current, uint32_t maximum);

// Opens the overlay, unless it is open: posts GameOverlayActivated_t (active) due at the next
// pump, and (inactive) COURIER_SIM_OVERLAY_CLOSES_AFTER pumps after that, when it closes.
void OpenOverlay();

// Posts PersonaStateChange_t for a user whose name the platform learns `pumps` pumps from now;
// from its delivery on, NameLearnt(user) is true.
void PostPersonaChange(uint64_t user, uint32_t pumps);
bool NameLearnt(uint64_t user);

// Posts UserAchievementIconFetched_t for the achievement (its icon's state and handle, 0 for none),
// due at the next pump, unless one has been posted for it already; from its delivery on,
// IconFetched(name) is true.
void PostIconFetched(const char* name, bool achieved, int32_t handle);
bool IconFetched(const char* name);

// Posts AvatarImageLoaded_t for the user's avatar at that size (sim/sim_avatars.h: its handle and
// side), due at the next pump, unless one has been posted for it already; from its delivery on,
// AvatarLoaded(user, size) is true.
void PostAvatarLoaded(uint64_t user, int size, int32_t handle, uint32_t side);
bool AvatarLoaded(uint64_t user, int size);

// Registers and unregisters a binding for posted callbacks, as SteamAPI_RegisterCallback and
// SteamAPI_UnregisterCallback do (the size check as for RegisterBinding).
void RegisterCallbackBinding(void* binding, int callbackId);
void UnregisterCallbackBinding(void* binding);

// Delivers every posted callback that is due, then every completed call that has a binding
// registered for it. UserAchievementStored_t and GameOverlayActivated_t are delivered and
// journaled only when a binding is registered for them then, as the platform posts them only to a
// process that listens; every other posted callback is journaled, and dropped when none waits.
void DeliverCompletedCalls();

// The callback identifier a binding carries.
int32_t CallbackIdOf(const void* binding);

// Forgets every call, binding and count, and the settings and the game read, as in a new
// process. For in-process tests only.
COURIER_SIM_EXPORT void CourierSim_Reset();
