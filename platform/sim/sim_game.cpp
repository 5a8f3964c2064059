#include "platform/sim/sim_game.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/sim_files.h"
#include "platform/sim/sim_settings.h"

namespace {

constexpr std::size_t kLargestGameFile = std::size_t{64} * 1024 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One escape inside quotes, at text[i] (the backslash); false for a bad one.
bool Escape(const std::string& text, std::size_t* i, std::string* field) {
  const std::size_t at = *i;
  if (at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) {
    *field += text[at + 1];
    *i = at + 2;
    return true;
  }
  if (at + 3 < text.size() && text[at + 1] == 'x' &&
      std::isxdigit(static_cast<unsigned char>(text[at + 2])) != 0 &&
      std::isxdigit(static_cast<unsigned char>(text[at + 3])) != 0) {
    const unsigned long byte = std::strtoul(text.substr(at + 2, 2).c_str(), nullptr, 16);
    if (byte == 0) {
      return false;
    }
    *field += static_cast<char>(byte);
    *i = at + 4;
    return true;
  }
  return false;
}

// The rules of one line: its keyword's fields and options.
struct Line {
  std::string path;
  std::size_t number = 0;
  std::vector<std::string> fields;
  [[noreturn]] void Fail(const std::string& why) const { SimFileError(path, number, why); }
};

// "key=value" options after the positional fields; a bare word is a flag (value empty,
// flagged true).
struct Option {
  std::string value;
  bool flag = false;
};

std::map<std::string, Option> Options(const Line& line, std::size_t from,
                                      const std::set<std::string>& valued,
                                      const std::set<std::string>& flags) {
  std::map<std::string, Option> options;
  for (std::size_t i = from; i < line.fields.size(); ++i) {
    const std::string& field = line.fields[i];
    const std::size_t equals = field.find('=');
    const std::string key = field.substr(0, equals);
    const bool isValued = equals != std::string::npos;
    if (isValued ? valued.count(key) == 0 : flags.count(key) == 0) {
      line.Fail("unknown option \"" + field + "\"");
    }
    if (!options.emplace(key, Option{isValued ? field.substr(equals + 1) : "", !isValued}).second) {
      line.Fail("option " + key + " given twice");
    }
  }
  return options;
}

int32_t Int(const Line& line, const std::string& what, const std::string& text) {
  int32_t number = 0;
  if (!SimParseInt32(text, &number)) {
    line.Fail(what + " \"" + text + "\" is not a 32-bit integer");
  }
  return number;
}

float Float(const Line& line, const std::string& what, const std::string& text) {
  float number = 0;
  if (!SimParseFloat(text, &number)) {
    line.Fail(what + " \"" + text + "\" is not a number");
  }
  return number;
}

uint64_t User(const Line& line, const std::string& text) {
  uint64_t user = 0;
  if (!SimParseUser(text, &user)) {
    line.Fail("\"" + text + "\" is not a player's 64-bit id");
  }
  return user;
}

// A path of the file relative to the game file's folder (absolute ones as they are).
std::string Beside(const std::string& gamePath, const std::string& path) {
  const bool absolute =
      (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
  const std::size_t separator = gamePath.find_last_of("/\\");
  if (absolute || separator == std::string::npos) {
    return path;
  }
  return gamePath.substr(0, separator + 1) + path;
}

// The same PNG named by several achievements is decoded once.
std::shared_ptr<const SimImage> Icon(const Line& line, const std::string& path,
                                     std::map<std::string, std::shared_ptr<const SimImage>>* seen,
                                     const char* what = "icon") {
  const std::string full = Beside(line.path, path);
  auto found = seen->find(full);
  if (found != seen->end()) {
    return found->second;
  }
  auto image = std::make_shared<SimImage>();
  std::string why;
  if (!SimDecodePng(full, image.get(), &why)) {
    line.Fail(std::string(what) + " \"" + path + "\": " + why);
  }
  (*seen)[full] = image;
  return image;
}

void Need(const Line& line, std::size_t count, const char* form) {
  if (line.fields.size() < count) {
    line.Fail(std::string("too few fields: ") + form);
  }
}

SimGame::Achievement AchievementOf(const Line& line,
                                   std::map<std::string, std::shared_ptr<const SimImage>>* icons) {
  Need(line, 2, "achievement NAME [OPTION...]");
  SimGame::Achievement achievement;
  achievement.name = line.fields[1];
  const auto options =
      Options(line, 2, {"title", "description", "icon", "locked-icon", "percent", "unlocked"},
              {"hidden", "unlocked"});
  for (const auto& [key, option] : options) {
    if (key == "title") {
      achievement.title = option.value;
    } else if (key == "description") {
      achievement.description = option.value;
    } else if (key == "hidden") {
      achievement.hidden = true;
    } else if (key == "icon") {
      achievement.icon = Icon(line, option.value, icons);
    } else if (key == "locked-icon") {
      achievement.lockedIcon = Icon(line, option.value, icons);
    } else if (key == "percent") {
      achievement.hasPercent = true;
      achievement.percent = Float(line, "percent", option.value);
      if (achievement.percent < 0 || achievement.percent > 100) {
        line.Fail("percent \"" + option.value + "\" is not from 0 to 100");
      }
    } else if (key == "unlocked") {
      achievement.unlocked = true;
      if (!option.flag) {
        const std::string& time = option.value;
        if (time.empty() || time.size() > 10 ||
            time.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(time) > UINT32_MAX) {
          line.Fail("unlock time \"" + time + "\" is not seconds from 0 to 4294967295");
        }
        achievement.unlockTime = static_cast<uint32_t>(std::stoull(time));
      }
    }
  }
  return achievement;
}

// A rule's bound in the statistic's own kind.
double Bound(const Line& line, const SimGame::Statistic& statistic, const std::string& key,
             const std::string& text) {
  return statistic.isFloat ? static_cast<double>(Float(line, key, text)) : Int(line, key, text);
}

SimGame::Statistic StatisticOf(const Line& line) {
  Need(line, 3, "stat NAME int|float [OPTION...]");
  SimGame::Statistic statistic;
  statistic.name = line.fields[1];
  if (line.fields[2] != "int" && line.fields[2] != "float") {
    line.Fail("kind \"" + line.fields[2] + "\" is neither int nor float");
  }
  statistic.isFloat = line.fields[2] == "float";
  const auto options =
      Options(line, 3, {"default", "min", "max", "max-change"}, {"increment-only"});
  for (const auto& [key, option] : options) {
    if (key == "default") {
      if (statistic.isFloat) {
        statistic.floatValue = Float(line, key, option.value);
      } else {
        statistic.value = Int(line, key, option.value);
      }
    } else if (key == "min") {
      statistic.hasMin = true;
      statistic.min = Bound(line, statistic, key, option.value);
    } else if (key == "max") {
      statistic.hasMax = true;
      statistic.max = Bound(line, statistic, key, option.value);
    } else if (key == "max-change") {
      statistic.hasMaxChange = true;
      statistic.maxChange = Bound(line, statistic, key, option.value);
      if (statistic.maxChange < 0) {
        line.Fail("max-change \"" + option.value + "\" is below 0");
      }
    } else {
      statistic.incrementOnly = true;
    }
  }
  const double value = statistic.isFloat ? static_cast<double>(statistic.floatValue)
                                         : static_cast<double>(statistic.value);
  if (statistic.hasMin && statistic.hasMax && statistic.min > statistic.max) {
    line.Fail("min is above max");
  }
  if ((statistic.hasMin && value < statistic.min) || (statistic.hasMax && value > statistic.max)) {
    line.Fail("the default is outside min..max");
  }
  return statistic;
}

SimGame::Board BoardOf(const Line& line) {
  Need(line, 4, "board NAME SORT DISPLAY");
  static const char* const kSorts[] = {"none", "ascending", "descending"};
  static const char* const kDisplays[] = {"none", "numeric", "seconds", "milliseconds"};
  SimGame::Board board;
  board.name = line.fields[1];
  if (board.name.empty() || board.name.size() > 128) {
    line.Fail("a board's name has 1 to 128 bytes");
  }
  board.sort = -1;
  board.display = -1;
  for (int32_t i = 0; i < 3; ++i) {
    board.sort = line.fields[2] == kSorts[i] ? i : board.sort;
  }
  for (int32_t i = 0; i < 4; ++i) {
    board.display = line.fields[3] == kDisplays[i] ? i : board.display;
  }
  if (board.sort < 0) {
    line.Fail("sort \"" + line.fields[2] + "\" is none of none, ascending, descending");
  }
  if (board.display < 0) {
    line.Fail("display \"" + line.fields[3] + "\" is none of none, numeric, seconds, milliseconds");
  }
  if (line.fields.size() > 4) {
    line.Fail("unknown field \"" + line.fields[4] + "\"");
  }
  return board;
}

SimGame::Entry EntryOf(const Line& line) {
  Need(line, 3, "entry ID SCORE [DETAIL...]");
  SimGame::Entry entry;
  entry.user = User(line, line.fields[1]);
  entry.score = Int(line, "score", line.fields[2]);
  if (line.fields.size() > 3 + 64) {
    line.Fail("more than 64 details");
  }
  for (std::size_t i = 3; i < line.fields.size(); ++i) {
    entry.details.push_back(Int(line, "detail", line.fields[i]));
  }
  return entry;
}

SimGame::Person PersonOf(const Line& line,
                         std::map<std::string, std::shared_ptr<const SimImage>>* pictures) {
  Need(line, 3, "KEYWORD ID NAME [OPTION...]");
  SimGame::Person person{User(line, line.fields[1]), line.fields[2], nullptr};
  for (const auto& [key, option] : Options(line, 3, {"avatar"}, {})) {
    if (key == "avatar") {
      person.avatar = Icon(line, option.value, pictures, "avatar");
    }
  }
  return person;
}

// One line taken into the game; names given twice are refused.
void Take(const Line& line, SimGame* game, std::set<std::string>* names, std::set<uint64_t>* people,
          std::map<std::string, std::shared_ptr<const SimImage>>* icons) {
  const std::string& keyword = line.fields[0];
  if (keyword == "achievement") {
    game->achievements.push_back(AchievementOf(line, icons));
    if (!names->insert("a:" + line.fields[1]).second) {
      line.Fail("achievement \"" + line.fields[1] + "\" given twice");
    }
  } else if (keyword == "stat") {
    game->stats.push_back(StatisticOf(line));
    if (!names->insert("s:" + line.fields[1]).second) {
      line.Fail("statistic \"" + line.fields[1] + "\" given twice");
    }
  } else if (keyword == "board") {
    game->boards.push_back(BoardOf(line));
    if (!names->insert("b:" + line.fields[1]).second) {
      line.Fail("board \"" + line.fields[1] + "\" given twice");
    }
  } else if (keyword == "entry") {
    if (game->boards.empty()) {
      line.Fail("an entry before any board");
    }
    SimGame::Board& board = game->boards.back();
    board.entries.push_back(EntryOf(line));
    if (!names->insert("e:" + board.name + ":" + line.fields[1]).second) {
      line.Fail("a second entry of player " + line.fields[1] + " on this board");
    }
  } else if (keyword == "player" || keyword == "friend" || keyword == "user") {
    const SimGame::Person person = PersonOf(line, icons);
    if (!people->insert(person.id).second) {
      line.Fail("player " + line.fields[1] + " given twice");
    }
    if (keyword == "player") {
      if (game->hasPlayer) {
        line.Fail("a second player");
      }
      game->hasPlayer = true;
      game->player = person;
    } else {
      (keyword == "friend" ? game->friends : game->others).push_back(person);
    }
  } else {
    line.Fail("unknown item \"" + keyword + "\"");
  }
}

}  // namespace

void SimFileError(const std::string& path, std::size_t line, const std::string& why) {
  if (line == 0) {
    std::fprintf(stderr, "simulated platform: %s: %s\n", path.c_str(), why.c_str());
  } else {
    std::fprintf(stderr, "simulated platform: %s:%zu: %s\n", path.c_str(), line, why.c_str());
  }
  std::exit(kSimUsageError);
}

bool SimFields(const std::string& line, std::vector<std::string>* fields, std::string* why) {
  fields->clear();
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) {
      ++i;
    }
    if (i == line.size() || line[i] == '#') {
      return true;
    }
    std::string field;
    while (i < line.size() && !IsBlank(line[i])) {
      if (line[i] != '"') {
        field += line[i++];
        continue;
      }
      for (++i;;) {
        if (i >= line.size()) {
          *why = "a quote not closed";
          return false;
        }
        if (line[i] == '"') {
          ++i;
          break;
        }
        if (line[i] != '\\') {
          field += line[i++];
        } else if (!Escape(line, &i, &field)) {
          *why = "a bad escape (\\\", \\\\ or \\xNN, not \\x00)";
          return false;
        }
      }
    }
    fields->push_back(field);
  }
}

