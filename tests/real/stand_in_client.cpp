// A stand-in for the platform's client, for tests only: the released platform library loads it
// where it looks for the real client (steamclient.so, steamclient64.dll, steamclient.dll), so that
// courier's calls run through the released library's own code, call results included.
//
// Its answers are set per run by environment variables, in the simulated platform's style:
//
//   COURIER_CLIENT_JOURNAL       file every call is appended to, one line each (unset: none)
//   COURIER_CLIENT_ACHIEVEMENTS  NAME=locked|unlocked,...  the app's achievements
//   COURIER_CLIENT_STATS         NAME=VALUE|float|float:VALUE,...  the app's statistics
//                                (integer, float 0, float with a value; with either list set,
//                                names in neither are refused; achievements are counted and
//                                named in the order given; GetAchievement answers an
//                                achievement's state as the run's SetAchievement,
//                                ClearAchievement and ResetAllStats left it)
//   COURIER_CLIENT_REQUEST       ok|nostats|error|refused|never                 (ok)
//                                the player's statistics asked for: UserStatsReceived_t posted
//                                with result 1 (OK), 2 (no statistics yet) or 3 (error), the
//                                request refused, or answered with no callback ever
//   COURIER_CLIENT_RESET         ok|refused                                     (ok)
//   COURIER_CLIENT_STORE         ok|refused                                     (ok)
//   COURIER_CLIENT_STORED        ok|invalidparam|fail|never                     (ok)
//                                a store taken: UserStatsStored_t posted with result 1 (OK), 8
//                                (values rejected, the platform's sent back) or 2 (a failure), or
//                                never
//   COURIER_CLIENT_FIND          found|notfound|nohandle|ioerror|nocall|never   (found)
//   COURIER_CLIENT_UPLOAD        ok|fail|ioerror|nocall|never                   (ok)
//   COURIER_CLIENT_LEADERBOARD   handle of a found leaderboard                  (1001)
//   COURIER_CLIENT_ENTRIES       ID:RANK:SCORE[:DETAIL...],...  the board's entries, in order
//   COURIER_CLIENT_BOARD         SORT:DISPLAY (numbers)                          (2:1)
//   COURIER_CLIENT_NAMES         ID=NAME (known) or ID@=NAME (learnt: PersonaStateChange_t posted
//                                when it is asked for),...; a user not listed has no name; in
//                                NAME \\ is a backslash and \xNN any byte
//   COURIER_CLIENT_DOWNLOAD      ok|ioerror|nocall|never                        (ok)
//   COURIER_CLIENT_UPLOADED      CHANGED:NEW:PREVIOUS (numbers) a successful upload's answer
//                                                                               (0:0:0)
//   COURIER_CLIENT_PLAYER        the player's 64-bit id               (76561197960287930)
//   COURIER_CLIENT_TITLES        NAME=TEXT,...  achievements' titles ("name"; TEXT as NAMES')
//   COURIER_CLIENT_DESCRIPTIONS  NAME=TEXT,...  achievements' descriptions ("desc")
//   COURIER_CLIENT_HIDDEN        NAME=1,...     hidden achievements ("hidden" "1", else "0")
//   COURIER_CLIENT_UNLOCK_TIMES  NAME=SECONDS,...  unlocked achievements' times (none: 0)
//   COURIER_CLIENT_PERCENTAGES   NAME=PERCENT,...  players' shares (a C-locale float)
//   COURIER_CLIENT_PERCENTAGES_REQUEST  ok|fail|nocall|never                   (ok)
//                                the shares asked for: GlobalAchievementPercentagesReady_t with
//                                result 1 (OK) or 2 (a failure), call handle 0, or no result
//   COURIER_CLIENT_GLOBAL_INT    NAME=TOTAL[:V1:V2...],...  the app's aggregated integer
//                                statistics: GetGlobalStat's int64 total and the daily totals
//                                GetGlobalStatHistory gives, today's first (decimal)
//   COURIER_CLIENT_GLOBAL_FLOAT  NAME=TOTAL[:V1:V2...],...  the same for float ones (doubles, C
//                                locale; nan and inf taken)
//   COURIER_CLIENT_GLOBAL_REQUEST  ok|fail|ioerror|nocall|never                (ok)
//                                the totals asked for: GlobalStatsReceived_t with result 1 (OK)
//                                or 2 (a failure), or with the I/O failure flag, call handle 0,
//                                or no result; the totals are answered once an OK one is handed
//                                out, the history no longer than the days it asked for
//   COURIER_CLIENT_ICONS         NAME:WxH,...  the achievements with an icon, its size in pixels
//                                (1 to 4294967295 each); the icon of achievement i (its place in
//                                COURIER_CLIENT_ACHIEVEMENTS) in state s (1 unlocked) has handle
//                                2 * i + s + 1 and pixel (x, y) R = x, G = y, B = i * 16 + s * 128,
//                                A = 255 - (x + y) mod 2 * 55, each mod 256
//   COURIER_CLIENT_ICON_FETCH    ready|later|never                              (ready)
//                                GetAchievementIcon answers the handle of the current state's
//                                icon at once; or 0 until its UserAchievementIconFetched_t,
//                                posted at the first call, has been handed out; or 0 for ever
//   COURIER_CLIENT_ICON_BROKEN   NAME,...  icons with a size but no pixels (GetImageRGBA false)
//   COURIER_CLIENT_PLAYERS_ONLINE  the count of players online                 (1)
//   COURIER_CLIENT_PLAYERS_COUNT   ok|fail|ioerror|nocall|never                 (ok)
//                                NumberOfCurrentPlayers_t saying success and the count, no
//                                success (count 0), the count with the I/O-failure flag, call
//                                handle 0, or no result
//   COURIER_CLIENT_USER_REQUEST  ok|fail|ioerror|otheruser|nocall|never         (ok)
//                                RequestUserStats: a result that says OK (fail: Fail) for the
//                                player asked for (otheruser: for the next id), the I/O-failure
//                                flag (ioerror), call 0 (nocall), or no result ever (never)
//   COURIER_CLIENT_USER_ACHIEVEMENTS  NAME=SECONDS,...  another player's unlocked achievements,
//                                with their times (any other achievement of the app: locked)
//   COURIER_CLIENT_USER_STATS    NAME=VALUE|float:VALUE,...  another player's statistics (any
//                                other statistic of the app: its COURIER_CLIENT_STATS value)
//   COURIER_CLIENT_AVATARS       ID,...  the users with an avatar; the avatar of the user at place
//                                p of the list at size s (0 small 32, 1 medium 64, 2 large 184
//                                pixels a side) has handle 1000000 + 3 * p + s and pixel (x, y)
//                                R = x, G = y, B = p * 16 + s * 64, each mod 256, A = 255;
//                                any other user has none (0)
//   COURIER_CLIENT_AVATAR_LOAD   ready|later|never                              (ready)
//                                GetSmall/Medium/LargeFriendAvatar answer the handle at once; or
//                                -1 until its AvatarImageLoaded_t, posted at the first call for
//                                that user and size, has been handed out; or -1 for ever
//   COURIER_CLIENT_OVERLAY_CLOSES_AFTER  N|never                               (never)
//                                the overlay a call opened closes N pumps after the pump that
//                                handed out its GameOverlayActivated_t (active=1): then one with
//                                active=0 is posted
//
// Two callbacks are posted only when the released library says a binding is registered for them
// (through the function it gives Set_SteamAPI_CCheckCallbackRegisteredInProcess), as the
// platform's client spares a process the callbacks nobody in it listens to:
// UserAchievementStored_t, one for each achievement SetAchievement unlocked since the last store
// (progress 0 of 0) behind a UserStatsStored_t that says OK, and one for each
// IndicateAchievementProgress taken (its progress); and GameOverlayActivated_t, active=1 for each
// ActivateGameOverlay or ActivateGameOverlayToWebPage while the overlay is closed.
//
// A value it does not know ends the process with status 70. A call through a slot it does not
// serve is journalled as "unserved INTERFACE slot N" and ends the process with status 71, and so
// does a call result asked with a size or callback other than the platform's
// ("unexpected ..."): a release that asks something new, or a binding laid out wrongly, shows.
//
// Every slot number below comes from the public SDK headers, named beside it (release, file,
// line). The Windows libraries are built by MSVC (overloads in reverse order, a class returned
// through a hidden pointer, __thiscall on 32-bit, records packed to 8), the Linux one by GCC
// (declaration order, records packed to 4). This file shares nothing with courier's own
// declarations: it is a second reading of the headers, not a copy of courier's table.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#define CLIENT_EXPORT extern "C" __declspec(dllexport)
#define CLIENT_MSVC 1
#else
#include <unistd.h>
#define CLIENT_EXPORT extern "C" __attribute__((visibility("default")))
#define CLIENT_MSVC 0
#endif

#if defined(_WIN32) && defined(__i386__)
#define CLIENT_THISCALL __attribute__((thiscall))
#else
#define CLIENT_THISCALL
#endif

