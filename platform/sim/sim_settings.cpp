#include "platform/sim/sim_settings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void UsageError(const char* variable, const char* value) {
  std::fprintf(stderr, "%s: unsupported value \"%s\"\n", variable, value);
  std::exit(kSimUsageError);
}

// The index of value in choices, or a usage error.
template <std::size_t N>
std::size_t Choice(const char* variable, const char* value, const char* const (&choices)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (std::strcmp(value, choices[i]) == 0) {
      return i;
    }
  }
  UsageError(variable, value);
}

// A plain decimal number from low to high, or a usage error: no sign, no blanks, no overflow.
uint64_t Number(const char* variable, const char* value, uint64_t low, uint64_t high) {
  if (*value == '\0') {
    UsageError(variable, value);
  }
  uint64_t number = 0;
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') {
      UsageError(variable, value);
    }
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    if (number > (UINT64_MAX - digit) / 10) {
      UsageError(variable, value);
    }
    number = number * 10 + digit;
  }
  if (number < low || number > high) {
    UsageError(variable, value);
  }
  return number;
}

// The items of a list "NAME=VALUE,NAME=VALUE": each with a name of at least one byte; an empty list
// has none. Anything else is a usage error.
std::vector<std::pair<std::string, std::string>> Items(const char* variable, const char* value) {
  std::vector<std::pair<std::string, std::string>> items;
  const std::string list = value;
  for (std::size_t start = 0; !list.empty() && start <= list.size();) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) {
      end = list.size();
    }
    const std::string item = list.substr(start, end - start);
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos || equals == 0) {
      UsageError(variable, value);
    }
    items.emplace_back(item.substr(0, equals), item.substr(equals + 1));
    start = end + 1;
  }
  return items;
}

// A signed 32-bit decimal number ("-" and digits, no blanks); false for anything else.
bool SignedNumber(const std::string& text, int32_t* number) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 10 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const int64_t magnitude = std::stoll(digits);
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) {
    return false;
  }
  *number = static_cast<int32_t>(value);
  return true;
}

// A float in C's decimal notation, the whole text ("2.5", "-1e3"); false for anything else,
// NaN and infinities included.
bool FloatNumber(const std::string& text, float* number) {
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) {
    return false;
  }
  *number = value;
  return true;
}

// Splits text at every separator; an empty text has no part.
std::vector<std::string> Parts(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) {
    return parts;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) {
      return parts;
    }
    start = end + 1;
  }
}

// A user's 64-bit id: plain decimal digits, not 0.
bool UserId(const std::string& text, uint64_t* user) {
  if (text.empty() || text.size() > 20 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (value == 0 || (text.size() == 20 && text > "18446744073709551615")) {
    return false;
  }
  *user = value;
  return true;
}

// COURIER_SIM_ENTRIES: ID:RANK:SCORE[:DETAIL...] separated by commas, at most 64 details.
std::vector<SimSettings::Entry> Entries(const char* value) {
  std::vector<SimSettings::Entry> entries;
  for (const std::string& item : Parts(value, ',')) {
    const std::vector<std::string> fields = Parts(item, ':');
    SimSettings::Entry entry{0, 0, 0, {}};
    if (fields.size() < 3 || fields.size() > 3 + 64 || !UserId(fields[0], &entry.user) ||
        !SignedNumber(fields[1], &entry.rank) || !SignedNumber(fields[2], &entry.score)) {
      UsageError("COURIER_SIM_ENTRIES", value);
    }
    for (std::size_t i = 3; i < fields.size(); ++i) {
      int32_t detail = 0;
      if (!SignedNumber(fields[i], &detail)) {
        UsageError("COURIER_SIM_ENTRIES", value);
      }
      entry.details.push_back(detail);
    }
    entries.push_back(entry);
  }
  return entries;
}

// A name's text: the bytes as given, \\ for a backslash and \xNN for any byte (a comma, a control
// byte); anything else after a backslash is a usage error.
std::string NameText(const std::string& text, const char* variable, const char* value) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      name += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      name += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0 &&
               std::isxdigit(static_cast<unsigned char>(text[i + 3])) != 0) {
      const unsigned long byte = std::strtoul(text.substr(i + 2, 2).c_str(), nullptr, 16);
      if (byte == 0) {
        UsageError(variable, value);  // the platform's texts are C strings
      }
      name += static_cast<char>(byte);
      i += 3;
    } else {
      UsageError(variable, value);
    }
  }
  return name;
}

