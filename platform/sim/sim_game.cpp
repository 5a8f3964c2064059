/*
 * Turns the text of a game file into a checked SimGame, or ends the process with one message.
 * ReadSimGame cuts the bytes into lines, SimFields cuts a line into fields, and Take picks the
 * reader for the line by its first field, with sets kept across lines to refuse duplicates. Other
 * players' statistics stay text until the last line is read, because the stat lines they depend on
 * may come later; CheckPlayerStats then converts them. Failures do not come back to the readers:
 * Line::Fail ends in SimFileError, which exits, so code after a check may rely on it.
 */
#include "platform/sim/sim_game.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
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

// The items of an option's comma-separated list; an empty list has none, and an empty item is
// refused by whoever reads it.
std::vector<std::string> SimListItems(const std::string& list) {
  std::vector<std::string> items;
  // With start <= size, a trailing comma still yields a last empty item: "a," gives "a" and "".
  // After the last item start is size + 1, which ends the loop.
  for (std::size_t start = 0; !list.empty() && start <= list.size();) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) {
      end = list.size();
    }
    items.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// One escape inside quotes, at text[i] (the backslash); false for a bad one.
bool Escape(const std::string& text, std::size_t* i, std::string* field) {
  const std::size_t at = *i;
  // Moves i past the whole escape on success; on failure i and field stay as they were.
  if (at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) {
    *field += text[at + 1];
    *i = at + 2;
    return true;
  }
  // The bound on at + 3 covers both digits, so an escape cut off by the line's end is bad rather
  // than read past the text.
  if (at + 3 < text.size() && text[at + 1] == 'x' &&
      std::isxdigit(static_cast<unsigned char>(text[at + 2])) != 0 &&
      std::isxdigit(static_cast<unsigned char>(text[at + 3])) != 0) {
    const unsigned long byte = std::strtoul(text.substr(at + 2, 2).c_str(), nullptr, 16);
    // A zero byte would end the text early wherever it is later read through c_str(), as Total
    // does.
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
  // Being noreturn lets the readers below go on without a return or an else after a failure.
  [[noreturn]] void Fail(const std::string& why) const { SimFileError(path, number, why); }
};

// "key=value" options after the positional fields; a bare word is a flag (value empty,
// flagged true).
struct Option {
  std::string value;
  bool flag = false;
};

// The map is ordered by key, so callers that loop over it see the options alphabetically, not in
// the line's order. Checks that involve two options must therefore wait until the loop is over.
std::map<std::string, Option> Options(const Line& line, std::size_t from,
                                      const std::set<std::string>& valued,
                                      const std::set<std::string>& flags) {
  std::map<std::string, Option> options;
  for (std::size_t i = from; i < line.fields.size(); ++i) {
    const std::string& field = line.fields[i];
    const std::size_t equals = field.find('=');
    // Only the first equals sign splits: stats=WINS=3 has the key stats and the value WINS=3.
    // Without one, equals is npos and substr takes the whole word as the key.
    const std::string key = field.substr(0, equals);
    const bool isValued = equals != std::string::npos;
    // A key may be in both sets, as unlocked is for achievements; the form of the field decides
    // which set has to hold it.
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
  // A colon in second place marks a drive, as in C:\icons\win.png.
  const bool absolute =
      (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
  const std::size_t separator = gamePath.find_last_of("/\\");
  // A game path with no separator has no folder to add, so path stays relative to the working
  // directory. Otherwise games/a.txt and icons/win.png give games/icons/win.png.
  if (absolute || separator == std::string::npos) {
    return path;
  }
  return gamePath.substr(0, separator + 1) + path;
}

// The same PNG named by several achievements is decoded once.
std::shared_ptr<const SimImage> Icon(const Line& line, const std::string& path,
                                     std::map<std::string, std::shared_ptr<const SimImage>>* seen,
                                     const char* what = "icon") {
  // The joined path is the cache key, so two spellings of one file are decoded separately. Take
  // passes the same map for achievement icons and avatars, which therefore share images too.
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

// The count includes the keyword, which is fields[0].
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
      // The bare flag leaves unlockTime at 0; only unlocked=TIME sets it.
      if (!option.flag) {
        const std::string& time = option.value;
        // The order matters: with at most ten characters, all digits, std::stoull can neither
        // throw nor overflow, so the range test can follow. 4294967295 passes and 4294967296 is
        // refused.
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
  // A float bound is rounded to float before it is widened, just as the default is. Read straight
  // as a double, max=0.1 would refuse default=0.1, because the float nearest 0.1 lies slightly
  // above it. A 32-bit integer fits a double exactly.
  return statistic.isFloat ? static_cast<double>(Float(line, key, text)) : Int(line, key, text);
}

// A total over all players, in the statistic's kind: a 64-bit integer, or a double in C's decimal
// notation.
void Total(const Line& line, const std::string& what, const std::string& text, bool isFloat,
           int64_t* whole, double* fraction) {
  const char* const begin = text.c_str();
  char* end = nullptr;
  // The conversions set errno on a range error but do not clear it on success, so an old value
  // would look like a failure.
  errno = 0;
  if (isFloat) {
    *fraction = std::strtod(begin, &end);
  } else {
    *whole = std::strtoll(begin, &end, 10);
  }
  // The end pointer must reach the text's end, which refuses trailing characters such as in "12x".
  // Leading white space needs its own test because strtod and strtoll skip it. Of the two results,
  // only the one for the statistic's kind is written.
  if (text.empty() || end != begin + text.size() || errno != 0 ||
      std::isspace(static_cast<unsigned char>(text[0])) != 0) {
    line.Fail(what + " \"" + text + "\" is not " + (isFloat ? "a number" : "a 64-bit integer"));
  }
}

// The statistic's global=TOTAL and history=V1,V2,... (today's first; history only with a total).
void TotalsOf(const Line& line, const std::map<std::string, Option>& options,
              SimGame::Statistic* statistic) {
  const auto total = options.find("global");
  const auto history = options.find("history");
  // Without a total, hasGlobal stays false and the lists stay empty.
  if (total == options.end()) {
    if (history != options.end()) {
      line.Fail("history without global");
    }
    return;
  }
  statistic->hasGlobal = true;
  Total(line, "global", total->second.value, statistic->isFloat, &statistic->globalValue,
        &statistic->globalFloatValue);
  if (history == options.end()) {
    return;
  }
  const std::string& values = history->second.value;
  std::size_t start = 0;
  // Unlike SimListItems, this loop runs once for an empty list, so history= with no value reaches
  // Total as an empty text and is refused, as is a trailing comma.
  while (start <= values.size()) {
    // For the last value find returns npos, and min turns that into the text's end.
    const std::size_t comma = std::min(values.find(',', start), values.size());
    int64_t whole = 0;
    double fraction = 0;
    Total(line, "history value", values.substr(start, comma - start), statistic->isFloat, &whole,
          &fraction);
    // Both lists grow by one for each day, the one of the other kind with a 0, so they have the
    // same length whatever the kind.
    statistic->history.push_back(whole);
    statistic->floatHistory.push_back(fraction);
    start = comma + 1;
  }
  if (statistic->history.size() > 60) {
    line.Fail("history has more than 60 days");
  }
}

SimGame::Statistic StatisticOf(const Line& line) {
  Need(line, 3, "stat NAME int|float [OPTION...]");
  SimGame::Statistic statistic;
  statistic.name = line.fields[1];
  if (line.fields[2] != "int" && line.fields[2] != "float") {
    line.Fail("kind \"" + line.fields[2] + "\" is neither int nor float");
  }
  // The kind has to be settled before the options are read, since the default, the bounds and the
  // totals are all parsed by it.
  statistic.isFloat = line.fields[2] == "float";
  const auto options = Options(
      line, 3, {"default", "min", "max", "max-change", "global", "history"}, {"increment-only"});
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
    } else if (key == "global" || key == "history") {
      continue;  // TotalsOf
    } else {
      // Only increment-only is left here, because Options has refused every key outside the two
      // sets above. A new option needs its own branch before this one.
      statistic.incrementOnly = true;
    }
  }
  TotalsOf(line, options, &statistic);
  // Compared only after the loop, as default comes before max and min in the map. The bounds are
  // inclusive, and a default not given counts as 0, so min=1 alone is refused.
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
  // The position of a word is the number stored in the board, so the order must stay that of the
  // numbering at SimGame::Board: descending is 2, milliseconds is 3.
  static const char* const kSorts[] = {"none", "ascending", "descending"};
  static const char* const kDisplays[] = {"none", "numeric", "seconds", "milliseconds"};
  SimGame::Board board;
  board.name = line.fields[1];
  if (board.name.empty() || board.name.size() > 128) {
    line.Fail("a board's name has 1 to 128 bytes");
  }
  // Replaces the struct's own defaults with -1, so that a word matching nothing can be told from a
  // valid choice after the loops.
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
  // The 3 stands for the keyword, the id and the score, so 67 fields are the most a line can have.
  if (line.fields.size() > 3 + 64) {
    line.Fail("more than 64 details");
  }
  for (std::size_t i = 3; i < line.fields.size(); ++i) {
    entry.details.push_back(Int(line, "detail", line.fields[i]));
  }
  return entry;
}

// Another player's statistics on a friend or user line, as given: achievements=NAME[:TIME],...
// (those unlocked, the time after the last colon), stats=NAME=VALUE,... (each value read once the
// game's statistics are known: CheckPlayerStats), and the flag private.
void PlayerStatsOf(const Line& line, const std::map<std::string, Option>& options,
                   SimGame::Person* person,
                   std::vector<std::pair<std::string, std::string>>* statTexts) {
  // PersonOf has already taken avatar out of the options, so whatever is left on a player line is
  // one of the statistics options.
  if (!options.empty() && line.fields[0] == "player") {
    line.Fail("the player's own achievements and statistics are the achievement and stat lines'");
  }
  for (const auto& [key, option] : options) {
    if (key == "private") {
      person->statsPrivate = true;
    } else if (key == "achievements") {
      for (const std::string& item : SimListItems(option.value)) {
        // Splitting at the last colon lets a name hold colons, but such a name must then carry a
        // time: A:B:0 is the achievement A:B at 0, while A:B alone fails because B is no time.
        const std::size_t colon = item.rfind(':');
        std::string name = item;
        uint32_t time = 0;
        if (colon != std::string::npos) {
          const std::string text = item.substr(colon + 1);
          if (text.empty() || text.size() > 10 ||
              text.find_first_not_of("0123456789") != std::string::npos ||
              std::stoull(text) > UINT32_MAX) {
            line.Fail("unlock time \"" + text + "\" is not seconds from 0 to 4294967295");
          }
          name = item.substr(0, colon);
          time = static_cast<uint32_t>(std::stoull(text));
        }
        person->unlocked.emplace_back(name, time);
      }
    } else if (key == "stats") {
      for (const std::string& item : SimListItems(option.value)) {
        // Here the first equals sign splits, so a statistic whose name holds one cannot be given
        // this way.
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos || equals == 0) {
          line.Fail("statistic \"" + item + "\" is not NAME=VALUE");
        }
        statTexts->emplace_back(item.substr(0, equals), item.substr(equals + 1));
      }
    }
  }
}

SimGame::Person PersonOf(const Line& line,
                         std::map<std::string, std::shared_ptr<const SimImage>>* pictures,
                         std::vector<std::pair<std::string, std::string>>* statTexts) {
  Need(line, 3, "KEYWORD ID NAME [OPTION...]");
  SimGame::Person person;
  person.id = User(line, line.fields[1]);
  person.name = line.fields[2];
  // The options of all three keywords are accepted here; PlayerStatsOf then refuses those a player
  // line may not have.
  auto options = Options(line, 3, {"avatar", "achievements", "stats"}, {"private"});
  const auto avatar = options.find("avatar");
  if (avatar != options.end()) {
    person.avatar = Icon(line, avatar->second.value, pictures, "avatar");
    // Removed so that PlayerStatsOf can treat any remaining option as one of its own.
    options.erase(avatar);
  }
  PlayerStatsOf(line, options, &person, statTexts);
  return person;
}

// Another player's statistics as the line gave them, kept until the whole file is read.
struct PlayerStatTexts {
  // A copy, because ReadSimGame reuses one Line for the whole file, and a failure found at the end
  // must still name the line the player was on.
  Line line;
  bool isFriend = false;
  // An index rather than a pointer, since the lists may move their elements as later lines add to
  // them.
  std::size_t place = 0;  // in friends or others
  std::vector<std::pair<std::string, std::string>> texts;
};

// Each player's achievements and statistics must be the game's, each value of its statistic's
// kind, each named once.
void CheckPlayerStats(const std::vector<PlayerStatTexts>& given, SimGame* game) {
  std::map<std::string, const SimGame::Statistic*> stats;
  std::set<std::string> achievements;
  for (const SimGame::Statistic& statistic : game->stats) {
    // These pointers into game->stats stay good because nothing here adds to or removes from that
    // list.
    stats[statistic.name] = &statistic;
  }
  for (const SimGame::Achievement& achievement : game->achievements) {
    achievements.insert(achievement.name);
  }
  for (const PlayerStatTexts& each : given) {
    SimGame::Person& person = (each.isFriend ? game->friends : game->others)[each.place];
    std::set<std::string> seen;
    for (const auto& [name, time] : person.unlocked) {
      if (achievements.count(name) == 0) {
        each.line.Fail("\"" + name + "\" is no achievement of the game");
      }
      // The prefixes keep the two kinds apart in one set, so an achievement and a statistic may
      // share a name.
      if (!seen.insert("a:" + name).second) {
        each.line.Fail("achievement \"" + name + "\" given twice");
      }
    }
    for (const auto& [name, text] : each.texts) {
      auto found = stats.find(name);
      if (found == stats.end()) {
        each.line.Fail("\"" + name + "\" is no statistic of the game");
      }
      if (!seen.insert("s:" + name).second) {
        each.line.Fail("statistic \"" + name + "\" given twice");
      }
      SimGame::PlayerStat value;
      value.name = name;
      // The kind comes from the game's stat line, so the same text 1.5 is fine for a float
      // statistic and ends the process for an int one.
      value.isFloat = found->second->isFloat;
      if (value.isFloat) {
        value.floatValue = Float(each.line, name, text);
      } else {
        value.value = Int(each.line, name, text);
      }
      person.statValues.push_back(value);
    }
  }
}

// "players N": how many play the game now, 0 or more; one such line.
void TakePlayersOnline(const Line& line, SimGame* game) {
  Need(line, 2, "players N");
  if (line.fields.size() > 2) {
    line.Fail("unknown field \"" + line.fields[2] + "\"");
  }
  // The flag rather than the number tells whether a line was seen, because 0 players is a valid
  // answer.
  if (game->hasPlayersOnline) {
    line.Fail("a second players line");
  }
  game->playersOnline = Int(line, "players", line.fields[1]);
  if (game->playersOnline < 0) {
    line.Fail("players \"" + line.fields[1] + "\" is below 0");
  }
  game->hasPlayersOnline = true;
}

// One line taken into the game; names given twice are refused.
void Take(const Line& line, SimGame* game, std::set<std::string>* names, std::set<uint64_t>* people,
          std::map<std::string, std::shared_ptr<const SimImage>>* icons,
          std::vector<PlayerStatTexts>* playerStats) {
  // The line must have at least one field; ReadSimGame passes over blank lines and comments.
  const std::string& keyword = line.fields[0];
  if (keyword == "achievement") {
    game->achievements.push_back(AchievementOf(line, icons));
    // The prefix keeps achievements, statistics, boards and entries from clashing in the shared
    // set of names.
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
    // An entry belongs to the board line most recently read, so the order of the lines in the file
    // matters here.
    SimGame::Board& board = game->boards.back();
    board.entries.push_back(EntryOf(line));
    if (!names->insert("e:" + board.name + ":" + line.fields[1]).second) {
      line.Fail("a second entry of player " + line.fields[1] + " on this board");
    }
  } else if (keyword == "player" || keyword == "friend" || keyword == "user") {
    PlayerStatTexts stats;
    const SimGame::Person person = PersonOf(line, icons, &stats.texts);
    // One set serves player, friend and user lines, so an id can appear on only one of them in the
    // whole file.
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
      std::vector<SimGame::Person>& list = keyword == "friend" ? game->friends : game->others;
      stats.line = line;
      stats.isFriend = keyword == "friend";
      // Taken before the push, when the size is still the index the person is about to get.
      stats.place = list.size();
      list.push_back(person);
      playerStats->push_back(stats);
    }
  } else if (keyword == "players") {
    TakePlayersOnline(line, game);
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
      // Quotes may open and close inside a word, and only the quote marks are dropped: title="Win
      // one game" becomes the single field title=Win one game.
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
        // Escape moves i itself, past two characters or four, so an escaped quote does not reach
        // the closing test above.
        if (line[i] != '\\') {
          field += line[i++];
        } else if (!Escape(line, &i, &field)) {
          *why = "a bad escape (\\\", \\\\ or \\xNN, not \\x00)";
          return false;
        }
      }
    }
    // Pushed even when empty, so a pair of quotes with nothing between them counts as a field.
    fields->push_back(field);
  }
}

