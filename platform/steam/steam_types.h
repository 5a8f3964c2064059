#pragma once

// The platform's handles and the result records courier reads, declared as the platform lays
// them out. The records are packed as the platform's library packs its callback records: to 8
// bytes on Windows, to 4 elsewhere (platform/steam/abi.h).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/steam/abi.h"

typedef uint8_t uint8;
typedef int32_t int32;
typedef uint32_t uint32;
typedef uint64_t uint64;
typedef int64_t int64;

// Handle of a pending asynchronous call; 0 means none.
typedef uint64 SteamAPICall_t;
const SteamAPICall_t k_uAPICallInvalid = 0;

// Handle of a leaderboard; 0 means none.
typedef uint64 SteamLeaderboard_t;

// A user and a pipe to the platform's client, as the library hands them out.
typedef int32 HSteamUser;
typedef int32 HSteamPipe;

// Handle of a set of downloaded entries.
typedef uint64 SteamLeaderboardEntries_t;

// A user's 64-bit id. The platform's CSteamID is a class of exactly these 8 bytes, and travels as
// they do (platform/steam/abi.h); where it is returned, platform/ reads it as that class returns.
typedef uint64 SteamIdBits;

// The platform's limits: a board's name, the detail integers of one entry, and a statistic's or an
// achievement's name (with its zero).
const int k_cchLeaderboardNameMax = 128;
const int k_cLeaderboardDetailsMax = 64;
const int k_cchStatNameMax = 128;
// The most users one DownloadLeaderboardEntriesForUsers may ask for.
const int k_cLeaderboardUsersMax = 100;

enum ELeaderboardDataRequest {
  k_ELeaderboardDataRequestGlobal = 0,
  k_ELeaderboardDataRequestGlobalAroundUser = 1,
  k_ELeaderboardDataRequestFriends = 2,
};

enum ELeaderboardSortMethod {
  k_ELeaderboardSortMethodNone = 0,
  k_ELeaderboardSortMethodAscending = 1,   // the lowest score first
  k_ELeaderboardSortMethodDescending = 2,  // the highest score first
};

enum ELeaderboardDisplayType {
  k_ELeaderboardDisplayTypeNone = 0,
  k_ELeaderboardDisplayTypeNumeric = 1,
  k_ELeaderboardDisplayTypeTimeSeconds = 2,
  k_ELeaderboardDisplayTypeTimeMilliSeconds = 3,
};

enum ELeaderboardUploadScoreMethod {
  k_ELeaderboardUploadScoreMethodNone = 0,
  k_ELeaderboardUploadScoreMethodKeepBest = 1,  // keep the user's best score
  k_ELeaderboardUploadScoreMethodForceUpdate = 2,
};

COURIER_CALLBACK_PACK_PUSH

// Result of FindLeaderboard.
struct LeaderboardFindResult_t {
  enum { k_iCallback = 1104 };
  SteamLeaderboard_t m_hSteamLeaderboard;  // 0 when no leaderboard was found
  uint8 m_bLeaderboardFound;               // non-zero when the leaderboard was found
};

// Result of UploadLeaderboardScore.
struct LeaderboardScoreUploaded_t {
  enum { k_iCallback = 1106 };
  uint8 m_bSuccess;  // non-zero when the score was taken
  SteamLeaderboard_t m_hSteamLeaderboard;
  int32 m_nScore;
  uint8 m_bScoreChanged;
  int32 m_nGlobalRankNew;
  int32 m_nGlobalRankPrevious;
};

// What RequestCurrentStats answers, when the player's statistics have arrived (or could not).
struct UserStatsReceived_t {
  enum { k_iCallback = 1101 };
  uint64 m_nGameID;      // the game the statistics are of
  int32 m_eResult;       // EResult: 1 arrived, 2 the player has none yet, others a failure
  uint64 m_steamIDUser;  // the player
};

// What StoreStats answers once the platform has stored the statistics (or could not). The game id
// is the running game's: the platform posts it to this process only, so courier does not compare
// it.
struct UserStatsStored_t {
  enum { k_iCallback = 1102 };
  uint64 m_nGameID;  // the game the statistics are of
  int32 m_eResult;   // EResult: 1 stored, 8 values rejected and the platform's sent back, others a
                     // failure
};

// Result of RequestGlobalAchievementPercentages: once it says OK, GetAchievementAchievedPercent
// answers for the app's achievements.
struct GlobalAchievementPercentagesReady_t {
  enum { k_iCallback = 1110 };
  uint64 m_nGameID;  // the game the shares are of
  int32 m_eResult;   // EResult: 1 the shares have arrived, others a failure
};

// Result of RequestGlobalStats: once it says OK, GetGlobalStat and GetGlobalStatHistory answer
// for the statistics the app aggregates.
struct GlobalStatsReceived_t {
  enum { k_iCallback = 1112 };
  uint64 m_nGameID;  // the game the totals are of
  int32 m_eResult;   // EResult: 1 the totals have arrived, others a failure
};

// Result of DownloadLeaderboardEntries.
struct LeaderboardScoresDownloaded_t {
  enum { k_iCallback = 1105 };
  SteamLeaderboard_t m_hSteamLeaderboard;
  SteamLeaderboardEntries_t m_hSteamLeaderboardEntries;  // for GetDownloadedLeaderboardEntry
  int32 m_cEntryCount;                                   // how many entries came
};

// Result of GetNumberOfCurrentPlayers.
struct NumberOfCurrentPlayers_t {
  enum { k_iCallback = 1107 };
  uint8 m_bSuccess;  // 1 when the platform counted them
  int32 m_cPlayers;  // how many are playing the game now
};