namespace {

constexpr int kUsageError = 70;
constexpr int kUnserved = 71;

// Handles the client gives out; distinct, so that one cannot be passed for the other unseen.
constexpr int32_t kPipe = 5;
constexpr int32_t kUser = 3;
constexpr uint32_t kAppId = 480;

// Callback identifiers: isteamutils.h (1.37, line 200) SteamAPICallCompleted_t is
// k_iSteamUtilsCallbacks (700) + 3; isteamuserstats.h (1.37, lines 316, 357 and 382)
// UserStatsReceived_t, LeaderboardFindResult_t and LeaderboardScoreUploaded_t are
// k_iSteamUserStatsCallbacks (1100) + 1, + 4 and + 6; line 328, UserStatsStored_t, + 2.
constexpr int kCallCompletedId = 703;
constexpr int kStatsReceivedId = 1101;
constexpr int kStatsStoredId = 1102;
constexpr int kFindResultId = 1104;
constexpr int kUploadResultId = 1106;
// isteamuserstats.h 1.37 line 369: LeaderboardScoresDownloaded_t is k_iSteamUserStatsCallbacks + 5;
// isteamfriends.h 1.37 line 409: PersonaStateChange_t is k_iSteamFriendsCallbacks (300) + 4.
constexpr int kDownloadResultId = 1105;
constexpr int kPersonaChangeId = 304;
// isteamuserstats.h 1.37 line 431 (1.60 and 1.62: line 442): GlobalAchievementPercentagesReady_t
// is k_iSteamUserStatsCallbacks + 10; line 417 (1.60 line 428, 1.62 line 430):
// UserAchievementIconFetched_t is + 9.
constexpr int kPercentagesReadyId = 1110;
// isteamuserstats.h 1.37 line 393 (1.60 line 404, 1.62 line 406): NumberOfCurrentPlayers_t is
// k_iSteamUserStatsCallbacks + 7: a success byte and the count (int32, at 4), 8 bytes under
// either packing.
constexpr int kPlayersCountedId = 1107;
constexpr int kPlayersCountedSize = 8;
constexpr int kPlayersCountedCountAt = 4;
constexpr int kIconFetchedId = 1109;
// isteamuserstats.h 1.37 line 468 (1.60 line 479, 1.62 line 468): GlobalStatsReceived_t is
// k_iSteamUserStatsCallbacks + 12.
constexpr int kGlobalStatsReceivedId = 1112;
// isteamuserstats.h 1.37 line 341 (1.60 line 352, 1.62 line 354): UserAchievementStored_t is
// k_iSteamUserStatsCallbacks + 3; isteamfriends.h 1.37 line 443 (1.60 line 520, 1.62 line 491):
// GameOverlayActivated_t is k_iSteamFriendsCallbacks + 31.
constexpr int kAchievementStoredId = 1103;
constexpr int kOverlayActivatedId = 331;
// isteamfriends.h 1.37 line 484 (1.60 line 564, 1.62 line 531): AvatarImageLoaded_t is
// k_iSteamFriendsCallbacks + 34.
constexpr int kAvatarLoadedId = 334;

// The result records' sizes and fields (isteamuserstats.h 1.37, lines 355-360 and 380-389):
// a 64-bit field after a byte starts at 8 when packed to 8 and at 4 when packed to 4.
constexpr int kFindSize = CLIENT_MSVC ? 16 : 12;
constexpr int kFindFoundAt = 8;
constexpr int kUploadHandleAt = CLIENT_MSVC ? 8 : 4;
constexpr int kUploadScoreAt = kUploadHandleAt + 8;
constexpr int kUploadSize = CLIENT_MSVC ? 32 : 28;
// isteamuserstats.h 1.37, lines 314-320, UserStatsReceived_t: the game (uint64), the result
// (EResult, at 8) and the user (CSteamID, 8 bytes: at 16 when packed to 8, at 12 when packed to 4).
constexpr int kStatsReceivedSize = CLIENT_MSVC ? 24 : 20;
constexpr int kStatsReceivedResultAt = 8;
constexpr int kStatsReceivedUserAt = CLIENT_MSVC ? 16 : 12;
// isteamuserstats.h 1.37, lines 326-331, UserStatsStored_t: the game (uint64) and the result
// (EResult, at 8): 12 bytes, 16 when packed to 8.
constexpr int kStatsStoredSize = CLIENT_MSVC ? 16 : 12;
constexpr int kStatsStoredResultAt = 8;
// isteamuserstats.h 1.37, lines 367-373: the board (uint64), the entries' handle (uint64, at 8) and
// their count (int, at 16).
constexpr int kDownloadSize = CLIENT_MSVC ? 24 : 20;
// isteamuserstats.h 1.37, lines 73-80, LeaderboardEntry_t: a CSteamID (steamclientpublic.h packs
// it to 1: 8 bytes, aligned to 1), rank, score and count of details (int32 at 8, 12, 16), then a
// UGCHandle_t (uint64): at 24 when packed to 8, at 20 when packed to 4.
constexpr int kEntrySize = CLIENT_MSVC ? 32 : 28;
// isteamfriends.h 1.37, lines 407-413: the user (uint64) and the change flags (int, at 8).
constexpr int kPersonaSize = CLIENT_MSVC ? 16 : 12;
// isteamuserstats.h 1.37, lines 429-435: the game (uint64) and the result (EResult, at 8): 12
// bytes, 16 when packed to 8.
constexpr int kPercentagesSize = CLIENT_MSVC ? 16 : 12;
constexpr int kPercentagesResultAt = 8;
// isteamuserstats.h 1.37, lines 466-471 (the same in 1.60 and 1.62): the game (uint64) and the
// result (EResult, at 8): 12 bytes, 16 when packed to 8.
constexpr int kGlobalStatsSize = CLIENT_MSVC ? 16 : 12;
constexpr int kGlobalStatsResultAt = 8;
// isteamuserstats.h 1.37, lines 415-422, UserAchievementIconFetched_t: the game (CGameID, a class
// packed to 1 by steamclientpublic.h), the name (char[128], at 8), whether achieved (bool, at 136)
// and the icon's handle (int, at 140): 144 bytes under either packing.
constexpr int kIconFetchedSize = 144;
constexpr int kIconNameAt = 8;
constexpr int kIconNameSize = 128;
constexpr int kIconAchievedAt = 136;
constexpr int kIconHandleAt = 140;
// isteamuserstats.h 1.37, lines 339-348 (1.60 lines 350-359, 1.62 lines 352-361, unchanged),
// UserAchievementStored_t: the game (uint64), whether a group achievement (bool, at 8), the name
// (char[128], at 9), the current and the maximum progress (uint32, at 140 and 144): 148 bytes,
// 152 when packed to 8.
constexpr int kAchievementStoredSize = CLIENT_MSVC ? 152 : 148;
constexpr int kAchievementGroupAt = 8;
constexpr int kAchievementNameAt = 9;
constexpr int kAchievementCurrentAt = 140;
constexpr int kAchievementMaxAt = 144;
// isteamfriends.h 1.62, lines 489-496 (1.60 lines 518-525), GameOverlayActivated_t: whether active
// (uint8), whether the user opened or closed it (bool, at 1), the app (uint32, at 4) and the
// overlay's process (uint32, at 8): 12 bytes under either packing. SDK 1.37 (lines 441-445)
// declares the first byte alone; this client posts the newer record to every release, as the
// platform's current client does.
constexpr int kOverlaySize = 12;
constexpr int kOverlayUserAt = 1;
constexpr int kOverlayAppAt = 4;
// isteamfriends.h 1.37, lines 482-489 (the same in 1.60 and 1.62), AvatarImageLoaded_t: the user
// (CSteamID, packed to 1), the image (int, at 8), its width and height (int, at 12 and 16): 20
// bytes under either packing.
constexpr int kAvatarLoadedSize = 20;
constexpr int kAvatarImageAt = 8;
constexpr int kAvatarWideAt = 12;
constexpr int kAvatarTallAt = 16;

// The bytes of a record, the largest one's size.
using RecordBytes = std::array<unsigned char, kAchievementStoredSize>;

// ---------------------------------------------------------------------------------------------
// Settings and journal

std::string Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value == nullptr ? fallback : value;
}

[[noreturn]] void Refuse(const char* name, const std::string& value) {
  std::fprintf(stderr, "%s: not a value the stand-in client knows: \"%s\"\n", name, value.c_str());
  std::fflush(stderr);
  std::_Exit(kUsageError);
}

std::string Quote(const char* text) {
  if (text == nullptr) {
    return "null";
  }
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p == '"' || *p == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(*p);
    } else if (*p >= 0x20 && *p <= 0x7E) {
      quoted += static_cast<char>(*p);
    } else {
      quoted += "\\x";
      quoted += kHex[*p >> 4];
      quoted += kHex[*p & 0x0F];
    }
  }
  return quoted + '"';
}

void Journal(const std::string& line) {
  const std::string path = Env("COURIER_CLIENT_JOURNAL", "");
  if (path.empty()) {
    return;
  }
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    Refuse("COURIER_CLIENT_JOURNAL", path);
  }
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

std::string Num(int64_t value) { return std::to_string(value); }
std::string Bool(bool value) { return value ? "true" : "false"; }

// The items of a list separated by commas, empty ones included; an empty list has none.
std::vector<std::string> CommaItems(const std::string& list) {
  std::vector<std::string> items;
  for (std::size_t start = 0; !list.empty() && start <= list.size();) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    items.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// NAME=VALUE,NAME=VALUE,... in the order given; a name given twice is refused.
std::vector<std::pair<std::string, std::string>> ReadPairs(const char* name) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::set<std::string> seen;
  const std::string list = Env(name, "");
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) {
      end = list.size();
    }
    const std::string item = list.substr(start, end - start);
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos || equals == 0 || !seen.insert(item.substr(0, equals)).second) {
      Refuse(name, list);
    }
    pairs.emplace_back(item.substr(0, equals), item.substr(equals + 1));
    start = end + 1;
  }
  return pairs;
}

std::string OneOf(const char* name, const char* fallback,
                  std::initializer_list<const char*> known) {
  std::string value = Env(name, fallback);
  for (const char* each : known) {
    if (value == each) {
      return value;
    }
  }
  Refuse(name, value);
}

// ---------------------------------------------------------------------------------------------
// Interface objects: a pointer to a table of functions, as the platform's compilers lay one out.

using Fn = void (*)();
constexpr std::size_t kSlots = 80;  // more than any interface served here declares

enum Interface {
  kClient017,
  kClient021,
  kUtils008,
  kUtils010,
  kUser019,
  kUser023,
  kUserStats011,
  kFriends015,
  kInterfaces
};
const char* const kInterfaceNames[kInterfaces] = {
    "ISteamClient017", "ISteamClient021", "ISteamUtils008",     "ISteamUtils010",
    "ISteamUser019",   "ISteamUser023",   "ISteamUserStats011", "ISteamFriends015"};

struct Object {
  const Fn* table;
};

// Every slot not served: journalled, then the process ends (the arguments are unknown, so on
// 32-bit Windows this function could not even return to its caller correctly).
template <int Which, std::size_t Slot>
CLIENT_THISCALL void Unserved(Object* /*self*/) {
  Journal(std::string("unserved ") + kInterfaceNames[Which] + " slot " + Num(Slot));
  std::_Exit(kUnserved);
}

template <int Which, std::size_t... Slot>
std::array<Fn, kSlots> UnservedTable(std::index_sequence<Slot...> /*slots*/) {
  return {{reinterpret_cast<Fn>(&Unserved<Which, Slot>)...}};
}

struct Served {
  std::size_t slot;
  Fn function;
};

template <int Which>
Object* MakeObject(std::initializer_list<Served> served) {
  static std::array<Fn, kSlots> table = UnservedTable<Which>(std::make_index_sequence<kSlots>());
  static Object object{table.data()};
  for (const Served& each : served) {
    table[each.slot] = each.function;
  }
  return &object;
}

template <typename Function>
Fn F(Function function) {
  return reinterpret_cast<Fn>(function);
}

// Picks the slot for the compiler that builds the real client.
constexpr std::size_t Slot(std::size_t msvc, std::size_t gcc) { return CLIENT_MSVC ? msvc : gcc; }

Object* UserStats();
Object* Friends();
Object* Utils(Interface which);
Object* User(Interface which);

// ---------------------------------------------------------------------------------------------
// Call results

// A message waiting for Steam_BGetCallback: a call's completion, or a callback posted as itself
// (call 0) with its record.
struct Pending {
  uint64_t call;
  int callback;
  RecordBytes record;
  int size;
  std::string line;                        // journalled when the message is handed out
  std::string icon;                        // the achievement whose icon it brings, if it is one
  std::pair<uint64_t, int> avatar{0, -1};  // the user and size whose avatar it brings, if any
};

struct State {
  uint64_t nextCall = 1;
  std::deque<Pending> ready;          // messages waiting for Steam_BGetCallback
  std::map<uint64_t, int> callbacks;  // every call handed out, and the result it brings
  std::map<uint64_t, int32_t> scores;
  std::set<uint64_t> made;              // finds that make a missing board
  std::vector<std::size_t> downloaded;  // the entries of the last download
  std::set<uint64_t> learnt;            // users whose name change has been posted
  RecordBytes handedOut{};              // the record of the message handed out last
  bool percentages = false;             // an OK answer to the shares has been handed out
  std::set<std::string> iconsAsked;     // achievements whose icon has been posted
  std::set<std::string> iconsFetched;   // ... and handed out
  // An OK answer to the totals handed out: the days it asked for (-1: none yet); and each call
  // for the totals with the days it asked for.
  int32_t globalDays = -1;
  std::map<uint64_t, int32_t> daysAsked;
  std::set<std::pair<uint64_t, int>> avatarsAsked;   // avatars (user, size) whose load is posted
  std::set<std::pair<uint64_t, int>> avatarsLoaded;  // ... and handed out
  // The library's answer to whether a callback has a binding registered in this process.
  uint32_t (*registered)(int callback) = nullptr;
  std::vector<std::string> unlocked;     // achievements unlocked since the last store, in order
  std::map<std::string, bool> achieved;  // achievements set (true) or cleared in this run
  uint64_t pumps = 0;                    // pumps ended: Steam_BGetCallback found nothing
  bool overlayOpen = false;              // opened by a call and not closed yet
  bool overlayCloses = false;            // ... and it closes once `pumps` reaches overlayClosesAt
  uint64_t overlayClosesAt = 0;

  // RequestUserStats' calls, each with the player it asks for, and the players whose statistics
  // came, OK.
  std::map<uint64_t, uint64_t> usersAsked;
  std::set<uint64_t> usersReceived;
};

State& Shared() {
  static State state;
  return state;
}

// Hands out the next call handle; its completion is queued unless the run says it never comes.
uint64_t StartCall(int callback, bool never) {
  State& state = Shared();
  const uint64_t call = state.nextCall++;
  state.callbacks[call] = callback;
  if (!never) {
    state.ready.push_back({call, callback, {}, 0, "", ""});
  }
  return call;
}

// Posts a callback: the library finds it at its next Steam_BGetCallback and hands it to the
// bindings registered for its identifier.
void Post(int callback, const RecordBytes& record, int size, std::string line,
          std::string icon = "", std::pair<uint64_t, int> avatar = {0, -1}) {
  Shared().ready.push_back({0, callback, record, size, std::move(line), std::move(icon), avatar});
}

// Posts a callback only when the library says a binding is registered for it.
void PostHeard(int callback, const RecordBytes& record, int size, std::string line) {
  const auto registered = Shared().registered;
  if (registered != nullptr && registered(callback) != 0) {
    Post(callback, record, size, std::move(line));
  }
}

