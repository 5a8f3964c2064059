/*
 * Turns the state file into a SimState and back. Reading splits the file into lines and fields and
 * hands each line that has fields to TakeLine, which fills the state; writing makes the text of
 * the whole state, in forms TakeLine accepts, and puts it in the old file's place. UpdateSimState
 * does read, change and write under one lock, so a change starts from what the last holder of the
 * lock wrote. Failures go through Bad, which does not return.
 */
#include "platform/sim/sim_state.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sim/sim_files.h"
#include "platform/sim/sim_game.h"
#include "platform/sim/sim_settings.h"

namespace {

// The message in ReadUnlocked gives this limit in words (256 MiB), so the two change together.
constexpr std::size_t kLargestState = std::size_t{256} * 1024 * 1024;
// ReadUnlocked reads this line like the others, so it has to split into no fields; TakeLine would
// refuse it.
constexpr const char* kHeading =
    "# The simulated platform's state: delete this file to start again.";

[[noreturn]] void Bad(const std::string& path, std::size_t line, const std::string& why) {
  SimFileError(path, line, why);
}

// The length and digit checks come before std::stoull, so it meets neither text it would throw on
// nor an overflow: ten digits fit 64 bits. 4294967295 passes, 4294967296 is refused, and so are a
// sign or a space, which stoull alone would take.
uint32_t Seconds(const std::string& path, std::size_t line, const std::string& text) {
  if (text.empty() || text.size() > 10 ||
      text.find_first_not_of("0123456789") != std::string::npos || std::stoull(text) > UINT32_MAX) {
    Bad(path, line, "\"" + text + "\" is not an unlock time");
  }
  return static_cast<uint32_t>(std::stoull(text));
}

int32_t Int(const std::string& path, std::size_t line, const std::string& text) {
  int32_t number = 0;
  if (!SimParseInt32(text, &number)) {
    Bad(path, line, "\"" + text + "\" is not a 32-bit integer");
  }
  return number;
}

// Needs at least one field, as the keyword is read unchecked. A second line for the same
// achievement, statistic, or board and player replaces the first, while boards are appended,
// repeats included.
void TakeLine(const std::string& path, std::size_t line, const std::vector<std::string>& fields,
              SimState* state) {
  const std::string& keyword = fields[0];
  if (keyword == "achievement" && fields.size() == 4 && fields[2] == "unlocked") {
    state->achievements[fields[1]] = SimState::Achievement{true, Seconds(path, line, fields[3])};
  } else if (keyword == "achievement" && fields.size() == 3 && fields[2] == "locked") {
    state->achievements[fields[1]] = SimState::Achievement{false, 0};
  } else if (keyword == "stat" && fields.size() == 4 &&
             (fields[2] == "int" || fields[2] == "float")) {
    // Only the member that isFloat selects is parsed; the other stays 0.
    SimState::Value value;
    value.isFloat = fields[2] == "float";
    if (value.isFloat ? !SimParseFloat(fields[3], &value.floatValue)
                      : !SimParseInt32(fields[3], &value.value)) {
      Bad(path, line, "\"" + fields[3] + "\" is not a value of a " + fields[2] + " statistic");
    }
    state->stats[fields[1]] = value;
  } else if (keyword == "board" && fields.size() == 4) {
    state->boards.push_back(
        SimState::Board{fields[1], Int(path, line, fields[2]), Int(path, line, fields[3])});
  } else if (keyword == "entry" && fields.size() >= 4 && fields.size() <= 4 + 64) {
    // Keyword, board, player and score are four fields, so up to 64 details may follow: a line of
    // 68 fields is taken, one of 69 is refused below. The board needs no line of its own.
    uint64_t user = 0;
    if (!SimParseUser(fields[2], &user)) {
      Bad(path, line, "\"" + fields[2] + "\" is not a player's id");
    }
    SimState::Entry entry;
    entry.score = Int(path, line, fields[3]);
    for (std::size_t i = 4; i < fields.size(); ++i) {
      entry.details.push_back(Int(path, line, fields[i]));
    }
    state->entries[fields[1]][user] = entry;
  } else {
    Bad(path, line, "not an item of the state");
  }
}

SimState ReadUnlocked(const std::string& path) {
  SimState state;
  std::string bytes;
  bool tooLarge = false;
  if (!SimReadFile(path, kLargestState, &bytes, &tooLarge)) {
    // When the file does not open here and was not too large, the answer is the empty state, so a
    // first run needs no file. One that opens was there but could not be read, which is an error.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr && !tooLarge) {
      return state;  // none yet
    }
    if (probe != nullptr) {
      std::fclose(probe);
    }
    Bad(path, 0, tooLarge ? "larger than 256 MiB" : "cannot be read");
  }
  std::vector<std::string> fields;
  std::string why;
  const std::vector<std::string> lines = SimLines(bytes);
  // Counted from 1, as messages name lines that way and 0 means the whole file.
  for (std::size_t line = 1; line <= lines.size(); ++line) {
    const std::string& text = lines[line - 1];
    if (!SimFields(text, &fields, &why)) {
      Bad(path, line, why);
    }
    if (!fields.empty()) {
      TakeLine(path, line, fields, &state);
    }
  }
  return state;
}

