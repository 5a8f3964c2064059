#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The simulated platform's behaviour, read from COURIER_SIM_* environment variables. Only the
// simulated library reads them; courier itself reads no environment variable.

// kFailLong: the failure text fills the buffer, 1023 characters and its zero; kFailUnterminated:
// 1024 characters and no zero (the internal family; the classic one gives no text).
enum class InitOutcome { kOk, kFail, kFailLong, kFailUnterminated };
// kNever: the call hands out a handle, and its result never comes.
enum class FindOutcome { kFound, kNotFound, kIoError, kNoHandle, kNoCall, kNever };
enum class UploadOutcome { kOk, kFail, kIoError, kNoCall, kNever };
// What RequestCurrentStats does: answers true and posts UserStatsReceived_t with the result OK
// (kOk), Fail, "the player has none yet" (kNoStats), or another failure (kError); answers false
// (kRefused); or answers true and posts nothing (kNever).
enum class RequestOutcome { kOk, kNoStats, kError, kRefused, kNever };
// What the platform answers to a store it took: UserStatsStored_t with the result OK (kOk),
// InvalidParam, "values rejected, the platform's sent back" (kInvalidParam), or Fail (kFail); or
// nothing (kNever).
enum class StoredOutcome { kOk, kInvalidParam, kFail, kNever };

struct SimSettings {
  std::string journal;                        // COURIER_SIM_JOURNAL; empty when unset: no journal
  InitOutcome init = InitOutcome::kOk;        // COURIER_SIM_INIT
  bool statsServed = true;                    // COURIER_SIM_INTERFACES: ok or nofriends
  bool friendsServed = true;                  // COURIER_SIM_INTERFACES: ok or nostats
  FindOutcome find = FindOutcome::kFound;     // COURIER_SIM_FIND
  UploadOutcome upload = UploadOutcome::kOk;  // COURIER_SIM_UPLOAD
  uint64_t leaderboard = 1001;                // COURIER_SIM_LEADERBOARD
  uint32_t pumps = 2;                         // COURIER_SIM_PUMPS
  // COURIER_SIM_ACHIEVEMENTS: the app's achievements, each with whether the player has it. When
  // the variable is not set (achievementsKnown false) every name is taken for an achievement by
  // the operations that write, and none by GetAchievement.
  bool achievementsKnown = false;
  std::vector<std::pair<std::string, bool>> achievements;
  // COURIER_SIM_STATS: the app's statistics, each an integer or a float one with its value. When
  // the variable is not set (statsKnown false) SetStat takes every name for a statistic of the
  // form it is called in, and GetStat none.
  struct Statistic {
    std::string name;
    bool isFloat;
    int32_t value;
    float floatValue;
  };
  bool statsKnown = false;
  std::vector<Statistic> stats;
  bool resetDone = true;                         // COURIER_SIM_RESET: ok, or refused (false)
  bool storeDone = true;                         // COURIER_SIM_STORE: ok, or refused (false)
  RequestOutcome request = RequestOutcome::kOk;  // COURIER_SIM_REQUEST
  StoredOutcome stored = StoredOutcome::kOk;     // COURIER_SIM_STORED
};

// Exit status of the process when a setting holds a value outside its set.
inline constexpr int kSimUsageError = 70;

// Reads the settings afresh (so in-process tests can change them between cases). A value
// outside a setting's set is a usage error: one line naming the variable and the value goes to
// standard error and the process ends with kSimUsageError.
SimSettings ReadSimSettings();
