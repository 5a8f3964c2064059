#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The state file: what the simulated platform remembers from run to run (unlocks, statistics'
// values, uploaded entries, boards made), one item a line in the game file's form. Several
// processes share it: each change takes the lock file STATE.lock, reads the file afresh, applies
// the change and writes the file whole (a temporary file beside it, renamed in its place).

struct SimState {
  struct Achievement {
    bool unlocked = false;
    uint32_t time = 0;
  };
  // A statistic's stored value, as written: an integer one, or a float one.
  struct Value {
    bool isFloat = false;
    int32_t value = 0;
    float floatValue = 0;
  };
  struct Board {
    std::string name;
    int32_t sort = 2;
    int32_t display = 1;
  };
  struct Entry {
    int32_t score = 0;
    std::vector<int32_t> details;
  };
  std::map<std::string, Achievement> achievements;
  std::map<std::string, Value> stats;
  std::vector<Board> boards;                                 // made by FindOrCreateLeaderboard
  std::map<std::string, std::map<uint64_t, Entry>> entries;  // uploaded: board, player
};

// The state in the file, read under its lock (or without it, when the lock file cannot be made);
// a missing file is the empty state. A file that
// cannot be read or parsed ends the process with kSimUsageError after one line on standard error.
SimState ReadSimState(const std::string& path);

// Applies change to the state in the file under its lock (read afresh, changed, written whole),
// and hands back the state written. A failure ends the process as a bad file does.
SimState UpdateSimState(const std::string& path, const std::function<void(SimState*)>& change);