// COURIER_SIM_NAMES: ID=NAME (known at once) or ID@N=NAME (learnt at the N-th pump after it is
// asked for, N from 1), separated by commas.
std::vector<SimSettings::Name> Names(const char* value) {
  std::vector<SimSettings::Name> names;
  for (const std::string& item : Parts(value, ',')) {
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) {
      UsageError("COURIER_SIM_NAMES", value);
    }
    const std::string who = item.substr(0, equals);
    const std::size_t at = who.find('@');
    SimSettings::Name name{0, NameText(item.substr(equals + 1), "COURIER_SIM_NAMES", value), 0};
    if (!UserId(who.substr(0, at), &name.user)) {
      UsageError("COURIER_SIM_NAMES", value);
    }
    if (at != std::string::npos) {
      int32_t pump = 0;
      if (!SignedNumber(who.substr(at + 1), &pump) || pump < 1 || who[at + 1] == '-') {
        UsageError("COURIER_SIM_NAMES", value);
      }
      name.pump = static_cast<uint32_t>(pump);
    }
    names.push_back(name);
  }
  return names;
}

// COURIER_SIM_TITLES and COURIER_SIM_DESCRIPTIONS: NAME=TEXT, TEXT as a user's name is given.
std::vector<std::pair<std::string, std::string>> Texts(const char* variable, const char* value) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& [name, text] : Items(variable, value)) {
    texts.emplace_back(name, NameText(text, variable, value));
  }
  return texts;
}

// A list of achievement names separated by commas, none of them empty.
std::vector<std::string> NameList(const char* variable, const char* value) {
  std::vector<std::string> names = Parts(value, ',');
  for (const std::string& name : names) {
    if (name.empty()) {
      UsageError(variable, value);
    }
  }
  return names;
}

// Reads the settings of what the platform says of each achievement besides its state.
void ReadAchievementDetails(SimSettings* settings) {
  if (const char* value = std::getenv("COURIER_SIM_TITLES")) {
    settings->titlesGiven = true;
    settings->titles = Texts("COURIER_SIM_TITLES", value);
  }
  if (const char* value = std::getenv("COURIER_SIM_DESCRIPTIONS")) {
    settings->descriptionsGiven = true;
    settings->descriptions = Texts("COURIER_SIM_DESCRIPTIONS", value);
  }
  if (const char* value = std::getenv("COURIER_SIM_HIDDEN")) {
    settings->hiddenGiven = true;
    settings->hidden = NameList("COURIER_SIM_HIDDEN", value);
  }
  if (const char* value = std::getenv("COURIER_SIM_UNLOCK_TIMES")) {
    settings->unlockTimesGiven = true;
    for (const auto& [name, time] : Items("COURIER_SIM_UNLOCK_TIMES", value)) {
      if (time.empty() || time.size() > 10 ||
          time.find_first_not_of("0123456789") != std::string::npos ||
          std::stoull(time) > UINT32_MAX) {
        UsageError("COURIER_SIM_UNLOCK_TIMES", value);
      }
      settings->unlockTimes.emplace_back(name, static_cast<uint32_t>(std::stoull(time)));
    }
  }
  if (const char* value = std::getenv("COURIER_SIM_PERCENTAGES")) {
    settings->percentagesGiven = true;
    for (const auto& [name, percent] : Items("COURIER_SIM_PERCENTAGES", value)) {
      float share = 0;
      if (!FloatNumber(percent, &share)) {
        UsageError("COURIER_SIM_PERCENTAGES", value);
      }
      settings->percentages.emplace_back(name, share);
    }
  }
  if (const char* value = std::getenv("COURIER_SIM_GLOBAL_STATS")) {
    static const char* const kChoices[] = {"ok", "fail", "ioerror", "nocall", "never"};
    settings->globalStats =
        static_cast<GlobalStatsOutcome>(Choice("COURIER_SIM_GLOBAL_STATS", value, kChoices));
  }
  if (const char* value = std::getenv("COURIER_SIM_HISTORY_COUNT")) {
    settings->globalHistoryCountGiven = true;
    if (!SimParseInt32(value, &settings->globalHistoryCount)) {
      UsageError("COURIER_SIM_HISTORY_COUNT", value);
    }
  }
  if (const char* value = std::getenv("COURIER_SIM_PERCENTAGES_REQUEST")) {
    static const char* const kChoices[] = {"ok", "fail", "refused", "never"};
    settings->percentagesRequest =
        static_cast<PercentagesOutcome>(Choice("COURIER_SIM_PERCENTAGES_REQUEST", value, kChoices));
  }
}