// One downloaded entry, as GetDownloadedLeaderboardEntry fills it in.
struct LeaderboardEntry_t {
  SteamIdBits m_steamIDUser;
  int32 m_nGlobalRank;  // 1 for the first
  int32 m_nScore;
  int32 m_cDetails;  // how many detail integers the entry has (at most 64)
  uint64 m_hUGC;     // content attached to the entry; courier does not read it
};

// Posted when the platform has learnt something of a user, such as the name asked for with
// RequestUserInformation.
struct PersonaStateChange_t {
  enum { k_iCallback = 304 };
  uint64 m_ulSteamID;
  int32 m_nChangeFlags;
};

// Posted when the platform has fetched an achievement's icon that GetAchievementIcon answered 0
// for: the icon of the state given, or handle 0 when the achievement has no icon.
struct UserAchievementIconFetched_t {
  enum { k_iCallback = 1109 };
  uint64 m_nGameID;                              // the game the achievement is of
  char m_rgchAchievementName[k_cchStatNameMax];  // the achievement, zero-terminated
  bool m_bAchieved;                              // the icon of the unlocked state, or the locked
  int32 m_nIconHandle;                           // an image handle for Utils; 0: no icon
};

// Posted when the platform has loaded a user's avatar that GetSmallFriendAvatar,
// GetMediumFriendAvatar or GetLargeFriendAvatar answered -1 for. The id is the platform's CSteamID,
// aligned to 1 byte, so it is kept as its 8 bytes (SteamIdOfAvatar reads it).
struct AvatarImageLoaded_t {
  enum { k_iCallback = 334 };
  uint8 m_steamID[8];  // the user whose avatar has loaded
  int32 m_iImage;      // the image's handle for Utils
  int32 m_iWide;       // its width in pixels
  int32 m_iTall;       // its height
};

// Posted when the platform has stored an achievement unlocked by a store (both progress counts
// 0), and when IndicateAchievementProgress has shown the player a progress.
struct UserAchievementStored_t {
  enum { k_iCallback = 1103 };
  uint64 m_nGameID;                              // the game the achievement is of
  bool m_bGroupAchievement;                      // whether it is a group achievement
  char m_rgchAchievementName[k_cchStatNameMax];  // the achievement, zero-terminated
  uint32 m_nCurProgress;                         // the progress shown, or 0 for one unlocked
  uint32 m_nMaxProgress;                         // out of this many, or 0 for one unlocked
};

// Posted when the platform's overlay opens or closes. Later releases post more fields after this
// one; courier declares and reads this one alone (platform/steam/abi.h).
struct GameOverlayActivated_t {
  enum { k_iCallback = 331 };
  uint8 m_bActive;  // non-zero: it has just opened; 0: it has closed
};

// EResult values courier tells apart.
const int32 k_EResultOK = 1;
const int32 k_EResultFail = 2;
const int32 k_EResultInvalidParam = 8;

COURIER_CALLBACK_PACK_POP

// The id of an AvatarImageLoaded_t, in the byte order the platform keeps it.
inline SteamIdBits SteamIdOfAvatar(const AvatarImageLoaded_t& record) {
  SteamIdBits id = 0;
  std::memcpy(&id, record.m_steamID, sizeof id);
  return id;
}

static_assert(sizeof(LeaderboardFindResult_t) == steam_abi::kLeaderboardFindResultSize,
              "the platform's find result record");
static_assert(sizeof(LeaderboardScoreUploaded_t) == steam_abi::kLeaderboardScoreUploadedSize,
              "the platform's upload result record");
static_assert(sizeof(UserStatsReceived_t) == steam_abi::kUserStatsReceivedSize,
              "the platform's statistics-received record");
static_assert(sizeof(UserStatsStored_t) == steam_abi::kUserStatsStoredSize,
              "the platform's statistics-stored record");
static_assert(sizeof(GlobalAchievementPercentagesReady_t) ==
                  steam_abi::kGlobalAchievementPercentagesReadySize,
              "the platform's achievement percentages record");
static_assert(sizeof(GlobalStatsReceived_t) == steam_abi::kGlobalStatsReceivedSize &&
                  offsetof(GlobalStatsReceived_t, m_eResult) == 8,
              "the platform's global statistics record");
static_assert(sizeof(LeaderboardScoresDownloaded_t) == steam_abi::kLeaderboardScoresDownloadedSize,
              "the platform's download result record");
static_assert(sizeof(NumberOfCurrentPlayers_t) == steam_abi::kNumberOfCurrentPlayersSize &&
                  offsetof(NumberOfCurrentPlayers_t, m_cPlayers) == 4,
              "the platform's players counted record");
static_assert(sizeof(LeaderboardEntry_t) == steam_abi::kLeaderboardEntrySize,
              "the platform's downloaded entry");
static_assert(sizeof(PersonaStateChange_t) == steam_abi::kPersonaStateChangeSize,
              "the platform's persona change record");
static_assert(sizeof(UserAchievementIconFetched_t) == steam_abi::kUserAchievementIconFetchedSize,
              "the platform's icon fetched record");
static_assert(sizeof(AvatarImageLoaded_t) == steam_abi::kAvatarImageLoadedSize &&
                  offsetof(AvatarImageLoaded_t, m_iImage) == 8,
              "the platform's avatar loaded record");
static_assert(sizeof(UserAchievementStored_t) == steam_abi::kUserAchievementStoredSize,
              "the platform's achievement stored record");
static_assert(offsetof(UserAchievementStored_t, m_rgchAchievementName) == 9 &&
                  offsetof(UserAchievementStored_t, m_nCurProgress) == 140 &&
                  offsetof(UserAchievementStored_t, m_nMaxProgress) == 144,
              "the achievement stored record's fields");
static_assert(sizeof(GameOverlayActivated_t) == steam_abi::kGameOverlayActivatedSize,
              "the first release's overlay record");
