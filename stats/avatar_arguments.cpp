/*
 * Turns the verb's elements into one AvatarArguments, from left to right, because each path
 * element tells where the next one starts. The first fault ends the reading, and outcome says
 * which kind it was. The size words are shared by the parser and the file names, so both spell a
 * size alike.
 */
#include "stats/avatar_arguments.h"

#include <cstddef>

#include "protocol/message_text.h"
#include "protocol/numeric_text.h"

namespace {

// In the order of AvatarSize: the index is cast to the enum and back.
const char* const kSizeWords[] = {"small", "medium", "large"};

std::string Refusal(const ArgumentList& arguments, std::size_t index, const std::string& why) {
  return "element " + std::to_string(index) + " (\"" + ShownInMessage(arguments.At(index)) +
         "\"): " + why;
}

}  // namespace

AvatarArguments ReadAvatarArguments(const ArgumentList& arguments) {
  // outcome starts as kRefused, so the refusals below set only the text.
  AvatarArguments read;
  read.out = ReadPathElement(arguments, 1);
  if (!read.out.wellFormed) {
    read.outcome = AvatarArgumentsRead::kPathNotWellFormed;
    return read;
  }
  read.folder = ReadPathElement(arguments, read.out.next);
  if (!read.folder.wellFormed) {
    read.outcome = AvatarArgumentsRead::kFolderNotWellFormed;
    return read;
  }
  const std::size_t sizeAt = read.folder.next;
  const std::string& word = arguments.At(sizeAt);
  bool sized = false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (word == kSizeWords[i]) {
      read.size = static_cast<AvatarSize>(i);
      sized = true;
    }
  }
  if (!sized) {
    read.refusal = Refusal(arguments, sizeAt, "not small, medium or large");
    return read;
  }
  for (std::size_t i = sizeAt + 1; i < arguments.Count(); ++i) {
    // Tested before the id is parsed: a 101st element is refused for the count even when
    // malformed, and repeated ids count too.
    if (read.ids.size() == kMostAvatarIds) {
      read.refusal = Refusal(arguments, i, "more than 100 ids");
      return read;
    }
    SteamIdBits id = 0;
    if (!StrictSteamIdFromText(arguments.At(i), &id)) {
      read.refusal =
          Refusal(arguments, i, "not a player's id (1 to 20 digits, 1 to 18446744073709551615)");
      return read;
    }
    read.ids.push_back(id);
  }
  read.outcome = AvatarArgumentsRead::kRead;
  return read;
}

const char* AvatarSizeWord(AvatarSize size) { return kSizeWords[static_cast<int>(size)]; }

std::string AvatarFileName(SteamIdBits id, AvatarSize size) {
  return std::to_string(id) + "-" + AvatarSizeWord(size) + ".png";
}
