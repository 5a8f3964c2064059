#pragma once

#include <cstddef>
#include <cstdint>

// The records as the platform's library writes them: bytes at the platform's own
// offsets, worked out here from the platform's packing and not from the declarations courier reads
// them with (platform/steam/steam_types.h), so that the two check each other. The Windows
// libraries pack callback records to 8 bytes, the others to 4.

inline constexpr int32_t kSimFindResultId = 1104;         // LeaderboardFindResult_t
inline constexpr int32_t kSimUploadResultId = 1106;       // LeaderboardScoreUploaded_t
inline constexpr int32_t kSimStatsReceivedId = 1101;      // UserStatsReceived_t
inline constexpr int32_t kSimStatsStoredId = 1102;        // UserStatsStored_t
inline constexpr int32_t kSimDownloadResultId = 1105;     // LeaderboardScoresDownloaded_t
inline constexpr int32_t kSimPersonaChangeId = 304;       // PersonaStateChange_t
inline constexpr int32_t kSimPercentagesReadyId = 1110;   // GlobalAchievementPercentagesReady_t
inline constexpr int32_t kSimIconFetchedId = 1109;        // UserAchievementIconFetched_t
inline constexpr int32_t kSimAchievementStoredId = 1103;  // UserAchievementStored_t
inline constexpr int32_t kSimOverlayActivatedId = 331;    // GameOverlayActivated_t
inline constexpr int32_t kSimPlayersCountedId = 1107;     // NumberOfCurrentPlayers_t
inline constexpr int32_t kSimGlobalStatsId = 1112;        // GlobalStatsReceived_t
inline constexpr int32_t kSimAvatarLoadedId = 334;        // AvatarImageLoaded_t

struct SimRecord {
  unsigned char bytes[152] = {};  // the largest record's size
  std::size_t size = 0;
};

// The find result: the leaderboard's handle at 0, the found flag at 8.
SimRecord FindResultRecord(bool found, uint64_t leaderboard);
// The upload result: the success flag at 0, then the leaderboard's handle, the score, whether it
// changed, and the new and previous global ranks.
SimRecord UploadResultRecord(bool success, uint64_t leaderboard, int32_t score, bool changed,
                             int32_t rankNew, int32_t rankPrevious);
// The download result: the leaderboard's handle at 0, the entries' handle at 8, their count at 16.
SimRecord DownloadResultRecord(uint64_t leaderboard, uint64_t entries, int32_t count);
// The players counted: the success byte at 0, the count at 4 (8 bytes under either packing).
SimRecord PlayersCountedRecord(bool success, int32_t players);
// A persona change: the user's id at 0, the change flags at 8.
SimRecord PersonaChangeRecord(uint64_t user, int32_t flags);

// One downloaded entry, written at the platform's offsets into the caller's record (its size is
// EntryRecordSize()): the user's id at 0, the global rank at 8, the score at 12, the count of
// details at 16, the attached content's handle (0 here) after it.
void WriteEntryRecord(void* record, uint64_t user, int32_t rank, int32_t score, int32_t details);
std::size_t EntryRecordSize();

// The answer to RequestCurrentStats: the game's id at 0, the result at 8, then the user's id.
SimRecord StatsReceivedRecord(uint64_t gameId, int32_t result, uint64_t user);

// The answer to StoreStats: the game's id at 0, the result at 8.
SimRecord StatsStoredRecord(uint64_t gameId, int32_t result);

// The answer to RequestGlobalAchievementPercentages: the game's id at 0, the result at 8.
SimRecord PercentagesReadyRecord(uint64_t gameId, int32_t result);

// The answer to RequestGlobalStats: the game's id at 0, the result at 8.
SimRecord GlobalStatsReceivedRecord(uint64_t gameId, int32_t result);

// An icon fetched: the game's id at 0, the achievement's name at 8 (128 bytes, zero-terminated,
// cut to 127), whether it is the unlocked state's icon at 136, the image handle at 140.
SimRecord IconFetchedRecord(uint64_t gameId, const char* name, bool achieved, int32_t handle);

// An achievement stored: the game's id at 0, the group flag at 8 (0 here), the name at 9 (128
// bytes, zero-terminated, cut to 127), the current and the maximum progress at 140 and 144.
SimRecord AchievementStoredRecord(uint64_t gameId, const char* name, uint32_t current,
                                  uint32_t maximum);

// The overlay opened or closed, as the platform's later releases post it (12 bytes on both):
// active at 0, whether the player did it at 1, the app's id at 4, the overlay's process id (0
// here) at 8.
SimRecord OverlayActivatedRecord(bool active, bool byPlayer, uint32_t appId);

// An avatar loaded: the user's id at 0 (a class packed to 1 byte), then the image handle, its
// width and its height at 8, 12 and 16: 20 bytes under either packing.
SimRecord AvatarLoadedRecord(uint64_t user, int32_t handle, int32_t width, int32_t height);

// The size in bytes that a binding for this callback identifier must say its record has: the
// record's own size, except for GameOverlayActivated_t, whose record grew after the first release
// (1 byte then): a binding must say that size, and is handed the later, longer record. 0 for any
// other identifier.
std::size_t RecordSize(int32_t callbackId);
