#pragma once

#include <cstdint>
#include <string>

// AchievementLine()
//
// The first line of an achievement in the answer of -achievements (stats/achievement_list.h), made
// from what the platform answered for it:
//
//   achievement NAME unlocked|locked TIME hidden|visible PERCENT
//
// shown is the name as the answer writes it, percent the share's text ("unknown" when none). TIME
// is unlockTime for an unlocked achievement and 0 for a locked one, whatever time the platform
// gave with it (a time kept from before the achievement was taken back, say).
std::string AchievementLine(const std::string& shown, bool achieved, uint32_t unlockTime,
                            bool hidden, const std::string& percent);
