// The interfaces, called through the library's own tables: each operation is the function at its
// slot (platform/steam/abi.h), called with the platform compiler's convention and the interface
// object's address first.

#include <cstring>

#include "platform/steam/abi.h"
#include "platform/steam_binding.h"
#include "platform/steam_platform.h"

namespace {

template <typename Result, typename... Arguments>
Result CallSlot(void* object, steam_abi::Slot slot, Arguments... arguments) {
  typedef Result(COURIER_THISCALL * Function)(void*, Arguments...);
  void* const* table = nullptr;
  std::memcpy(&table, object, sizeof table);
  return reinterpret_cast<Function>(table[slot.Index()])(object, arguments...);
}

// The platform's client object, or null.
void* ClientObject() {
  const EntryPoints& entries = CurrentPlatformBinding().entries;
  return entries.client == nullptr ? nullptr : entries.client();
}

// Asks the platform's client for one interface by version, for the current user and pipe.
void* ClientInterface(steam_abi::Slot accessor, const char* version) {
  void* client = ClientObject();
  if (client == nullptr) {
    return nullptr;
  }
  const EntryPoints& entries = CurrentPlatformBinding().entries;
  const HSteamUser user = entries.getUser();
  const HSteamPipe pipe = entries.getPipe();
  return CallSlot<void*>(client, accessor, user, pipe, version);
}

// The same for an interface the client serves per pipe, not per user.
void* ClientPipeInterface(steam_abi::Slot accessor, const char* version) {
  void* client = ClientObject();
  if (client == nullptr) {
    return nullptr;
  }
  const HSteamPipe pipe = CurrentPlatformBinding().entries.getPipe();
  return CallSlot<void*>(client, accessor, pipe, version);
}

}  // namespace

UserStats SteamUserStats() {
  return UserStats(
      ClientInterface(steam_abi::kClientGetISteamUserStats, steam_abi::kUserStatsVersion));
}

Friends SteamFriends() {
  return Friends(ClientInterface(steam_abi::kClientGetISteamFriends, steam_abi::kFriendsVersion));
}

User SteamUser() {
  return User(ClientInterface(steam_abi::kClientGetISteamUser, steam_abi::kUserVersion));
}

Utils SteamUtils() {
  return Utils(ClientPipeInterface(steam_abi::kClientGetISteamUtils, steam_abi::kUtilsVersion));
}

bool UserStats::RequestCurrentStats() const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsRequestCurrentStats);
}

bool UserStats::GetAchievement(const char* name, bool* achieved) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetAchievement, name, achieved);
}

bool UserStats::GetStat(const char* name, int32* value) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetStatInt32, name, value);
}

bool UserStats::GetStat(const char* name, float* value) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetStatFloat, name, value);
}

bool UserStats::SetAchievement(const char* name) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsSetAchievement, name);
}

bool UserStats::ClearAchievement(const char* name) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsClearAchievement, name);
}

bool UserStats::GetAchievementAndUnlockTime(const char* name, bool* achieved,
                                            uint32* unlockTime) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetAchievementAndUnlockTime, name, achieved,
                        unlockTime);
}

const char* UserStats::GetAchievementDisplayAttribute(const char* name, const char* key) const {
  return CallSlot<const char*>(object_, steam_abi::kUserStatsGetAchievementDisplayAttribute, name,
                               key);
}

SteamAPICall_t UserStats::RequestGlobalAchievementPercentages() const {
  return CallSlot<SteamAPICall_t>(object_,
                                  steam_abi::kUserStatsRequestGlobalAchievementPercentages);
}

bool UserStats::GetAchievementAchievedPercent(const char* name, float* percent) const {
  // The platform writes a 4-byte float through the pointer.
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetAchievementAchievedPercent, name, percent);
}

SteamAPICall_t UserStats::RequestGlobalStats(int days) const {
  return CallSlot<SteamAPICall_t>(object_, steam_abi::kUserStatsRequestGlobalStats, days);
}

bool UserStats::GetGlobalStat(const char* name, int64* total) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetGlobalStatInt64, name, total);
}

