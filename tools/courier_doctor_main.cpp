// courier-doctor: run beside a game (where courier.exe sits), it says what courier finds of the
// platform there: which client library, which of its entry points, whether the platform could be
// initialised (with the library's own words when it gives any) and whether each interface courier
// uses is served, and what the courier there is set to (warning of a development secret or an
// example address; the secret itself is never shown). Given a courier command line (courier-doctor
// -achv NAME, -stats NAME VALUE, -statf NAME VALUE, -indicate NAME CURRENT MAX, -score SCORE
// LEADERBOARD CHECK, -read OUT NAME..., -batch FILE, -entries ..., -upload ..., -clearachv NAME,
// -overlay PAGE, -achievements OUT NAME..., -icons OUT FOLDER NAME..., -globalstats OUT DAYS
// NAME...), it then asks the platform
// whether it knows the names there (tools/name_checks.h), for -batch those of every line of FILE,
// which it first reads and checks exactly as courier does (tools/command_files.h); for -overlay it
// says whether PAGE is one of the overlay's pages that courier opens (status 26 otherwise); for
// -statf it says whether VALUE is a number courier sets, and for -score whether CHECK is the value
// that courier accepts, without showing the value it expects; for -read, -achievements and -icons
// whether courier could write OUT (and, for -achievements and -icons, whether each name is an
// achievement; for -icons whether FOLDER is a folder that takes new files); for -globalstats
// whether courier could write OUT, whether DAYS is one courier takes (23 otherwise) and whether
// each name is a statistic of the app; for -entries and
// -upload whether courier takes every element (status 23 or 17 otherwise) and, for -upload, its
// check value (5), and whether the board exists, by a find only: a board courier would make is
// never made here. It calls nothing that changes the player's data and writes no file (to check
// OUT's folder it makes an empty file of its own there and removes it at once,
// tools/answer_place.h). A library that cannot be loaded is read for what it is, so one of the
// other architecture is named as such (tools/library_kind.h).
//
// "courier-doctor --version" prints its version and nothing else; "--help" prints the usage.
//
// "courier-doctor --release", for a release script, gives the usual report and then judges what
// ships rather than this machine: 0 when the library beside it is usable and the courier beside
// it holds neither development setting (the development score check secret, an example overlay
// address), 1 when it holds either or its settings cannot be read, 3 when there is no usable
// library. Whether the platform can be initialised here is reported but does not count: a build
// machine need not run the platform's client.
//
// Exit status: 0 when courier can work here, the platform knows every name asked about, a batch
// file would be carried out, a float value is one courier sets and a score's check value matches;
// 1 when the platform could not be initialised, an interface was not served, a name is not known
// (or is a statistic of the other form), a batch file would not be carried out (courier's status
// 18, 19 or 15), -read's, -achievements' or -icons' answer could not be written at OUT (17),
// -icons' FOLDER is no folder (27) or takes no new file (28), -globalstats' DAYS is refused (23),
// -statf's value is no finite number (15), -overlay's page is none courier opens (26), the check
// value does not match or memory ran out (the report then ends there); 2 when the command is not
// one courier takes; 3 when there is no usable library (as courier's own status 3).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/verb_table.h"
#include "overlay/overlay_page.h"
#include "platform/steam_binding.h"
#include "platform/steam_platform.h"
#include "protocol/argument_list.h"
#include "protocol/command_line.h"
#include "protocol/exit_status.h"
#include "protocol/float_text.h"
#include "protocol/message_text.h"
#include "protocol/path_element.h"
#include "stats/global_stats.h"
#include "tools/avatar_command.h"
#include "tools/command_files.h"
#include "tools/courier_beside.h"
#include "tools/leaderboard_command.h"
#include "tools/library_kind.h"
#include "tools/name_checks.h"
#include "tools/path_output.h"
#include "tools/version_option.h"