// A plain decimal number from 1 to 4294967295 (the platform's uint32); false for anything else.
bool Dimension(const std::string& text, uint32_t* number) {
  if (text.empty() || text.size() > 10 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const unsigned long long value = std::stoull(text);
  if (value < 1 || value > UINT32_MAX) {
    return false;
  }
  *number = static_cast<uint32_t>(value);
  return true;
}

// Reads the settings of the achievements' icons.
void ReadIcons(SimSettings* settings) {
  if (const char* value = std::getenv("COURIER_SIM_ICONS")) {
    settings->iconsGiven = true;
    // NAME:WxH, the name up to the last colon.
    for (const std::string& item : Parts(value, ',')) {
      const std::size_t colon = item.rfind(':');
      const std::size_t times = item.find('x', colon == std::string::npos ? 0 : colon);
      SimSettings::Icon icon{item.substr(0, colon), 0, 0};
      if (colon == std::string::npos || colon == 0 || times == std::string::npos ||
          !Dimension(item.substr(colon + 1, times - colon - 1), &icon.width) ||
          !Dimension(item.substr(times + 1), &icon.height)) {
        UsageError("COURIER_SIM_ICONS", value);
      }
      settings->icons.push_back(icon);
    }
  }
  if (const char* value = std::getenv("COURIER_SIM_ICON_FETCH")) {
    static const char* const kChoices[] = {"ready", "later", "never"};
    settings->iconFetch = static_cast<IconFetch>(Choice("COURIER_SIM_ICON_FETCH", value, kChoices));
  }
  if (const char* value = std::getenv("COURIER_SIM_ICON_BROKEN")) {
    settings->brokenIcons = NameList("COURIER_SIM_ICON_BROKEN", value);
  }
}

// Reads the settings of the users' avatars.
void ReadAvatars(SimSettings* settings) {
  if (const char* value = std::getenv("COURIER_SIM_AVATARS")) {
    settings->avatarsGiven = true;
    if (*value != '\0') {
      for (const std::string& item : Parts(value, ',')) {
        uint64_t user = 0;
        if (!UserId(item, &user)) {
          UsageError("COURIER_SIM_AVATARS", value);
        }
        settings->avatars.push_back(user);
      }
    }
  }
  if (const char* value = std::getenv("COURIER_SIM_AVATAR_LOAD")) {
    static const char* const kChoices[] = {"ready", "later", "never"};
    settings->avatarLoad =
        static_cast<AvatarLoad>(Choice("COURIER_SIM_AVATAR_LOAD", value, kChoices));
  }
}

}  // namespace

