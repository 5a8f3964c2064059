#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// The leaderboard verbs as the verb table carries them out (app/verb_table.h), each with the
// settings the run hands it. None stores statistics after it.

// -score SCORE LEADERBOARD CHECK (score/score_verb.h): reads all three elements before anything is
// checked, shown or submitted; ends with the score's own ending (5 to 12).
ExitStatus SubmitScore(const ArgumentList& arguments, const RunSettings& settings);

// -entries OUT LEADERBOARD HOW RANGE... (score/entries_verb.h) and -upload OUT SCORE LEADERBOARD
// HOW METHOD CHECK [DETAIL...] (score/upload_verb.h): their elements read (23 refused, 17 OUT's
// quote or OUT courier's own file: files/own_files.h), the answer written whole once the verb is
// done, or not at all.
ExitStatus DownloadEntries(const ArgumentList& arguments, const RunSettings& settings);
ExitStatus UploadScore(const ArgumentList& arguments, const RunSettings& settings);
