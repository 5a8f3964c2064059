#include "stats/achievement_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The platform may give a time with a locked achievement (one unlocked, then taken back); the
// answer says 0 for every locked one, and the platform's time for an unlocked one.
TEST(AchievementLine, WritesTheUnlockTimeOfAnUnlockedAchievementOnlyAndZeroForALockedOne) {
  const struct {
    bool achieved;
    uint32_t time;  // as the platform gave it
    bool hidden;
    const char* line;
  } cases[] = {
      {true, 1600000000, false, "achievement A unlocked 1600000000 visible 12.5\n"},
      {true, 0, true, "achievement A unlocked 0 hidden 12.5\n"},
      {true, 4294967295U, false, "achievement A unlocked 4294967295 visible 12.5\n"},
      {false, 1600000000, false, "achievement A locked 0 visible 12.5\n"},
      {false, 4294967295U, true, "achievement A locked 0 hidden 12.5\n"},
      {false, 0, false, "achievement A locked 0 visible 12.5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(AchievementLine("A", c.achieved, c.time, c.hidden, "12.5"), c.line);
  }
}

}  // namespace
