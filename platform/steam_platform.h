#pragma once

// What courier asks of the platform, as plain functions: load the platform's client library from
// the program's own folder, initialise it, fetch the user-statistics and friends interfaces, pump
// call results. Which release of the library is there, how its entry points are found and where
// each operation sits in its interface's table are this folder's business alone.

#include <string>

#include "platform/steam/call_result.h"
#include "platform/steam/steam_types.h"

enum class PlatformLibrary {
  kReady,              // loaded, with every entry point courier needs
  kMissing,            // no library beside the program, or one that cannot be loaded
  kMissingEntryPoint,  // a library that lacks an entry point courier needs
};

// Loads the platform's client library from the folder that holds the running program (never from
// the search path) and resolves its entry points. Call once, before anything below.
PlatformLibrary LoadPlatformLibrary();
// The same from an explicit path; for tests that run courier's code in their own process.
PlatformLibrary LoadPlatformLibraryAt(const std::string& path);
// The path of the library loaded by either, in the form files/file_open.h opens (UTF-8 on Windows);
// empty when none is loaded.
std::string PlatformLibraryPath();

// Initialises the platform for the running game; false when it cannot be used.
bool SteamAPI_Init();
// How many times this process has initialised the platform: what courier learnt from it (the
// player's statistics received, a board's handle) holds until it is initialised again.
unsigned PlatformInitialisations();
// Delivers every completed call result that has a binding registered for it, on this thread.
// Throws std::bad_alloc, once the library has delivered them all, when memory ran out in a handler.
void SteamAPI_RunCallbacks();

// The current user's statistics, achievements and leaderboards in the running game. Each
// operation that returns bool answers whether the platform did it: false for a name the app does
// not have, a statistic of another type, a value it rejects, data it has not yet received for the
// user, or a store it refused.
class UserStats {
 public:
  explicit UserStats(void* object) : object_(object) {}
  // False when the platform served no interface: nothing may be called through it.
  explicit operator bool() const { return object_ != nullptr; }

  // Asks the platform for the player's current statistics and achievements; true when the request
  // was sent. UserStatsReceived_t is posted when they have arrived (or could not).
  bool RequestCurrentStats() const;
  // Reads only: false when name is no achievement of this app (as far as the platform has told
  // this process); otherwise *achieved says whether the player has unlocked it.
  bool GetAchievement(const char* name, bool* achieved) const;
  bool SetAchievement(const char* name) const;
  // Takes the achievement back from the player: false when name is no achievement of this app.
  bool ClearAchievement(const char* name) const;
  // Reads only: false when name is no achievement of this app; otherwise *achieved as
  // GetAchievement gives it and *unlockTime the time it was unlocked, in Unix seconds (0 when
  // locked, and for one unlocked before the platform kept times).
  bool GetAchievementAndUnlockTime(const char* name, bool* achieved, uint32* unlockTime) const;
  // An achievement's attribute: key "name" (its title) and "desc" (its description) in UTF-8,
  // "hidden" "1" or "0"; the platform's text, valid until the next call, empty (or null) when
  // the platform has none.
  const char* GetAchievementDisplayAttribute(const char* name, const char* key) const;
  // Asks for the share of the app's players who have each achievement; the answer comes as a
  // GlobalAchievementPercentagesReady_t.
  SteamAPICall_t RequestGlobalAchievementPercentages() const;
  // The share (0 to 100) of players who have the achievement, once the shares have arrived; false
  // when the platform has none for it.
  bool GetAchievementAchievedPercent(const char* name, float* percent) const;
  // Asks for the totals of the app's aggregated statistics over all its players, with up to days
  // (0 to 60) of daily history; the answer comes as a GlobalStatsReceived_t.
  SteamAPICall_t RequestGlobalStats(int days) const;
  // A statistic's total over all players, once the totals have arrived: the 64-bit integer form
  // for an integer statistic, the double form for a float one; false when the platform has no
  // total of that type for name.
  bool GetGlobalStat(const char* name, int64* total) const;
  bool GetGlobalStat(const char* name, double* total) const;
  // Its daily totals, today's first, into values (room for count of them); how many the platform
  // set (it is handed the room in bytes). Not trusted: the caller bounds what it reads.
  int32 GetGlobalStatHistory(const char* name, int64* values, uint32 count) const;
  int32 GetGlobalStatHistory(const char* name, double* values, uint32 count) const;
  // Reads only, the 32-bit integer form: false when name is no integer statistic of this app.
  bool GetStat(const char* name, int32* value) const;
  // Reads only, the float form: false when name is no float statistic of this app.
  bool GetStat(const char* name, float* value) const;
  // The 32-bit integer form.
  bool SetStat(const char* name, int32 value) const;
  // The float form.
  bool SetStat(const char* name, float value) const;
  // How many achievements the app has, and the name of the index-th (0 to that count - 1); the
  // name is the platform's, valid until the next call, and null or empty for any other index.
  uint32 GetNumAchievements() const;
  const char* GetAchievementName(uint32 index) const;
  // Asks the platform for another player's statistics and achievements (the current player's
  // too); the answer comes as a UserStatsReceived_t call result that names the player. Until an
  // OK one has come for that player, the reads below answer false.
  SteamAPICall_t RequestUserStats(SteamIdBits user) const;
  // Reads another player's statistic, the 32-bit integer form and the float form: false when name
  // is no statistic of that form, or the player's statistics have not arrived.
  bool GetUserStat(SteamIdBits user, const char* name, int32* value) const;
  bool GetUserStat(SteamIdBits user, const char* name, float* value) const;
  // Another player's achievement: false when name is no achievement of this app, or the player's
  // statistics have not arrived; otherwise *achieved and *unlockTime, in Unix seconds.
  bool GetUserAchievementAndUnlockTime(SteamIdBits user, const char* name, bool* achieved,
                                       uint32* unlockTime) const;
  bool ResetAllStats(bool achievementsToo) const;
  bool IndicateAchievementProgress(const char* name, int32 current, int32 maximum) const;
  bool StoreStats() const;
  // The image handle of the achievement's icon for the player's current state (for Utils); 0 when
  // the achievement has none, when name is no achievement of this app, or while the platform is
  // still fetching it: UserAchievementIconFetched_t is posted once it has.
  int GetAchievementIcon(const char* name) const;
  SteamAPICall_t FindLeaderboard(const char* name) const;
  // Finds the board, or makes it with this sort method and display type when the app has none of
  // that name; the answer comes as a LeaderboardFindResult_t.
  SteamAPICall_t FindOrCreateLeaderboard(const char* name, ELeaderboardSortMethod sort,
                                         ELeaderboardDisplayType display) const;
  // What the platform knows of a found board: how many entries it has, its order and display.
  int32 GetLeaderboardEntryCount(SteamLeaderboard_t leaderboard) const;
  ELeaderboardSortMethod GetLeaderboardSortMethod(SteamLeaderboard_t leaderboard) const;
  ELeaderboardDisplayType GetLeaderboardDisplayType(SteamLeaderboard_t leaderboard) const;
  // Downloads the entries of a range (global ranks first..last, around the player before..after,
  // or the player's friends, the range ignored); the answer comes as a
  // LeaderboardScoresDownloaded_t, whose entries are then read one by one.
  SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t leaderboard,
                                            ELeaderboardDataRequest request, int32 first,
                                            int32 last) const;
  // Downloads the entries of the users given (1 to 100 ids), those who have one, in the board's
  // order; the answer comes as a LeaderboardScoresDownloaded_t, read as above.
  SteamAPICall_t DownloadLeaderboardEntriesForUsers(SteamLeaderboard_t leaderboard,
                                                    const SteamIdBits* users, int count) const;
  // The index-th downloaded entry and up to maxDetails of its detail integers.
  bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32 index,
                                     LeaderboardEntry_t* entry, int32* details,
                                     int32 maxDetails) const;
  SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t leaderboard,
                                        ELeaderboardUploadScoreMethod method, int32 score,
                                        const int32* details, int detailCount) const;
  // Asks how many players are playing the game now; the answer comes as a
  // NumberOfCurrentPlayers_t.
  SteamAPICall_t GetNumberOfCurrentPlayers() const;

 private:
  void* object_;
};

