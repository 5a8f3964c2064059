#pragma once

#include <string>
#include <vector>

#include "platform/steam/steam_types.h"
#include "protocol/argument_list.h"
#include "protocol/path_element.h"

// Reading the elements of "-avatars OUT FOLDER SIZE [STEAMID ...]", shared by courier and
// courier-doctor. OUT and FOLDER are path elements as -icons' (protocol/path_element.h); SIZE is
// small, medium or large; each STEAMID is a player's id read strictly
// (protocol/numeric_text.h: StrictSteamIdFromText), at most kMostAvatarIds of them. Every element
// courier needs is read before any is judged: too few throw std::out_of_range (status 2).

inline constexpr std::size_t kMostAvatarIds = 100;

enum class AvatarSize { kSmall, kMedium, kLarge };

enum class AvatarArgumentsRead {
  kRead,                 // every element is one the verb takes
  kPathNotWellFormed,    // OUT's quote is not closed, or not followed by a space (status 17)
  kFolderNotWellFormed,  // FOLDER's likewise (status 27): nothing after it can be found
  kRefused,              // SIZE or an id is refused (status 23); `refusal` names it
};

struct AvatarArguments {
  AvatarArgumentsRead outcome = AvatarArgumentsRead::kRefused;
  std::string refusal;  // "element N (\"TEXT\"): why", for standard error
  PathElement out;
  PathElement folder;
  AvatarSize size = AvatarSize::kSmall;
  std::vector<SteamIdBits> ids;  // in the order given; none: the current player's
};

// Reads the elements; throws std::out_of_range when OUT, FOLDER or SIZE is missing (an OUT whose
// quote is not closed is judged before FOLDER is looked for, and a FOLDER's before SIZE).
AvatarArguments ReadAvatarArguments(const ArgumentList& arguments);

// The size's word as the command gives it and the file names hold it: small, medium or large.
const char* AvatarSizeWord(AvatarSize size);

// The file an avatar is saved as in FOLDER: the id in decimal, "-", the size's word, ".png"
// (76561197960265740-large.png).
std::string AvatarFileName(SteamIdBits id, AvatarSize size);
