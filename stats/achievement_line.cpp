/*
 * Joins one line from its fields; the spaces sit in the state words, while shown and percent go in
 * unchanged.
 */
#include "stats/achievement_line.h"

std::string AchievementLine(const std::string& shown, bool achieved, uint32_t unlockTime,
                            bool hidden, const std::string& percent) {
  return "achievement " + shown + (achieved ? " unlocked " : " locked ") +
         std::to_string(achieved ? unlockTime : 0) + (hidden ? " hidden " : " visible ") + percent +
         "\n";
}
