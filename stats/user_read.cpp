#include "stats/user_read.h"

#include <cstdio>
#include <string>

#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "protocol/escaped_text.h"
#include "protocol/float_text.h"
#include "protocol/message_text.h"
#include "protocol/numeric_text.h"
#include "stats/reading_verb.h"

namespace {

// Waits for the result of RequestUserStats: usable only when it says OK for the player asked for.
class UserStatsArrival {
 public:
  explicit UserStatsArrival(SteamIdBits user) : user_(user) {}
  void OnReceived(UserStatsReceived_t* record, bool ioFailure) {
    arrived_ = true;
    usable_ = !ioFailure && record->m_eResult == k_EResultOK && record->m_steamIDUser == user_;
  }
  const bool* Arrived() const { return &arrived_; }
  bool Usable() const { return usable_; }

 private:
  SteamIdBits user_;
  bool arrived_ = false;
  bool usable_ = false;
};

// Asks for the player's statistics and waits for them at most the result time limit; true when
// they can be read. Asked afresh each time: another player's statistics change as they play.
bool ReceiveUserStats(const UserStats& stats, SteamIdBits user, int resultTimeoutSeconds) {
  const SteamAPICall_t call = stats.RequestUserStats(user);
  if (call == k_uAPICallInvalid) {
    return false;
  }
  UserStatsArrival arrival(user);
  CCallResult<UserStatsArrival, UserStatsReceived_t> binding;
  binding.Set(call, &arrival, &UserStatsArrival::OnReceived);
  if (!PumpUntil(arrival.Arrived(), std::chrono::seconds(resultTimeoutSeconds))) {
    binding.Cancel();
    return false;
  }
  return arrival.Usable();
}

// The achievement's line, written shown; false when name is no achievement the platform gives for
// the player.
bool AchievementLine(const UserStats& stats, SteamIdBits user, const std::string& name,
                     const std::string& shown, std::string* answer) {
  bool achieved = false;
  uint32 unlockTime = 0;
  if (!stats.GetUserAchievementAndUnlockTime(user, name.c_str(), &achieved, &unlockTime)) {
    return false;
  }
  // A locked achievement's time is 0, whatever the platform kept from before it was taken back.
  *answer += "achievement " + shown + (achieved ? " unlocked " : " locked ") +
             std::to_string(achieved ? unlockTime : 0) + "\n";
  return true;
}

// The lines of a name the game passed.
void AnswerFor(const UserStats& stats, SteamIdBits user, const std::string& name,
               std::string* answer) {
  bool known = AchievementLine(stats, user, name, name, answer);
  int32 whole = 0;
  float fraction = 0;
  if (stats.GetUserStat(user, name.c_str(), &whole)) {
    *answer += "int " + name + " " + std::to_string(whole) + "\n";
    known = true;
  } else if (stats.GetUserStat(user, name.c_str(), &fraction)) {
    *answer += "float " + name + " " + TextOfFloat(fraction) + "\n";
    known = true;
  }
  if (!known) {
    *answer += "unknown " + name + "\n";
  }
}

}  // namespace

ExitStatus ReadAnotherPlayer(const ArgumentList& arguments, const RunSettings& settings) {
  SteamIdBits user = 0;
  ReadingVerb verb;
  verb.readElements = [&user](const ArgumentList& elements, std::size_t* next) {
    const std::string& text = elements.At(*next);
    if (!StrictSteamIdFromText(text, &user)) {
      std::fprintf(stderr,
                   "courier: -readuser: element %zu (\"%s\"): not a player's id (1 to 20 "
                   "digits, 1 to 18446744073709551615)\n",
                   *next, ShownInMessage(text).c_str());
      return kExitLeaderboardArgumentRefused;
    }
    ++*next;
    return kExitDone;
  };
  verb.prepare = [&user, &settings](const UserStats& stats) {
    return ReceiveUserStats(stats, user, settings.resultTimeoutSeconds) ? kExitDone
                                                                        : kExitUserStatsNotReceived;
  };
  verb.forGivenName = [&user](const UserStats& stats, const std::string& name,
                              std::string* answer) { AnswerFor(stats, user, name, answer); };
  verb.forListedName = [&user](const UserStats& stats, const std::string& name,
                               std::string* answer) {
    const std::string shown = EscapedField(name);
    if (!AchievementLine(stats, user, name, shown, answer)) {
      *answer += "unknown " + shown + "\n";
    }
  };
  return RunReadingVerb(arguments, verb, settings);
}
