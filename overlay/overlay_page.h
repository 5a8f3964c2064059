#pragma once

#include <string>

// The pages of the platform's overlay that -overlay opens: the names the platform documents for
// ActivateGameOverlay. Its SDK's header spells them "Friends", "Community", "Players",
// "Settings", "OfficialGameGroup", "Stats", "Achievements" and its online documentation in lower
// case ("achievements"), so the match ignores the case of ASCII letters; the page goes to the
// platform as the game spelt it.

// True when page is one of the names above, in any case.
bool IsOverlayPage(const std::string& page);

// The names, in the platform's order, separated by ", " (for messages).
std::string OverlayPageNames();
