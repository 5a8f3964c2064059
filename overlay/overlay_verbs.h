#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// The verbs that open the platform's overlay, as the verb table carries them out
// (app/verb_table.h). The calls answer nothing: done means the platform was asked.

// -showleaderboards: the overlay's web browser on the overlay page address of the settings.
ExitStatus ShowLeaderboards(const ArgumentList& arguments, const RunSettings& settings);

// -overlay PAGE: one of the overlay's own pages (overlay/overlay_page.h), checked before any
// accessor is called (26 for a page the platform does not name).
ExitStatus ShowOverlayPage(const ArgumentList& arguments, const RunSettings& settings);
