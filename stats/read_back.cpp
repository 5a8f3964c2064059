#include "stats/read_back.h"

#include <string>

#include "platform/steam_platform.h"
#include "protocol/escaped_text.h"
#include "protocol/float_text.h"
#include "stats/reading_verb.h"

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

// An achievement the platform lists: its state, or unknown when it cannot be read. The name is
// the platform's, escaped so that it stays one field of its line.
void AnswerForListed(const UserStats& stats, const std::string& name, std::string* answer) {
  bool achieved = false;
  const std::string shown = EscapedField(name);
  if (stats.GetAchievement(name.c_str(), &achieved)) {
    *answer += "achievement " + shown + (achieved ? " unlocked\n" : " locked\n");
  } else {
    *answer += "unknown " + shown + "\n";
  }
}

}  // namespace

ExitStatus ReadBack(const ArgumentList& arguments, const RunSettings& settings) {
  ReadingVerb verb;
  verb.forGivenName = AnswerFor;
  verb.forListedName = AnswerForListed;
  return RunReadingVerb(arguments, verb, settings);
}