// steam_api_internal.h (1.62, lines 192-198; isteamuser.h in 1.37, lines 24-30): CallbackMsg_t,
// packed as the library's callback records are.
#if CLIENT_MSVC
#pragma pack(push, 8)
#else
#pragma pack(push, 4)
#endif
struct CallbackMsg {
  int32_t user;
  int callback;
  unsigned char* param;
  int paramSize;
};
#pragma pack(pop)

// ---------------------------------------------------------------------------------------------
// ISteamClient: the same slots in versions 017 (isteamclient.h 1.37) and 021 (1.60 and 1.62)
// up to slot 19; no overloads, so MSVC and GCC agree.

// Lines of isteamclient.h: SDK 1.37 for version 017, then SDK 1.62 (the same in 1.60) for 021.

// 1.37 line 126, 1.62 line 32: CreateSteamPipe()
CLIENT_THISCALL int32_t CreateSteamPipe(Object* /*self*/) {
  Journal("CreateSteamPipe -> " + Num(kPipe));
  return kPipe;
}

// 1.37 line 130, 1.62 line 36: BReleaseSteamPipe(pipe)
CLIENT_THISCALL bool BReleaseSteamPipe(Object* /*self*/, int32_t pipe) {
  Journal("BReleaseSteamPipe " + Num(pipe));
  return true;
}

// 1.37 line 135, 1.62 line 41: ConnectToGlobalUser(pipe)
CLIENT_THISCALL int32_t ConnectToGlobalUser(Object* /*self*/, int32_t pipe) {
  Journal("ConnectToGlobalUser " + Num(pipe) + " -> " + Num(kUser));
  return kUser;
}

// 1.37 line 143, 1.62 line 49: ReleaseUser(pipe, user)
CLIENT_THISCALL void ReleaseUser(Object* /*self*/, int32_t pipe, int32_t user) {
  Journal("ReleaseUser " + Num(pipe) + " " + Num(user));
}

std::string Asked(const char* event, int32_t user, int32_t pipe, const char* version) {
  return std::string(event) + " " + Num(user) + " " + Num(pipe) + " " + Quote(version);
}

bool Is(const char* version, const char* name) {
  return version != nullptr && std::strcmp(version, name) == 0;
}

// 1.37 line 146, 1.62 line 52: GetISteamUser(user, pipe, version)
CLIENT_THISCALL Object* GetISteamUser(Object* /*self*/, int32_t user, int32_t pipe,
                                      const char* version) {
  Journal(Asked("GetISteamUser", user, pipe, version));
  if (Is(version, "SteamUser019")) {
    return User(kUser019);
  }
  return Is(version, "SteamUser023") ? User(kUser023) : nullptr;
}

// 1.37 line 156, 1.62 line 62: GetISteamFriends(user, pipe, version)
CLIENT_THISCALL Object* GetISteamFriends(Object* /*self*/, int32_t user, int32_t pipe,
                                         const char* version) {
  Journal(Asked("GetISteamFriends", user, pipe, version));
  return Is(version, "SteamFriends015") ? Friends() : nullptr;
}

// 1.37 line 159, 1.62 line 65: GetISteamUtils(pipe, version)
CLIENT_THISCALL Object* GetISteamUtils(Object* /*self*/, int32_t pipe, const char* version) {
  Journal("GetISteamUtils " + Num(pipe) + " " + Quote(version));
  if (Is(version, "SteamUtils008")) {
    return Utils(kUtils008);
  }
  return Is(version, "SteamUtils010") ? Utils(kUtils010) : nullptr;
}

// 1.37 line 168, 1.62 line 74: GetISteamGenericInterface(user, pipe, version); the newer
// libraries ask for most interfaces through it.
CLIENT_THISCALL Object* GetISteamGenericInterface(Object* /*self*/, int32_t user, int32_t pipe,
                                                  const char* version) {
  Journal(Asked("GetISteamGenericInterface", user, pipe, version));
  if (Is(version, "SteamUtils010")) {
    return Utils(kUtils010);
  }
  if (Is(version, "SteamUser023")) {
    return User(kUser023);
  }
  return nullptr;
}

// 1.37 line 171, 1.62 line 77: GetISteamUserStats(user, pipe, version)
CLIENT_THISCALL Object* GetISteamUserStats(Object* /*self*/, int32_t user, int32_t pipe,
                                           const char* version) {
  Journal(Asked("GetISteamUserStats", user, pipe, version));
  return Is(version, "STEAMUSERSTATS_INTERFACE_VERSION011") ? UserStats() : nullptr;
}

// 1.37 line 204 (slot 22), 1.62 line 113 (slot 23): BShutdownIfAllPipesClosed()
CLIENT_THISCALL bool BShutdownIfAllPipesClosed(Object* /*self*/) {
  Journal("BShutdownIfAllPipesClosed");
  return true;
}

// 1.37 line 213 (slot 25), 1.62 line 119 (slot 25): GetISteamController; 1.62 line 148
// (slot 36): GetISteamInput. No controller here: no interface.
CLIENT_THISCALL Object* GetISteamController(Object* /*self*/, int32_t user, int32_t pipe,
                                            const char* version) {
  Journal(Asked("GetISteamController", user, pipe, version));
  return nullptr;
}

CLIENT_THISCALL Object* GetISteamInput(Object* /*self*/, int32_t user, int32_t pipe,
                                       const char* version) {
  Journal(Asked("GetISteamInput", user, pipe, version));
  return nullptr;
}

// 1.37 line 233 (slot 33), 1.62 line 136 (slot 32):
// Set_SteamAPI_CCheckCallbackRegisteredInProcess(function)
// (SteamAPI_CheckCallbackRegistered_t: isteamclient.h 1.37 line 80, steam_api_common.h 1.62 line
// 73: uint32 (int callback), the C calling convention).
CLIENT_THISCALL void SetCheckCallbackRegistered(Object* /*self*/, uint32_t (*function)(int)) {
  Journal(std::string("Set_SteamAPI_CCheckCallbackRegisteredInProcess ") +
          (function == nullptr ? "null" : "function"));
  Shared().registered = function;
}

Object* Client(Interface which) {
  const bool old = which == kClient017;
  const std::initializer_list<Served> common = {
      {0, F(&CreateSteamPipe)},     {1, F(&BReleaseSteamPipe)},
      {2, F(&ConnectToGlobalUser)}, {4, F(&ReleaseUser)},
      {5, F(&GetISteamUser)},       {8, F(&GetISteamFriends)},
      {9, F(&GetISteamUtils)},      {12, F(&GetISteamGenericInterface)},
      {13, F(&GetISteamUserStats)}, {25, F(&GetISteamController)}};
  if (old) {
    Object* object = MakeObject<kClient017>(common);
    MakeObject<kClient017>(
        {{22, F(&BShutdownIfAllPipesClosed)}, {33, F(&SetCheckCallbackRegistered)}});
    return object;
  }
  Object* object = MakeObject<kClient021>(common);
  MakeObject<kClient021>({{23, F(&BShutdownIfAllPipesClosed)},
                          {32, F(&SetCheckCallbackRegistered)},
                          {36, F(&GetISteamInput)}});
  return object;
}

// ---------------------------------------------------------------------------------------------
// ISteamUtils 008 (isteamutils.h 1.37) and 010 (1.60, 1.62): the same slots for these two.

// 1.37 line 86, 1.62 line 95 (slot 9): GetAppID()
CLIENT_THISCALL uint32_t GetAppID(Object* /*self*/) {
  Journal("GetAppID -> " + Num(kAppId));
  return kAppId;
}

// 1.37 line 99, 1.62 line 108 (slot 14): RunFrame()
CLIENT_THISCALL void UtilsRunFrame(Object* /*self*/) { Journal("RunFrame"); }

// Declared here, served below with the achievements' icons.
CLIENT_THISCALL bool GetImageSize(Object* self, int image, uint32_t* width, uint32_t* height);
CLIENT_THISCALL bool GetImageRGBA(Object* self, int image, uint8_t* destination,
                                  int destinationSize);

Object* Utils(Interface which) {
  // 1.37 lines 72 and 77, 1.62 lines 81 and 86 (slots 5 and 6): GetImageSize, GetImageRGBA.
  const std::initializer_list<Served> served = {
      {5, F(&GetImageSize)}, {6, F(&GetImageRGBA)}, {9, F(&GetAppID)}, {14, F(&UtilsRunFrame)}};
  return which == kUtils008 ? MakeObject<kUtils008>(served) : MakeObject<kUtils010>(served);
}

// ---------------------------------------------------------------------------------------------
// ISteamUser 019 (isteamuser.h 1.37) and 023 (1.60, 1.62): GetSteamID is slot 2 in both
// (1.37 line 52, 1.62 line 33). It returns CSteamID, an 8-byte class: MSVC returns a class
// through a hidden pointer passed after the object, GCC returns this one in a register.

uint64_t PlayerId();  // COURIER_CLIENT_PLAYER

#if CLIENT_MSVC
CLIENT_THISCALL uint64_t* GetSteamID(Object* /*self*/, uint64_t* result) {
  Journal("GetSteamID");
  *result = PlayerId();
  return result;
}
#else
uint64_t GetSteamID(Object* /*self*/) {
  Journal("GetSteamID");
  return PlayerId();
}
#endif

Object* User(Interface which) {
  const std::initializer_list<Served> served = {{2, F(&GetSteamID)}};
  return which == kUser019 ? MakeObject<kUser019>(served) : MakeObject<kUser023>(served);
}

// ---------------------------------------------------------------------------------------------
// ISteamUserStats 011 (isteamuserstats.h 1.37): what courier and courier-doctor call.

// A statistic of the app: an integer, or a float.
struct Stat {
  bool isFloat;
  int32_t integer;
  float real;
};

// VALUE (an integer), float (a float, 0) or float:VALUE (a float, C-locale decimal).
Stat ReadStat(const std::string& text, const std::string& list) {
  Stat stat{text.rfind("float", 0) == 0, 0, 0.0F};
  if (text == "float") {
    return stat;
  }
  const char* number = text.c_str();
  char* end = nullptr;
  if (text.rfind("float:", 0) == 0) {
    number += 6;
    stat.real = std::strtof(number, &end);
  } else {
    stat.integer = static_cast<int32_t>(std::strtol(number, &end, 10));
  }
  if (*number == 0 || *end != 0) {
    Refuse("COURIER_CLIENT_STATS", list);
  }
  return stat;
}

