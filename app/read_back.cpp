#include "app/read_back.h"

#include <string>

#include "app/current_stats.h"
#include "app/float_text.h"
#include "app/path_element.h"
#include "app/small_file.h"
#include "platform/steam_platform.h"

namespace {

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
  ForEachAchievement(stats, [&stats, answer](const std::string& name) {
    bool achieved = false;
    if (stats.GetAchievement(name.c_str(), &achieved)) {
      *answer += "achievement " + name + (achieved ? " unlocked\n" : " locked\n");
    } else {
      *answer += "unknown " + name + "\n";
    }
  });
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
  if (!ReceiveCurrentStats(stats)) {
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
