#include "score/entries_verb.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "platform/pump.h"
#include "protocol/escaped_text.h"
#include "score/board_calls.h"
#include "score/leaderboard_text.h"

namespace {

// One downloaded entry with its details.
struct Entry {
  LeaderboardEntry_t record;
  std::vector<int32> details;
};

// Waits for the names the platform said it would look up: each PersonaStateChange_t for one of
// them crosses it off.
class NameArrivals {
 public:
  void OnChange(PersonaStateChange_t* change) { pending_.erase(change->m_ulSteamID); }
  void Expect(SteamIdBits user) { pending_.insert(user); }
  bool Pending(SteamIdBits user) const { return pending_.count(user) != 0; }
  bool AllCame() const { return pending_.empty(); }

 private:
  std::set<SteamIdBits> pending_;
};

std::string EntryLine(const Entry& entry, SteamIdBits player, const std::string* name) {
  const LeaderboardEntry_t& record = entry.record;
  std::string line = "entry " + std::to_string(record.m_nGlobalRank) + " " +
                     std::to_string(record.m_nScore) + " " + std::to_string(record.m_steamIDUser) +
                     (record.m_steamIDUser == player ? " me " : " other ") +
                     std::to_string(entry.details.size());
  for (const int32 detail : entry.details) {
    line += " " + std::to_string(detail);
  }
  return line + (name == nullptr ? " unknown\n" : " name " + EscapedName(*name) + "\n");
}

}  // namespace

LeaderboardAnswer RunEntriesVerb(const EntriesRequest& request) {
  LeaderboardAnswer answer;
  UserStats stats(nullptr);
  BoardCalls calls;
  SteamLeaderboard_t board = 0;
  answer.ending = OpenBoard(&calls, request.leaderboard, request.how, request.resultTimeoutSeconds,
                            &stats, &board);
  if (answer.ending != ScoreEnding::kSubmitted) {
    return answer;
  }
  LeaderboardScoresDownloaded_t downloaded{};
  answer.ending = request.forUsers
                      ? calls.DownloadForUsers(stats, board, request.users,
                                               request.resultTimeoutSeconds, &downloaded)
                      : calls.Download(stats, board, request.range, request.first, request.last,
                                       request.resultTimeoutSeconds, &downloaded);
  if (answer.ending != ScoreEnding::kSubmitted) {
    return answer;
  }
  // Asked one by one, so that the platform sees the same order whatever the compiler.
  const int32 count = stats.GetLeaderboardEntryCount(board);
  const ELeaderboardSortMethod sort = stats.GetLeaderboardSortMethod(board);
  const ELeaderboardDisplayType display = stats.GetLeaderboardDisplayType(board);
  std::string text =
      "board " + std::to_string(count) + " " + SortWord(sort) + " " + DisplayWord(display) + "\n";
  std::vector<Entry> entries;
  for (int32 i = 0; i < downloaded.m_cEntryCount; ++i) {
    Entry entry{};
    entry.details.resize(k_cLeaderboardDetailsMax);
    if (!stats.GetDownloadedLeaderboardEntry(downloaded.m_hSteamLeaderboardEntries, i,
                                             &entry.record, entry.details.data(),
                                             k_cLeaderboardDetailsMax)) {
      continue;  // the platform has no such entry after all: nothing to show of it
    }
    const int32 details = entry.record.m_cDetails;
    entry.details.resize(details < 0                          ? 0
                         : details > k_cLeaderboardDetailsMax ? k_cLeaderboardDetailsMax
                                                              : static_cast<std::size_t>(details));
    entries.push_back(entry);
  }
  const User user = SteamUser();
  const Friends friends = SteamFriends();
  if (!user || !friends) {
    answer.ending = ScoreEnding::kNoInterface;
    return answer;
  }
  const SteamIdBits player = user.GetSteamID();
  NameArrivals arrivals;
  CCallback<NameArrivals, PersonaStateChange_t> binding(&arrivals, &NameArrivals::OnChange);
  binding.Register();
  for (const Entry& entry : entries) {
    if (!arrivals.Pending(entry.record.m_steamIDUser) &&
        friends.RequestUserInformation(entry.record.m_steamIDUser, true)) {
      arrivals.Expect(entry.record.m_steamIDUser);
    }
  }
  if (!arrivals.AllCame()) {
    PumpUntil([&arrivals] { return arrivals.AllCame(); },
              std::chrono::seconds(request.extrasTimeoutSeconds));
  }
  binding.Unregister();
  for (const Entry& entry : entries) {
    if (arrivals.Pending(entry.record.m_steamIDUser)) {
      text += EntryLine(entry, player, nullptr);
      continue;
    }
    const char* name = friends.GetFriendPersonaName(entry.record.m_steamIDUser);
    const std::string copy = name == nullptr ? std::string() : std::string(name);
    text += EntryLine(entry, player, name == nullptr ? nullptr : &copy);
  }
  answer.text = text;
  return answer;
}
