#include "app/read_back.h"

#include <string>

#include "app/callback_wait.h"
#include "app/float_text.h"
#include "app/path_element.h"
#include "app/settings.h"
#include "app/small_file.h"
#include "platform/steam_platform.h"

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
// passes; true when they can be read.
bool ReceiveStats(const UserStats& stats) {
  StatsArrival arrival;
  CCallback<StatsArrival, UserStatsReceived_t> binding(&arrival, &StatsArrival::OnReceived);
  binding.Register();
  if (!stats.RequestCurrentStats()) {
    return false;
  }
  return PumpCallbacksUntil(arrival.Arrived(), ResultTimeoutSeconds()) && arrival.Usable();
}

// The lines of one name.
void AnswerFor(const UserStats& stats, const std::string& name, std::string* answer) {
  bool known = false;
  bool achieved = false;
  if (stats.GetAchievement(name.c_str(), &achieved)) {
    *answer += "achievement " + name + (achieved ? " unlocked\n" : " locked\n");
    known = true;
  }
  int32 whole = 0;
  float fraction = 0;
  if (stats.GetStat(name.c_str(), &whole)) {
    *answer += "int " + name + " " + std::to_string(whole) + "\n";
    known = true;
  } else if (stats.GetStat(name.c_str(), &fraction)) {
    *answer += "float " + name + " " + TextOfFloat(fraction) + "\n";
    known = true;
  }
  if (!known) {
    *answer += "unknown " + name + "\n";
  }
}

// Every achievement of the app, in the platform's order.
void AnswerForEveryAchievement(const UserStats& stats, std::string* answer) {
  const uint32 count = stats.GetNumAchievements();
  for (uint32 i = 0; i < count; ++i) {
    const char* name = stats.GetAchievementName(i);
    const std::string copy = name == nullptr ? std::string() : std::string(name);
    bool achieved = false;
    if (stats.GetAchievement(copy.c_str(), &achieved)) {
      *answer += "achievement " + copy + (achieved ? " unlocked\n" : " locked\n");
    } else {
      *answer += "unknown " + copy + "\n";
    }
  }
}

}  // namespace

ExitStatus ReadBack(const ArgumentList& arguments) {
  const PathElement out = ReadPathElement(arguments, 1);
  if (!out.wellFormed) {
    return kExitAnswerNotWritten;
  }
  const UserStats stats = SteamUserStats();
  if (!stats) {
    return kExitNoInterface;
  }
  if (!ReceiveStats(stats)) {
    return kExitStatsNotReceived;
  }
  std::string answer;
  if (out.next >= arguments.Count()) {
    AnswerForEveryAchievement(stats, &answer);
  } else {
    for (std::size_t i = out.next; i < arguments.Count(); ++i) {
      AnswerFor(stats, arguments.At(i), &answer);
    }
  }
  return WriteAnswer(out.path, answer) ? kExitDone : kExitAnswerNotWritten;
}
