#pragma once

#include "protocol/argument_list.h"
#include "protocol/exit_status.h"
#include "settings/run_settings.h"

// SaveAvatars()
//
// The "-avatars OUT FOLDER SIZE [STEAMID ...]" verb: each player's avatar at SIZE (small 32,
// medium 64, large 184 pixels a side) saved as a PNG file in FOLDER, and an answer to OUT ("-":
// standard output) saying what became of each (stats/avatar_arguments.h reads the elements).
// Without an id, the current player's own (User: GetSteamID). The ending, in order: 2 (OUT,
// FOLDER or SIZE missing), 17 (OUT's quote, or OUT naming courier or the platform's library), 27
// (FOLDER not a folder that exists), 23 (SIZE or an id refused, or more than 100 ids; standard
// error names the element), 1 (no friends or utilities interface, or no user interface when no id
// is given), then, once the answer is written, 28 when a file could not be written, else 0; 17
// when the answer could not be written.
//
// For each distinct id, RequestUserInformation(id, false); each one answered true is waited for
// (its PersonaStateChange_t), then the avatar is asked for (GetSmallFriendAvatar,
// GetMediumFriendAvatar or GetLargeFriendAvatar): a handle is an image, 0 none, -1 still loading:
// courier waits for the id's AvatarImageLoaded_t and asks again. Both waits share one deadline,
// the extras time limit. One line for each id given, in order (a repeated id each time):
//
//   avatar STEAMID FILE       FILE (STEAMID-SIZE.png) written in FOLDER, whole
//   avatar STEAMID none       the player has no avatar, or none courier can read
//   avatar STEAMID pending    it did not come within the time limit
//   avatar STEAMID unwritten  the file could not be written (status 28)
//
// Nothing is changed or stored. Throws std::out_of_range when OUT, FOLDER or SIZE is missing.
ExitStatus SaveAvatars(const ArgumentList& arguments, const RunSettings& settings);