std::string SimQuoted(const std::string& field) {
  // An empty field needs quotes, or it would disappear when the line is read back.
  bool plain = !field.empty();
  for (const char c : field) {
    // Bytes from 0x80 up fail one of the two range tests whether char is signed or not.
    plain = plain && c > 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '#';
  }
  if (plain) {
    return field;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : field) {
    // As a signed char, a byte from 0x80 up could be negative and index outside kHex. A tab, 0x09,
    // is written as \x09.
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
    // Checked after each chunk, so an oversized file is abandoned at most one chunk past the
    // limit. Exactly largest bytes is still accepted.
    if (bytes->size() > largest) {
      *tooLarge = true;
      break;
    }
  }
  // The stream's error state has to be read before fclose. It tells a failed read from the end of
  // the file, as fread returns 0 for both.
  const bool read = std::ferror(file) == 0 && !*tooLarge;
  std::fclose(file);
  return read;
}

std::vector<std::string> SimLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final LF adds no empty line after it, while empty lines in between are kept, which keeps
  // line numbers right.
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
  std::vector<PlayerStatTexts> playerStats;
  Line line;
  line.path = path;
  std::string why;
  for (const std::string& text : SimLines(bytes)) {
    // Counted before anything can fail and for blank lines too, so messages match the line numbers
    // an editor shows.
    ++line.number;
    if (!SimFields(text, &line.fields, &why)) {
      line.Fail(why);
    }
    if (!line.fields.empty()) {
      Take(line, &game, &names, &people, &icons, &playerStats);
    }
  }
  // Has to follow the loop, when all achievements and statistics are known.
  CheckPlayerStats(playerStats, &game);
  return game;
}

std::string SimGamePath(const std::string& variable) {
  // A path that was set is returned unchecked, so a wrong one is reported by ReadSimGame instead
  // of passing for no game file.
  if (!variable.empty()) {
    return variable;
  }
  const std::string folder = SimLibraryFolder();
  if (folder.empty()) {
    return "";
  }
  std::string beside = folder + (folder.back() == '/' ? "" : "/") + "simulated-game.txt";
  // Opened only to learn whether the file is there and can be read.
  std::FILE* file = std::fopen(beside.c_str(), "rb");
  if (file == nullptr) {
    return "";
  }
  std::fclose(file);
  return beside;
}
