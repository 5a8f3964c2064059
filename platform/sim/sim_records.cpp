#include "platform/sim/sim_records.h"

#include <cstring>

namespace {

#if defined(_WIN32)
constexpr bool kPackedTo8 = true;
#else
constexpr bool kPackedTo8 = false;
#endif

// Where each field lies: a 64-bit field after a byte starts at 8 when packed to 8, at 4 when
// packed to 4; a record's size is rounded up to its packing.
constexpr std::size_t kFindHandle = 0;
constexpr std::size_t kFindFound = 8;
constexpr std::size_t kFindSize = kPackedTo8 ? 16 : 12;
constexpr std::size_t kUploadSuccess = 0;
constexpr std::size_t kUploadHandle = kPackedTo8 ? 8 : 4;
constexpr std::size_t kUploadScore = kUploadHandle + 8;
constexpr std::size_t kUploadChanged = kUploadScore + 4;
constexpr std::size_t kUploadRankNew = kUploadChanged + 4;
constexpr std::size_t kUploadRankPrevious = kUploadRankNew + 4;
constexpr std::size_t kUploadSize = kUploadRankPrevious + 4;
static_assert(kUploadSize == (kPackedTo8 ? 32 : 28), "the upload record's size");
constexpr std::size_t kReceivedGame = 0;
constexpr std::size_t kReceivedResult = 8;
constexpr std::size_t kReceivedUser = kPackedTo8 ? 16 : 12;
constexpr std::size_t kReceivedSize = kReceivedUser + 8;
// A 64-bit field and a 32-bit one: 12 bytes, rounded up to 16 when packed to 8.
constexpr std::size_t kStoredGame = 0;
constexpr std::size_t kStoredResult = 8;
constexpr std::size_t kStoredSize = kPackedTo8 ? 16 : 12;
constexpr std::size_t kPercentagesGame = 0;
constexpr std::size_t kPercentagesResult = 8;
constexpr std::size_t kPercentagesSize = kPackedTo8 ? 16 : 12;
constexpr std::size_t kGlobalStatsGame = 0;
constexpr std::size_t kGlobalStatsResult = 8;
constexpr std::size_t kGlobalStatsSize = kPackedTo8 ? 16 : 12;
constexpr std::size_t kDownloadBoard = 0;
constexpr std::size_t kDownloadEntries = 8;
constexpr std::size_t kDownloadCount = 16;
constexpr std::size_t kDownloadSize = kPackedTo8 ? 24 : 20;
constexpr std::size_t kPlayersSuccess = 0;
constexpr std::size_t kPlayersCount = 4;
constexpr std::size_t kPlayersSize = 8;
constexpr std::size_t kPersonaUser = 0;
constexpr std::size_t kPersonaFlags = 8;
constexpr std::size_t kPersonaSize = kPackedTo8 ? 16 : 12;
constexpr std::size_t kAvatarUser = 0;
constexpr std::size_t kAvatarImage = 8;
constexpr std::size_t kAvatarWidth = 12;
constexpr std::size_t kAvatarHeight = 16;
constexpr std::size_t kAvatarSize = 20;
// The user's id is a class packed to 1 byte, so the three int32s follow it at once; the 64-bit
// content handle after them starts at 24 when packed to 8, at 20 when packed to 4.
constexpr std::size_t kEntryUser = 0;
constexpr std::size_t kEntryRank = 8;
constexpr std::size_t kEntryScore = 12;
constexpr std::size_t kEntryDetails = 16;
constexpr std::size_t kEntryContent = kPackedTo8 ? 24 : 20;
constexpr std::size_t kEntrySize = kEntryContent + 8;
// The game's id is a class packed to 1 byte and the name 128 bytes, so the bool is at 136 and the
// int after it at 140 under either packing: 144 bytes.
constexpr std::size_t kIconGame = 0;
constexpr std::size_t kIconName = 8;
constexpr std::size_t kIconNameSize = 128;
constexpr std::size_t kIconAchieved = kIconName + kIconNameSize;
constexpr std::size_t kIconHandle = kIconAchieved + 4;
constexpr std::size_t kIconSize = kIconHandle + 4;
static_assert(kIconSize <= sizeof(SimRecord::bytes), "the icon record fits");
// A 64-bit game id, a bool and a name of 128 bytes (to 137), then two uint32s from 140: 148 bytes,
// rounded up to 152 when packed to 8.
constexpr std::size_t kStoredAchievementGame = 0;
constexpr std::size_t kStoredAchievementGroup = 8;
constexpr std::size_t kStoredAchievementName = 9;
constexpr std::size_t kStoredAchievementCurrent = 140;
constexpr std::size_t kStoredAchievementMaximum = 144;
constexpr std::size_t kStoredAchievementSize = kPackedTo8 ? 152 : 148;
static_assert(kStoredAchievementSize <= sizeof(SimRecord::bytes), "the stored record fits");
// Two single bytes, then two uint32s from 4: 12 bytes on both; the first release's record is the
// first byte alone.
constexpr std::size_t kOverlayActive = 0;
constexpr std::size_t kOverlayByPlayer = 1;
constexpr std::size_t kOverlayApp = 4;
constexpr std::size_t kOverlaySize = 12;
constexpr std::size_t kOverlayFirstSize = 1;

template <typename Value>
void Put(SimRecord* record, std::size_t offset, Value value) {
  std::memcpy(record->bytes + offset, &value, sizeof value);
}

}  // namespace

