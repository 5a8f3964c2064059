#pragma once

// How a run of courier ended: the process's exit status, a contract with the games that wait for
// it. A number, once documented, never changes meaning. When more than one applies, the first
// reason in time wins: 3 (no library), then 4 (no initialisation), then 2 (too few elements, found
// when the verb reads them), then 1 (an interface missing for any call, the final StoreStats
// included), and only then the score's own ending, 5 to 10. The same status comes whether the
// player is shown notices or not.
enum ExitStatus : int {
  kExitDone = 0,            // the verb was carried out (or named no verb); a score submitted
  kExitNoInterface = 1,     // a platform accessor yielded no interface; nothing called through it
  kExitTooFewElements = 2,  // the verb needs more elements than the command has; nothing done
  kExitNoPlatformLibrary = 3,  // no usable platform library beside courier; nothing done
  kExitNotInitialised = 4,     // the platform could not be initialised; nothing else called
  kExitCheckRefused = 5,       // the score's check value was refused; nothing submitted
  kExitFindFailed = 6,         // the leaderboard was not found, or the find failed or never began
  kExitNoLeaderboard = 7,      // the find answered without a leaderboard handle
  kExitUploadFailed = 8,       // the upload was refused, failed or never began
  kExitFindTimedOut = 9,       // no find result within the result time limit
  kExitUploadTimedOut = 10,    // no upload result within the result time limit
};
