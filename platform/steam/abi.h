#pragma once

// The platform library's binary interface as courier uses it, in one table: entry-point names,
// interface versions, the slot of every virtual function courier calls or provides, calling
// conventions and record packing. Every number is derived from the platform's public SDK headers;
// the declaration each one comes from is named beside it (release, file, what is declared there).
//
// Two compilers build the platform's library, and they lay out a table of virtual functions
// differently. GCC (the Linux library) keeps the order of declaration. MSVC (the Windows
// libraries) puts all overloads of one name at the place of the first one, in reverse order of
// declaration; so each slot below has an MSVC and a GCC number. On 32-bit Windows every virtual
// function takes its object in ECX and pops its own arguments (__thiscall); entry points are
// __cdecl. Elsewhere both are the platform's ordinary C convention with the object first.

#if defined(_WIN32)
#define COURIER_PLATFORM_MSVC_LAYOUT 1
// Callback records are packed to 8 bytes in the Windows libraries.
#define COURIER_CALLBACK_PACK_PUSH _Pragma("pack(push, 8)")
#else
#define COURIER_PLATFORM_MSVC_LAYOUT 0
// ... and to 4 bytes elsewhere.
#define COURIER_CALLBACK_PACK_PUSH _Pragma("pack(push, 4)")
#endif
#define COURIER_CALLBACK_PACK_POP _Pragma("pack(pop)")

#if defined(_WIN32) && defined(__i386__)
#define COURIER_THISCALL __attribute__((thiscall))
#define COURIER_CDECL __attribute__((cdecl))
#else
#define COURIER_THISCALL
#define COURIER_CDECL
#endif

