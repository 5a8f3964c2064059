#include "stats/icon_list.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/file_system.h"
#include "files/own_files.h"
#include "files/part_file.h"
#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "protocol/escaped_text.h"
#include "protocol/path_element.h"
#include "stats/icon_file_name.h"
#include "stats/platform_image.h"
#include "stats/reading_verb.h"

namespace {

// One name the game asked for, and what the platform has answered for it so far.
struct IconRequest {
  std::string name;
  std::string shown;     // the name as the answer writes it
  bool known = false;    // an achievement of the app
  bool pending = false;  // its icon is being fetched: UserAchievementIconFetched_t brings it
  int handle = 0;        // the image's handle; 0 for none
};

// The icons' requests, and the fetched icons as the platform announces them.
class IconRequests {
 public:
  void Add(const UserStats& stats, const std::string& name, const std::string& shown) {
    IconRequest request;
    request.name = name;
    request.shown = shown;
    bool achieved = false;
    request.known = stats.GetAchievement(name.c_str(), &achieved);
    if (request.known) {
      request.handle = stats.GetAchievementIcon(name.c_str());
      request.pending = request.handle == 0;
      if (request.pending) {
        pendingByName_.emplace(name, requests_.size());
      }
    }
    requests_.push_back(request);
  }

  void OnFetched(UserAchievementIconFetched_t* record) {
    const char* text = record->m_rgchAchievementName;
    const std::string name(text, strnlen(text, sizeof record->m_rgchAchievementName));
    const auto fetched = pendingByName_.equal_range(name);
    for (auto it = fetched.first; it != fetched.second; ++it) {
      IconRequest& request = requests_[it->second];
      request.pending = false;
      request.handle = record->m_nIconHandle;
    }
    pendingByName_.erase(fetched.first, fetched.second);
    allArrived_ = pendingByName_.empty();
  }

  // Waits for the icons still being fetched, at most seconds.
  void WaitForPending(int seconds) {
    allArrived_ = pendingByName_.empty();
    if (!allArrived_) {
      PumpUntil(&allArrived_, std::chrono::seconds(seconds));
    }
  }

  const std::vector<IconRequest>& All() const { return requests_; }

 private:
  std::vector<IconRequest> requests_;
  // The requests still pending, by name (a name may be asked for more than once), so that each
  // fetch finds its own at once however many icons a game has.
  std::unordered_multimap<std::string, std::size_t> pendingByName_;
  bool allArrived_ = false;
};

}  // namespace

ExitStatus SaveAchievementIcons(const ArgumentList& arguments, const RunSettings& settings) {
  std::string folder;
  PathElement out;
  Utils utils(nullptr);
  IconRequests requests;
  CCallback<IconRequests, UserAchievementIconFetched_t> binding(&requests,
                                                                &IconRequests::OnFetched);
  ReadingVerb verb;
  verb.readElements = [&folder, &out](const ArgumentList& elements, std::size_t* next) {
    out = ReadPathElement(elements, 1);
    const PathElement element = ReadPathElement(elements, *next);
    if (!element.wellFormed || !IsFolder(element.path)) {
      return kExitIconFolderUnusable;
    }
    folder = element.path;
    *next = element.next;
    return kExitDone;
  };
  verb.prepare = [&utils, &binding](const UserStats& /*stats*/) {
    utils = SteamUtils();
    if (!utils) {
      return kExitNoInterface;
    }
    binding.Register();
    return kExitDone;
  };
  // A name the platform lists is escaped in the answer as -read escapes it; the file's name is
  // derived from the name itself.
  verb.forGivenName = [&requests](const UserStats& stats, const std::string& name,
                                  std::string* /*answer*/) { requests.Add(stats, name, name); };
  verb.forListedName = [&requests](const UserStats& stats, const std::string& name,
                                   std::string* /*answer*/) {
    requests.Add(stats, name, EscapedField(name));
  };
  verb.finish = [&](std::string* answer) {
    requests.WaitForPending(settings.extrasTimeoutSeconds);
    binding.Unregister();
    std::vector<std::string> known;
    for (const IconRequest& request : requests.All()) {
      if (request.known) {
        known.push_back(request.name);
      }
    }
    const std::vector<std::string> files = IconFileNames(known);
    // Nothing is written when the answer would take an icon's place, or an icon the answer's.
    for (const std::string& file : files) {
      if (AnswerIsFileInFolder(out, folder, file)) {
        return kExitAnswerNotWritten;
      }
    }
    ExitStatus status = kExitDone;
    std::size_t index = 0;
    for (const IconRequest& request : requests.All()) {
      if (!request.known) {
        *answer += "unknown " + request.shown + "\n";
        continue;
      }
      const std::string& file = files[index++];
      std::string png;
      std::string outcome;
      if (request.pending) {
        outcome = "pending";
      } else if (!PlatformImagePng(utils, request.handle, &png)) {
        outcome = "none";
      } else if (WriteFileWhole(folder, file, png)) {
        outcome = file;
      } else {
        outcome = "unwritten";
        status = kExitIconNotWritten;
      }
      *answer += "icon " + request.shown + " " + outcome + "\n";
    }
    return status;
  };
  return RunReadingVerb(arguments, verb, settings);
}
