#include "stats/achievement_list.h"

#include <string>

#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "protocol/escaped_text.h"
#include "protocol/float_text.h"
#include "stats/achievement_line.h"
#include "stats/reading_verb.h"

namespace {

// Waits for the answer to RequestGlobalAchievementPercentages.
class PercentagesArrival {
 public:
  void OnReady(GlobalAchievementPercentagesReady_t* record, bool ioFailure) {
    arrived_ = true;
    ready_ = !ioFailure && record->m_eResult == k_EResultOK;
  }
  const bool* Arrived() const { return &arrived_; }
  bool Ready() const { return ready_; }

 private:
  bool arrived_ = false;
  bool ready_ = false;
};

// Asks for the players' shares and waits for them at most the extras time limit; true when they
// arrived. A refused request, a failure or no answer in time is false, never an ending of the run.
bool ReceivePercentages(const UserStats& stats, int extrasTimeoutSeconds) {
  const SteamAPICall_t call = stats.RequestGlobalAchievementPercentages();
  if (call == k_uAPICallInvalid) {
    return false;
  }
  PercentagesArrival arrival;
  CCallResult<PercentagesArrival, GlobalAchievementPercentagesReady_t> binding;
  binding.Set(call, &arrival, &PercentagesArrival::OnReady);
  if (!PumpUntil(arrival.Arrived(), std::chrono::seconds(extrasTimeoutSeconds))) {
    binding.Cancel();
    return false;
  }
  return arrival.Ready();
}

// The platform's text for one attribute; null is empty.
std::string Attribute(const UserStats& stats, const std::string& name, const char* key) {
  const char* text = stats.GetAchievementDisplayAttribute(name.c_str(), key);
  return text == nullptr ? std::string() : std::string(text);
}

// The lines of one name, written shown. Shares are asked only when they arrived.
void AnswerFor(const UserStats& stats, const std::string& name, const std::string& shown,
               bool percentages, std::string* answer) {
  bool achieved = false;
  uint32 unlockTime = 0;
  if (!stats.GetAchievementAndUnlockTime(name.c_str(), &achieved, &unlockTime)) {
    *answer += "unknown " + shown + "\n";
    return;
  }
  const std::string title = Attribute(stats, name, "name");
  const std::string description = Attribute(stats, name, "desc");
  const bool hidden = Attribute(stats, name, "hidden") == "1";
  float percent = 0;
  const bool shared = percentages && stats.GetAchievementAchievedPercent(name.c_str(), &percent);
  *answer += AchievementLine(shown, achieved, unlockTime, hidden,
                             shared ? TextOfFloat(percent) : std::string("unknown"));
  *answer += "title " + shown + " " + EscapedName(title) + "\n";
  *answer += "description " + shown + " " + EscapedName(description) + "\n";
}

}  // namespace

ExitStatus ListAchievements(const ArgumentList& arguments, const RunSettings& settings) {
  bool percentages = false;
  ReadingVerb verb;
  verb.prepare = [&percentages, &settings](const UserStats& stats) {
    percentages = ReceivePercentages(stats, settings.extrasTimeoutSeconds);
    return kExitDone;
  };
  // A name the game passed is written as passed; one the platform lists, escaped so that it stays
  // one field of its lines.
  verb.forGivenName = [&percentages](const UserStats& stats, const std::string& name,
                                     std::string* answer) {
    AnswerFor(stats, name, name, percentages, answer);
  };
  verb.forListedName = [&percentages](const UserStats& stats, const std::string& name,
                                      std::string* answer) {
    AnswerFor(stats, name, EscapedField(name), percentages, answer);
  };
  return RunReadingVerb(arguments, verb, settings);
}