bool UserStats::GetGlobalStat(const char* name, double* total) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetGlobalStatDouble, name, total);
}

int32 UserStats::GetGlobalStatHistory(const char* name, int64* values, uint32 count) const {
  const uint32 bytes = count * static_cast<uint32>(sizeof(int64));
  return CallSlot<int32>(object_, steam_abi::kUserStatsGetGlobalStatHistoryInt64, name, values,
                         bytes);
}

int32 UserStats::GetGlobalStatHistory(const char* name, double* values, uint32 count) const {
  const uint32 bytes = count * static_cast<uint32>(sizeof(double));
  return CallSlot<int32>(object_, steam_abi::kUserStatsGetGlobalStatHistoryDouble, name, values,
                         bytes);
}

bool UserStats::SetStat(const char* name, int32 value) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsSetStatInt32, name, value);
}

bool UserStats::SetStat(const char* name, float value) const {
  // Passed as a float (4 bytes on the stack on 32-bit Windows), as the platform declares it.
  return CallSlot<bool>(object_, steam_abi::kUserStatsSetStatFloat, name, value);
}

uint32 UserStats::GetNumAchievements() const {
  return CallSlot<uint32>(object_, steam_abi::kUserStatsGetNumAchievements);
}

const char* UserStats::GetAchievementName(uint32 index) const {
  return CallSlot<const char*>(object_, steam_abi::kUserStatsGetAchievementName, index);
}

// Each takes the player's id as its 8 bytes, as the platform's CSteamID by value travels
// (platform/steam/abi.h).
SteamAPICall_t UserStats::RequestUserStats(SteamIdBits user) const {
  return CallSlot<SteamAPICall_t>(object_, steam_abi::kUserStatsRequestUserStats, user);
}

bool UserStats::GetUserStat(SteamIdBits user, const char* name, int32* value) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetUserStatInt32, user, name, value);
}

bool UserStats::GetUserStat(SteamIdBits user, const char* name, float* value) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetUserStatFloat, user, name, value);
}

bool UserStats::GetUserAchievementAndUnlockTime(SteamIdBits user, const char* name, bool* achieved,
                                                uint32* unlockTime) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetUserAchievementAndUnlockTime, user, name,
                        achieved, unlockTime);
}

bool UserStats::ResetAllStats(bool achievementsToo) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsResetAllStats, achievementsToo);
}

bool UserStats::IndicateAchievementProgress(const char* name, int32 current, int32 maximum) const {
  // The platform takes both counts unsigned; the bits are passed on unchanged.
  return CallSlot<bool>(object_, steam_abi::kUserStatsIndicateAchievementProgress, name,
                        static_cast<uint32_t>(current), static_cast<uint32_t>(maximum));
}

bool UserStats::StoreStats() const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsStoreStats);
}

int UserStats::GetAchievementIcon(const char* name) const {
  return CallSlot<int>(object_, steam_abi::kUserStatsGetAchievementIcon, name);
}

SteamAPICall_t UserStats::FindLeaderboard(const char* name) const {
  return CallSlot<SteamAPICall_t>(object_, steam_abi::kUserStatsFindLeaderboard, name);
}

SteamAPICall_t UserStats::FindOrCreateLeaderboard(const char* name, ELeaderboardSortMethod sort,
                                                  ELeaderboardDisplayType display) const {
  return CallSlot<SteamAPICall_t>(object_, steam_abi::kUserStatsFindOrCreateLeaderboard, name, sort,
                                  display);
}

int32 UserStats::GetLeaderboardEntryCount(SteamLeaderboard_t leaderboard) const {
  return CallSlot<int32>(object_, steam_abi::kUserStatsGetLeaderboardEntryCount, leaderboard);
}

ELeaderboardSortMethod UserStats::GetLeaderboardSortMethod(SteamLeaderboard_t leaderboard) const {
  return CallSlot<ELeaderboardSortMethod>(object_, steam_abi::kUserStatsGetLeaderboardSortMethod,
                                          leaderboard);
}

ELeaderboardDisplayType UserStats::GetLeaderboardDisplayType(SteamLeaderboard_t leaderboard) const {
  return CallSlot<ELeaderboardDisplayType>(object_, steam_abi::kUserStatsGetLeaderboardDisplayType,
                                           leaderboard);
}

