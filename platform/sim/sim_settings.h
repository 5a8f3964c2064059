#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The simulated platform's behaviour, read from COURIER_SIM_* environment variables. Only the
// simulated library reads them; courier itself reads no environment variable.

// kFailLong: the failure text fills the buffer, 1023 characters and its zero; kFailUnterminated:
// 1024 characters and no zero (the internal family; the classic one gives no text).
enum class InitOutcome { kOk, kFail, kFailLong, kFailUnterminated };
// kNever: the call hands out a handle, and its result never comes. kIoErrorEmpty: the I/O-failure
// flag with an empty record (not found, handle 0), as a lost call's may be.
enum class FindOutcome { kFound, kNotFound, kIoError, kNoHandle, kNoCall, kNever, kIoErrorEmpty };
enum class UploadOutcome { kOk, kFail, kIoError, kNoCall, kNever };
// What RequestCurrentStats does: answers true and posts UserStatsReceived_t with the result OK
// (kOk), Fail, "the player has none yet" (kNoStats), or another failure (kError); answers false
// (kRefused); or answers true and posts nothing (kNever).
enum class RequestOutcome { kOk, kNoStats, kError, kRefused, kNever };
// What the platform answers to a store it took: UserStatsStored_t with the result OK (kOk),
// InvalidParam, "values rejected, the platform's sent back" (kInvalidParam), or Fail (kFail); or
// nothing (kNever).
enum class StoredOutcome { kOk, kInvalidParam, kFail, kNever };

// What DownloadLeaderboardEntries does: delivers the entries (kOk), delivers with the I/O-failure
// flag (kIoError), hands back call handle 0 (kNoCall), or hands out a handle whose result never
// comes (kNever).
enum class DownloadOutcome { kOk, kIoError, kNoCall, kNever };

// What RequestGlobalAchievementPercentages does: hands out a call whose result says OK (kOk) or
// Fail (kFail), hands back call handle 0 (kRefused), or hands out a call whose result never comes
// (kNever).
enum class PercentagesOutcome { kOk, kFail, kRefused, kNever };

// What GetNumberOfCurrentPlayers does: hands out a call whose result says the players counted
// (kOk) or no success (kFail), delivers it with the I/O-failure flag (kIoError), hands back call
// handle 0 (kNoCall), or hands out a call whose result never comes (kNever).
enum class PlayersOutcome { kOk, kFail, kIoError, kNoCall, kNever };
// What RequestGlobalStats does: hands out a call whose result says OK (kOk) or Fail (kFail), or
// comes with the I/O-failure flag (kIoError), hands back call handle 0 (kNoCall), or hands out a
// call whose result never comes (kNever).
enum class GlobalStatsOutcome { kOk, kFail, kIoError, kNoCall, kNever };
// What RequestUserStats does: hands out a call whose result says OK for the player asked for
// (kOk; with a game file, Fail for a player whose line says private), Fail (kFail), OK with the
// I/O-failure flag (kIoError), OK for another player (kOtherUser); hands back call handle 0
// (kNoCall); or hands out a call whose result never comes (kNever).
enum class UserStatsOutcome { kOk, kFail, kIoError, kOtherUser, kNoCall, kNever };

// What GetAchievementIcon does: answers the icon's handle at once (kReady); answers 0 for an
// achievement until its UserAchievementIconFetched_t, posted at the first call, has been delivered
// at the next pump (kLater); or answers 0 and posts nothing (kNever).
enum class IconFetch { kReady, kLater, kNever };

// What GetSmallFriendAvatar, GetMediumFriendAvatar and GetLargeFriendAvatar do for a user with an
// avatar: answer its handle at once (kReady); answer -1 for it at that size until its
// AvatarImageLoaded_t, posted at the first call, has been delivered at the next pump (kLater); or
// answer -1 and post nothing (kNever).
enum class AvatarLoad { kReady, kLater, kNever };

