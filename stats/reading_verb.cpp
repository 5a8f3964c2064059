#include "stats/reading_verb.h"

#include "files/own_files.h"
#include "files/small_file.h"
#include "platform/pump.h"
#include "protocol/path_element.h"

namespace {

// Waits for the answer to RequestCurrentStats.
class StatsArrival {
 public:
  void OnReceived(UserStatsReceived_t* record) {
    arrived_ = true;
    result_ = record->m_eResult;
  }
  const bool* Arrived() const { return &arrived_; }
  // OK, or Fail, which the platform answers for a player who has no statistics yet: the app's
  // defaults are read then.
  bool Usable() const { return result_ == k_EResultOK || result_ == k_EResultFail; }

 private:
  bool arrived_ = false;
  int32 result_ = 0;
};

// Asks for the player's statistics and pumps callbacks until they arrive or the time limit
// passes; true when they can be read. Once they have come, the platform keeps them up to date
// while it stays initialised: a session's later reads ask for them no more.
bool ReceiveStats(const UserStats& stats, int resultTimeoutSeconds) {
  // The initialisation they came in (0: none).
  static unsigned receivedIn = 0;
  if (receivedIn != 0 && receivedIn == PlatformInitialisations()) {
    return true;
  }
  StatsArrival arrival;
  CCallback<StatsArrival, UserStatsReceived_t> binding(&arrival, &StatsArrival::OnReceived);
  binding.Register();
  if (!stats.RequestCurrentStats()) {
    return false;
  }
  const bool received =
      PumpUntil(arrival.Arrived(), std::chrono::seconds(resultTimeoutSeconds)) && arrival.Usable();
  receivedIn = received ? PlatformInitialisations() : 0;
  return received;
}

}  // namespace

ExitStatus RunReadingVerb(const ArgumentList& arguments, const ReadingVerb& verb,
                          const RunSettings& settings) {
  const PathElement out = ReadPathElement(arguments, 1);
  if (!out.wellFormed || AnswerOverOwnFile(out, PlatformLibraryPath())) {
    return kExitAnswerNotWritten;
  }
  std::size_t next = out.next;
  if (verb.readElements) {
    const ExitStatus status = verb.readElements(arguments, &next);
    if (status != kExitDone) {
      return status;
    }
  }
  const UserStats stats = SteamUserStats();
  if (!stats) {
    return kExitNoInterface;
  }
  if (!ReceiveStats(stats, settings.resultTimeoutSeconds)) {
    return kExitStatsNotReceived;
  }
  if (verb.prepare) {
    const ExitStatus status = verb.prepare(stats);
    if (status != kExitDone) {
      return status;
    }
  }
  std::string answer;
  if (next >= arguments.Count()) {
    const uint32 count = stats.GetNumAchievements();
    for (uint32 i = 0; i < count; ++i) {
      const char* name = stats.GetAchievementName(i);
      verb.forListedName(stats, name == nullptr ? std::string() : std::string(name), &answer);
    }
  } else {
    for (std::size_t i = next; i < arguments.Count(); ++i) {
      verb.forGivenName(stats, arguments.At(i), &answer);
    }
  }
  const ExitStatus status = verb.finish ? verb.finish(&answer) : kExitDone;
  if (status == kExitAnswerNotWritten) {
    return status;
  }
  return WriteAnswer(out.path, answer) ? status : kExitAnswerNotWritten;
}
