#include "app/read_back.h"

#include <string>

#include "app/float_text.h"
#include "app/reading_verb.h"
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

// An achievement the platform lists: its state, or unknown when it cannot be read.
void AnswerForListed(const UserStats& stats, const std::string& name, std::string* answer) {
  bool achieved = false;
  if (stats.GetAchievement(name.c_str(), &achieved)) {
    *answer += "achievement " + name + (achieved ? " unlocked\n" : " locked\n");
  } else {
    *answer += "unknown " + name + "\n";
  }
}

}  // namespace

ExitStatus ReadBack(const ArgumentList& arguments) {
  ReadingVerb verb;
  verb.forGivenName = AnswerFor;
  verb.forListedName = AnswerForListed;
  return RunReadingVerb(arguments, verb);
}