struct SimSettings {
  // COURIER_SIM_GAME and COURIER_SIM_STATE: the game file and the state file (sim/sim_game.h,
  // sim/sim_state.h); empty when unset.
  std::string gameFile;
  std::string stateFile;
  std::string journal;                        // COURIER_SIM_JOURNAL; empty when unset: no journal
  InitOutcome init = InitOutcome::kOk;        // COURIER_SIM_INIT
  bool statsServed = true;                    // COURIER_SIM_INTERFACES: ok or nofriends
  bool friendsServed = true;                  // COURIER_SIM_INTERFACES: ok or nostats
  bool userServed = true;                     // COURIER_SIM_INTERFACES: all but nouser
  bool utilsServed = true;                    // COURIER_SIM_INTERFACES: all but noutils
  FindOutcome find = FindOutcome::kFound;     // COURIER_SIM_FIND
  UploadOutcome upload = UploadOutcome::kOk;  // COURIER_SIM_UPLOAD
  uint64_t leaderboard = 1001;                // COURIER_SIM_LEADERBOARD
  uint32_t pumps = 2;                         // COURIER_SIM_PUMPS
  // COURIER_SIM_GLOBAL_STATS.
  GlobalStatsOutcome globalStats = GlobalStatsOutcome::kOk;
  // COURIER_SIM_HISTORY_COUNT: what GetGlobalStatHistory answers whatever it set, as a
  // platform that miscounts would; the count it set when globalHistoryCountGiven is false.
  bool globalHistoryCountGiven = false;
  int32_t globalHistoryCount = 0;
  // COURIER_SIM_OVERLAY_CLOSES_AFTER: the overlay a call opens closes this many pumps after the
  // one that delivers its opening; never when overlayCloses is false (the default).
  bool overlayCloses = false;
  uint32_t overlayClosesAfter = 0;
  // COURIER_SIM_ACHIEVEMENTS: the app's achievements, each with whether the player has it. When
  // the variable is not set (achievementsKnown false) every name is taken for an achievement by
  // the operations that write, and none by GetAchievement.
  bool achievementsKnown = false;
  std::vector<std::pair<std::string, bool>> achievements;
  // COURIER_SIM_STATS: the app's statistics, each an integer or a float one with its value. When
  // the variable is not set (statsKnown false) SetStat takes every name for a statistic of the
  // form it is called in, and GetStat none.
  struct Statistic {
    std::string name;
    bool isFloat;
    int32_t value;
    float floatValue;
  };
  bool statsKnown = false;
  std::vector<Statistic> stats;
  bool resetDone = true;                         // COURIER_SIM_RESET: ok, or refused (false)
  bool storeDone = true;                         // COURIER_SIM_STORE: ok, or refused (false)
  RequestOutcome request = RequestOutcome::kOk;  // COURIER_SIM_REQUEST
  StoredOutcome stored = StoredOutcome::kOk;     // COURIER_SIM_STORED

