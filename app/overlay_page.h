#pragma once

#include <string>

// The pages of the platform's overlay that -overlay opens: exactly the names the platform
// documents for ActivateGameOverlay, spelt as it spells them ("Friends", "Community", "Players",
// "Settings", "OfficialGameGroup", "Stats", "Achievements"). The platform promises nothing for
// any other spelling, so the match is byte for byte, case-sensitive.

// True when page is one of the names above.
bool IsOverlayPage(const std::string& page);

// The names, in the platform's order, separated by ", " (for messages).
std::string OverlayPageNames();