// The platform's friends and overlay services.
class Friends {
 public:
  explicit Friends(void* object) : object_(object) {}
  explicit operator bool() const { return object_ != nullptr; }

  void ActivateGameOverlayToWebPage(const char* url) const;
  // Opens the overlay at one of the pages the platform names ("Friends", "Achievements", ...).
  void ActivateGameOverlay(const char* page) const;
  // True when the platform does not know the user's name yet and will post PersonaStateChange_t
  // once it does; false when it knows it already.
  bool RequestUserInformation(SteamIdBits user, bool nameOnly) const;
  // The user's display name as the platform knows it now (UTF-8, valid until the next call).
  const char* GetFriendPersonaName(SteamIdBits user) const;
  // The user's avatar, 32, 64 or 184 pixels a side: an image handle for Utils; 0 when the user has
  // none; -1 while the platform is still loading it: AvatarImageLoaded_t is posted once it has.
  int GetSmallFriendAvatar(SteamIdBits user) const;
  int GetMediumFriendAvatar(SteamIdBits user) const;
  int GetLargeFriendAvatar(SteamIdBits user) const;

 private:
  void* object_;
};

// The logged-in user.
class User {
 public:
  explicit User(void* object) : object_(object) {}
  explicit operator bool() const { return object_ != nullptr; }

  // The current player's 64-bit id.
  SteamIdBits GetSteamID() const;

 private:
  void* object_;
};

// The platform's utilities: the images it hands out by handle.
class Utils {
 public:
  explicit Utils(void* object) : object_(object) {}
  explicit operator bool() const { return object_ != nullptr; }

  // The image's size in pixels; false for a handle that names no image.
  bool GetImageSize(int image, uint32* width, uint32* height) const;
  // Copies the image into destination: RGBA, 4 bytes a pixel, rows top to bottom, so
  // destinationSize must be 4 * width * height; false for a handle that names no image, a size
  // the platform refuses, or an image it cannot give.
  bool GetImageRGBA(int image, uint8* destination, int destinationSize) const;

 private:
  void* object_;
};

// Fetch an interface right before each use; never keep one.
UserStats SteamUserStats();
Friends SteamFriends();
User SteamUser();
Utils SteamUtils();