SimRecord FindResultRecord(bool found, uint64_t leaderboard) {
  SimRecord record;
  record.size = kFindSize;
  Put(&record, kFindHandle, leaderboard);
  Put(&record, kFindFound, static_cast<uint8_t>(found ? 1 : 0));
  return record;
}

SimRecord UploadResultRecord(bool success, uint64_t leaderboard, int32_t score, bool changed,
                             int32_t rankNew, int32_t rankPrevious) {
  SimRecord record;
  record.size = kUploadSize;
  Put(&record, kUploadSuccess, static_cast<uint8_t>(success ? 1 : 0));
  Put(&record, kUploadHandle, leaderboard);
  Put(&record, kUploadScore, score);
  Put(&record, kUploadChanged, static_cast<uint8_t>(changed ? 1 : 0));
  Put(&record, kUploadRankNew, rankNew);
  Put(&record, kUploadRankPrevious, rankPrevious);
  return record;
}

SimRecord DownloadResultRecord(uint64_t leaderboard, uint64_t entries, int32_t count) {
  SimRecord record;
  record.size = kDownloadSize;
  Put(&record, kDownloadBoard, leaderboard);
  Put(&record, kDownloadEntries, entries);
  Put(&record, kDownloadCount, count);
  return record;
}

SimRecord PersonaChangeRecord(uint64_t user, int32_t flags) {
  SimRecord record;
  record.size = kPersonaSize;
  Put(&record, kPersonaUser, user);
  Put(&record, kPersonaFlags, flags);
  return record;
}

void WriteEntryRecord(void* record, uint64_t user, int32_t rank, int32_t score, int32_t details) {
  SimRecord entry;
  Put(&entry, kEntryUser, user);
  Put(&entry, kEntryRank, rank);
  Put(&entry, kEntryScore, score);
  Put(&entry, kEntryDetails, details);
  Put(&entry, kEntryContent, uint64_t{0});
  std::memcpy(record, entry.bytes, kEntrySize);
}

std::size_t EntryRecordSize() { return kEntrySize; }

SimRecord StatsReceivedRecord(uint64_t gameId, int32_t result, uint64_t user) {
  SimRecord record;
  record.size = kReceivedSize;
  Put(&record, kReceivedGame, gameId);
  Put(&record, kReceivedResult, result);
  Put(&record, kReceivedUser, user);
  return record;
}

SimRecord StatsStoredRecord(uint64_t gameId, int32_t result) {
  SimRecord record;
  record.size = kStoredSize;
  Put(&record, kStoredGame, gameId);
  Put(&record, kStoredResult, result);
  return record;
}

