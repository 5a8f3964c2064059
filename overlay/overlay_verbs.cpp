#include "overlay/overlay_verbs.h"

#include <cstdio>
#include <string>

#include "overlay/overlay_page.h"
#include "platform/steam_platform.h"
#include "protocol/message_text.h"

ExitStatus ShowLeaderboards(const ArgumentList& /*arguments*/, const RunSettings& settings) {
  const Friends friends = SteamFriends();
  if (!friends) {
    return kExitNoInterface;
  }
  friends.ActivateGameOverlayToWebPage(settings.overlayPageAddress.c_str());
  return kExitDone;
}

ExitStatus ShowOverlayPage(const ArgumentList& arguments, const RunSettings& /*settings*/) {
  const std::string& page = arguments.At(1);
  if (!IsOverlayPage(page)) {
    std::fprintf(stderr, "courier: -overlay: \"%s\" is no overlay page the platform names (%s)\n",
                 ShownInMessage(page).c_str(), OverlayPageNames().c_str());
    return kExitOverlayPageUnknown;
  }
  const Friends friends = SteamFriends();
  if (!friends) {
    return kExitNoInterface;
  }
  friends.ActivateGameOverlay(page.c_str());
  return kExitDone;
}