struct Answers {
  std::vector<std::pair<std::string, std::string>> achievementList =
      ReadPairs("COURIER_CLIENT_ACHIEVEMENTS");
  std::map<std::string, std::string> achievements{achievementList.begin(), achievementList.end()};
  std::map<std::string, Stat> stats = ReadStats();
  // Without either list every name is taken, as by an app that has them all.
  bool listed = std::getenv("COURIER_CLIENT_ACHIEVEMENTS") != nullptr ||
                std::getenv("COURIER_CLIENT_STATS") != nullptr;
  bool resetRefused = OneOf("COURIER_CLIENT_RESET", "ok", {"ok", "refused"}) == "refused";
  bool storeRefused = OneOf("COURIER_CLIENT_STORE", "ok", {"ok", "refused"}) == "refused";
  std::string stored =
      OneOf("COURIER_CLIENT_STORED", "ok", {"ok", "invalidparam", "fail", "never"});
  std::string request =
      OneOf("COURIER_CLIENT_REQUEST", "ok", {"ok", "nostats", "error", "refused", "never"});
  std::string find = OneOf("COURIER_CLIENT_FIND", "found",
                           {"found", "notfound", "nohandle", "ioerror", "nocall", "never"});
  std::string upload =
      OneOf("COURIER_CLIENT_UPLOAD", "ok", {"ok", "fail", "ioerror", "nocall", "never"});
  uint64_t leaderboard = ReadLeaderboard();
  struct Entry {
    uint64_t user;
    int32_t rank;
    int32_t score;
    std::vector<int32_t> details;
  };
  std::vector<Entry> entries = ReadEntries();
  std::vector<int64_t> board = Numbers("COURIER_CLIENT_BOARD", "2:1", 2);
  std::map<uint64_t, std::pair<std::string, bool>> names = ReadNames();  // name, learnt later
  std::string download =
      OneOf("COURIER_CLIENT_DOWNLOAD", "ok", {"ok", "ioerror", "nocall", "never"});
  std::vector<int64_t> uploaded = Numbers("COURIER_CLIENT_UPLOADED", "0:0:0", 3);
  uint64_t player = Numbers("COURIER_CLIENT_PLAYER", "76561197960287930", 1)[0];
  std::map<std::string, std::string> titles = Texts("COURIER_CLIENT_TITLES");
  std::map<std::string, std::string> descriptions = Texts("COURIER_CLIENT_DESCRIPTIONS");
  std::map<std::string, std::string> hidden = Texts("COURIER_CLIENT_HIDDEN");
  std::map<std::string, std::string> unlockTimes = Texts("COURIER_CLIENT_UNLOCK_TIMES");
  std::map<std::string, std::string> percentages = Texts("COURIER_CLIENT_PERCENTAGES");
  std::string percentagesRequest =
      OneOf("COURIER_CLIENT_PERCENTAGES_REQUEST", "ok", {"ok", "fail", "nocall", "never"});
  std::map<std::string, std::string> globalInt = Texts("COURIER_CLIENT_GLOBAL_INT");
  std::map<std::string, std::string> globalFloat = Texts("COURIER_CLIENT_GLOBAL_FLOAT");
  std::string globalRequest =
      OneOf("COURIER_CLIENT_GLOBAL_REQUEST", "ok", {"ok", "fail", "ioerror", "nocall", "never"});
  struct Icon {
    uint32_t width;
    uint32_t height;
  };
  std::map<std::string, Icon> icons = ReadIcons();
  std::string iconFetch = OneOf("COURIER_CLIENT_ICON_FETCH", "ready", {"ready", "later", "never"});
  std::set<std::string> brokenIcons = ReadNameList("COURIER_CLIENT_ICON_BROKEN");
  int32_t playersOnline = static_cast<int32_t>(Numbers("COURIER_CLIENT_PLAYERS_ONLINE", "1", 1)[0]);
  std::string playersCount =
      OneOf("COURIER_CLIENT_PLAYERS_COUNT", "ok", {"ok", "fail", "ioerror", "nocall", "never"});
  // Pumps from the overlay's opening to its closing; -1: it never closes.
  int64_t overlayClosesAfter = ReadClosesAfter();
  std::string userRequest = OneOf("COURIER_CLIENT_USER_REQUEST", "ok",
                                  {"ok", "fail", "ioerror", "otheruser", "nocall", "never"});
  std::map<std::string, std::string> userAchievements = Texts("COURIER_CLIENT_USER_ACHIEVEMENTS");
  std::map<std::string, Stat> userStats = ReadUserStats();

  static std::map<std::string, Stat> ReadUserStats() {
    std::map<std::string, Stat> stats;
    for (const auto& [name, value] : ReadPairs("COURIER_CLIENT_USER_STATS")) {
      stats[name] = ReadStat(value, Env("COURIER_CLIENT_USER_STATS", ""));
    }
    return stats;
  }

  std::vector<uint64_t> avatars = ReadAvatars();
  std::string avatarLoad =
      OneOf("COURIER_CLIENT_AVATAR_LOAD", "ready", {"ready", "later", "never"});

  // ID,...: each a decimal user id.
  static std::vector<uint64_t> ReadAvatars() {
    std::vector<uint64_t> users;
    const std::string list = Env("COURIER_CLIENT_AVATARS", "");
    for (const std::string& item : CommaItems(list)) {
      char* end = nullptr;
      const unsigned long long user = std::strtoull(item.c_str(), &end, 10);
      if (item.empty() || *end != 0 || item[0] == '-') {
        Refuse("COURIER_CLIENT_AVATARS", list);
      }
      users.push_back(user);
    }
    return users;
  }

  // N (0 or more) or never (-1).
  static int64_t ReadClosesAfter() {
    const char* name = "COURIER_CLIENT_OVERLAY_CLOSES_AFTER";
    const std::string text = Env(name, "never");
    if (text == "never") {
      return -1;
    }
    const int64_t pumps = Numbers(name, "", 1)[0];
    if (text[0] == '-' || pumps < 0) {
      Refuse(name, text);
    }
    return pumps;
  }

  // NAME,NAME,...
  static std::set<std::string> ReadNameList(const char* name) {
    std::set<std::string> names;
    for (const std::string& item : CommaItems(Env(name, ""))) {
      if (item.empty()) {
        Refuse(name, Env(name, ""));
      }
      names.insert(item);
    }
    return names;
  }

  // NAME:WxH,...: the name up to the last colon, each side 1 to 4294967295.
  static std::map<std::string, Icon> ReadIcons() {
    std::map<std::string, Icon> icons;
    const std::string list = Env("COURIER_CLIENT_ICONS", "");
    for (const std::string& item : CommaItems(list)) {
      const std::size_t colon = item.rfind(':');
      const std::size_t times = item.find('x', colon == std::string::npos ? 0 : colon);
      if (colon == std::string::npos || colon == 0 || times == std::string::npos) {
        Refuse("COURIER_CLIENT_ICONS", list);
      }
      const std::vector<int64_t> width =
          NumbersIn("COURIER_CLIENT_ICONS", item.substr(colon + 1, times - colon - 1), 1);
      const std::vector<int64_t> height =
          NumbersIn("COURIER_CLIENT_ICONS", item.substr(times + 1), 1);
      if (width[0] < 1 || width[0] > UINT32_MAX || height[0] < 1 || height[0] > UINT32_MAX) {
        Refuse("COURIER_CLIENT_ICONS", list);
      }
      icons[item.substr(0, colon)] = {static_cast<uint32_t>(width[0]),
                                      static_cast<uint32_t>(height[0])};
    }
    return icons;
  }

  static std::map<std::string, std::string> Texts(const char* name) {
    std::map<std::string, std::string> texts;
    for (const auto& [key, text] : ReadPairs(name)) {
      texts[key] = Unescaped(text);
    }
    return texts;
  }

  // Colon-separated decimal numbers, signed or not (a 64-bit id is one), exactly `count` of them
  // (0: at least one).
  static std::vector<int64_t> NumbersIn(const char* name, const std::string& text,
                                        std::size_t count) {
    std::vector<int64_t> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(':', start);
      end = end == std::string::npos ? text.size() : end;
      const std::string field = text.substr(start, end - start);
      char* after = nullptr;
      const bool negative = !field.empty() && field[0] == '-';
      numbers.push_back(negative ? static_cast<int64_t>(std::strtoll(field.c_str(), &after, 10))
                                 : static_cast<int64_t>(std::strtoull(field.c_str(), &after, 10)));
      if (field.empty() || *after != 0) {
        Refuse(name, Env(name, text.c_str()));
      }
      start = end + 1;
    }
    if (count != 0 && numbers.size() != count) {
      Refuse(name, Env(name, text.c_str()));
    }
    return numbers;
  }

  static std::vector<int64_t> Numbers(const char* name, const char* fallback, std::size_t count) {
    return NumbersIn(name, Env(name, fallback), count);
  }

  static std::vector<Entry> ReadEntries() {
    std::vector<Entry> entries;
    const std::string list = Env("COURIER_CLIENT_ENTRIES", "");
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t end = list.find(',', start);
      end = end == std::string::npos ? list.size() : end;
      const std::string item = list.substr(start, end - start);
      const std::vector<int64_t> fields = NumbersIn("COURIER_CLIENT_ENTRIES", item, 0);
      if (fields.size() < 3) {
        Refuse("COURIER_CLIENT_ENTRIES", list);
      }
      Entry entry{static_cast<uint64_t>(fields[0]),
                  static_cast<int32_t>(fields[1]),
                  static_cast<int32_t>(fields[2]),
                  {}};
      for (std::size_t i = 3; i < fields.size(); ++i) {
        entry.details.push_back(static_cast<int32_t>(fields[i]));
      }
      entries.push_back(entry);
      start = end + 1;
    }
    return entries;
  }

  // A name as given: "\\\\" a backslash, "\\xNN" any byte, so that the variable stays ASCII (Wine
  // hands a Windows program its environment in the ANSI code page, not as the bytes set).
  static std::string Unescaped(const std::string& text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
        name += '\\';
        ++i;
      } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
        name += static_cast<char>(std::strtoul(text.substr(i + 2, 2).c_str(), nullptr, 16));
        i += 3;
      } else {
        name += text[i];
      }
    }
    return name;
  }

  static std::map<uint64_t, std::pair<std::string, bool>> ReadNames() {
    std::map<uint64_t, std::pair<std::string, bool>> names;
    for (const auto& [who, name] : ReadPairs("COURIER_CLIENT_NAMES")) {
      const bool later = who.back() == '@';
      const std::string id = later ? who.substr(0, who.size() - 1) : who;
      char* end = nullptr;
      const unsigned long long user = std::strtoull(id.c_str(), &end, 10);
      if (id.empty() || *end != 0) {
        Refuse("COURIER_CLIENT_NAMES", Env("COURIER_CLIENT_NAMES", ""));
      }
      names[user] = {Unescaped(name), later};
    }
    return names;
  }

  static std::map<std::string, Stat> ReadStats() {
    std::map<std::string, Stat> stats;
    for (const auto& [name, value] : ReadPairs("COURIER_CLIENT_STATS")) {
      stats[name] = ReadStat(value, Env("COURIER_CLIENT_STATS", ""));
    }
    return stats;
  }

  static uint64_t ReadLeaderboard() {
    const std::string text = Env("COURIER_CLIENT_LEADERBOARD", "1001");
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || value == 0 || text[0] == '-') {
      Refuse("COURIER_CLIENT_LEADERBOARD", text);
    }
    return value;
  }
};

const Answers& Given() {
  static const Answers answers;
  return answers;
}

uint64_t PlayerId() { return Given().player; }

bool KnownAchievement(const char* name) {
  const Answers& given = Given();
  return !given.listed || given.achievements.count(name == nullptr ? "" : name) != 0;
}

// The statistic of that name, or null.
const Stat* FindStat(const char* name) {
  const auto found = Given().stats.find(name == nullptr ? "" : name);
  return found == Given().stats.end() ? nullptr : &found->second;
}

// A statistic of one kind may be set: with no lists given, any name may.
bool Settable(const char* name, bool isFloat) {
  const Stat* stat = FindStat(name);
  return !Given().listed || (stat != nullptr && stat->isFloat == isFloat);
}

// The shortest text that reads back as the same float (C locale, as this client never sets one).
std::string FloatText(float value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-inf" : "inf";
  }
  char text[32] = {};
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) {
      break;
    }
  }
  return text;
}

// An operation's journal line, with " -> false" when the client refused it.
bool Answered(const std::string& line, bool done) {
  Journal(done ? line : line + " -> false");
  return done;
}

// line 93: RequestCurrentStats(); its answer comes as a UserStatsReceived_t callback (line 92).
CLIENT_THISCALL bool RequestCurrentStats(Object* /*self*/) {
  const std::string& request = Given().request;
  if (request != "refused" && request != "never") {
    const int32_t result = request == "ok" ? 1 : request == "nostats" ? 2 : 3;
    const uint64_t game = kAppId;
    RecordBytes record{};
    std::memcpy(record.data(), &game, sizeof game);
    std::memcpy(record.data() + kStatsReceivedResultAt, &result, sizeof result);
    const uint64_t player = PlayerId();
    std::memcpy(record.data() + kStatsReceivedUserAt, &player, sizeof player);
    Post(kStatsReceivedId, record, kStatsReceivedSize,
         "deliver UserStatsReceived_t result=" + Num(result));
  }
  return Answered("RequestCurrentStats", request != "refused");
}

// line 96: GetStat(name, int32*); MSVC puts it after its float overload of line 97.
CLIENT_THISCALL bool GetStatInt32(Object* /*self*/, const char* name, int32_t* value) {
  Journal("GetStat " + Quote(name));
  const Stat* stat = FindStat(name);
  if (stat == nullptr || stat->isFloat) {
    return false;
  }
  *value = stat->integer;
  return true;
}

// line 97: GetStat(name, float*); MSVC puts it first of the two.
CLIENT_THISCALL bool GetStatFloat(Object* /*self*/, const char* name, float* value) {
  Journal("GetStat " + Quote(name) + " float");
  const Stat* stat = FindStat(name);
  if (stat == nullptr || !stat->isFloat) {
    return false;
  }
  *value = stat->real;
  return true;
}

// line 100: SetStat(name, int32); MSVC puts it after its float overload of line 101.
CLIENT_THISCALL bool SetStatInt32(Object* /*self*/, const char* name, int32_t value) {
  return Answered("SetStat " + Quote(name) + " " + Num(value), Settable(name, false));
}