SimSettings ParseSimSettings() {
  SimSettings settings;
  if (const char* value = std::getenv("COURIER_SIM_GAME")) {
    if (*value == '\0') {
      UsageError("COURIER_SIM_GAME", value);
    }
    settings.gameFile = value;
  }
  if (const char* value = std::getenv("COURIER_SIM_STATE")) {
    if (*value == '\0') {
      UsageError("COURIER_SIM_STATE", value);
    }
    settings.stateFile = value;
  }
  if (const char* value = std::getenv("COURIER_SIM_JOURNAL")) {
    if (*value == '\0') {
      UsageError("COURIER_SIM_JOURNAL", value);  // set, but to no path: no journal could be kept
    }
    settings.journal = value;
  }
  if (const char* value = std::getenv("COURIER_SIM_INIT")) {
    static const char* const kChoices[] = {"ok", "fail", "faillong", "failunterminated"};
    settings.init = static_cast<InitOutcome>(Choice("COURIER_SIM_INIT", value, kChoices));
  }
  if (const char* value = std::getenv("COURIER_SIM_INTERFACES")) {
    static const char* const kChoices[] = {"ok",        "missing", "nostats",
                                           "nofriends", "nouser",  "noutils"};
    const std::size_t choice = Choice("COURIER_SIM_INTERFACES", value, kChoices);
    settings.statsServed = choice == 0 || choice == 3 || choice == 4 || choice == 5;
    settings.friendsServed = choice == 0 || choice == 2 || choice == 4 || choice == 5;
    settings.userServed = choice != 1 && choice != 4;
    settings.utilsServed = choice != 1 && choice != 5;
  }
  if (const char* value = std::getenv("COURIER_SIM_FIND")) {
    static const char* const kChoices[] = {"found",  "notfound", "ioerror",     "nohandle",
                                           "nocall", "never",    "ioerrorempty"};
    settings.find = static_cast<FindOutcome>(Choice("COURIER_SIM_FIND", value, kChoices));
  }
  if (const char* value = std::getenv("COURIER_SIM_UPLOAD")) {
    static const char* const kChoices[] = {"ok", "fail", "ioerror", "nocall", "never"};
    settings.upload = static_cast<UploadOutcome>(Choice("COURIER_SIM_UPLOAD", value, kChoices));
  }
  if (const char* value = std::getenv("COURIER_SIM_LEADERBOARD")) {
    settings.leaderboard = Number("COURIER_SIM_LEADERBOARD", value, 1, UINT64_MAX);
    settings.leaderboardGiven = true;
  }
  if (const char* value = std::getenv("COURIER_SIM_PUMPS")) {
    settings.pumps = static_cast<uint32_t>(Number("COURIER_SIM_PUMPS", value, 1, 1000000));
  }
  if (const char* value = std::getenv("COURIER_SIM_OVERLAY_CLOSES_AFTER")) {
    settings.overlayCloses = std::string(value) != "never";
    if (settings.overlayCloses) {
      settings.overlayClosesAfter =
          static_cast<uint32_t>(Number("COURIER_SIM_OVERLAY_CLOSES_AFTER", value, 0, 1000000));
    }
  }
  if (const char* value = std::getenv("COURIER_SIM_ACHIEVEMENTS")) {
    settings.achievementsKnown = true;
    for (const auto& [name, state] : Items("COURIER_SIM_ACHIEVEMENTS", value)) {
      if (state != "locked" && state != "unlocked") {
        UsageError("COURIER_SIM_ACHIEVEMENTS", value);
      }
      settings.achievements.emplace_back(name, state == "unlocked");
    }
  }
  if (const char* value = std::getenv("COURIER_SIM_STATS")) {
    settings.statsKnown = true;
    for (const auto& [name, number] : Items("COURIER_SIM_STATS", value)) {
      static const std::string kFloatWithValue = "float:";
      SimSettings::Statistic statistic{name, false, 0, 0.0f};
      if (number == "float") {
        statistic.isFloat = true;
      } else if (number.compare(0, kFloatWithValue.size(), kFloatWithValue) == 0) {
        statistic.isFloat = true;
        if (!FloatNumber(number.substr(kFloatWithValue.size()), &statistic.floatValue)) {
          UsageError("COURIER_SIM_STATS", value);
        }
      } else if (!SignedNumber(number, &statistic.value)) {
        UsageError("COURIER_SIM_STATS", value);
      }
      settings.stats.push_back(statistic);
    }
  }
  static const char* const kOkOrRefused[] = {"ok", "refused"};
  if (const char* value = std::getenv("COURIER_SIM_RESET")) {
    settings.resetDone = Choice("COURIER_SIM_RESET", value, kOkOrRefused) == 0;
  }
  if (const char* value = std::getenv("COURIER_SIM_STORE")) {
    settings.storeDone = Choice("COURIER_SIM_STORE", value, kOkOrRefused) == 0;
  }
  if (const char* value = std::getenv("COURIER_SIM_REQUEST")) {
    static const char* const kChoices[] = {"ok", "nostats", "error", "refused", "never"};
    settings.request = static_cast<RequestOutcome>(Choice("COURIER_SIM_REQUEST", value, kChoices));
  }
  if (const char* value = std::getenv("COURIER_SIM_STORED")) {
    settings.storedGiven = true;
    static const char* const kChoices[] = {"ok", "invalidparam", "fail", "never"};
    settings.stored = static_cast<StoredOutcome>(Choice("COURIER_SIM_STORED", value, kChoices));
  }
  if (const char* value = std::getenv("COURIER_SIM_ENTRIES")) {
    settings.entriesGiven = true;
    settings.entries = Entries(value);
  }
  if (const char* value = std::getenv("COURIER_SIM_BOARD")) {
    settings.boardGiven = true;
    static const char* const kSorts[] = {"none", "ascending", "descending"};
    static const char* const kDisplays[] = {"none", "numeric", "seconds", "milliseconds"};
    const std::vector<std::string> fields = Parts(value, ':');
    if (fields.size() != 2 && fields.size() != 3) {
      UsageError("COURIER_SIM_BOARD", value);
    }
    settings.sort = -1;
    settings.display = -1;
    for (int32_t i = 0; i < 3; ++i) {
      settings.sort = fields[0] == kSorts[i] ? i : settings.sort;
    }
    for (int32_t i = 0; i < 4; ++i) {
      settings.display = fields[1] == kDisplays[i] ? i : settings.display;
    }
    if (settings.sort < 0 || settings.display < 0) {
      UsageError("COURIER_SIM_BOARD", value);
    }
    if (fields.size() == 3 &&
        (!SignedNumber(fields[2], &settings.entryCount) || settings.entryCount < 0)) {
      UsageError("COURIER_SIM_BOARD", value);
    }
  }
  if (const char* value = std::getenv("COURIER_SIM_DOWNLOAD")) {
    static const char* const kChoices[] = {"ok", "ioerror", "nocall", "never"};
    settings.download =
        static_cast<DownloadOutcome>(Choice("COURIER_SIM_DOWNLOAD", value, kChoices));
  }
  if (const char* value = std::getenv("COURIER_SIM_NAMES")) {
    settings.namesGiven = true;
    settings.names = Names(value);
  }
  ReadAchievementDetails(&settings);
  ReadIcons(&settings);
  if (const char* value = std::getenv("COURIER_SIM_USER_STATS")) {
    static const char* const kChoices[] = {"ok", "fail", "ioerror", "otheruser", "nocall", "never"};
    settings.userStats =
        static_cast<UserStatsOutcome>(Choice("COURIER_SIM_USER_STATS", value, kChoices));
  }
  ReadAvatars(&settings);
  if (const char* value = std::getenv("COURIER_SIM_PLAYER")) {
    settings.player = Number("COURIER_SIM_PLAYER", value, 1, UINT64_MAX);
    settings.playerGiven = true;
  }
  if (const char* value = std::getenv("COURIER_SIM_UPLOADED")) {
    static const char* const kChanged[] = {"unchanged", "changed"};
    const std::vector<std::string> fields = Parts(value, ':');
    if (fields.size() != 3 || !SignedNumber(fields[1], &settings.rankNew) ||
        !SignedNumber(fields[2], &settings.rankPrevious)) {
      UsageError("COURIER_SIM_UPLOADED", value);
    }
    if (fields[0] != kChanged[0] && fields[0] != kChanged[1]) {
      UsageError("COURIER_SIM_UPLOADED", value);
    }
    settings.scoreChanged = fields[0] == kChanged[1];
    settings.uploadedGiven = true;
  }
  if (const char* value = std::getenv("COURIER_SIM_PLAYERS_ONLINE")) {
    settings.playersOnline =
        static_cast<int32_t>(Number("COURIER_SIM_PLAYERS_ONLINE", value, 0, INT32_MAX));
    settings.playersOnlineGiven = true;
  }
  if (const char* value = std::getenv("COURIER_SIM_PLAYERS_COUNT")) {
    static const char* const kChoices[] = {"ok", "fail", "ioerror", "nocall", "never"};
    settings.playersCount =
        static_cast<PlayersOutcome>(Choice("COURIER_SIM_PLAYERS_COUNT", value, kChoices));
  }
  return settings;
}