namespace steam_abi {

inline constexpr bool kMsvcLayout = COURIER_PLATFORM_MSVC_LAYOUT != 0;

// A virtual function's place in its interface's table, as each compiler lays it out.
struct Slot {
  int msvc;
  int gcc;
  constexpr int Index() const { return kMsvcLayout ? msvc : gcc; }
};

// Entry points, looked up by name. steam_api.h declares each with S_API.
inline constexpr char kSteamApiInit[] = "SteamAPI_Init";
inline constexpr char kSteamInternalSteamApiInit[] = "SteamInternal_SteamAPI_Init";
inline constexpr char kSteamClient[] = "SteamClient";
inline constexpr char kGetHSteamUser[] = "SteamAPI_GetHSteamUser";
inline constexpr char kGetHSteamPipe[] = "SteamAPI_GetHSteamPipe";
inline constexpr char kRegisterCallResult[] = "SteamAPI_RegisterCallResult";
inline constexpr char kUnregisterCallResult[] = "SteamAPI_UnregisterCallResult";
inline constexpr char kRunCallbacks[] = "SteamAPI_RunCallbacks";
// steam_api.h, SDK 1.37 lines 227-228: a binding for a callback that is not a call's result.
inline constexpr char kRegisterCallback[] = "SteamAPI_RegisterCallback";
inline constexpr char kUnregisterCallback[] = "SteamAPI_UnregisterCallback";

// SteamInternal_SteamAPI_Init answers 0 for success and writes its reason for a failure into a
// buffer of 1024 bytes.
inline constexpr int kInitResultOk = 0;
inline constexpr int kInitErrorTextSize = 1024;

// The interface versions courier asks for. The platform's client serves old versions to the games
// built with them, so these work whatever release the library beside courier is.
inline constexpr char kUserStatsVersion[] = "STEAMUSERSTATS_INTERFACE_VERSION011";
inline constexpr char kFriendsVersion[] = "SteamFriends015";
// SDK 1.37, public/steam/isteamuser.h line 189: the version of ISteamUser that release declares.
inline constexpr char kUserVersion[] = "SteamUser019";
// SDK 1.37, public/steam/isteamutils.h line 164: the version of ISteamUtils that release declares.
inline constexpr char kUtilsVersion[] = "SteamUtils008";

// ISteamClient (the same slots in every release).
inline constexpr Slot kClientGetISteamUser = {5, 5};  // isteamclient.h line 146
inline constexpr Slot kClientGetISteamFriends = {8, 8};
// line 159: GetISteamUtils(pipe, version): the pipe alone, no user.
inline constexpr Slot kClientGetISteamUtils = {9, 9};
inline constexpr Slot kClientGetISteamUserStats = {13, 13};

// ISteamUserStats, version 011. Lines named are those of SDK 1.37, public/steam/isteamuserstats.h.
// GetStat is declared for int32 (line 96), then for float (line 97), and SetStat the same way
// (lines 100 and 101), so MSVC puts each int32 form second.
inline constexpr Slot kUserStatsRequestCurrentStats = {0, 0};  // line 93: RequestCurrentStats()
inline constexpr Slot kUserStatsGetStatInt32 = {2, 1};         // line 96: GetStat(name, int32*)
inline constexpr Slot kUserStatsGetStatFloat = {1, 2};         // line 97: GetStat(name, float*)
inline constexpr Slot kUserStatsSetStatInt32 = {4, 3};         // line 100: SetStat(name, int32)
inline constexpr Slot kUserStatsSetStatFloat = {3, 4};         // line 101: SetStat(name, float)
inline constexpr Slot kUserStatsGetAchievement = {6, 6};  // line 105: GetAchievement(name, bool*)
inline constexpr Slot kUserStatsSetAchievement = {7, 7};
// line 107: ClearAchievement(name); 1.60 and 1.62 declare it right after SetAchievement too.
inline constexpr Slot kUserStatsClearAchievement = {8, 8};
// line 112: GetAchievementAndUnlockTime(name, bool*, uint32*): the time in Unix seconds.
inline constexpr Slot kUserStatsGetAchievementAndUnlockTime = {9, 9};
inline constexpr Slot kUserStatsStoreStats = {10, 10};
// line 129: GetAchievementIcon(name) -> int: the icon's image handle, 0 for none or still fetching.
inline constexpr Slot kUserStatsGetAchievementIcon = {11, 11};
// line 134: GetAchievementDisplayAttribute(name, key), key "name", "desc" or "hidden".
inline constexpr Slot kUserStatsGetAchievementDisplayAttribute = {12, 12};
inline constexpr Slot kUserStatsIndicateAchievementProgress = {13, 13};
inline constexpr Slot kUserStatsGetNumAchievements = {14, 14};  // line 142: GetNumAchievements()
inline constexpr Slot kUserStatsGetAchievementName = {15, 15};  // line 144: GetAchievementName(i)
// Lines 153-160: another player's statistics and achievements, each taking the player's CSteamID
// by value first. GetUserStat is declared for int32 (line 156), then for float (line 157), so
// MSVC puts the int32 form second. SDK 1.60 and 1.62 (lines 160-171 and 162-173 of their header)
// keep the same declarations in the same order.
// line 153: RequestUserStats(user) -> SteamAPICall_t, its result a UserStatsReceived_t.
inline constexpr Slot kUserStatsRequestUserStats = {16, 16};
// line 156: GetUserStat(user, name, int32*); line 157: GetUserStat(user, name, float*).
inline constexpr Slot kUserStatsGetUserStatInt32 = {18, 17};
inline constexpr Slot kUserStatsGetUserStatFloat = {17, 18};
// line 158, GetUserAchievement (slot 19), is not called: the next one gives its state too.
// line 160: GetUserAchievementAndUnlockTime(user, name, bool*, uint32*): the time in Unix seconds.
inline constexpr Slot kUserStatsGetUserAchievementAndUnlockTime = {20, 20};
inline constexpr Slot kUserStatsResetAllStats = {21, 21};
// Lines 170-228: the leaderboard functions, none of them overloaded, so both compilers agree.
inline constexpr Slot kUserStatsFindOrCreateLeaderboard = {22, 22};     // line 170
inline constexpr Slot kUserStatsFindLeaderboard = {23, 23};             // line 175
inline constexpr Slot kUserStatsGetLeaderboardEntryCount = {25, 25};    // line 181
inline constexpr Slot kUserStatsGetLeaderboardSortMethod = {26, 26};    // line 184
inline constexpr Slot kUserStatsGetLeaderboardDisplayType = {27, 27};   // line 187
inline constexpr Slot kUserStatsDownloadLeaderboardEntries = {28, 28};  // line 198
// line 204: DownloadLeaderboardEntriesForUsers(board, CSteamID* users, int count): an array of
// 8-byte ids, at most 100 of them. The same slot in 1.60 (line 214) and 1.62 (line 216).
inline constexpr Slot kUserStatsDownloadLeaderboardEntriesForUsers = {29, 29};
inline constexpr Slot kUserStatsGetDownloadedLeaderboardEntry = {30, 30};  // line 221
inline constexpr Slot kUserStatsUploadLeaderboardScore = {31, 31};         // line 228
// line 239: GetNumberOfCurrentPlayers(), answered as a NumberOfCurrentPlayers_t; 1.60 line 249,
// 1.62 line 251, the same slot.
inline constexpr Slot kUserStatsGetNumberOfCurrentPlayers = {33, 33};
// Lines 245-258: the players' shares of each achievement. The only overloads before them are the
// int32/float pairs of GetStat, SetStat and GetUserStat, each pair swapped within its own two
// slots by MSVC, so both compilers agree. The same slots in SDK 1.60 and 1.62 (lines 255-270 of
// their header), whose newer interface versions keep every declaration up to them in place.
inline constexpr Slot kUserStatsRequestGlobalAchievementPercentages = {34, 34};  // line 245
// line 258: GetAchievementAchievedPercent(name, float*): a 4-byte float, not a double.
inline constexpr Slot kUserStatsGetAchievementAchievedPercent = {37, 37};
// Lines 265-276: the totals of the statistics the app aggregates over all its players. Line 265:
// RequestGlobalStats(days of history) -> SteamAPICall_t. GetGlobalStat is declared for int64
// (line 268), then for double (line 269), and GetGlobalStatHistory the same way (lines 275 and
// 276, a buffer and its size in bytes, answering how many values it set), so MSVC puts each int64
// form second. 1.60 and 1.62 keep every declaration up to them in place (lines 275-293 and
// 277-295 of their header).
inline constexpr Slot kUserStatsRequestGlobalStats = {38, 38};
inline constexpr Slot kUserStatsGetGlobalStatInt64 = {40, 39};
inline constexpr Slot kUserStatsGetGlobalStatDouble = {39, 40};
inline constexpr Slot kUserStatsGetGlobalStatHistoryInt64 = {42, 41};
inline constexpr Slot kUserStatsGetGlobalStatHistoryDouble = {41, 42};

// ISteamFriends, version 015 (SDK 1.37, public/steam/isteamfriends.h; no overloads up to the last
// slot courier calls). Both functions below take a CSteamID by value.
inline constexpr Slot kFriendsGetFriendPersonaName = {7, 7};            // line 207
inline constexpr Slot kFriendsActivateGameOverlay = {28, 28};           // line 260
inline constexpr Slot kFriendsActivateGameOverlayToWebPage = {30, 30};  // line 277
// Lines 290-297: a user's avatar at 32, 64 and 184 pixels a side, each taking a CSteamID by value
// and answering an image handle (0: none; -1: still loading, AvatarImageLoaded_t follows).
inline constexpr Slot kFriendsGetSmallFriendAvatar = {34, 34};    // line 290
inline constexpr Slot kFriendsGetMediumFriendAvatar = {35, 35};   // line 293
inline constexpr Slot kFriendsGetLargeFriendAvatar = {36, 36};    // line 297
inline constexpr Slot kFriendsRequestUserInformation = {37, 37};  // line 304

// ISteamUser, version 019 (SDK 1.37, public/steam/isteamuser.h).
inline constexpr Slot kUserGetSteamID = {2, 2};  // line 52: CSteamID GetSteamID()

// ISteamUtils, version 008 (SDK 1.37, public/steam/isteamutils.h; no overloads up to the last slot
// courier calls, and the same slots in 1.60 and 1.62, lines 81 and 86 of their header).
// line 72: GetImageSize(image, uint32* width, uint32* height)
inline constexpr Slot kUtilsGetImageSize = {5, 5};
// line 77: GetImageRGBA(image, uint8* destination, int destination size): 4 bytes a pixel, rows
// top to bottom.
inline constexpr Slot kUtilsGetImageRGBA = {6, 6};

// CSteamID (steamclientpublic.h, packed to 1: 8 bytes, aligned to 1) is a class with no copy
// constructor or destructor of its own. Passed by value it travels as its 8 bytes: pushed as 8
// bytes under __thiscall on 32-bit Windows, in one integer register on both 64-bit conventions,
// exactly as a uint64 does. Returned by value from a member function it differs: MSVC returns any
// class from a member function through a hidden pointer (passed right after the object, the
// function handing the pointer back), GCC returns an 8-byte class like this one in a register.
inline constexpr bool kClassReturnedThroughPointer = kMsvcLayout;

// CCallbackBase: the three functions of a call-result binding that the library calls.
inline constexpr int kCallbackTableSize = 3;
inline constexpr Slot kCallbackRunForCall = {0, 1};  // Run(result, I/O failure, call)
inline constexpr Slot kCallbackRun = {1, 0};         // Run(result)
inline constexpr Slot kCallbackGetSize = {2, 2};     // GetCallbackSizeBytes()

// Sizes of the two result records as the library packs them.
inline constexpr unsigned kLeaderboardFindResultSize = kMsvcLayout ? 16 : 12;
inline constexpr unsigned kLeaderboardScoreUploadedSize = kMsvcLayout ? 32 : 28;
// UserStatsReceived_t, the answer to RequestCurrentStats: a 64-bit game id, a 32-bit result and a
// 64-bit user id, which sits at 16 when packed to 8 and at 12 when packed to 4.
inline constexpr unsigned kUserStatsReceivedSize = kMsvcLayout ? 24 : 20;
// UserStatsStored_t, the answer to StoreStats (SDK 1.37, isteamuserstats.h lines 326-331): a 64-bit
// game id and a 32-bit result at 8, the record rounded up to its packing.
inline constexpr unsigned kUserStatsStoredSize = kMsvcLayout ? 16 : 12;
// GlobalAchievementPercentagesReady_t, the result of RequestGlobalAchievementPercentages
// (isteamuserstats.h lines 429-435; unchanged in 1.60 and 1.62): a 64-bit game id and a 32-bit
// result at 8, the record rounded up to its packing.
inline constexpr unsigned kGlobalAchievementPercentagesReadySize = kMsvcLayout ? 16 : 12;
// GlobalStatsReceived_t, the result of RequestGlobalStats (isteamuserstats.h 1.37 lines 466-471,
// the same in 1.60 and 1.62): a 64-bit game id and a 32-bit result at 8, rounded up to its packing.
inline constexpr unsigned kGlobalStatsReceivedSize = kMsvcLayout ? 16 : 12;
// LeaderboardScoresDownloaded_t (isteamuserstats.h line 367): two 64-bit handles and an int.
inline constexpr unsigned kLeaderboardScoresDownloadedSize = kMsvcLayout ? 24 : 20;
// LeaderboardEntry_t (isteamuserstats.h line 73): a CSteamID, three int32s and a 64-bit handle,
// which sits at 24 when packed to 8 and at 20 when packed to 4.
inline constexpr unsigned kLeaderboardEntrySize = kMsvcLayout ? 32 : 28;
// NumberOfCurrentPlayers_t (isteamuserstats.h 1.37 lines 391-396, the same in 1.60 and 1.62): a
// success byte and an int32 at 4: 8 bytes under either packing.
inline constexpr unsigned kNumberOfCurrentPlayersSize = 8;
// PersonaStateChange_t (isteamfriends.h line 407): a 64-bit id and an int.
inline constexpr unsigned kPersonaStateChangeSize = kMsvcLayout ? 16 : 12;
// UserAchievementIconFetched_t (isteamuserstats.h lines 415-422; the same in 1.60 and 1.62): a
// game id (CGameID, packed to 1), the achievement's name in 128 bytes, a bool at 136 and the int
// handle at 140: 144 bytes under either packing.
inline constexpr unsigned kUserAchievementIconFetchedSize = 144;
// AvatarImageLoaded_t (isteamfriends.h 1.37 lines 482-489; the same in 1.60 and 1.62): a CSteamID
// (packed to 1, so aligned to 1) and three ints at 8, 12 and 16: 20 bytes under either packing.
inline constexpr unsigned kAvatarImageLoadedSize = 20;
// UserAchievementStored_t (isteamuserstats.h 1.37 lines 339-348, 1.60 lines 350-359, 1.62 lines
// 352-361, the same in all three): a 64-bit game id (a plain uint64 here, aligned to its
// packing), a bool at 8, the achievement's name in 128 bytes at 9, then the current and the
// maximum progress (uint32) at 140 and 144: 148 bytes packed to 4, rounded up to 152 packed to 8.
inline constexpr unsigned kUserAchievementStoredSize = kMsvcLayout ? 152 : 148;
// GameOverlayActivated_t (isteamfriends.h): 1.37 (lines 441-445) declares only whether the overlay
// is active, one uint8; 1.60 (lines 518-525) and 1.62 (lines 489-496) add a bool, the app id and
// the overlay's process id (uint32 each, at 4 and 8): 12 bytes. The platform's client posts its
// own, newest record whichever release the game was built with, so the library cannot demand that
// a binding's size match what is posted (a game built with 1.37 says 1 and is handed 12): the
// released Linux and 64-bit Windows libraries of all three releases do not ask a posted
// callback's binding its size at all, and hand it the record posted, 1 or 12 bytes. courier
// declares the 1.37 record, the smallest, so that a library that did compare the size told with
// the size posted would find it no larger, and nothing beyond the first byte is ever read.
inline constexpr unsigned kGameOverlayActivatedSize = 1;

}  // namespace steam_abi