// line 101: SetStat(name, float); MSVC puts it first of the two. On 32-bit Windows the float is
// pushed as 4 bytes and popped by this function.
CLIENT_THISCALL bool SetStatFloat(Object* /*self*/, const char* name, float value) {
  return Answered("SetStat " + Quote(name) + " float " + FloatText(value), Settable(name, true));
}

// An achievement's state: as this run set or cleared it, or as the run gives it.
bool Achieved(const std::string& name, const std::string& given) {
  const auto changed = Shared().achieved.find(name);
  return changed != Shared().achieved.end() ? changed->second : given == "unlocked";
}

// line 105: GetAchievement(name, bool*)
CLIENT_THISCALL bool GetAchievement(Object* /*self*/, const char* name, bool* achieved) {
  Journal("GetAchievement " + Quote(name));
  const auto found = Given().achievements.find(name == nullptr ? "" : name);
  if (found == Given().achievements.end()) {
    return false;
  }
  *achieved = Achieved(found->first, found->second);
  return true;
}

// The achievements unlocked since the last store: one the run gives as unlocked already is not.
void Unlocked(const char* name, bool set) {
  const std::string key = name == nullptr ? "" : name;
  Shared().achieved[key] = set;
  std::vector<std::string>& unlocked = Shared().unlocked;
  unlocked.erase(std::remove(unlocked.begin(), unlocked.end(), key), unlocked.end());
  const auto given = Given().achievements.find(key);
  if (set && (given == Given().achievements.end() || given->second != "unlocked")) {
    unlocked.push_back(key);
  }
}

// UserAchievementStored_t for the achievement: progress 0 of 0 for one unlocked.
void PostAchievementStored(const char* name, uint32_t current, uint32_t max) {
  const uint64_t game = kAppId;
  RecordBytes record{};
  std::memcpy(record.data(), &game, sizeof game);
  record[kAchievementGroupAt] = 0;
  const std::size_t length = name == nullptr ? 0 : std::strlen(name);
  std::memcpy(record.data() + kAchievementNameAt, name == nullptr ? "" : name,
              std::min<std::size_t>(length, kIconNameSize - 1));
  std::memcpy(record.data() + kAchievementCurrentAt, &current, sizeof current);
  std::memcpy(record.data() + kAchievementMaxAt, &max, sizeof max);
  PostHeard(kAchievementStoredId, record, kAchievementStoredSize,
            "deliver UserAchievementStored_t " + Quote(name) + " " + Num(current) + " " + Num(max));
}

// line 106: SetAchievement(name)
CLIENT_THISCALL bool SetAchievement(Object* /*self*/, const char* name) {
  const bool done = KnownAchievement(name);
  if (done) {
    Unlocked(name, true);
  }
  return Answered("SetAchievement " + Quote(name), done);
}

// line 107: ClearAchievement(name), refused as SetAchievement is
CLIENT_THISCALL bool ClearAchievement(Object* /*self*/, const char* name) {
  const bool done = KnownAchievement(name);
  if (done) {
    Unlocked(name, false);
  }
  return Answered("ClearAchievement " + Quote(name), done);
}

// line 121: StoreStats(); a store taken is answered by a UserStatsStored_t callback (line 114).
CLIENT_THISCALL bool StoreStats(Object* /*self*/) {
  const std::string& stored = Given().stored;
  if (!Given().storeRefused && stored != "never") {
    const int32_t result = stored == "ok" ? 1 : stored == "invalidparam" ? 8 : 2;
    const uint64_t game = kAppId;
    RecordBytes record{};
    std::memcpy(record.data(), &game, sizeof game);
    std::memcpy(record.data() + kStatsStoredResultAt, &result, sizeof result);
    Post(kStatsStoredId, record, kStatsStoredSize,
         "deliver UserStatsStored_t result=" + Num(result));
    // The achievements unlocked are stored with the statistics when the store succeeds.
    if (result == 1) {
      for (const std::string& name : Shared().unlocked) {
        PostAchievementStored(name.c_str(), 0, 0);
      }
      Shared().unlocked.clear();
    }
  }
  return Answered("StoreStats", !Given().storeRefused);
}

// line 138: IndicateAchievementProgress(name, current, max)
CLIENT_THISCALL bool IndicateAchievementProgress(Object* /*self*/, const char* name,
                                                 uint32_t current, uint32_t max) {
  const bool done =
      Answered("IndicateAchievementProgress " + Quote(name) + " " + Num(current) + " " + Num(max),
               KnownAchievement(name));
  if (done) {
    PostAchievementStored(name, current, max);
  }
  return done;
}

// line 112 (slot 9): GetAchievementAndUnlockTime(name, bool*, uint32*): the state as GetAchievement
// gives it, the time of an unlocked one (0 for a locked one, or when none is given).
CLIENT_THISCALL bool GetAchievementAndUnlockTime(Object* /*self*/, const char* name, bool* achieved,
                                                 uint32_t* unlockTime) {
  Journal("GetAchievementAndUnlockTime " + Quote(name));
  const std::string key = name == nullptr ? "" : name;
  const auto found = Given().achievements.find(key);
  if (found == Given().achievements.end()) {
    return false;
  }
  *achieved = Achieved(key, found->second);
  const auto time = Given().unlockTimes.find(key);
  *unlockTime = *achieved && time != Given().unlockTimes.end()
                    ? static_cast<uint32_t>(std::strtoul(time->second.c_str(), nullptr, 10))
                    : 0;
  return true;
}

// line 134 (slot 12): GetAchievementDisplayAttribute(name, key): "name", "desc" (UTF-8) or
// "hidden" ("1" or "0"); "" for any other key or a name that is no achievement.
CLIENT_THISCALL const char* GetAchievementDisplayAttribute(Object* /*self*/, const char* name,
                                                           const char* key) {
  Journal("GetAchievementDisplayAttribute " + Quote(name) + " " + Quote(key));
  const Answers& given = Given();
  const std::string achievement = name == nullptr ? "" : name;
  const std::string asked = key == nullptr ? "" : key;
  if (given.achievements.count(achievement) == 0) {
    return "";
  }
  if (asked == "hidden") {
    return given.hidden.count(achievement) != 0 ? "1" : "0";
  }
  const auto& texts = asked == "name" ? given.titles : given.descriptions;
  const auto found = texts.find(achievement);
  return (asked != "name" && asked != "desc") || found == texts.end() ? "" : found->second.c_str();
}

// line 245 (slot 34): RequestGlobalAchievementPercentages() -> SteamAPICall_t, its result a
// GlobalAchievementPercentagesReady_t.
CLIENT_THISCALL uint64_t RequestGlobalAchievementPercentages(Object* /*self*/) {
  const std::string& request = Given().percentagesRequest;
  const uint64_t call =
      request == "nocall" ? 0 : StartCall(kPercentagesReadyId, request == "never");
  Journal("RequestGlobalAchievementPercentages -> " + Num(static_cast<int64_t>(call)));
  return call;
}

// line 258 (slot 37): GetAchievementAchievedPercent(name, float*): 4 bytes written, once the
// shares have come; false before, and for a name with no share given.
CLIENT_THISCALL bool GetAchievementAchievedPercent(Object* /*self*/, const char* name,
                                                   float* percent) {
  Journal("GetAchievementAchievedPercent " + Quote(name));
  const auto found = Given().percentages.find(name == nullptr ? "" : name);
  if (!Shared().percentages || found == Given().percentages.end()) {
    return false;
  }
  *percent = std::strtof(found->second.c_str(), nullptr);
  return true;
}

// line 265 (slot 38): RequestGlobalStats(days) -> SteamAPICall_t, its result a
// GlobalStatsReceived_t.
CLIENT_THISCALL uint64_t RequestGlobalStats(Object* /*self*/, int days) {
  const std::string& request = Given().globalRequest;
  const uint64_t call =
      request == "nocall" ? 0 : StartCall(kGlobalStatsReceivedId, request == "never");
  Shared().daysAsked[call] = days;
  Journal("RequestGlobalStats " + Num(days) + " -> " + Num(static_cast<int64_t>(call)));
  return call;
}

// The values of a name's COURIER_CLIENT_GLOBAL_INT or _FLOAT entry (the total first), once the
// totals have come; empty before, and for a name not listed there.
std::vector<std::string> GlobalValues(const char* name, bool real) {
  const auto& listed = real ? Given().globalFloat : Given().globalInt;
  const auto found = listed.find(name == nullptr ? "" : name);
  std::vector<std::string> values;
  if (Shared().globalDays < 0 || found == listed.end()) {
    return values;
  }
  std::size_t start = 0;
  const std::string& text = found->second;
  while (start <= text.size()) {
    const std::size_t colon = std::min(text.find(':', start), text.size());
    values.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
  return values;
}

void ReadValue(const std::string& text, int64_t* value) {
  char* end = nullptr;
  *value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != 0) {
    Refuse("COURIER_CLIENT_GLOBAL_INT", text);
  }
}

void ReadValue(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != 0) {
    Refuse("COURIER_CLIENT_GLOBAL_FLOAT", text);
  }
}

// lines 268-269 (slots 39 and 40, MSVC 40 and 39): GetGlobalStat(name, int64*) and (name,
// double*): 8 bytes written.
template <typename Value>
bool GlobalTotal(const char* name, Value* total) {
  const bool real = std::is_same<Value, double>::value;
  Journal("GetGlobalStat " + Quote(name) + (real ? " double" : ""));
  const std::vector<std::string> values = GlobalValues(name, real);
  if (values.empty()) {
    return false;
  }
  ReadValue(values[0], total);
  return true;
}

CLIENT_THISCALL bool GetGlobalStatInt64(Object* /*self*/, const char* name, int64_t* total) {
  return GlobalTotal(name, total);
}

CLIENT_THISCALL bool GetGlobalStatDouble(Object* /*self*/, const char* name, double* total) {
  return GlobalTotal(name, total);
}

// lines 275-276 (slots 41 and 42, MSVC 42 and 41): GetGlobalStatHistory(name, int64* or double*,
// size in bytes) -> how many values it set, no more than the room and the days asked for.
template <typename Value>
int32_t GlobalHistory(const char* name, Value* values, uint32_t bytes) {
  const bool real = std::is_same<Value, double>::value;
  Journal("GetGlobalStatHistory " + Quote(name) + (real ? " double " : " ") + Num(bytes));
  const std::vector<std::string> given = GlobalValues(name, real);
  std::size_t count = given.empty() ? 0 : given.size() - 1;
  count = std::min<std::size_t>(count, bytes / sizeof(Value));
  count = std::min<std::size_t>(count, static_cast<std::size_t>(Shared().globalDays));
  for (std::size_t i = 0; i < count; ++i) {
    ReadValue(given[i + 1], &values[i]);
  }
  return static_cast<int32_t>(count);
}

CLIENT_THISCALL int32_t GetGlobalStatHistoryInt64(Object* /*self*/, const char* name,
                                                  int64_t* values, uint32_t bytes) {
  return GlobalHistory(name, values, bytes);
}

CLIENT_THISCALL int32_t GetGlobalStatHistoryDouble(Object* /*self*/, const char* name,
                                                   double* values, uint32_t bytes) {
  return GlobalHistory(name, values, bytes);
}

// Lines 153-160 (1.60 lines 160-171, 1.62 lines 162-173; slots 16 to 20 in all three): another
// player's statistics, each taking the player's CSteamID by value as its 8 bytes.

// line 153 (slot 16): RequestUserStats(CSteamID) -> SteamAPICall_t, its result a
// UserStatsReceived_t that names the player.
CLIENT_THISCALL uint64_t RequestUserStats(Object* /*self*/, uint64_t user) {
  const std::string& request = Given().userRequest;
  const uint64_t call = request == "nocall" ? 0 : StartCall(kStatsReceivedId, request == "never");
  if (call != 0) {
    Shared().usersAsked[call] = user;
  }
  Journal("RequestUserStats " + Num(static_cast<int64_t>(user)) + " -> " +
          Num(static_cast<int64_t>(call)));
  return call;
}

// The player's statistic of that name, once their statistics have come; null before, and for a
// name that is no statistic of the app.
const Stat* UserStat(uint64_t user, const char* name) {
  const std::string key = name == nullptr ? "" : name;
  const Stat* stat = FindStat(name);
  if (stat == nullptr || Shared().usersReceived.count(user) == 0) {
    return nullptr;
  }
  const auto given = Given().userStats.find(key);
  return given != Given().userStats.end() && given->second.isFloat == stat->isFloat ? &given->second
                                                                                    : stat;
}