std::string SimQuoted(const std::string& field) {
  bool plain = !field.empty();
  for (const char c : field) {
    plain = plain && c > 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '#';
  }
  if (plain) {
    return field;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte > 0x7e) {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

bool SimReadFile(const std::string& path, std::size_t largest, std::string* bytes, bool* tooLarge) {
  *tooLarge = false;
  bytes->clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes->append(chunk, got);
    if (bytes->size() > largest) {
      *tooLarge = true;
      break;
    }
  }
  const bool read = std::ferror(file) == 0 && !*tooLarge;
  std::fclose(file);
  return read;
}

std::vector<std::string> SimLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

SimGame ReadSimGame(const std::string& path) {
  std::string bytes;
  bool tooLarge = false;
  if (!SimReadFile(path, kLargestGameFile, &bytes, &tooLarge)) {
    SimFileError(path, 0, tooLarge ? "larger than 64 MiB" : "cannot be read");
  }
  SimGame game;
  std::set<std::string> names;
  std::set<uint64_t> people;
  std::map<std::string, std::shared_ptr<const SimImage>> icons;
  Line line;
  line.path = path;
  std::string why;
  for (const std::string& text : SimLines(bytes)) {
    ++line.number;
    if (!SimFields(text, &line.fields, &why)) {
      line.Fail(why);
    }
    if (!line.fields.empty()) {
      Take(line, &game, &names, &people, &icons);
    }
  }
  return game;
}

std::string SimGamePath(const std::string& variable) {
  if (!variable.empty()) {
    return variable;
  }
  const std::string folder = SimLibraryFolder();
  if (folder.empty()) {
    return "";
  }
  std::string beside = folder + (folder.back() == '/' ? "" : "/") + "simulated-game.txt";
  std::FILE* file = std::fopen(beside.c_str(), "rb");
  if (file == nullptr) {
    return "";
  }
  std::fclose(file);
  return beside;
}