SimRecord PlayersCountedRecord(bool success, int32_t players) {
  SimRecord record;
  record.size = kPlayersSize;
  Put(&record, kPlayersSuccess, static_cast<uint8_t>(success ? 1 : 0));
  Put(&record, kPlayersCount, players);
  return record;
}

SimRecord PercentagesReadyRecord(uint64_t gameId, int32_t result) {
  SimRecord record;
  record.size = kPercentagesSize;
  Put(&record, kPercentagesGame, gameId);
  Put(&record, kPercentagesResult, result);
  return record;
}

SimRecord GlobalStatsReceivedRecord(uint64_t gameId, int32_t result) {
  SimRecord record;
  record.size = kGlobalStatsSize;
  Put(&record, kGlobalStatsGame, gameId);
  Put(&record, kGlobalStatsResult, result);
  return record;
}

SimRecord IconFetchedRecord(uint64_t gameId, const char* name, bool achieved, int32_t handle) {
  SimRecord record;
  record.size = kIconSize;
  Put(&record, kIconGame, gameId);
  const std::size_t length = name == nullptr ? 0 : std::strlen(name);
  std::memcpy(record.bytes + kIconName, name == nullptr ? "" : name,
              length < kIconNameSize ? length : kIconNameSize - 1);
  Put(&record, kIconAchieved, static_cast<uint8_t>(achieved ? 1 : 0));
  Put(&record, kIconHandle, handle);
  return record;
}

SimRecord AchievementStoredRecord(uint64_t gameId, const char* name, uint32_t current,
                                  uint32_t maximum) {
  SimRecord record;
  record.size = kStoredAchievementSize;
  Put(&record, kStoredAchievementGame, gameId);
  Put(&record, kStoredAchievementGroup, uint8_t{0});
  const std::size_t length = name == nullptr ? 0 : std::strlen(name);
  std::memcpy(record.bytes + kStoredAchievementName, name == nullptr ? "" : name,
              length < kIconNameSize ? length : kIconNameSize - 1);
  Put(&record, kStoredAchievementCurrent, current);
  Put(&record, kStoredAchievementMaximum, maximum);
  return record;
}

SimRecord OverlayActivatedRecord(bool active, bool byPlayer, uint32_t appId) {
  SimRecord record;
  record.size = kOverlaySize;
  Put(&record, kOverlayActive, static_cast<uint8_t>(active ? 1 : 0));
  Put(&record, kOverlayByPlayer, static_cast<uint8_t>(byPlayer ? 1 : 0));
  Put(&record, kOverlayApp, appId);
  return record;
}

SimRecord AvatarLoadedRecord(uint64_t user, int32_t handle, int32_t width, int32_t height) {
  SimRecord record;
  record.size = kAvatarSize;
  Put(&record, kAvatarUser, user);
  Put(&record, kAvatarImage, handle);
  Put(&record, kAvatarWidth, width);
  Put(&record, kAvatarHeight, height);
  return record;
}

std::size_t RecordSize(int32_t callbackId) {
  if (callbackId == kSimAvatarLoadedId) {
    return kAvatarSize;
  }
  if (callbackId == kSimAchievementStoredId) {
    return kStoredAchievementSize;
  }
  if (callbackId == kSimOverlayActivatedId) {
    return kOverlayFirstSize;
  }
  if (callbackId == kSimIconFetchedId) {
    return kIconSize;
  }
  if (callbackId == kSimPercentagesReadyId) {
    return kPercentagesSize;
  }
  if (callbackId == kSimGlobalStatsId) {
    return kGlobalStatsSize;
  }
  if (callbackId == kSimFindResultId) {
    return kFindSize;
  }
  if (callbackId == kSimStatsStoredId) {
    return kStoredSize;
  }
  if (callbackId == kSimStatsReceivedId) {
    return kReceivedSize;
  }
  if (callbackId == kSimDownloadResultId) {
    return kDownloadSize;
  }
  if (callbackId == kSimPersonaChangeId) {
    return kPersonaSize;
  }
  if (callbackId == kSimPlayersCountedId) {
    return kPlayersSize;
  }
  return callbackId == kSimUploadResultId ? kUploadSize : 0;
}