namespace {

// Every variable the settings are read from.
const char* const kVariables[] = {
    "COURIER_SIM_GAME",          "COURIER_SIM_STATE",
    "COURIER_SIM_JOURNAL",       "COURIER_SIM_INIT",
    "COURIER_SIM_INTERFACES",    "COURIER_SIM_FIND",
    "COURIER_SIM_UPLOAD",        "COURIER_SIM_LEADERBOARD",
    "COURIER_SIM_PUMPS",         "COURIER_SIM_OVERLAY_CLOSES_AFTER",
    "COURIER_SIM_ACHIEVEMENTS",  "COURIER_SIM_STATS",
    "COURIER_SIM_RESET",         "COURIER_SIM_STORE",
    "COURIER_SIM_REQUEST",       "COURIER_SIM_STORED",
    "COURIER_SIM_ENTRIES",       "COURIER_SIM_BOARD",
    "COURIER_SIM_DOWNLOAD",      "COURIER_SIM_NAMES",
    "COURIER_SIM_TITLES",        "COURIER_SIM_DESCRIPTIONS",
    "COURIER_SIM_HIDDEN",        "COURIER_SIM_UNLOCK_TIMES",
    "COURIER_SIM_PERCENTAGES",   "COURIER_SIM_PERCENTAGES_REQUEST",
    "COURIER_SIM_ICONS",         "COURIER_SIM_ICON_FETCH",
    "COURIER_SIM_ICON_BROKEN",   "COURIER_SIM_PLAYER",
    "COURIER_SIM_UPLOADED",      "COURIER_SIM_PLAYERS_ONLINE",
    "COURIER_SIM_PLAYERS_COUNT", "COURIER_SIM_HISTORY_COUNT",
    "COURIER_SIM_GLOBAL_STATS",  "COURIER_SIM_USER_STATS",
    "COURIER_SIM_AVATARS",       "COURIER_SIM_AVATAR_LOAD",
};
constexpr std::size_t kVariableCount = sizeof kVariables / sizeof kVariables[0];

// The variables' raw values the cached settings were parsed from; unset is told from empty.
struct CachedSettings {
  bool parsed = false;
  uint64_t generation = 0;
  bool set[kVariableCount] = {};
  std::string values[kVariableCount];
  SimSettings settings;
};

CachedSettings& Cache() {
  static CachedSettings cache;
  return cache;
}

// Whether any variable has another value than the cache was parsed from.
bool VariablesChanged(const CachedSettings& cache) {
  for (std::size_t i = 0; i < kVariableCount; ++i) {
    const char* value = std::getenv(kVariables[i]);
    if ((value != nullptr) != cache.set[i] || (value != nullptr && cache.values[i] != value)) {
      return true;
    }
  }
  return false;
}

}  // namespace

const SimSettings& ReadSimSettings() {
  CachedSettings& cache = Cache();
  if (cache.parsed && !VariablesChanged(cache)) {
    return cache.settings;
  }
  for (std::size_t i = 0; i < kVariableCount; ++i) {
    const char* value = std::getenv(kVariables[i]);
    cache.set[i] = value != nullptr;
    cache.values[i] = value != nullptr ? value : "";
  }
  cache.settings = ParseSimSettings();
  cache.parsed = true;
  ++cache.generation;
  return cache.settings;
}

uint64_t SimSettingsGeneration() {
  ReadSimSettings();
  return Cache().generation;
}

void ForgetSimSettings() { Cache().parsed = false; }

bool SimParseInt32(const std::string& text, int32_t* number) { return SignedNumber(text, number); }

bool SimParseFloat(const std::string& text, float* number) { return FloatNumber(text, number); }

bool SimParseUser(const std::string& text, uint64_t* user) { return UserId(text, user); }
