#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The game file: the simulated game described in one plain text file, one item a line (its
// format is in docs/simulated-platform.md). Found by COURIER_SIM_GAME, or else as
// simulated-game.txt in the simulated library's own folder.

// An icon's pixels: RGBA, rows top to bottom.
struct SimImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
};

struct SimGame {
  struct Achievement {
    std::string name;
    std::string title;
    std::string description;
    bool hidden = false;
    std::shared_ptr<const SimImage> icon;        // the unlocked state's; null: none
    std::shared_ptr<const SimImage> lockedIcon;  // the locked state's; null: none
    bool hasPercent = false;
    float percent = 0;
    bool unlocked = false;  // from the start
    uint32_t unlockTime = 0;
  };
  // A statistic and the platform's rules for a store of it (the bounds and the change in the
  // statistic's own kind, held as doubles for the comparison).
  struct Statistic {
    std::string name;
    bool isFloat = false;
    int32_t value = 0;  // the default
    float floatValue = 0;
    bool hasMin = false;
    bool hasMax = false;
    bool hasMaxChange = false;
    double min = 0;
    double max = 0;
    double maxChange = 0;
    bool incrementOnly = false;
    // The total over all players the platform answers for a statistic the app aggregates (in the
    // statistic's kind), and its daily totals, today's first; none unless hasGlobal.
    bool hasGlobal = false;
    int64_t globalValue = 0;
    double globalFloatValue = 0;
    std::vector<int64_t> history;
    std::vector<double> floatHistory;
  };
  struct Entry {
    uint64_t user = 0;
    int32_t score = 0;
    std::vector<int32_t> details;
  };
  // sort: 0 none, 1 ascending, 2 descending; display: 0 none, 1 numeric, 2 seconds,
  // 3 milliseconds, as the platform numbers them.
  struct Board {
    std::string name;
    int32_t sort = 2;
    int32_t display = 1;
    std::vector<Entry> entries;
  };
  // A statistic's value on another player's line, of the kind the game's statistic has.
  struct PlayerStat {
    std::string name;
    bool isFloat = false;
    int32_t value = 0;
    float floatValue = 0;
  };
  struct Person {
    uint64_t id = 0;
    std::string name;
    // Another player's statistics (friend and user lines): the achievements unlocked, each with
    // its unlock time (0 when none is given), and the statistics given; anything not given is the
    // game's default (locked, the default value). private: RequestUserStats fails for them.
    std::vector<std::pair<std::string, uint32_t>> unlocked;
    std::vector<PlayerStat> statValues;
    bool statsPrivate = false;
    std::shared_ptr<const SimImage> avatar;  // avatar=PNG; null: none
  };

  bool hasPlayer = false;
  Person player;
  std::vector<Person> friends;
  std::vector<Person> others;  // other players whose names the platform knows
  std::vector<Achievement> achievements;
  std::vector<Statistic> stats;
  std::vector<Board> boards;
  bool hasPlayersOnline = false;  // a players line: how many play the game now
  int32_t playersOnline = 0;
};

// Reads and checks the whole game file. A file that cannot be read, or a line that is not one of
// the file's items, ends the process with kSimUsageError after one line on standard error:
// "simulated platform: PATH:LINE: why".
SimGame ReadSimGame(const std::string& path);

// The game file's path: COURIER_SIM_GAME when set, else simulated-game.txt in the library's
// folder when it exists there; empty for none.
std::string SimGamePath(const std::string& variable);

[[noreturn]] void SimFileError(const std::string& path, std::size_t line, const std::string& why);

// The fields of one line of the game or the state file: words separated by blanks (spaces, tabs);
// a word may hold a quoted part ("Feet Traveled", title="Win one game") in which \" is a quote,
// \\ a backslash and \xNN any byte but 0; a # outside quotes starts a comment that runs to the
// line's end. False, with why, for an unclosed quote or a bad escape.
bool SimFields(const std::string& line, std::vector<std::string>* fields, std::string* why);

// A field as SimFields reads it back: quoted when it is empty or holds a blank, a quote, a
// backslash, a # or a byte outside 0x21-0x7E.
std::string SimQuoted(const std::string& field);

// Reads a whole file into bytes; false when it cannot be opened or read, or holds more than
// largest bytes (tooLarge then true). (C's stdio: the library keeps no stream machinery.)
bool SimReadFile(const std::string& path, std::size_t largest, std::string* bytes, bool* tooLarge);

// The lines of a file's text, each without its LF (and a CR before it).
std::vector<std::string> SimLines(const std::string& text);

// Decodes a PNG file of at most 16 MiB and 1024 x 1024 pixels; false, with why, for anything else.
bool SimDecodePng(const std::string& path, SimImage* image, std::string* why);