// Nine significant digits are enough for a float to read back as the same value: 0.1f is written
// 0.100000001.
std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// The maps are walked in key order, so equal states give equal text. The boards keep their own
// order, which matters: RebuildSimBoards numbers handles by it.
std::string Text(const SimState& state) {
  std::string text = std::string(kHeading) + "\n";
  for (const auto& [name, achievement] : state.achievements) {
    text += "achievement " + SimQuoted(name) +
            (achievement.unlocked ? " unlocked " + std::to_string(achievement.time) : " locked") +
            "\n";
  }
  for (const auto& [name, value] : state.stats) {
    text += "stat " + SimQuoted(name) +
            (value.isFloat ? " float " + FloatText(value.floatValue)
                           : " int " + std::to_string(value.value)) +
            "\n";
  }
  for (const SimState::Board& board : state.boards) {
    text += "board " + SimQuoted(board.name) + " " + std::to_string(board.sort) + " " +
            std::to_string(board.display) + "\n";
  }
  for (const auto& [board, players] : state.entries) {
    for (const auto& [user, entry] : players) {
      text += "entry " + SimQuoted(board) + " " + std::to_string(user) + " " +
              std::to_string(entry.score);
      for (const int32_t detail : entry.details) {
        text += " " + std::to_string(detail);
      }
      text += "\n";
    }
  }
  return text;
}

// The old file stays as it was until SimReplaceFile, so a failure before that leaves the last
// state readable.
void Write(const std::string& path, const SimState& state) {
  const std::string temporary = SimTemporaryPathBeside(path);
  const std::string text = Text(state);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes before the test of written, so the file is closed after a short write too. Its
  // result counts because buffered bytes may fail to reach the disk only then.
  written = file != nullptr && std::fclose(file) == 0 && written;
  if (!written || !SimReplaceFile(temporary, path)) {
    std::remove(temporary.c_str());
    Bad(path, 0, "cannot be written");
  }
}

}  // namespace

SimState ReadSimState(const std::string& path) {
  // A run that only reads needs no lock it cannot have (a folder it may not write to): the file
  // is only ever replaced whole, so it reads one state or the next.
  const SimFileLock lock(path + ".lock");
  return ReadUnlocked(path);
}

SimState UpdateSimState(const std::string& path, const std::function<void(SimState*)>& change) {
  SimFileLock lock(path + ".lock");
  // Unlike a read, an update cannot go on without the lock: two processes could read the same
  // state, and the later write would drop the earlier change.
  if (!lock.Held()) {
    Bad(path + ".lock", 0, "cannot be locked");
  }
  SimState state = ReadUnlocked(path);
  change(&state);
  Write(path, state);
  return state;
}
