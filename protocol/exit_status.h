#pragma once

// How a run of courier ended: the process's exit status, a contract with the games that wait for
// it. A number, once documented, never changes meaning; new endings get new numbers. When more
// than one applies, the first reason in time wins: 3 (no library), then 4 (no initialisation),
// then 2 (too few elements, found when the verb reads them), then 1 (an interface missing for any
// call, the final StoreStats included), then the verb's own ending (5 to 13, 15 to 19), and last
// the store's own ending: 14 (refused), or, once the platform took it, its answer (20 to 22). A
// verb that ended with a status of its own keeps it whatever became of the store
// (stats/store_ending.h). The same status comes whether the player is shown notices or not.
//
// -overlay checks its page before anything is called: 3, 4, 2, then 26 (not a page the platform
// names), then 1; nothing is stored after it.
//
// -icons ends in -read's order, FOLDER checked (27) right after OUT: 3, 4, 2, 17 (OUT's quote),
// 27, 1 (either interface), 16, then 28 (an icon file not written), and last 17 (the answer not
// written).
//
// -readuser ends in -read's order, STEAMID checked (23) right after OUT: 3, 4, 2, 17 (OUT's
// quote), 23, 1, 16 (the player's own statistics), 33 (the other player's), and last 17 (the
// answer not written).
//
// -avatars ends 2, 17 (OUT's quote), 27 (FOLDER), 23 (SIZE or an id), 1 (an interface), then 28
// (an avatar file not written), and last 17 (the answer not written).
//
// -entries and -upload end in their own order: 3, 4, 2, then 23 (an element refused), 5 (the
// check, -upload), 1, the find's ending (6, 7, 9, 11), the download's (24, 25) or the upload's
// (8, 10, 12), and last 17 (the answer not written).
//
// -globalstats ends in -read's order, DAYS checked (23) right after OUT: 3, 4, 2, 17 (OUT's quote),
// 23, 1, 16, then 31 (the totals not received), and last 17 (the answer not written).
//
// 29 (out of memory) can come at any point of any run, and then ends it at once, whatever else
// applies: what had been done stays done (an operation the platform took, an icon file written
// whole), nothing more is called, statistics are not stored after it and no answer is written.
//
// The score's failures are lasting, the same request failing again (5 to 8), or passing, a later
// try perhaps succeeding (9 to 12).
enum ExitStatus : int {
  // Everything asked was done (or no verb was named).
  kExitDone = 0,
  // A platform accessor yielded no interface; nothing was called through it.
  kExitNoInterface = 1,
  // The verb needs more elements than the command has; nothing was done.
  kExitTooFewElements = 2,
  // No usable platform library beside courier; nothing was done.
  kExitNoPlatformLibrary = 3,
  // The platform could not be initialised; nothing else was called.
  kExitNotInitialised = 4,
  // Lasting: the score's check value was refused; nothing was submitted.
  kExitCheckRefused = 5,
  // Lasting: the find answered that no leaderboard has that name.
  kExitNoSuchLeaderboard = 6,
  // Lasting: the find answered "found" without a leaderboard handle.
  kExitNoLeaderboardHandle = 7,
  // Lasting: the upload's result says the platform did not take the score.
  kExitUploadRefused = 8,
  // Passing: no find result within the result time limit.
  kExitFindTimedOut = 9,
  // Passing: no upload result within the result time limit.
  kExitUploadTimedOut = 10,
  // Passing: the find's result reported an I/O failure, or the platform would not start the find.
  kExitFindFailed = 11,
  // Passing: the upload's result reported an I/O failure, or the platform would not start it.
  kExitUploadFailed = 12,
  // The platform answered false to the verb's operation: SetAchievement (-achv), SetStat
  // (-stats), ResetAllStats (-clear), IndicateAchievementProgress (-indicate) or ClearAchievement
  // (-clearachv). Statistics were still stored.
  kExitOperationRefused = 13,
  // The verb was done, but the platform answered false to the final StoreStats.
  kExitStoreRefused = 14,
  // -statf (or a -statf line of -batch): the value is NaN, an infinity, beyond float's range or no
  // number at all. Nothing was done, statistics were not stored.
  kExitNotAFiniteNumber = 15,
  // -read, passing: the platform did not deliver the player's statistics (RequestCurrentStats
  // refused, its answer a failure, or no answer within the result time limit). Nothing written.
  kExitStatsNotReceived = 16,
  // -read (and every verb that answers in OUT): the answer could not be written whole (the path
  // cannot be created or written, its quote is not closed, or standard output is closed; an older
  // file at OUT stays as it was), or OUT names courier itself, the platform's library or an icon
  // file of the same run, refused before anything is asked.
  kExitAnswerNotWritten = 17,
  // -batch: the file could not be read (missing, unreadable, not a file, over the size limit,
  // UTF-16 text, or its quote not closed). Nothing was done, statistics were not stored.
  kExitBatchUnreadable = 18,
  // -batch: a line is no operation a batch carries out. Nothing was done, statistics were not
  // stored.
  kExitBatchLineRefused = 19,
  // Lasting: the platform took the store but rejected stored values (beyond a statistic's limits or
  // its allowed change) and sent back its own, which it now holds: read them back with -read.
  kExitStoredValuesRejected = 20,
  // Passing: the platform took the store, then answered that storing failed.
  kExitStoreFailed = 21,
  // Passing: the platform took the store but did not answer within the store confirmation time
  // limit; the statistics may or may not have been stored.
  kExitStoreNotConfirmed = 22,
  // -entries and -upload, lasting: an element is refused (a number that is not a 32-bit integer,
  // a range out of order or a global range below 1, more than 64 details, an unknown range kind,
  // method, sort or display, a board name empty or over 128 bytes, or its quote not closed or
  // followed by text), or a player's id that is not one (-readuser); -avatars likewise (its SIZE,
  // a player's id, more than 100 ids). Nothing was done.
  kExitLeaderboardArgumentRefused = 23,
  // -entries, passing: the download's result did not come within the result time limit. Nothing
  // written.
  kExitDownloadTimedOut = 24,
  // -entries, passing: the download's result reported an I/O failure, or the platform would not
  // start it. Nothing written.
  kExitDownloadFailed = 25,
  // -overlay, lasting: the page is not one the platform names for its overlay. Nothing was called,
  // nothing stored.
  kExitOverlayPageUnknown = 26,
  // -icons and -avatars, lasting: FOLDER is not a folder (missing, a file, or its quote not
  // closed). Nothing
  // was called, nothing written.
  kExitIconFolderUnusable = 27,
  // -icons and -avatars, passing: an icon (or avatar) file could not be written (a full disk, a
  // file in use); the answer
  // names which ("unwritten") and holds every other icon, each file written whole.
  kExitIconNotWritten = 28,
  // Passing: memory ran out (an allocation failed), at whatever point; the run ended there. What
  // had been done stays done; statistics were not stored after it, no answer was written.
  kExitOutOfMemory = 29,
  // A session (-session), in a reply: the line is no request a session carries out (no id, no
  // verb, a verb courier does not know or -session itself, a zero byte, longer than 65536 bytes).
  // Nothing was done; the session goes on.
  kExitNotARequest = 30,
  // -globalstats, passing: the platform did not deliver the totals over all players
  // (RequestGlobalStats refused, its result an I/O failure or not OK, or no result within the
  // result time limit). Nothing written.
  kExitGlobalStatsNotReceived = 31,
  // -players, passing: the count of players online did not come (the platform would not start
  // the call, reported an I/O failure or no success, or did not answer within the result time
  // limit). Nothing written.
  kExitPlayersNotCounted = 32,
  // -readuser, passing: the other player's statistics were not delivered (RequestUserStats gave
  // no call, its result reported an I/O failure, a result other than OK or for another player, or
  // none within the result time limit), as for a player who keeps them private. Nothing written.
  kExitUserStatsNotReceived = 33,
};