  // The leaderboard's entries (COURIER_SIM_ENTRIES), in the order the platform keeps them.
  struct Entry {
    uint64_t user;
    int32_t rank;
    int32_t score;
    std::vector<int32_t> details;
  };
  std::vector<Entry> entries;
  // COURIER_SIM_BOARD: the found board's sort method (0 none, 1 ascending, 2 descending), display
  // type (0 none, 1 numeric, 2 seconds, 3 milliseconds) and entry count (-1: as many as entries).
  int32_t sort = 2;
  int32_t display = 1;
  int32_t entryCount = -1;
  DownloadOutcome download = DownloadOutcome::kOk;  // COURIER_SIM_DOWNLOAD
  // COURIER_SIM_NAMES: users' names, each known at once (pump 0) or only once a
  // PersonaStateChange_t has come at the N-th pump after it was asked for; a user not listed has
  // no name the platform ever learns.
  struct Name {
    uint64_t user;
    std::string name;
    uint32_t pump;
  };
  std::vector<Name> names;
  // What the platform says of each achievement besides its state: its title and description
  // (COURIER_SIM_TITLES, COURIER_SIM_DESCRIPTIONS; none: empty), whether it is hidden
  // (COURIER_SIM_HIDDEN), when it was unlocked (COURIER_SIM_UNLOCK_TIMES; none: 0) and the share
  // of players who have it (COURIER_SIM_PERCENTAGES; none: the platform has no share for it).
  std::vector<std::pair<std::string, std::string>> titles;
  std::vector<std::pair<std::string, std::string>> descriptions;
  std::vector<std::string> hidden;
  std::vector<std::pair<std::string, uint32_t>> unlockTimes;
  std::vector<std::pair<std::string, float>> percentages;
  PercentagesOutcome percentagesRequest =
      PercentagesOutcome::kOk;             // COURIER_SIM_PERCENTAGES_REQUEST
  uint64_t player = 76561197960265731ULL;  // COURIER_SIM_PLAYER: the current player's id
  // COURIER_SIM_ICONS: the achievements that have an icon, and its size in pixels.
  struct Icon {
    std::string name;
    uint32_t width;
    uint32_t height;
  };
  std::vector<Icon> icons;
  IconFetch iconFetch = IconFetch::kReady;  // COURIER_SIM_ICON_FETCH
  std::vector<std::string> brokenIcons;     // COURIER_SIM_ICON_BROKEN: no pixels to be had

  // COURIER_SIM_USER_STATS: what RequestUserStats does.
  UserStatsOutcome userStats = UserStatsOutcome::kOk;
  // COURIER_SIM_AVATARS: the users who have an avatar (sim/sim_avatars.h), in order.
  std::vector<uint64_t> avatars;
  AvatarLoad avatarLoad = AvatarLoad::kReady;  // COURIER_SIM_AVATAR_LOAD
  // COURIER_SIM_UPLOADED: what a successful upload's result says.
  bool scoreChanged = false;
  int32_t rankNew = 0;
  int32_t rankPrevious = 0;
  // COURIER_SIM_PLAYERS_ONLINE: how many play the game now (the game file's players line when
  // unset; neither: 1, the player alone); COURIER_SIM_PLAYERS_COUNT: how the count is answered.
  int32_t playersOnline = 1;
  PlayersOutcome playersCount = PlayersOutcome::kOk;

  // Whether each variable that a game file's part stands for was set: a set one overrides it.
  bool storedGiven = false;
  bool leaderboardGiven = false;
  bool boardGiven = false;
  bool entriesGiven = false;
  bool namesGiven = false;
  bool playerGiven = false;
  bool uploadedGiven = false;
  bool titlesGiven = false;
  bool descriptionsGiven = false;
  bool hiddenGiven = false;
  bool unlockTimesGiven = false;
  bool percentagesGiven = false;
  bool iconsGiven = false;
  bool playersOnlineGiven = false;
  bool avatarsGiven = false;
};

// Exit status of the process when a setting holds a value outside its set.
inline constexpr int kSimUsageError = 70;

// Reads the settings from the variables. A value outside a setting's set is a usage error: one
// line naming the variable and the value goes to standard error and the process ends with
// kSimUsageError.
SimSettings ParseSimSettings();

// The settings, parsed once and again only when a variable's value has changed since (in-process
// tests change them between and within cases): each call compares the raw values, so that the
// thousands of calls of a large game cost no parse each. The reference stays valid; its values
// change with the next parse.
const SimSettings& ReadSimSettings();
// Counts the parses: a change tells that what was built from the settings is out of date.
uint64_t SimSettingsGeneration();
// The next ReadSimSettings() parses again (CourierSim_Reset).
void ForgetSimSettings();

// The settings' own number forms, for the game and state files: a signed 32-bit decimal, a
// finite float in C's decimal notation, a user's id (decimal, not 0); false for anything else.
bool SimParseInt32(const std::string& text, int32_t* number);
bool SimParseFloat(const std::string& text, float* number);
bool SimParseUser(const std::string& text, uint64_t* user);
