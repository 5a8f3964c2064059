// Two derivations of the platform's slot numbers must agree: the table courier calls through
// (steam/abi.h, one number per compiler) and the simulated platform's layout, worked out from the
// order of declaration and each compiler's rule for overloads.

#include "platform/sim/sim_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/sim_declarations.h"
#include "platform/steam/abi.h"

namespace {

struct Row {
  const char* what;
  const std::vector<const char*>& declarations;
  const char* name;
  int overload;
  steam_abi::Slot slot;
};

TEST(SlotTable, AgreesWithTheLayoutOfTheDeclarationsForBothCompilers) {
  const Row rows[] = {
      {"client GetISteamFriends", ClientDeclarations(), "GetISteamFriends", 0,
       steam_abi::kClientGetISteamFriends},
      {"client GetISteamUserStats", ClientDeclarations(), "GetISteamUserStats", 0,
       steam_abi::kClientGetISteamUserStats},
      {"RequestCurrentStats", UserStatsDeclarations(), "RequestCurrentStats", 0,
       steam_abi::kUserStatsRequestCurrentStats},
      {"GetStat, int32 form", UserStatsDeclarations(), "GetStat", 0,
       steam_abi::kUserStatsGetStatInt32},
      {"GetStat, float form", UserStatsDeclarations(), "GetStat", 1,
       steam_abi::kUserStatsGetStatFloat},
      {"SetStat, float form", UserStatsDeclarations(), "SetStat", 1,
       steam_abi::kUserStatsSetStatFloat},
      {"GetNumAchievements", UserStatsDeclarations(), "GetNumAchievements", 0,
       steam_abi::kUserStatsGetNumAchievements},
      {"RequestUserStats", UserStatsDeclarations(), "RequestUserStats", 0,
       steam_abi::kUserStatsRequestUserStats},
      {"GetUserStat, int32 form", UserStatsDeclarations(), "GetUserStat", 0,
       steam_abi::kUserStatsGetUserStatInt32},
      {"GetUserStat, float form", UserStatsDeclarations(), "GetUserStat", 1,
       steam_abi::kUserStatsGetUserStatFloat},
      {"GetUserAchievementAndUnlockTime", UserStatsDeclarations(),
       "GetUserAchievementAndUnlockTime", 0, steam_abi::kUserStatsGetUserAchievementAndUnlockTime},
      {"GetAchievementName", UserStatsDeclarations(), "GetAchievementName", 0,
       steam_abi::kUserStatsGetAchievementName},
      {"GetAchievement", UserStatsDeclarations(), "GetAchievement", 0,
       steam_abi::kUserStatsGetAchievement},
      {"SetStat, int32 form", UserStatsDeclarations(), "SetStat", 0,
       steam_abi::kUserStatsSetStatInt32},
      {"SetAchievement", UserStatsDeclarations(), "SetAchievement", 0,
       steam_abi::kUserStatsSetAchievement},
      {"ClearAchievement", UserStatsDeclarations(), "ClearAchievement", 0,
       steam_abi::kUserStatsClearAchievement},
      {"StoreStats", UserStatsDeclarations(), "StoreStats", 0, steam_abi::kUserStatsStoreStats},
      {"IndicateAchievementProgress", UserStatsDeclarations(), "IndicateAchievementProgress", 0,
       steam_abi::kUserStatsIndicateAchievementProgress},
      {"ResetAllStats", UserStatsDeclarations(), "ResetAllStats", 0,
       steam_abi::kUserStatsResetAllStats},
      {"FindLeaderboard", UserStatsDeclarations(), "FindLeaderboard", 0,
       steam_abi::kUserStatsFindLeaderboard},
      {"UploadLeaderboardScore", UserStatsDeclarations(), "UploadLeaderboardScore", 0,
       steam_abi::kUserStatsUploadLeaderboardScore},
      {"ActivateGameOverlayToWebPage", FriendsDeclarations(), "ActivateGameOverlayToWebPage", 0,
       steam_abi::kFriendsActivateGameOverlayToWebPage},
      {"ActivateGameOverlay", FriendsDeclarations(), "ActivateGameOverlay", 0,
       steam_abi::kFriendsActivateGameOverlay},
      {"client GetISteamUser", ClientDeclarations(), "GetISteamUser", 0,
       steam_abi::kClientGetISteamUser},
      {"FindOrCreateLeaderboard", UserStatsDeclarations(), "FindOrCreateLeaderboard", 0,
       steam_abi::kUserStatsFindOrCreateLeaderboard},
      {"GetLeaderboardEntryCount", UserStatsDeclarations(), "GetLeaderboardEntryCount", 0,
       steam_abi::kUserStatsGetLeaderboardEntryCount},
      {"GetLeaderboardSortMethod", UserStatsDeclarations(), "GetLeaderboardSortMethod", 0,
       steam_abi::kUserStatsGetLeaderboardSortMethod},
      {"GetLeaderboardDisplayType", UserStatsDeclarations(), "GetLeaderboardDisplayType", 0,
       steam_abi::kUserStatsGetLeaderboardDisplayType},
      {"DownloadLeaderboardEntries", UserStatsDeclarations(), "DownloadLeaderboardEntries", 0,
       steam_abi::kUserStatsDownloadLeaderboardEntries},
      {"GetDownloadedLeaderboardEntry", UserStatsDeclarations(), "GetDownloadedLeaderboardEntry", 0,
       steam_abi::kUserStatsGetDownloadedLeaderboardEntry},
      {"GetAchievementAndUnlockTime", UserStatsDeclarations(), "GetAchievementAndUnlockTime", 0,
       steam_abi::kUserStatsGetAchievementAndUnlockTime},
      {"GetAchievementDisplayAttribute", UserStatsDeclarations(), "GetAchievementDisplayAttribute",
       0, steam_abi::kUserStatsGetAchievementDisplayAttribute},
      {"RequestGlobalAchievementPercentages", UserStatsDeclarations(),
       "RequestGlobalAchievementPercentages", 0,
       steam_abi::kUserStatsRequestGlobalAchievementPercentages},
      {"GetAchievementAchievedPercent", UserStatsDeclarations(), "GetAchievementAchievedPercent", 0,
       steam_abi::kUserStatsGetAchievementAchievedPercent},
      {"GetFriendPersonaName", FriendsDeclarations(), "GetFriendPersonaName", 0,
       steam_abi::kFriendsGetFriendPersonaName},
      {"RequestUserInformation", FriendsDeclarations(), "RequestUserInformation", 0,
       steam_abi::kFriendsRequestUserInformation},
      {"GetSteamID", UserDeclarations(), "GetSteamID", 0, steam_abi::kUserGetSteamID},
      {"GetSmallFriendAvatar", FriendsDeclarations(), "GetSmallFriendAvatar", 0,
       steam_abi::kFriendsGetSmallFriendAvatar},
      {"GetMediumFriendAvatar", FriendsDeclarations(), "GetMediumFriendAvatar", 0,
       steam_abi::kFriendsGetMediumFriendAvatar},
      {"GetLargeFriendAvatar", FriendsDeclarations(), "GetLargeFriendAvatar", 0,
       steam_abi::kFriendsGetLargeFriendAvatar},
      {"GetAchievementIcon", UserStatsDeclarations(), "GetAchievementIcon", 0,
       steam_abi::kUserStatsGetAchievementIcon},
      {"client GetISteamUtils", ClientDeclarations(), "GetISteamUtils", 0,
       steam_abi::kClientGetISteamUtils},
      {"GetImageSize", UtilsDeclarations(), "GetImageSize", 0, steam_abi::kUtilsGetImageSize},
      {"GetImageRGBA", UtilsDeclarations(), "GetImageRGBA", 0, steam_abi::kUtilsGetImageRGBA},
      {"RequestGlobalStats", UserStatsDeclarations(), "RequestGlobalStats", 0,
       steam_abi::kUserStatsRequestGlobalStats},
      {"GetGlobalStat int64", UserStatsDeclarations(), "GetGlobalStat", 0,
       steam_abi::kUserStatsGetGlobalStatInt64},
      {"GetGlobalStat double", UserStatsDeclarations(), "GetGlobalStat", 1,
       steam_abi::kUserStatsGetGlobalStatDouble},
      {"GetGlobalStatHistory int64", UserStatsDeclarations(), "GetGlobalStatHistory", 0,
       steam_abi::kUserStatsGetGlobalStatHistoryInt64},
      {"GetGlobalStatHistory double", UserStatsDeclarations(), "GetGlobalStatHistory", 1,
       steam_abi::kUserStatsGetGlobalStatHistoryDouble},
      {"binding Run(result, I/O failure, call)", CallbackDeclarations(), "Run", 1,
       steam_abi::kCallbackRunForCall},
      {"binding Run(result)", CallbackDeclarations(), "Run", 0, steam_abi::kCallbackRun},
      {"binding GetCallbackSizeBytes", CallbackDeclarations(), "GetCallbackSizeBytes", 0,
       steam_abi::kCallbackGetSize},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(SlotOf(row.declarations, row.name, row.overload, true), row.slot.msvc);
    EXPECT_EQ(SlotOf(row.declarations, row.name, row.overload, false), row.slot.gcc);
  }
  EXPECT_EQ(CallbackDeclarations().size(), static_cast<size_t>(steam_abi::kCallbackTableSize));
}

TEST(SimLayout, MsvcGroupsOverloadsAtTheFirstInReverseOrder) {
  const std::vector<const char*> declared = {"A", "F", "B", "F", "C", "F"};
  EXPECT_EQ(DeclarationsBySlot(declared, false), (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(DeclarationsBySlot(declared, true), (std::vector<size_t>{0, 5, 3, 1, 2, 4}));
}

}  // namespace
