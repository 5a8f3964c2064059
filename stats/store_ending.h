#pragma once

#include "protocol/exit_status.h"

// What became of the store of statistics that follows a verb.
enum class StoreOutcome {
  kNotAsked,        // no store was asked for (only -read, and an empty command line)
  kRefused,         // StoreStats answered false: nothing is sent to the platform's servers
  kAccepted,        // StoreStats answered true and courier was set not to wait for the answer
  kConfirmed,       // UserStatsStored_t came with the result OK
  kValuesRejected,  // ... with k_EResultInvalidParam: the platform sent back its own values
  kFailed,          // ... with any other result
  kNotConfirmed,    // no UserStatsStored_t within the store confirmation time limit
};

// StatusAfterStore()
//
// The run's status once the store has ended: a verb that ended with a status of its own (a
// failure, 1 to 13, or the verb's input refused, 15 to 19) keeps it whatever became of the store;
// after a verb that ended with kExitDone the store decides: 14 when refused, 20 when the platform
// rejected stored values, 21 when it failed, 22 when it did not answer in time, else 0.
ExitStatus StatusAfterStore(ExitStatus verb, StoreOutcome store);
