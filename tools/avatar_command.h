#pragma once

#include "protocol/argument_list.h"

// CheckAvatarCommand()
//
// For an -avatars OUT FOLDER SIZE [STEAMID ...] command: reads SIZE and the ids as courier reads
// them (stats/avatar_arguments.h) and prints whether courier takes them. False when it would not
// (status 2 or 23), or when OUT or FOLDER is not one courier takes (said with the answer file
// and the folder, and nothing printed here of them).
bool CheckAvatarCommand(const ArgumentList& command);
