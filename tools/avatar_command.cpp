/*
 * Turns the outcome of ReadAvatarArguments into a printed verdict and a bool, without fetching an
 * avatar. Missing elements arrive as an exception, other refusals as an outcome, and only what
 * passes both reaches the size and player report.
 */
#include "tools/avatar_command.h"

#include <cstdio>
#include <stdexcept>

#include "files/file_system.h"
#include "protocol/exit_status.h"
#include "stats/avatar_arguments.h"

namespace {

// Indexed by the numeric value of read.size, so the order must follow that enum: value 2 prints
// "184 x 184".
const char* const kSides[] = {"32 x 32", "64 x 64", "184 x 184"};

}  // namespace

bool CheckAvatarCommand(const ArgumentList& command) {
  AvatarArguments read;
  try {
    read = ReadAvatarArguments(command);
  } catch (const std::out_of_range&) {
    // No FOLDER (said above with the folder), or no SIZE after it.
    const PathElement out = ReadPathElement(command, 1);
    // The throw left read unassigned, so OUT is parsed again to find FOLDER. The count is tested
    // first, so ReadPathElement is not asked for an element past the end.
    if (out.next < command.Count() && ReadPathElement(command, out.next).wellFormed) {
      std::printf("avatars:\n  no SIZE after FOLDER; courier would end with status %d\n",
                  kExitTooFewElements);
    }
    return false;
  }
  if (read.outcome == AvatarArgumentsRead::kPathNotWellFormed ||
      read.outcome == AvatarArgumentsRead::kFolderNotWellFormed) {
    return false;  // said above, with the answer file and the folder
  }
  std::printf("avatars:\n");
  if (read.outcome == AvatarArgumentsRead::kRefused) {
    // A FOLDER that is no folder ends the run first.
    std::printf("  %s; courier would call nothing and end with status %d%s\n", read.refusal.c_str(),
                kExitLeaderboardArgumentRefused,
                IsFolder(read.folder.path) ? "" : " (once FOLDER is a folder)");
    return false;
  }
  // Converted only after the refusals have returned, since kSides has no bounds check.
  const int side = static_cast<int>(read.size);
  if (read.ids.empty()) {
    std::printf("  %s (%s pixels) of the player's own, taken as courier takes them\n",
                AvatarSizeWord(read.size), kSides[side]);
  } else {
    std::printf("  %s (%s pixels) of %zu %s, taken as courier takes them\n",
                AvatarSizeWord(read.size), kSides[side], read.ids.size(),
                read.ids.size() == 1 ? "player" : "players");
  }
  return true;
}
