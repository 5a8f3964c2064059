#include "stats/store_ending.h"

#include <gtest/gtest.h>

namespace {

// Every verb ending against every ending of the store: after a verb that did what it was asked
// the store decides, and any other ending of the verb stays the run's.
TEST(StatusAfterStore, TheVerbsOwnEndingWinsAndTheStoreDecidesOnlyAfterDone) {
  struct Row {
    StoreOutcome store;
    ExitStatus afterDone;
  };
  const Row rows[] = {
      {StoreOutcome::kNotAsked, kExitDone},
      {StoreOutcome::kAccepted, kExitDone},
      {StoreOutcome::kConfirmed, kExitDone},
      {StoreOutcome::kRefused, kExitStoreRefused},
      {StoreOutcome::kValuesRejected, kExitStoredValuesRejected},
      {StoreOutcome::kFailed, kExitStoreFailed},
      {StoreOutcome::kNotConfirmed, kExitStoreNotConfirmed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.store));
    EXPECT_EQ(StatusAfterStore(kExitDone, row.store), row.afterDone);
    for (int verb = kExitNoInterface; verb <= kExitBatchLineRefused; ++verb) {
      EXPECT_EQ(StatusAfterStore(static_cast<ExitStatus>(verb), row.store), verb);
    }
  }
  EXPECT_EQ(kExitStoredValuesRejected, 20);
  EXPECT_EQ(kExitStoreFailed, 21);
  EXPECT_EQ(kExitStoreNotConfirmed, 22);
}

}  // namespace
