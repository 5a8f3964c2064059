#include "stats/store_ending.h"

ExitStatus StatusAfterStore(ExitStatus verb, StoreOutcome store) {
  if (verb != kExitDone) {
    return verb;
  }
  switch (store) {
    case StoreOutcome::kRefused:
      return kExitStoreRefused;
    case StoreOutcome::kValuesRejected:
      return kExitStoredValuesRejected;
    case StoreOutcome::kFailed:
      return kExitStoreFailed;
    case StoreOutcome::kNotConfirmed:
      return kExitStoreNotConfirmed;
    case StoreOutcome::kNotAsked:
    case StoreOutcome::kAccepted:
    case StoreOutcome::kConfirmed:
      break;
  }
  return kExitDone;
}