namespace {

// How long the doctor waits for the platform's answer to a find when the courier beside it cannot
// be read: the build's COURIER_RESULT_TIMEOUT_SECONDS (cmake/CourierSettings.cmake). Otherwise it
// waits as long as that courier would.
constexpr std::chrono::seconds kDefaultResultTimeLimit(COURIER_RESULT_TIMEOUT_SECONDS);

const char kUsage[] =
    "usage: courier-doctor [-achv NAME | -stats NAME VALUE | -statf NAME VALUE |\n"
    "                       -indicate NAME CURRENT MAX | -score SCORE LEADERBOARD CHECK |\n"
    "                       -read OUT [NAME ...] | -batch FILE | -clear | -showleaderboards |\n"
    "                       -entries OUT LEADERBOARD HOW RANGE... |\n"
    "                       -upload OUT SCORE LEADERBOARD HOW METHOD CHECK [DETAIL ...] |\n"
    "                       -clearachv NAME | -overlay PAGE |\n"
    "                       -achievements OUT [NAME ...] | -icons OUT FOLDER [NAME ...] |\n"
    "                       -avatars OUT FOLDER SIZE [STEAMID ...]]\n"
    "       courier-doctor --release\n"
    "       courier-doctor --version | --help\n"
    "Says what courier finds beside it: the platform's library, its entry points, whether the\n"
    "platform can be initialised and serves what courier uses, and what that courier is set to.\n"
    "Given the command a game gives courier, it also asks the platform whether it knows the\n"
    "names there; for -batch it reads FILE as courier does (a path with spaces between double\n"
    "quotes, a relative one from the working folder), names a line courier would refuse, and\n"
    "asks about the names of every line. For -statf it says whether VALUE is a number courier\n"
    "sets, for -overlay whether PAGE is an overlay page courier opens, for -score and -upload\n"
    "whether CHECK is the value courier accepts, for -read, -achievements, -icons and -avatars\n"
    "whether courier could write OUT (and, for -icons and -avatars, save files in FOLDER), for\n"
    "-entries, -upload and -avatars whether courier takes every element (and it only finds a\n"
    "board, never makes it). It changes nothing of the player's data, writes no file (it tries\n"
    "OUT's folder and FOLDER with an empty file of its own, removed at once) and never shows the\n"
    "score check secret.\n"
    "With --release it ends with status 1 while the courier beside it still has a development\n"
    "setting (the development score check secret or an example overlay page address), 3 when\n"
    "the library is not usable, and 0 otherwise, whether or not the platform's client runs here.\n";

// The folder part of path, with its separator; empty when it has none.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const char* FamilyOf(const char* initialiser) {
  if (initialiser == nullptr) {
    return "";
  }
  return std::string(initialiser) == steam_abi::kSteamApiInit ? " (a release up to SDK 1.57)"
                                                              : " (a release from SDK 1.58 on)";
}

// The usual report; *namesCanBeAsked is set when the platform is initialised and serves the
// user-statistics interface.
int Examine(bool* namesCanBeAsked) {
  const PlatformLibrary state = LoadPlatformLibrary();
  const PlatformBinding& binding = CurrentPlatformBinding();
  std::printf("library: ");
  PrintPath(binding.library.ShownPath());
  std::printf("\n");
  if (state == PlatformLibrary::kMissing) {
    const std::string& path = binding.library.Path();
    std::printf("  not loaded: %s\n",
                WhyNotLoaded(path, binding.library.Error(), PlatformLibraryFileName()).c_str());
    for (const std::string& other : OtherLibrariesIn(FolderOf(path), PlatformLibraryFileName())) {
      std::printf("  beside it: %s\n", other.c_str());
    }
    std::printf("courier does nothing here (status 3): put the platform's %s beside it.\n",
                PlatformLibraryFileName());
    return 3;
  }
  std::printf("  loaded\nentry points:\n");
  for (const EntryPointLookup& lookup : binding.lookups) {
    const char* found = lookup.found ? "found" : "not exported";
    std::printf("  %-30s %s%s\n", lookup.name, found,
                !lookup.found && lookup.needed ? " (needed)" : "");
  }
  if (state == PlatformLibrary::kMissingEntryPoint) {
    std::printf(
        "courier does nothing here (status 3): the library lacks an entry point it needs.\n");
    return 3;
  }
  const char* initialiser = InitialiserName();
  std::printf("initialiser: %s%s\n", initialiser, FamilyOf(initialiser));
  std::string message;
  if (!InitPlatform(&message)) {
    std::printf("initialisation: failed%s%s\n", message.empty() ? "" : ": ", message.c_str());
    std::printf(
        "courier does nothing here: the platform's client must be running and logged in, "
        "and the game's app ID known (steam_appid.txt in the working folder during "
        "development).\n");
    return 1;
  }
  std::printf("initialisation: succeeded\ninterfaces:\n");
  const bool stats = static_cast<bool>(SteamUserStats());
  const bool friends = static_cast<bool>(SteamFriends());
  const bool user = static_cast<bool>(SteamUser());
  std::printf("  %-36s %s\n", steam_abi::kUserStatsVersion, stats ? "served" : "not served");
  std::printf("  %-36s %s\n", steam_abi::kFriendsVersion, friends ? "served" : "not served");
  std::printf("  %-36s %s\n", steam_abi::kUserVersion, user ? "served" : "not served");
  *namesCanBeAsked = stats;
  if (!stats || !friends || !user) {
    std::printf("courier cannot do everything here: an interface was not served.\n");
    return 1;
  }
  std::printf("courier can work here.\n");
  return 0;
}

