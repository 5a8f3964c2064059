// Drives whole runs against the simulated platform: the input is a full Windows command line,
// preceded by two control bytes that choose what the platform answers.
//
//   byte 0  bit 0     give a "-score" command its correct check value, so the submission runs
//           bit 1     SteamAPI_Init fails
//           bit 2     the platform serves no interface
//           bits 3-4  the upload outcome (ok, fail, ioerror, nocall)
//           bits 5-7  the find outcome (found, notfound, ioerror, nohandle, nocall), modulo 5
//   byte 1  bits 0-3  result delivered by the 1st, 2nd or 3rd pump, modulo 3
//           bits 4-5  when bit 2 of byte 0 is clear: every interface served, or all but the
//                     user-statistics one, or all but the friends one (modulo 3)
//   the rest          the command line, cut at its first NUL byte as GetCommandLineA() would be
//
// Every run also has to end with a status that fits what the platform answered.
//
// The verbs that read or write a file ("-read", "-batch", "-entries", "-upload", "-achievements",
// "-icons") run in a folder of the fuzzer's own, made when it starts in $TMPDIR: an input whose
// path is anything but a plain name in that folder (or "-", standard output; for -icons' FOLDER,
// "." too) is skipped, so no run touches a file outside it.
//
// A submission's SteamLeaderboards object is never destroyed (the platform keeps its bindings),
// so each accepted "-score" leaves one object behind on purpose: leak detection is off by
// default, and the notices the stand-in message box writes to stderr are best silenced with
// -close_fd_mask=2:
//
//   build/fuzz/fuzz/courier_run_fuzz -close_fd_mask=2 -max_total_time=60 CORPUS fuzz/corpus/run
//
// scripts/fuzz.sh runs it that way, on a copy of the seeds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/verb_table.h"
#include "platform/steam_binding.h"
#include "protocol/argument_list.h"
#include "protocol/command_tail.h"
#include "protocol/path_element.h"
#include "score/score_check.h"
#include "settings/settings.h"

namespace {

constexpr size_t kControlBytes = 2;

// libFuzzer's per-input leak check; placed before the caller's flags, which can still override it.
char noLeakDetection[] = "-detect_leaks=0";

// The tail of a "-score" command whose element 3 is the check value of element 1. Elements
// missing up to element 3 are added empty; those after it are kept.
std::string WithCorrectCheckValue(const ArgumentList& arguments) {
  std::vector<std::string> elements;
  for (size_t i = 0; i < arguments.Count(); ++i) {
    elements.push_back(arguments.At(i));
  }
  if (elements.size() < 4) {
    elements.resize(4);
  }
  elements[3] =
      ExpectedCheckValue(elements[1], std::string(ScoreCheckSecret, kScoreCheckSecretLength));
  std::string tail;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) {
      tail += ' ';
    }
    tail += elements[i];
  }
  // A single trailing space adds no element, so an empty last element needs a second one.
  if (elements.back().empty()) {
    tail += ' ';
  }
  return tail;
}

// The simulated platform's reset, found in the library that courier's runs load.
typedef void (*ResetFunction)();
ResetFunction g_resetPlatform = nullptr;

void SetPlatformAnswers(uint8_t control, uint8_t platformControl) {
  static const char* const kFind[] = {"found", "notfound", "ioerror", "nohandle", "nocall"};
  static const char* const kUpload[] = {"ok", "fail", "ioerror", "nocall"};
  static const char* const kPumps[] = {"1", "2", "3"};
  static const char* const kInterfaces[] = {"ok", "nostats", "nofriends"};
  setenv("COURIER_SIM_INIT", (control & 2) != 0 ? "fail" : "ok", 1);
  setenv("COURIER_SIM_INTERFACES",
         (control & 4) != 0 ? "missing" : kInterfaces[((platformControl >> 4) & 3) % 3], 1);
  setenv("COURIER_SIM_UPLOAD", kUpload[(control >> 3) & 3], 1);
  setenv("COURIER_SIM_FIND", kFind[(control >> 5) % 5], 1);
  setenv("COURIER_SIM_PUMPS", kPumps[(platformControl & 15) % 3], 1);
}

// Whether an input of a verb that reads or writes a file names one outside the fuzzer's folder.
bool PathLeavesTheFolder(const std::string& tail) {
  const ArgumentList arguments = SplitArguments(tail);
  if (arguments.Count() < 2) {
    return false;
  }
  // The verb table says which elements are files: OUT, a batch's FILE, and FOLDER.
  const Verb* row = FindVerb(arguments.At(0));
  const unsigned names = kCheckAnswerPath | kCheckBatchFile | kCheckBoardCommand;
  if (row == nullptr || (row->checks & names) == 0) {
    return false;
  }
  const auto outside = [](const std::string& path) {
    return path.find_first_of("/\\") != std::string::npos || path == "." || path == ".." ||
           path.find(':') != std::string::npos;
  };
  const PathElement out = ReadPathElement(arguments, 1);
  if (outside(out.path)) {
    return true;
  }
  if ((row->checks & kCheckIconFolder) == 0 || out.next >= arguments.Count()) {
    return false;
  }
  const std::string folder = ReadPathElement(arguments, out.next).path;
  return folder != "." && outside(folder);
}