// line 156: GetUserStat(CSteamID, name, int32*); MSVC puts it after its float overload (slots 18
// and 17; 17 and 18 for GCC).
CLIENT_THISCALL bool GetUserStatInt32(Object* /*self*/, uint64_t user, const char* name,
                                      int32_t* value) {
  Journal("GetUserStat " + Num(static_cast<int64_t>(user)) + " " + Quote(name));
  const Stat* stat = UserStat(user, name);
  if (stat == nullptr || stat->isFloat) {
    return false;
  }
  *value = stat->integer;
  return true;
}

// line 157: GetUserStat(CSteamID, name, float*)
CLIENT_THISCALL bool GetUserStatFloat(Object* /*self*/, uint64_t user, const char* name,
                                      float* value) {
  Journal("GetUserStat " + Num(static_cast<int64_t>(user)) + " " + Quote(name) + " float");
  const Stat* stat = UserStat(user, name);
  if (stat == nullptr || !stat->isFloat) {
    return false;
  }
  *value = stat->real;
  return true;
}

// Another player's achievement, once their statistics have come: unlocked when
// COURIER_CLIENT_USER_ACHIEVEMENTS gives it, with its time.
bool UserAchievement(uint64_t user, const char* name, bool* achieved, uint32_t* unlockTime) {
  const std::string key = name == nullptr ? "" : name;
  if (Given().achievements.count(key) == 0 || Shared().usersReceived.count(user) == 0) {
    return false;
  }
  const auto found = Given().userAchievements.find(key);
  *achieved = found != Given().userAchievements.end();
  *unlockTime =
      *achieved ? static_cast<uint32_t>(std::strtoul(found->second.c_str(), nullptr, 10)) : 0;
  return true;
}

// line 158 (slot 19): GetUserAchievement(CSteamID, name, bool*)
CLIENT_THISCALL bool GetUserAchievement(Object* /*self*/, uint64_t user, const char* name,
                                        bool* achieved) {
  Journal("GetUserAchievement " + Num(static_cast<int64_t>(user)) + " " + Quote(name));
  uint32_t unlockTime = 0;
  return UserAchievement(user, name, achieved, &unlockTime);
}

// line 160 (slot 20): GetUserAchievementAndUnlockTime(CSteamID, name, bool*, uint32*)
CLIENT_THISCALL bool GetUserAchievementAndUnlockTime(Object* /*self*/, uint64_t user,
                                                     const char* name, bool* achieved,
                                                     uint32_t* unlockTime) {
  Journal("GetUserAchievementAndUnlockTime " + Num(static_cast<int64_t>(user)) + " " + Quote(name));
  return UserAchievement(user, name, achieved, unlockTime);
}

// The achievements' icons. The icon of achievement i (its place in COURIER_CLIENT_ACHIEVEMENTS) in
// state s (1 unlocked) has handle 2 * i + s + 1, when the achievement is in COURIER_CLIENT_ICONS.

// The achievement's place in the list given; false for a name not in it.
bool AchievementPlace(const char* name, std::size_t* place) {
  const auto& list = Given().achievementList;
  for (std::size_t i = 0; name != nullptr && i < list.size(); ++i) {
    if (list[i].first == name) {
      *place = i;
      return true;
    }
  }
  return false;
}

// The icon a handle names: the achievement's place, the state and its size; false for none.
bool IconOf(int image, std::size_t* place, bool* achieved, Answers::Icon* size) {
  const auto& list = Given().achievementList;
  if (image < 1 || static_cast<std::size_t>(image - 1) / 2 >= list.size()) {
    return false;
  }
  *place = static_cast<std::size_t>(image - 1) / 2;
  *achieved = (image - 1) % 2 == 1;
  const auto found = Given().icons.find(list[*place].first);
  if (found == Given().icons.end()) {
    return false;
  }
  *size = found->second;
  return true;
}

// line 129 (slot 11): GetAchievementIcon(name) -> int: the handle of the icon of the achievement's
// current state, 0 for none; with COURIER_CLIENT_ICON_FETCH later, 0 until the
// UserAchievementIconFetched_t posted at the first call (the name, the state at 136, the handle at
// 140; handle 0 for no icon) has been handed out. A name that is no achievement: 0, nothing posted.
CLIENT_THISCALL int GetAchievementIcon(Object* /*self*/, const char* name) {
  const Answers& given = Given();
  std::size_t place = 0;
  int handle = 0;
  if (AchievementPlace(name, &place)) {
    const bool achieved = given.achievementList[place].second == "unlocked";
    handle = given.icons.count(name) != 0 ? static_cast<int>(2 * place + (achieved ? 2 : 1)) : 0;
    State& state = Shared();
    if (given.iconFetch == "later" && state.iconsAsked.insert(name).second) {
      RecordBytes record{};
      const uint64_t game = kAppId;
      std::memcpy(record.data(), &game, sizeof game);
      std::strncpy(reinterpret_cast<char*>(record.data() + kIconNameAt), name, kIconNameSize - 1);
      record[kIconAchievedAt] = achieved ? 1 : 0;
      std::memcpy(record.data() + kIconHandleAt, &handle, sizeof handle);
      Post(kIconFetchedId, record, kIconFetchedSize,
           "deliver UserAchievementIconFetched_t " + Quote(name) +
               " achieved=" + (achieved ? "1" : "0") + " icon=" + Num(handle),
           name);
    }
    if (given.iconFetch == "never" ||
        (given.iconFetch == "later" && state.iconsFetched.count(name) == 0)) {
      handle = 0;
    }
  }
  Journal("GetAchievementIcon " + Quote(name) + " -> " + Num(handle));
  return handle;
}

// The avatars' images: handle 1000000 + 3 * p + s for the user at place p of
// COURIER_CLIENT_AVATARS at size s.
constexpr int kAvatarBase = 1000000;
constexpr uint32_t kAvatarSides[] = {32, 64, 184};

// The avatar a handle names: the user's place and the size; false for none.
bool AvatarOf(int image, std::size_t* place, int* size) {
  if (image < kAvatarBase ||
      static_cast<std::size_t>(image - kAvatarBase) / 3 >= Given().avatars.size()) {
    return false;
  }
  *place = static_cast<std::size_t>(image - kAvatarBase) / 3;
  *size = (image - kAvatarBase) % 3;
  return true;
}

// ISteamUtils, 1.37 line 72: GetImageSize(image, uint32*, uint32*).
CLIENT_THISCALL bool GetImageSize(Object* /*self*/, int image, uint32_t* width, uint32_t* height) {
  std::size_t place = 0;
  bool achieved = false;
  Answers::Icon size{0, 0};
  int avatarSize = 0;
  if (AvatarOf(image, &place, &avatarSize)) {
    size = {kAvatarSides[avatarSize], kAvatarSides[avatarSize]};
  } else if (!IconOf(image, &place, &achieved, &size)) {
    Journal("GetImageSize " + Num(image) + " -> false");
    return false;
  }
  Journal("GetImageSize " + Num(image) + " -> " + Num(size.width) + " " + Num(size.height));
  *width = size.width;
  *height = size.height;
  return true;
}

// ISteamUtils, 1.37 line 77: GetImageRGBA(image, uint8*, size): 4 bytes a pixel, rows top to
// bottom, into a buffer of exactly that size (another size is refused, as the platform refuses a
// buffer too small); nothing allocated, whatever the image's size.
CLIENT_THISCALL bool GetImageRGBA(Object* /*self*/, int image, uint8_t* destination,
                                  int destinationSize) {
  std::size_t place = 0;
  bool achieved = false;
  Answers::Icon size{0, 0};
  int avatarSize = 0;
  const bool avatar = AvatarOf(image, &place, &avatarSize);
  if (avatar) {
    size = {kAvatarSides[avatarSize], kAvatarSides[avatarSize]};
  }
  const uint64_t pixels =
      avatar || IconOf(image, &place, &achieved, &size) ? uint64_t{size.width} * size.height : 0;
  const bool given =
      pixels != 0 && destination != nullptr && destinationSize > 0 && pixels <= INT32_MAX / 4 &&
      pixels * 4 == static_cast<uint64_t>(destinationSize) &&
      (avatar || Given().brokenIcons.count(Given().achievementList[place].first) == 0);
  Journal("GetImageRGBA " + Num(image) + " " + Num(destinationSize) + " -> " + Bool(given));
  if (!given) {
    return false;
  }
  if (avatar) {
    const auto blue =
        static_cast<uint8_t>((place * 16 + static_cast<std::size_t>(avatarSize) * 64) % 256);
    uint8_t* pixel = destination;
    for (uint32_t y = 0; y < size.height; ++y) {
      for (uint32_t x = 0; x < size.width; ++x) {
        pixel[0] = static_cast<uint8_t>(x % 256);
        pixel[1] = static_cast<uint8_t>(y % 256);
        pixel[2] = blue;
        pixel[3] = 255;
        pixel += 4;
      }
    }
    return true;
  }
  const auto blue = static_cast<uint8_t>((place * 16 + (achieved ? 128 : 0)) % 256);
  uint8_t* pixel = destination;
  for (uint32_t y = 0; y < size.height; ++y) {
    for (uint32_t x = 0; x < size.width; ++x) {
      pixel[0] = static_cast<uint8_t>(x % 256);
      pixel[1] = static_cast<uint8_t>(y % 256);
      pixel[2] = blue;
      pixel[3] = static_cast<uint8_t>((x + y) % 2 == 0 ? 255 : 200);
      pixel += 4;
    }
  }
  return true;
}

// line 142: GetNumAchievements(): the achievements given, none without a list.
CLIENT_THISCALL uint32_t GetNumAchievements(Object* /*self*/) {
  Journal("GetNumAchievements");
  return static_cast<uint32_t>(Given().achievementList.size());
}

// line 144: GetAchievementName(index), in [0, GetNumAchievements()): the names in the order
// given; null past the end.
CLIENT_THISCALL const char* GetAchievementName(Object* /*self*/, uint32_t index) {
  Journal("GetAchievementName " + Num(index));
  const auto& list = Given().achievementList;
  return index < list.size() ? list[index].first.c_str() : nullptr;
}

// line 163: ResetAllStats(achievements too)
CLIENT_THISCALL bool ResetAllStats(Object* /*self*/, bool achievementsToo) {
  const bool done = Answered("ResetAllStats " + Bool(achievementsToo), !Given().resetRefused);
  if (done && achievementsToo) {
    Shared().unlocked.clear();
    for (const auto& given : Given().achievements) {
      Shared().achieved[given.first] = false;
    }
  }
  return done;
}

// line 175: FindLeaderboard(name) -> SteamAPICall_t
CLIENT_THISCALL uint64_t FindLeaderboard(Object* /*self*/, const char* name) {
  const std::string& find = Given().find;
  const uint64_t call = find == "nocall" ? 0 : StartCall(kFindResultId, find == "never");
  if (call != 0) {
    Shared().scores[call] = 0;
  }
  Journal("FindLeaderboard " + Quote(name) + " -> " + Num(static_cast<int64_t>(call)));
  return call;
}

// line 228: UploadLeaderboardScore(leaderboard, method, score, details, count) -> SteamAPICall_t
CLIENT_THISCALL uint64_t UploadLeaderboardScore(Object* /*self*/, uint64_t leaderboard, int method,
                                                int32_t score, const int32_t* details, int count) {
  const std::string& upload = Given().upload;
  const uint64_t call = upload == "nocall" ? 0 : StartCall(kUploadResultId, upload == "never");
  if (call != 0) {
    Shared().scores[call] = score;
  }
  Journal("UploadLeaderboardScore " + Num(static_cast<int64_t>(leaderboard)) + " " + Num(method) +
          " " + Num(score) + " " + (details == nullptr ? "null" : "details") + " " + Num(count) +
          " -> " + Num(static_cast<int64_t>(call)));
  return call;
}

// line 170: FindOrCreateLeaderboard(name, sort, display) -> SteamAPICall_t; answered as the find
// is, except that a board of no such name is made (found, with the board's handle).
CLIENT_THISCALL uint64_t FindOrCreateLeaderboard(Object* /*self*/, const char* name, int sort,
                                                 int display) {
  const std::string& find = Given().find;
  const uint64_t call = find == "nocall" ? 0 : StartCall(kFindResultId, find == "never");
  if (call != 0) {
    Shared().scores[call] = 0;
    Shared().made.insert(call);
  }
  Journal("FindOrCreateLeaderboard " + Quote(name) + " " + Num(sort) + " " + Num(display) + " -> " +
          Num(static_cast<int64_t>(call)));
  return call;
}