// For --release: says whether the courier beside the doctor is ready to ship; the status, given
// what Examine() returned.
int ReleaseStatus(int examined, const CourierBeside& courier) {
  std::printf("release:\n");
  bool ready = true;
  const auto notReady = [&ready](const char* why) {
    std::printf("  not ready: %s\n", why);
    ready = false;
  };
  if (!courier.scoreCheckSecret) {
    notReady("the settings of the courier beside it were not read");
  }
  if (courier.developmentSecret) {
    notReady("the score check secret is still the development default");
  }
  if (courier.exampleAddress) {
    notReady("the overlay page address is an example one");
  }
  if (ready) {
    std::printf(
        "  the courier beside it holds its own score check secret and overlay page address\n");
  }
  if (examined == 3) {
    return 3;
  }
  return ready ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) try {
  if (PrintedVersion(argc, argv, "courier-doctor")) {
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Read as courier reads its command line: on Windows the process's own command line, quotes kept,
  // its paths from the wide one (the C runtime's argv has lost the quotes and read backslashes
  // before them as escapes, which courier does not).
  const ArgumentList command = CommandArguments(argc, argv);
  const bool release = command.Count() > 0 && command.At(0) == "--release";
  if (release && command.Count() > 1) {
    std::fprintf(stderr, "courier-doctor: --release takes no courier command after it\n%s", kUsage);
    return 2;
  }
  std::vector<NameQuestion> questions;
  std::string problem;
  if (!release && !NamesInCommand(command, &questions, &problem)) {
    std::fprintf(stderr, "courier-doctor: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  bool namesCanBeAsked = false;
  int status = Examine(&namesCanBeAsked);
  const CourierBeside courier =
      ReportCourierBeside(CurrentPlatformBinding().library.ShownPath(), kDefaultResultTimeLimit);
  if (release) {
    status = ReleaseStatus(status, courier);
    std::fflush(stdout);
    return status;
  }
  // NamesInCommand has made sure that -batch, -read, -achievements and -icons have their paths (an
  // -icons whose OUT quote runs on may lack its FOLDER: courier would end at OUT then).
  const Verb* verb = command.Count() > 0 ? FindVerb(command.At(0)) : nullptr;
  const unsigned checks = verb != nullptr ? verb->checks : 0;
  if ((checks & kCheckBatchFile) != 0 && !CheckBatchFile(command, &questions) && status == 0) {
    status = 1;
  }
  const bool answers = (checks & kCheckAnswerPath) != 0;
  const bool outTaken = answers && CheckAnswerPath(command);
  if (answers && !outTaken && status == 0) {
    status = 1;
  }
  if ((checks & kCheckIconFolder) != 0 && ReadPathElement(command, 1).wellFormed &&
      !CheckIconFolder(command) && status == 0) {
    status = 1;
  }
  if ((checks & kCheckPlayerId) != 0 && ReadPathElement(command, 1).wellFormed &&
      !CheckPlayerId(command) && status == 0) {
    status = 1;
  }
  // -avatars: SIZE and the ids (OUT and FOLDER are checked above).
  if ((checks & kCheckAvatarElements) != 0 && !CheckAvatarCommand(command) && status == 0) {
    status = 1;
  }
  // NamesInCommand has made sure that -entries and -upload have every element courier reads.
  if ((checks & kCheckBoardCommand) != 0 && !CheckLeaderboardCommand(command, courier) &&
      status == 0) {
    status = 1;
  }
  if (!questions.empty()) {
    std::printf("names (asked without changing anything):\n");
    if (!namesCanBeAsked) {
      std::printf("  not asked: the platform cannot answer here (see above)\n");
    } else if (!CheckNames(questions, courier.resultTimeLimit) && status == 0) {
      status = 1;
    }
  }
  // -globalstats OUT DAYS NAME...: NamesInCommand has made sure there are enough elements; with
  // OUT's quote not closed courier would end at OUT, which CheckAnswerPath has said.
  if ((checks & kCheckGlobalDays) != 0 && ReadPathElement(command, 1).wellFormed) {
    const PathElement out = ReadPathElement(command, 1);
    std::printf("days of history:\n");
    if (out.next + 1 >= command.Count()) {
      std::printf("  no DAYS and NAME after OUT: courier would end with status %d\n",
                  kExitTooFewElements);
      if (status == 0) {
        status = 1;
      }
    } else {
      const std::string& text = command.At(out.next);
      const std::string shown = ShownInMessage(text);
      int32_t days = 0;
      if (DaysOfHistoryFromText(text, &days)) {
        std::printf("  \"%s\": courier asks for the totals with %d days of history\n",
                    shown.c_str(), static_cast<int>(days));
      } else {
        std::printf(
            "  \"%s\" is no number of days from 0 to 60 as courier reads one: courier "
            "would ask nothing and end with status %d\n",
            shown.c_str(), kExitLeaderboardArgumentRefused);
        if (status == 0) {
          status = 1;
        }
      }
    }
  }
  // -statf NAME VALUE: NamesInCommand has made sure both are there.
  if ((checks & kCheckFloatValue) != 0) {
    const std::string& text = command.At(2);
    const std::string shown = ShownInMessage(text);
    float value = 0;
    std::printf("value:\n");
    if (FloatFromText(text.c_str(), &value)) {
      std::printf("  \"%s\" is a number courier sets: the statistic becomes %s\n", shown.c_str(),
                  TextOfFloat(value).c_str());
    } else {
      std::printf(
          "  \"%s\" is no finite number as courier reads one (digits with an optional '.' "
          "fraction and exponent, whatever the player's locale): courier would set nothing and "
          "end with status %d\n",
          shown.c_str(), kExitNotAFiniteNumber);
      if (status == 0) {
        status = 1;
      }
    }
  }
  // -overlay PAGE: NamesInCommand has made sure it is there.
  if ((checks & kCheckOverlayPage) != 0) {
    const std::string& page = command.At(1);
    const std::string shown = ShownInMessage(page);
    std::printf("overlay page:\n");
    if (IsOverlayPage(page)) {
      std::printf("  \"%s\" is a page of the platform's overlay that courier opens\n",
                  shown.c_str());
    } else {
      std::printf(
          "  \"%s\" is no page the platform names for its overlay (%s, in any case): "
          "courier would open nothing and end with status %d\n",
          shown.c_str(), OverlayPageNames().c_str(), kExitOverlayPageUnknown);
      if (status == 0) {
        status = 1;
      }
    }
  }
  // -score SCORE LEADERBOARD CHECK: NamesInCommand has made sure all three are there.
  if ((checks & kCheckScoreCheckValue) != 0) {
    const std::string& score = command.At(1);
    const std::string& check = command.At(3);
    const std::string shownScore = ShownInMessage(score);
    const std::string shownCheck = ShownInMessage(check);
    std::printf("score check:\n");
    if (!courier.scoreCheckSecret) {
      std::printf("  not checked: the settings of the courier beside it were not read\n");
    } else if (CheckValueMatches(courier, score, check)) {
      std::printf("  \"%s\" is the check value the courier beside it accepts for \"%s\"\n",
                  shownCheck.c_str(), shownScore.c_str());
    } else {
      std::printf(
          "  \"%s\" is not the check value the courier beside it accepts for \"%s\": it would "
          "refuse the score (\"Check error\"); compare the game's value with courier-check's, "
          "from the developer tools\n",
          shownCheck.c_str(), shownScore.c_str());
      if (status == 0) {
        status = 1;
      }
    }
  }
  std::fflush(stdout);
  return status;
} catch (const std::bad_alloc&) {
  std::fflush(stdout);
  std::fputs("courier-doctor: out of memory\n", stderr);
  return 1;
}
