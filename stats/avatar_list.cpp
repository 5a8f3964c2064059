#include "stats/avatar_list.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/file_system.h"
#include "files/own_files.h"
#include "files/part_file.h"
#include "files/small_file.h"
#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "stats/avatar_arguments.h"
#include "stats/platform_image.h"

namespace {

// One distinct player asked for, and what the platform has answered so far.
struct AvatarRequest {
  SteamIdBits id = 0;
  bool infoPending = false;  // RequestUserInformation answered true: a PersonaStateChange_t follows
  bool loading = false;      // the avatar answered -1: an AvatarImageLoaded_t follows
  bool loaded = false;       // ... which has come since it was last asked for
  int handle = 0;
  std::string outcome;  // what the answer says of it
};

// The players' requests, and the platform's news of them as its callbacks bring it.
class AvatarRequests {
 public:
  explicit AvatarRequests(const std::vector<SteamIdBits>& ids) {
    for (const SteamIdBits id : ids) {
      if (placeOf_.emplace(id, requests_.size()).second) {
        AvatarRequest request;
        request.id = id;
        requests_.push_back(request);
      }
    }
  }

  void OnPersonaChange(PersonaStateChange_t* change) {
    auto found = placeOf_.find(change->m_ulSteamID);
    if (found != placeOf_.end()) {
      requests_[found->second].infoPending = false;
    }
  }

  void OnAvatarLoaded(AvatarImageLoaded_t* record) {
    auto found = placeOf_.find(SteamIdOfAvatar(*record));
    if (found != placeOf_.end()) {
      requests_[found->second].loaded = true;
    }
  }

  bool InformationCame() const {
    for (const AvatarRequest& request : requests_) {
      if (request.infoPending) {
        return false;
      }
    }
    return true;
  }

  // True when an avatar still loading has been loaded, or none is loading.
  bool LoadCame() const {
    bool loading = false;
    for (const AvatarRequest& request : requests_) {
      if (request.loading && request.loaded) {
        return true;
      }
      loading = loading || request.loading;
    }
    return !loading;
  }

  std::vector<AvatarRequest>& All() { return requests_; }
  const AvatarRequest& Of(SteamIdBits id) const { return requests_[placeOf_.at(id)]; }

 private:
  std::vector<AvatarRequest> requests_;
  std::unordered_map<SteamIdBits, std::size_t> placeOf_;
};

int AvatarHandle(const Friends& friends, AvatarSize size, SteamIdBits id) {
  switch (size) {
    case AvatarSize::kSmall:
      return friends.GetSmallFriendAvatar(id);
    case AvatarSize::kMedium:
      return friends.GetMediumFriendAvatar(id);
    case AvatarSize::kLarge:
      break;
  }
  return friends.GetLargeFriendAvatar(id);
}

void Ask(const Friends& friends, AvatarSize size, AvatarRequest* request) {
  request->loaded = false;
  request->handle = AvatarHandle(friends, size, request->id);
  request->loading = request->handle == -1;
}

}  // namespace

ExitStatus SaveAvatars(const ArgumentList& arguments, const RunSettings& settings) {
  const AvatarArguments read = ReadAvatarArguments(arguments);
  if (read.outcome == AvatarArgumentsRead::kPathNotWellFormed ||
      AnswerOverOwnFile(read.out, PlatformLibraryPath())) {
    return kExitAnswerNotWritten;
  }
  if (read.outcome == AvatarArgumentsRead::kFolderNotWellFormed || !IsFolder(read.folder.path)) {
    return kExitIconFolderUnusable;
  }
  if (read.outcome == AvatarArgumentsRead::kRefused) {
    std::fprintf(stderr, "courier: -avatars: %s\n", read.refusal.c_str());
    return kExitLeaderboardArgumentRefused;
  }
  const Friends friends = SteamFriends();
  const Utils utils = SteamUtils();
  if (!friends || !utils) {
    return kExitNoInterface;
  }
  std::vector<SteamIdBits> ids = read.ids;
  if (ids.empty()) {
    const User user = SteamUser();
    if (!user) {
      return kExitNoInterface;
    }
    ids.push_back(user.GetSteamID());
  }
  AvatarRequests requests(ids);
  // Nothing is written when the answer would take an avatar's place, or an avatar the answer's.
  for (const AvatarRequest& request : requests.All()) {
    if (AnswerIsFileInFolder(read.out, read.folder.path, AvatarFileName(request.id, read.size))) {
      return kExitAnswerNotWritten;
    }
  }
  CCallback<AvatarRequests, PersonaStateChange_t> personas(&requests,
                                                           &AvatarRequests::OnPersonaChange);
  CCallback<AvatarRequests, AvatarImageLoaded_t> avatars(&requests,
                                                         &AvatarRequests::OnAvatarLoaded);
  personas.Register();
  avatars.Register();
  for (AvatarRequest& request : requests.All()) {
    request.infoPending = friends.RequestUserInformation(request.id, false);
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(settings.extrasTimeoutSeconds);
  if (!requests.InformationCame()) {
    PumpUntil([&requests] { return requests.InformationCame(); }, deadline);
  }
  bool loading = false;
  for (AvatarRequest& request : requests.All()) {
    Ask(friends, read.size, &request);
    loading = loading || request.loading;
  }
  // Each avatar loaded is asked for again; the wait goes on, up to the same deadline, while any
  // is still loading.
  while (loading && PumpUntil([&requests] { return requests.LoadCame(); }, deadline)) {
    loading = false;
    for (AvatarRequest& request : requests.All()) {
      if (request.loading && request.loaded) {
        Ask(friends, read.size, &request);
      }
      loading = loading || request.loading;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      break;  // a platform that posts loads for ever ends the wait all the same
    }
  }
  avatars.Unregister();
  personas.Unregister();
  ExitStatus status = kExitDone;
  for (AvatarRequest& request : requests.All()) {
    std::string png;
    const std::string file = AvatarFileName(request.id, read.size);
    if (request.loading) {
      request.outcome = "pending";
    } else if (request.handle <= 0 || !PlatformImagePng(utils, request.handle, &png)) {
      request.outcome = "none";
    } else if (WriteFileWhole(read.folder.path, file, png)) {
      request.outcome = file;
    } else {
      request.outcome = "unwritten";
      status = kExitIconNotWritten;
    }
  }
  std::string answer;
  for (const SteamIdBits id : ids) {
    answer += "avatar " + std::to_string(id) + " " + requests.Of(id).outcome + "\n";
  }
  return WriteAnswer(read.out.path, answer) ? status : kExitAnswerNotWritten;
}