// lines 181, 184 and 187: GetLeaderboardEntryCount, GetLeaderboardSortMethod and
// GetLeaderboardDisplayType(board), each taking the 64-bit handle; nothing for another handle.
CLIENT_THISCALL int GetLeaderboardEntryCount(Object* /*self*/, uint64_t board) {
  Journal("GetLeaderboardEntryCount " + Num(static_cast<int64_t>(board)));
  return board == Given().leaderboard ? static_cast<int>(Given().entries.size()) : 0;
}

CLIENT_THISCALL int GetLeaderboardSortMethod(Object* /*self*/, uint64_t board) {
  Journal("GetLeaderboardSortMethod " + Num(static_cast<int64_t>(board)));
  return board == Given().leaderboard ? static_cast<int>(Given().board[0]) : 0;
}

CLIENT_THISCALL int GetLeaderboardDisplayType(Object* /*self*/, uint64_t board) {
  Journal("GetLeaderboardDisplayType " + Num(static_cast<int64_t>(board)));
  return board == Given().leaderboard ? static_cast<int>(Given().board[1]) : 0;
}

// The handle of the entries a download brings.
constexpr uint64_t kEntriesHandle = 5001;

// line 198: DownloadLeaderboardEntries(board, request, start, end) -> SteamAPICall_t. Global:
// ranks start..end; around the user (1): ranks start..end away from the player's own entry;
// friends (2): every entry.
CLIENT_THISCALL uint64_t DownloadLeaderboardEntries(Object* /*self*/, uint64_t board, int request,
                                                    int start, int end) {
  const Answers& given = Given();
  std::vector<std::size_t>& chosen = Shared().downloaded;
  chosen.clear();
  int64_t low = start;
  int64_t high = end;
  bool ranked = request == 0;
  for (const auto& entry : given.entries) {
    if (request == 1 && entry.user == given.player) {
      low += entry.rank;
      high += entry.rank;
      ranked = true;
    }
  }
  for (std::size_t i = 0; board == given.leaderboard && i < given.entries.size(); ++i) {
    const int32_t rank = given.entries[i].rank;
    if (request == 2 || (ranked && rank >= low && rank <= high)) {
      chosen.push_back(i);
    }
  }
  const std::string& download = given.download;
  const uint64_t call =
      download == "nocall" ? 0 : StartCall(kDownloadResultId, download == "never");
  Journal("DownloadLeaderboardEntries " + Num(static_cast<int64_t>(board)) + " " + Num(request) +
          " " + Num(start) + " " + Num(end) + " -> " + Num(static_cast<int64_t>(call)));
  return call;
}

// line 204: DownloadLeaderboardEntriesForUsers(board, CSteamID* users, int count) ->
// SteamAPICall_t: the entries of the users given (an array of 8-byte ids), each once, in the
// board's order; more than 100 users, or none, is call handle 0.
CLIENT_THISCALL uint64_t DownloadLeaderboardEntriesForUsers(Object* /*self*/, uint64_t board,
                                                            const uint64_t* users, int count) {
  const Answers& given = Given();
  const bool asked = users != nullptr && count >= 1 && count <= 100;
  std::string line =
      "DownloadLeaderboardEntriesForUsers " + Num(static_cast<int64_t>(board)) + " " + Num(count);
  std::set<uint64_t> wanted;
  for (int i = 0; asked && i < count; ++i) {
    line += " " + std::to_string(users[i]);
    wanted.insert(users[i]);
  }
  std::vector<std::size_t>& chosen = Shared().downloaded;
  chosen.clear();
  for (std::size_t i = 0; board == given.leaderboard && i < given.entries.size(); ++i) {
    if (wanted.count(given.entries[i].user) != 0) {
      chosen.push_back(i);
    }
  }
  const std::string& download = given.download;
  const uint64_t call =
      !asked || download == "nocall" ? 0 : StartCall(kDownloadResultId, download == "never");
  Journal(line + " -> " + Num(static_cast<int64_t>(call)));
  return call;
}

// line 239 (slot 33): GetNumberOfCurrentPlayers() -> SteamAPICall_t, its result a
// NumberOfCurrentPlayers_t.
CLIENT_THISCALL uint64_t GetNumberOfCurrentPlayers(Object* /*self*/) {
  const std::string& count = Given().playersCount;
  const uint64_t call = count == "nocall" ? 0 : StartCall(kPlayersCountedId, count == "never");
  Journal("GetNumberOfCurrentPlayers -> " + Num(static_cast<int64_t>(call)));
  return call;
}

// line 221: GetDownloadedLeaderboardEntry(entries, index, entry, details, max details): the
// entry written at the platform's offsets, kEntrySize bytes, and at most `max` details.
CLIENT_THISCALL bool GetDownloadedLeaderboardEntry(Object* /*self*/, uint64_t entries, int index,
                                                   unsigned char* entry, int32_t* details,
                                                   int maxDetails) {
  const std::vector<std::size_t>& chosen = Shared().downloaded;
  const bool given = entries == kEntriesHandle && index >= 0 &&
                     static_cast<std::size_t>(index) < chosen.size() && entry != nullptr;
  if (!Answered("GetDownloadedLeaderboardEntry " + Num(static_cast<int64_t>(entries)) + " " +
                    Num(index) + " " + Num(maxDetails),
                given)) {
    return false;
  }
  const auto& chosenEntry = Given().entries[chosen[static_cast<std::size_t>(index)]];
  const int32_t count = static_cast<int32_t>(chosenEntry.details.size());
  const uint64_t content = 0;
  std::memset(entry, 0xA5, kEntrySize);
  std::memcpy(entry, &chosenEntry.user, 8);
  std::memcpy(entry + 8, &chosenEntry.rank, 4);
  std::memcpy(entry + 12, &chosenEntry.score, 4);
  std::memcpy(entry + 16, &count, 4);
  std::memcpy(entry + kEntrySize - 8, &content, 8);
  for (int32_t i = 0; i < count && i < maxDetails && details != nullptr; ++i) {
    details[i] = chosenEntry.details[static_cast<std::size_t>(i)];
  }
  return true;
}

Object* UserStats() {
  return MakeObject<kUserStats011>({{0, F(&RequestCurrentStats)},
                                    {Slot(1, 2), F(&GetStatFloat)},
                                    {Slot(2, 1), F(&GetStatInt32)},
                                    {Slot(3, 4), F(&SetStatFloat)},
                                    {Slot(4, 3), F(&SetStatInt32)},
                                    {6, F(&GetAchievement)},
                                    {7, F(&SetAchievement)},
                                    {8, F(&ClearAchievement)},
                                    {10, F(&StoreStats)},
                                    {13, F(&IndicateAchievementProgress)},
                                    {14, F(&GetNumAchievements)},
                                    {15, F(&GetAchievementName)},
                                    {21, F(&ResetAllStats)},
                                    {22, F(&FindOrCreateLeaderboard)},
                                    {23, F(&FindLeaderboard)},
                                    {25, F(&GetLeaderboardEntryCount)},
                                    {26, F(&GetLeaderboardSortMethod)},
                                    {27, F(&GetLeaderboardDisplayType)},
                                    {28, F(&DownloadLeaderboardEntries)},
                                    {30, F(&GetDownloadedLeaderboardEntry)},
                                    {31, F(&UploadLeaderboardScore)},
                                    {9, F(&GetAchievementAndUnlockTime)},
                                    {12, F(&GetAchievementDisplayAttribute)},
                                    {34, F(&RequestGlobalAchievementPercentages)},
                                    {37, F(&GetAchievementAchievedPercent)},
                                    {11, F(&GetAchievementIcon)},
                                    {29, F(&DownloadLeaderboardEntriesForUsers)},
                                    {33, F(&GetNumberOfCurrentPlayers)},
                                    {38, F(&RequestGlobalStats)},
                                    {Slot(40, 39), F(&GetGlobalStatInt64)},
                                    {Slot(39, 40), F(&GetGlobalStatDouble)},
                                    {Slot(42, 41), F(&GetGlobalStatHistoryInt64)},
                                    {Slot(41, 42), F(&GetGlobalStatHistoryDouble)},
                                    {16, F(&RequestUserStats)},
                                    {Slot(18, 17), F(&GetUserStatInt32)},
                                    {Slot(17, 18), F(&GetUserStatFloat)},
                                    {19, F(&GetUserAchievement)},
                                    {20, F(&GetUserAchievementAndUnlockTime)}});
}

// ---------------------------------------------------------------------------------------------
// ISteamFriends 015 (isteamfriends.h 1.37)

// GameOverlayActivated_t: opened by the game's call, or closed by the player.
void PostOverlay(bool active) {
  RecordBytes record{};
  record[0] = active ? 1 : 0;
  record[kOverlayUserAt] = active ? 0 : 1;
  std::memcpy(record.data() + kOverlayAppAt, &kAppId, sizeof kAppId);
  PostHeard(kOverlayActivatedId, record, kOverlaySize,
            std::string("deliver GameOverlayActivated_t active=") + (active ? "1" : "0"));
}

// The overlay opens, unless it is open, and closes N pumps after the one that hands out its
// opening (COURIER_CLIENT_OVERLAY_CLOSES_AFTER), whether anyone hears either or not.
void OpenOverlay() {
  State& state = Shared();
  if (!state.overlayOpen) {
    state.overlayOpen = true;
    state.overlayCloses = Given().overlayClosesAfter >= 0;
    state.overlayClosesAt = state.pumps + static_cast<uint64_t>(Given().overlayClosesAfter);
    PostOverlay(true);
  }
}

// Closes the overlay when its pump has come.
void CloseOverlayWhenDue() {
  State& state = Shared();
  if (state.overlayOpen && state.overlayCloses && state.pumps >= state.overlayClosesAt) {
    state.overlayOpen = false;
    state.overlayCloses = false;
    PostOverlay(false);
  }
}

// line 260 (slot 28): ActivateGameOverlay(page)
CLIENT_THISCALL void ActivateGameOverlay(Object* /*self*/, const char* page) {
  Journal("ActivateGameOverlay " + Quote(page));
  OpenOverlay();
}

// line 277 (slot 30): ActivateGameOverlayToWebPage(address)
CLIENT_THISCALL void ActivateGameOverlayToWebPage(Object* /*self*/, const char* address) {
  Journal("ActivateGameOverlayToWebPage " + Quote(address));
  OpenOverlay();
}

// line 207 (slot 7): GetFriendPersonaName(CSteamID): the class by value, as its 8 bytes (pushed
// as 8 bytes on 32-bit Windows and popped here; in one register on 64-bit). "[unknown]" for a
// name not known (yet), as the platform answers.
CLIENT_THISCALL const char* GetFriendPersonaName(Object* /*self*/, uint64_t user) {
  Journal("GetFriendPersonaName " + Num(static_cast<int64_t>(user)));
  const auto found = Given().names.find(user);
  const bool known =
      found != Given().names.end() && (!found->second.second || Shared().learnt.count(user) != 0);
  return known ? found->second.first.c_str() : "[unknown]";
}

// line 304 (slot 37): RequestUserInformation(CSteamID, name only): true when the name is not known
// yet; for a name learnt later, PersonaStateChange_t is posted (the user, flags 1: the name).
CLIENT_THISCALL bool RequestUserInformation(Object* /*self*/, uint64_t user, bool nameOnly) {
  const auto found = Given().names.find(user);
  const bool known =
      found != Given().names.end() && (!found->second.second || Shared().learnt.count(user) != 0);
  Journal("RequestUserInformation " + Num(static_cast<int64_t>(user)) + " " + Bool(nameOnly) +
          " -> " + Bool(!known));
  if (!known && found != Given().names.end()) {
    Shared().learnt.insert(user);
    RecordBytes record{};
    const int32_t flags = 1;
    std::memcpy(record.data(), &user, sizeof user);
    std::memcpy(record.data() + 8, &flags, sizeof flags);
    Post(kPersonaChangeId, record, kPersonaSize,
         "deliver PersonaStateChange_t " + Num(static_cast<int64_t>(user)));
  }
  return !known;
}

