#pragma once

// How a run of courier ended: the process's exit status, a contract with the games that wait for
// it. A number, once documented, never changes meaning; new endings get new numbers. When more
// than one applies, the first reason in time wins: 3 (no library), then 4 (no initialisation),
// then 2 (too few elements, found when the verb reads them), then 1 (an interface missing for any
// call, the final StoreStats included), then the verb's own ending (5 to 13), and last 14 (the
// store refused). The same status comes whether the player is shown notices or not.
//
// The score's failures are lasting (the same request fails again: 5, 6, 7, 8) or passing (a
// later try may succeed: 9, 10, 11, 12).
enum ExitStatus : int {
  kExitDone = 0,            // everything asked was done (or no verb was named)
  kExitNoInterface = 1,     // a platform accessor yielded no interface; nothing called through it
  kExitTooFewElements = 2,  // the verb needs more elements than the command has; nothing done
  kExitNoPlatformLibrary = 3,    // no usable platform library beside courier; nothing done
  kExitNotInitialised = 4,       // the platform could not be initialised; nothing else called
  kExitCheckRefused = 5,         // the score's check value was refused; nothing submitted
  kExitNoSuchLeaderboard = 6,    // the find answered that no leaderboard has that name
  kExitNoLeaderboardHandle = 7,  // the find answered "found" without a leaderboard handle
  kExitUploadRefused = 8,        // the upload's result: the platform did not take the score
  kExitFindTimedOut = 9,         // no find result within the result time limit
  kExitUploadTimedOut = 10,      // no upload result within the result time limit
  kExitFindFailed = 11,    // the find reported an I/O failure, or the platform would not start it
  kExitUploadFailed = 12,  // the upload reported an I/O failure, or the platform would not start it
  kExitOperationRefused =
      13,                  // the platform answered false to the verb's operation: SetAchievement
                           // (-achv), SetStat (-stats), ResetAllStats (-clear) or
                           // IndicateAchievementProgress (-indicate)
  kExitStoreRefused = 14,  // the platform answered false to StoreStats; the verb was done
};
