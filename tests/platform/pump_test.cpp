// PumpUntil's rules, with a platform of this file's own whose pumps only count: it pumps at least
// once, looks after each pump, gives up only after a pump that finds the deadline passed, and a
// long wait sleeps between pumps rather than spinning.

#include "platform/pump.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

int pumps = 0;
int doneAtPump = 0;  // the pump whose handlers bring the answer; 0: never
bool arrived = false;

void Reset(int answerAt) {
  pumps = 0;
  doneAtPump = answerAt;
  arrived = false;
}

}  // namespace

// The platform's pump, as courier's binding declares it (platform/steam_platform.h).
void SteamAPI_RunCallbacks() {
  ++pumps;
  arrived = arrived || pumps == doneAtPump;
}

namespace {

using std::chrono::milliseconds;

TEST(PumpUntil, PumpsOnceWithNoTimeLeftAndLooksAfterEachPump) {
  const struct {
    const char* name;
    milliseconds limit;
    int answerAt;
    bool done;
    int pumps;
  } cases[] = {
      {"no time left, the answer at the first pump", milliseconds(0), 1, true, 1},
      {"no time left, no answer", milliseconds(0), 0, false, 1},
      {"a limit already past", milliseconds(-1000), 0, false, 1},
      {"the answer at the second pump", milliseconds(60000), 2, true, 2},
      {"the answer after the first sleeps", milliseconds(60000), 8, true, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.answerAt);
    EXPECT_EQ(PumpUntil(&arrived, c.limit), c.done);
    EXPECT_EQ(pumps, c.pumps);
  }
  // The deadline form: done() is asked after the pump that finds the deadline passed.
  Reset(1);
  EXPECT_TRUE(PumpUntil([] { return arrived; }, std::chrono::steady_clock::now()));
  EXPECT_EQ(pumps, 1);
}

TEST(PumpUntil, SleepsBetweenPumpsOfALongWait) {
  // Each sleep lasts at least as long as asked, so a wait of 200 ms that never ends pumps at most
  // 25 times: 5 pumps in the first 15.5 ms of growing sleeps, then one per kPumpInterval, and the
  // pump that finds the deadline passed. A wait that spun, or whose sleeps stopped growing short of
  // kPumpInterval, would pump more often.
  Reset(0);
  EXPECT_FALSE(PumpUntil(&arrived, milliseconds(200)));
  EXPECT_LE(pumps, 25);
}

}  // namespace