// lines 290, 293 and 297 (slots 34 to 36): GetSmallFriendAvatar, GetMediumFriendAvatar and
// GetLargeFriendAvatar(CSteamID): the avatar's handle, 0 for none; with COURIER_CLIENT_AVATAR_LOAD
// later, -1 until the AvatarImageLoaded_t posted at the first call (the user at 0, the handle at
// 8, its width and height at 12 and 16) has been handed out; never: -1.
int FriendAvatar(const char* call, uint64_t user, int size) {
  const Answers& given = Given();
  const auto found = std::find(given.avatars.begin(), given.avatars.end(), user);
  int handle = 0;
  if (found != given.avatars.end()) {
    handle = kAvatarBase + 3 * static_cast<int>(found - given.avatars.begin()) + size;
    State& state = Shared();
    if (given.avatarLoad == "later" && state.avatarsAsked.insert({user, size}).second) {
      RecordBytes record{};
      const int32_t side = static_cast<int32_t>(kAvatarSides[size]);
      std::memcpy(record.data(), &user, sizeof user);
      std::memcpy(record.data() + kAvatarImageAt, &handle, sizeof handle);
      std::memcpy(record.data() + kAvatarWideAt, &side, sizeof side);
      std::memcpy(record.data() + kAvatarTallAt, &side, sizeof side);
      Post(kAvatarLoadedId, record, kAvatarLoadedSize,
           "deliver AvatarImageLoaded_t " + Num(static_cast<int64_t>(user)) +
               " image=" + Num(handle),
           "", {user, size});
    }
    if (given.avatarLoad == "never" ||
        (given.avatarLoad == "later" && state.avatarsLoaded.count({user, size}) == 0)) {
      handle = -1;
    }
  }
  Journal(std::string(call) + " " + Num(static_cast<int64_t>(user)) + " -> " + Num(handle));
  return handle;
}

CLIENT_THISCALL int GetSmallFriendAvatar(Object* /*self*/, uint64_t user) {
  return FriendAvatar("GetSmallFriendAvatar", user, 0);
}

CLIENT_THISCALL int GetMediumFriendAvatar(Object* /*self*/, uint64_t user) {
  return FriendAvatar("GetMediumFriendAvatar", user, 1);
}

CLIENT_THISCALL int GetLargeFriendAvatar(Object* /*self*/, uint64_t user) {
  return FriendAvatar("GetLargeFriendAvatar", user, 2);
}

Object* Friends() {
  return MakeObject<kFriends015>({{7, F(&GetFriendPersonaName)},
                                  {28, F(&ActivateGameOverlay)},
                                  {30, F(&ActivateGameOverlayToWebPage)},
                                  {34, F(&GetSmallFriendAvatar)},
                                  {35, F(&GetMediumFriendAvatar)},
                                  {36, F(&GetLargeFriendAvatar)},
                                  {37, F(&RequestUserInformation)}});
}

// The size of a call's result record.
int ResultSize(int callback) {
  if (callback == kFindResultId) {
    return kFindSize;
  }
  if (callback == kPercentagesReadyId) {
    return kPercentagesSize;
  }
  if (callback == kPlayersCountedId) {
    return kPlayersCountedSize;
  }
  if (callback == kGlobalStatsReceivedId) {
    return kGlobalStatsSize;
  }
  if (callback == kStatsReceivedId) {
    return kStatsReceivedSize;
  }
  return callback == kDownloadResultId ? kDownloadSize : kUploadSize;
}

// The result record of a call, as the platform's library writes it.
RecordBytes Record(uint64_t call, int callback, bool* failed, std::string* line) {
  RecordBytes bytes{};
  const Answers& given = Given();
  if (callback == kPercentagesReadyId) {
    const int32_t result = given.percentagesRequest == "ok" ? 1 : 2;
    const uint64_t game = kAppId;
    *failed = false;
    Shared().percentages = Shared().percentages || result == 1;
    std::memcpy(bytes.data(), &game, sizeof game);
    std::memcpy(bytes.data() + kPercentagesResultAt, &result, sizeof result);
    *line = "deliver GlobalAchievementPercentagesReady_t " + Num(static_cast<int64_t>(call)) +
            " result=" + Num(result);
  } else if (callback == kPlayersCountedId) {
    // A lost call's record still holds the count: only the flag says it is lost.
    const bool success = given.playersCount != "fail";
    const int32_t players = success ? given.playersOnline : 0;
    *failed = given.playersCount == "ioerror";
    bytes[0] = success ? 1 : 0;
    std::memcpy(bytes.data() + kPlayersCountedCountAt, &players, sizeof players);
    *line = "deliver NumberOfCurrentPlayers_t " + Num(static_cast<int64_t>(call)) +
            " success=" + Bool(success) + " players=" + Num(players);
  } else if (callback == kGlobalStatsReceivedId) {
    const int32_t result = given.globalRequest == "fail" ? 2 : 1;
    const uint64_t game = kAppId;
    *failed = given.globalRequest == "ioerror";
    if (result == 1 && !*failed) {
      Shared().globalDays = Shared().daysAsked[call];
    }
    std::memcpy(bytes.data(), &game, sizeof game);
    std::memcpy(bytes.data() + kGlobalStatsResultAt, &result, sizeof result);
    *line = "deliver GlobalStatsReceived_t " + Num(static_cast<int64_t>(call)) +
            " result=" + Num(result);
  } else if (callback == kStatsReceivedId) {
    const int32_t result = given.userRequest == "fail" ? 2 : 1;
    const uint64_t asked = Shared().usersAsked[call];
    const uint64_t user = given.userRequest == "otheruser" ? asked + 1 : asked;
    const uint64_t game = kAppId;
    *failed = given.userRequest == "ioerror";
    if (result == 1 && !*failed) {
      Shared().usersReceived.insert(user);
    }
    std::memcpy(bytes.data(), &game, sizeof game);
    std::memcpy(bytes.data() + kStatsReceivedResultAt, &result, sizeof result);
    std::memcpy(bytes.data() + kStatsReceivedUserAt, &user, sizeof user);
    *line = "deliver UserStatsReceived_t " + Num(static_cast<int64_t>(call)) +
            " result=" + Num(result) + " user=" + Num(static_cast<int64_t>(user));
  } else if (callback == kDownloadResultId) {
    const int32_t count = static_cast<int32_t>(Shared().downloaded.size());
    *failed = given.download == "ioerror";
    std::memcpy(bytes.data(), &given.leaderboard, sizeof given.leaderboard);
    std::memcpy(bytes.data() + 8, &kEntriesHandle, sizeof kEntriesHandle);
    std::memcpy(bytes.data() + 16, &count, sizeof count);
    *line = "deliver LeaderboardScoresDownloaded_t " + Num(static_cast<int64_t>(call)) +
            " entries=" + Num(count);
  } else if (callback == kFindResultId) {
    const bool found = given.find != "notfound" || Shared().made.count(call) != 0;
    const uint64_t handle = found && given.find != "nohandle" ? given.leaderboard : 0;
    *failed = given.find == "ioerror";
    std::memcpy(bytes.data(), &handle, sizeof handle);
    bytes[kFindFoundAt] = found ? 1 : 0;
    *line = "deliver LeaderboardFindResult_t " + Num(static_cast<int64_t>(call)) +
            " found=" + Bool(found) + " leaderboard=" + Num(static_cast<int64_t>(handle));
  } else {
    const bool success = given.upload != "fail";
    const int32_t score = Shared().scores[call];
    const int32_t rankNew = static_cast<int32_t>(given.uploaded[1]);
    const int32_t rankPrevious = static_cast<int32_t>(given.uploaded[2]);
    *failed = given.upload == "ioerror";
    bytes[0] = success ? 1 : 0;
    std::memcpy(bytes.data() + kUploadHandleAt, &given.leaderboard, sizeof given.leaderboard);
    std::memcpy(bytes.data() + kUploadScoreAt, &score, sizeof score);
    // isteamuserstats.h 1.37 lines 386-388: whether the score changed (uint8), then the new and
    // the previous global rank (int32).
    bytes[kUploadScoreAt + 4] = given.uploaded[0] != 0 ? 1 : 0;
    std::memcpy(bytes.data() + kUploadScoreAt + 8, &rankNew, sizeof rankNew);
    std::memcpy(bytes.data() + kUploadScoreAt + 12, &rankPrevious, sizeof rankPrevious);
    *line = "deliver LeaderboardScoreUploaded_t " + Num(static_cast<int64_t>(call)) +
            " success=" + Bool(success);
  }
  *line += " ioFailure=" + Bool(*failed);
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The client's entry points, as the released libraries look them up by name.

// CreateInterface(version, return code): the client object of the version asked for.
CLIENT_EXPORT void* CreateInterface(const char* version, int* returnCode) {
  Journal("CreateInterface " + Quote(version));
  Object* object = nullptr;
  if (Is(version, "SteamClient017")) {
    object = Client(kClient017);
  } else if (Is(version, "SteamClient021")) {
    object = Client(kClient021);
  }
  if (returnCode != nullptr) {
    *returnCode = object == nullptr ? 1 : 0;
  }
  return object;
}

CLIENT_EXPORT void Steam_ReleaseThreadLocalMemory(bool threadExit) {
  Journal("Steam_ReleaseThreadLocalMemory " + Bool(threadExit));
}

// steam_api.h (1.62, the manual callback loop): the next callback of the pipe, if any: a posted
// callback with its record, or the completion of a call (SteamAPICallCompleted_t, isteamutils.h
// 1.37 lines 198-204: the call, its callback identifier and its record's size), whose result the
// library then asks for with Steam_GetAPICallResult. The message stays first until
// Steam_FreeLastCallback.
CLIENT_EXPORT bool Steam_BGetCallback(int32_t pipe, CallbackMsg* message, int* /*unused*/) {
  State& state = Shared();
  CloseOverlayWhenDue();
  if (state.ready.empty()) {
    ++state.pumps;  // the library asks until there is nothing: the end of one pump
    return false;
  }
  const Pending& next = state.ready.front();
  message->user = kUser;
  message->param = state.handedOut.data();
  if (next.call == 0) {
    state.handedOut = next.record;
    message->callback = next.callback;
    message->paramSize = next.size;
    if (!next.icon.empty()) {
      state.iconsFetched.insert(next.icon);
    }
    if (next.avatar.second >= 0) {
      state.avatarsLoaded.insert(next.avatar);
    }
    Journal("Steam_BGetCallback " + Num(pipe) + " -> callback " + Num(next.callback));
    Journal(next.line);
    return true;
  }
  const uint32_t size = static_cast<uint32_t>(ResultSize(next.callback));
  state.handedOut = {};
  std::memcpy(state.handedOut.data(), &next.call, sizeof next.call);
  std::memcpy(state.handedOut.data() + 8, &next.callback, sizeof next.callback);
  std::memcpy(state.handedOut.data() + 12, &size, sizeof size);
  message->callback = kCallCompletedId;
  message->paramSize = 16;
  Journal("Steam_BGetCallback " + Num(pipe) + " -> SteamAPICallCompleted_t " +
          Num(static_cast<int64_t>(next.call)));
  return true;
}

CLIENT_EXPORT void Steam_FreeLastCallback(int32_t pipe) {
  Journal("Steam_FreeLastCallback " + Num(pipe));
  State& state = Shared();
  if (!state.ready.empty()) {
    state.ready.pop_front();
  }
}

// The result of a completed call, copied into the caller's buffer of the size its binding
// gives; a size or callback other than the platform's is a binding laid out wrongly.
CLIENT_EXPORT bool Steam_GetAPICallResult(int32_t pipe, uint64_t call, void* buffer, int size,
                                          int callback, bool* failed) {
  Journal("Steam_GetAPICallResult " + Num(pipe) + " " + Num(static_cast<int64_t>(call)) + " " +
          Num(size) + " " + Num(callback));
  const auto known = Shared().callbacks.find(call);
  if (known == Shared().callbacks.end() || known->second != callback) {
    Journal("unexpected Steam_GetAPICallResult callback " + Num(callback));
    std::_Exit(kUnserved);
  }
  const int expected = ResultSize(callback);
  if (size != expected) {
    Journal("unexpected Steam_GetAPICallResult size " + Num(size) + " for " + Num(callback) +
            " (the platform's is " + Num(expected) + ")");
    std::_Exit(kUnserved);
  }
  std::string line;
  const RecordBytes bytes = Record(call, callback, failed, &line);
  Journal(line);
  std::memcpy(buffer, bytes.data(), static_cast<std::size_t>(size));
  return true;
}
