#include "platform/sim/sim_declarations.h"

// The interfaces as the platform's SDK headers declare them, in order of declaration, up to the
// last function courier calls. Overloads share a name; the layout (sim/sim_layout.h) places them.
const std::vector<const char*>& ClientDeclarations() {
  static const std::vector<const char*> declarations = {
      "CreateSteamPipe",
      "BReleaseSteamPipe",
      "ConnectToGlobalUser",
      "CreateLocalUser",
      "ReleaseUser",
      "GetISteamUser",
      "GetISteamGameServer",
      "SetLocalIPBinding",
      "GetISteamFriends",
      "GetISteamUtils",
      "GetISteamMatchmaking",
      "GetISteamMatchmakingServers",
      "GetISteamGenericInterface",
      "GetISteamUserStats",
  };
  return declarations;
}

// Version 011. GetStat, SetStat and GetUserStat are each declared for int32 first, then float.
const std::vector<const char*>& UserStatsDeclarations() {
  static const std::vector<const char*> declarations = {
      "RequestCurrentStats",
      "GetStat",
      "GetStat",
      "SetStat",
      "SetStat",
      "UpdateAvgRateStat",
      "GetAchievement",
      "SetAchievement",
      "ClearAchievement",
      "GetAchievementAndUnlockTime",
      "StoreStats",
      "GetAchievementIcon",
      "GetAchievementDisplayAttribute",
      "IndicateAchievementProgress",
      "GetNumAchievements",
      "GetAchievementName",
      "RequestUserStats",
      "GetUserStat",
      "GetUserStat",
      "GetUserAchievement",
      "GetUserAchievementAndUnlockTime",
      "ResetAllStats",
      "FindOrCreateLeaderboard",
      "FindLeaderboard",
      "GetLeaderboardName",
      "GetLeaderboardEntryCount",
      "GetLeaderboardSortMethod",
      "GetLeaderboardDisplayType",
      "DownloadLeaderboardEntries",
      "DownloadLeaderboardEntriesForUsers",
      "GetDownloadedLeaderboardEntry",
      "UploadLeaderboardScore",
      "AttachLeaderboardUGC",
      "GetNumberOfCurrentPlayers",
      "RequestGlobalAchievementPercentages",
      "GetMostAchievedAchievementInfo",
      "GetNextMostAchievedAchievementInfo",
      "GetAchievementAchievedPercent",
      "RequestGlobalStats",
      "GetGlobalStat",
      "GetGlobalStat",
      "GetGlobalStatHistory",
      "GetGlobalStatHistory",
  };
  return declarations;
}

// Version 015.
const std::vector<const char*>& FriendsDeclarations() {
  static const std::vector<const char*> declarations = {
      "GetPersonaName",
      "SetPersonaName",
      "GetPersonaState",
      "GetFriendCount",
      "GetFriendByIndex",
      "GetFriendRelationship",
      "GetFriendPersonaState",
      "GetFriendPersonaName",
      "GetFriendGamePlayed",
      "GetFriendPersonaNameHistory",
      "GetFriendSteamLevel",
      "GetPlayerNickname",
      "GetFriendsGroupCount",
      "GetFriendsGroupIDByIndex",
      "GetFriendsGroupName",
      "GetFriendsGroupMembersCount",
      "GetFriendsGroupMembersList",
      "HasFriend",
      "GetClanCount",
      "GetClanByIndex",
      "GetClanName",
      "GetClanTag",
      "GetClanActivityCounts",
      "DownloadClanActivityCounts",
      "GetFriendCountFromSource",
      "GetFriendFromSourceByIndex",
      "IsUserInSource",
      "SetInGameVoiceSpeaking",
      "ActivateGameOverlay",
      "ActivateGameOverlayToUser",
      "ActivateGameOverlayToWebPage",
      "ActivateGameOverlayToStore",
      "SetPlayedWith",
      "ActivateGameOverlayInviteDialog",
      "GetSmallFriendAvatar",
      "GetMediumFriendAvatar",
      "GetLargeFriendAvatar",
      "RequestUserInformation",
  };
  return declarations;
}

// Version 019: the user's handle, whether logged on, the user's id.
const std::vector<const char*>& UserDeclarations() {
  static const std::vector<const char*> declarations = {"GetHSteamUser", "BLoggedOn", "GetSteamID"};
  return declarations;
}

// Version 008, up to the image's pixels.
const std::vector<const char*>& UtilsDeclarations() {
  static const std::vector<const char*> declarations = {
      "GetSecondsSinceAppActive",
      "GetSecondsSinceComputerActive",
      "GetConnectedUniverse",
      "GetServerRealTime",
      "GetIPCountry",
      "GetImageSize",
      "GetImageRGBA",
  };
  return declarations;
}

// A call-result binding: Run(result), then Run(result, I/O failure, call), then
// GetCallbackSizeBytes().
const std::vector<const char*>& CallbackDeclarations() {
  static const std::vector<const char*> declarations = {"Run", "Run", "GetCallbackSizeBytes"};
  return declarations;
}
