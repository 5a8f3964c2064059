#pragma once

// How a score submission ended, as the score verb sees it (and the leaderboard verbs that answer
// in a file: -entries and -upload; kSubmitted is then "done"). Each failure is either lasting (the
// same request fails the same way when repeated) or passing (a later try may succeed); the run
// turns these into exit statuses (protocol/exit_status.h).
enum class ScoreEnding {
  kSubmitted,              // the platform accepted the score
  kNoInterface,            // the platform gave no statistics interface for the find or the upload
  kCheckRefused,           // the check value was refused; nothing submitted (lasting)
  kNoSuchLeaderboard,      // the find answered that no leaderboard has that name (lasting)
  kNoHandle,               // the find answered "found" with no leaderboard handle (lasting)
  kUploadRefused,          // the upload's result said the platform did not take it (lasting)
  kFindTimedOut,           // no find result within the time limit (passing)
  kUploadTimedOut,         // no upload result within the time limit (passing)
  kFindFailedInPassing,    // the find's result reported an I/O failure, or it could not start
  kUploadFailedInPassing,  // the upload's result reported an I/O failure, or it could not start
  kDownloadTimedOut,       // no download result within the time limit (passing)
  kDownloadFailed          // the download's result reported an I/O failure, or it could not start
};