SteamAPICall_t UserStats::DownloadLeaderboardEntries(SteamLeaderboard_t leaderboard,
                                                     ELeaderboardDataRequest request, int32 first,
                                                     int32 last) const {
  return CallSlot<SteamAPICall_t>(object_, steam_abi::kUserStatsDownloadLeaderboardEntries,
                                  leaderboard, request, first, last);
}

SteamAPICall_t UserStats::DownloadLeaderboardEntriesForUsers(SteamLeaderboard_t leaderboard,
                                                             const SteamIdBits* users,
                                                             int count) const {
  // The platform reads an array of CSteamID, each exactly its 8 bytes (platform/steam/abi.h).
  return CallSlot<SteamAPICall_t>(object_, steam_abi::kUserStatsDownloadLeaderboardEntriesForUsers,
                                  leaderboard, users, count);
}

bool UserStats::GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32 index,
                                              LeaderboardEntry_t* entry, int32* details,
                                              int32 maxDetails) const {
  return CallSlot<bool>(object_, steam_abi::kUserStatsGetDownloadedLeaderboardEntry, entries, index,
                        entry, details, maxDetails);
}

SteamAPICall_t UserStats::UploadLeaderboardScore(SteamLeaderboard_t leaderboard,
                                                 ELeaderboardUploadScoreMethod method, int32 score,
                                                 const int32* details, int detailCount) const {
  return CallSlot<SteamAPICall_t>(object_, steam_abi::kUserStatsUploadLeaderboardScore, leaderboard,
                                  method, score, details, detailCount);
}

SteamAPICall_t UserStats::GetNumberOfCurrentPlayers() const {
  return CallSlot<SteamAPICall_t>(object_, steam_abi::kUserStatsGetNumberOfCurrentPlayers);
}

void Friends::ActivateGameOverlay(const char* page) const {
  CallSlot<void>(object_, steam_abi::kFriendsActivateGameOverlay, page);
}

void Friends::ActivateGameOverlayToWebPage(const char* url) const {
  CallSlot<void>(object_, steam_abi::kFriendsActivateGameOverlayToWebPage, url);
}

// The id goes as its 8 bytes, as the platform's CSteamID by value does (platform/steam/abi.h).
bool Friends::RequestUserInformation(SteamIdBits user, bool nameOnly) const {
  return CallSlot<bool>(object_, steam_abi::kFriendsRequestUserInformation, user, nameOnly);
}

const char* Friends::GetFriendPersonaName(SteamIdBits user) const {
  return CallSlot<const char*>(object_, steam_abi::kFriendsGetFriendPersonaName, user);
}

int Friends::GetSmallFriendAvatar(SteamIdBits user) const {
  return CallSlot<int>(object_, steam_abi::kFriendsGetSmallFriendAvatar, user);
}

int Friends::GetMediumFriendAvatar(SteamIdBits user) const {
  return CallSlot<int>(object_, steam_abi::kFriendsGetMediumFriendAvatar, user);
}

int Friends::GetLargeFriendAvatar(SteamIdBits user) const {
  return CallSlot<int>(object_, steam_abi::kFriendsGetLargeFriendAvatar, user);
}

SteamIdBits User::GetSteamID() const {
  if (steam_abi::kClassReturnedThroughPointer) {
    // The function writes the class where the hidden pointer says and hands the pointer back.
    SteamIdBits id = 0;
    CallSlot<void*>(object_, steam_abi::kUserGetSteamID, &id);
    return id;
  }
  return CallSlot<SteamIdBits>(object_, steam_abi::kUserGetSteamID);
}

bool Utils::GetImageSize(int image, uint32* width, uint32* height) const {
  return CallSlot<bool>(object_, steam_abi::kUtilsGetImageSize, image, width, height);
}

bool Utils::GetImageRGBA(int image, uint8* destination, int destinationSize) const {
  return CallSlot<bool>(object_, steam_abi::kUtilsGetImageRGBA, image, destination,
                        destinationSize);
}