// The statuses only the newer verbs give, from what they are given rather than from the platform:
// a value that is no finite number, an answer not written, a batch file unreadable or refused, a
// leaderboard verb's element refused, an overlay page the platform does not name, an icon folder
// that is none.
bool InputEnding(int status) {
  return status == kExitNotAFiniteNumber || status == kExitAnswerNotWritten ||
         status == kExitBatchUnreadable || status == kExitBatchLineRefused ||
         status == kExitLeaderboardArgumentRefused || status == kExitOverlayPageUnknown ||
         status == kExitIconFolderUnusable;
}

// Without the platform nothing happens (status 4); without a command nothing happens either;
// with every interface there is none to miss; without any, a command always misses one or lacks
// elements, unless it is an upload whose check value is refused (checked before any interface is
// asked for, and nothing stored after it). Otherwise the verb's own ending: done, too few
// elements, or a score's ending (the statuses from 5 to 12, which only the leaderboard verbs give;
// the simulator here accepts every operation, store and request for statistics), or an ending of
// the input (InputEnding).
bool StatusFits(int status, bool initFails, bool emptyTail, bool allMissing, bool someMissing,
                bool upload) {
  if (!initFails && !emptyTail && InputEnding(status)) {
    return true;
  }
  if (!initFails && upload && status == kExitCheckRefused) {
    return true;
  }
  if (initFails) {
    return status == kExitNotInitialised;
  }
  if (emptyTail) {
    return status == kExitDone;
  }
  if (allMissing) {
    return status == kExitNoInterface || status == kExitTooFewElements;
  }
  const bool scoreEnding = status >= kExitCheckRefused && status <= kExitUploadFailed;
  if (someMissing) {
    return status == kExitDone || status == kExitNoInterface || status == kExitTooFewElements ||
           scoreEnding;
  }
  return status == kExitDone || status == kExitTooFewElements || scoreEnding;
}

}  // namespace

// The sanitizer's own check at exit would report the submissions' objects too. The runtime looks
// the hook up by this name.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Runs must not write a journal, and every other setting is chosen per input.
  unsetenv("COURIER_SIM_JOURNAL");
  unsetenv("COURIER_SIM_LEADERBOARD");
  unsetenv("COURIER_SIM_REQUEST");
  unsetenv("COURIER_SIM_ACHIEVEMENTS");
  unsetenv("COURIER_SIM_STATS");
  // The board is empty and its download succeeds: no name is waited for, no download fails.
  unsetenv("COURIER_SIM_ENTRIES");
  unsetenv("COURIER_SIM_NAMES");
  unsetenv("COURIER_SIM_DOWNLOAD");
  // Shares of achievements come at once: none is waited for until the time limit.
  unsetenv("COURIER_SIM_PERCENTAGES_REQUEST");
  // The simulated library sits beside this program, where each run loads it.
  if (LoadPlatformLibrary() != PlatformLibrary::kReady) {
    return 1;
  }
  g_resetPlatform =
      reinterpret_cast<ResetFunction>(CurrentPlatformBinding().library.Symbol("CourierSim_Reset"));
  if (g_resetPlatform == nullptr) {
    return 1;
  }
  // The folder the file verbs' runs work in (the library is loaded already).
  const char* temporary = std::getenv("TMPDIR");
  static std::string folder =
      std::string(temporary != nullptr ? temporary : "/tmp") + "/courier_run_fuzz.XXXXXX";
  if (mkdtemp(&folder[0]) == nullptr || chdir(folder.c_str()) != 0) {
    return 1;
  }

  static std::vector<char*> arguments;
  arguments.assign(*argv, *argv + *argc);
  arguments.insert(arguments.begin() + 1, noLeakDetection);
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControlBytes) {
    return 0;
  }
  const uint8_t control = data[0];
  const bool passCheck = (control & 1) != 0;
  const bool initFails = (control & 2) != 0;
  const bool allMissing = (control & 4) != 0;
  const bool someMissing = ((data[1] >> 4) & 3) % 3 != 0;
  SetPlatformAnswers(control, data[1]);

  // Exactly as long as the line, so reading past its NUL is caught.
  std::vector<char> commandLine(size - kControlBytes + 1, '\0');
  std::memcpy(commandLine.data(), data + kControlBytes, size - kControlBytes);
  std::string tail = CommandLineTail(commandLine.data());

  if (passCheck) {
    const ArgumentList arguments = SplitArguments(tail);
    if (arguments.Count() >= 2 && arguments.At(0) == "-score") {
      tail = WithCorrectCheckValue(arguments);
    }
  }

  // A session reads its requests from standard input for as long as it is open: its reading is
  // fuzzed on its own (session_request_fuzz.cpp), its runs by the end-to-end tests.
  const ArgumentList elements = SplitArguments(tail);
  if (PathLeavesTheFolder(tail) || (elements.Count() > 0 && elements.At(0) == "-session")) {
    return 0;
  }
  g_resetPlatform();
  const ArgumentList arguments = SplitArguments(tail);
  const bool upload = arguments.Count() >= 1 && arguments.At(0) == "-upload";
  const int status = Run(arguments);

  if (!StatusFits(status, initFails, tail.empty(), allMissing, someMissing, upload)) {
    __builtin_trap();
  }
  return 0;
}
