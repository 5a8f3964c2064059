// courier-configure: sets the overlay page address, the score check secret, the result time
// limit and the notice mode inside a built courier (or courier-check), so that a game developer
// can use a released build with their own values and no compiler. The values are checked as the
// build checks them; the secret is read from a file or standard input, never from the command
// line, and never printed.
//
//   courier-configure [--overlay-page-address URL] [--score-check-secret-file FILE|-]
//                     [--result-timeout-seconds N] [--notices on|off] [--output NEW_FILE] PROGRAM
//   courier-configure --show PROGRAM
//   courier-configure --version
//
// --show prints the settings PROGRAM holds, and whether its secret is still the development
// default; never the secret itself.
//
// Without --output, PROGRAM itself is replaced, in one step: it holds either its old bytes or
// all of the new ones. Exit status: 0 done, 1 the file could not be read, written or is not a
// whole courier build, 2 a usage error or a refused value.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/file_replace.h"
#include "app/settings_block.h"
#include "app/settings_check.h"
#include "app/settings_patch.h"
#include "tools/version_option.h"

namespace {

constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: courier-configure [--overlay-page-address URL] [--score-check-secret-file FILE|-]\n"
    "                         [--result-timeout-seconds N] [--notices on|off]\n"
    "                         [--output NEW_FILE] PROGRAM\n"
    "       courier-configure --show PROGRAM\n"
    "Sets the settings inside a built courier.exe or courier-check.exe (either architecture),\n"
    "or shows them (never the secret).\n"
    "The secret is the first line of FILE, or of standard input with -. Without --output,\n"
    "PROGRAM is replaced in one step.\n";

int Fail(int status, const std::string& message) {
  std::cerr << "courier-configure: " << message << "\n";
  return status;
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The first line of the secret's source, without its line ending.
bool ReadSecret(const std::string& source, std::string* secret) {
  std::string text;
  if (source == "-") {
    std::getline(std::cin, text);
  } else {
    if (!ReadWholeFile(source, &text)) {
      return false;
    }
    text = text.substr(0, text.find('\n'));
  }
  if (!text.empty() && text.back() == '\r') {
    text.pop_back();
  }
  *secret = text;
  return true;
}

// The message for a file whose settings could not be found or read.
std::string Refusal(PatchOutcome outcome, const std::string& program, int version) {
  switch (outcome) {
    case PatchOutcome::kNotACourierBuild:
      return program + ": not a courier build (it holds no settings block)";
    case PatchOutcome::kIncomplete:
      return program + ": cut short (the file ends before the program does)";
    case PatchOutcome::kOtherLayout:
      return program + ": its settings block has layout " + std::to_string(version) +
             ", this courier-configure knows layout " + std::to_string(kSettingsLayoutVersion) +
             " only; use the courier-configure of the same release";
    case PatchOutcome::kDone:
      break;
  }
  return std::string();
}

int Show(const std::string& program) {
  std::string image;
  if (!ReadWholeFile(program, &image)) {
    return Fail(kFileError, program + ": cannot be read");
  }
  HeldSettings held;
  const PatchOutcome outcome = ReadSettings(image, &held);
  if (outcome != PatchOutcome::kDone) {
    return Fail(kFileError, Refusal(outcome, program, held.layoutVersion));
  }
  const bool development = held.scoreCheckSecret == kDevelopmentScoreCheckSecret;
  std::cout << "overlay page address: " << held.overlayPageAddress << "\n"
            << "result time limit: " << held.resultTimeoutSeconds << " s\n"
            << "notices: " << held.noticeMode << "\n"
            << "score check secret: "
            << (development ? "the development default: set your own before release"
                            : "not the development default (not shown)")
            << "\n";
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  if (PrintedVersion(argc, argv, "courier-configure")) {
    return kDone;
  }
  SettingsChange change;
  std::string secretSource;
  std::string output;
  std::string program;
  bool show = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--overlay-page-address" && hasValue) {
      change.overlayPageAddress = argv[++i];
    } else if (argument == "--score-check-secret-file" && hasValue) {
      secretSource = argv[++i];
    } else if (argument == "--result-timeout-seconds" && hasValue) {
      change.resultTimeoutSeconds = argv[++i];
    } else if (argument == "--notices" && hasValue) {
      change.noticeMode = argv[++i];
    } else if (argument == "--show") {
      show = true;
    } else if (argument == "--output" && hasValue) {
      output = argv[++i];
    } else if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return kDone;
    } else if (program.empty() && !argument.empty() && argument[0] != '-') {
      program = argument;
    } else {
      return Fail(kUsageError, "unexpected \"" + argument + "\"\n" + kUsage);
    }
  }
  const bool changes = change.overlayPageAddress || !secretSource.empty() ||
                       change.resultTimeoutSeconds || change.noticeMode;
  if (show) {
    if (program.empty() || changes || !output.empty()) {
      return Fail(kUsageError, std::string("--show takes a program and nothing else\n") + kUsage);
    }
    return Show(program);
  }
  if (program.empty() || !changes) {
    return Fail(kUsageError, std::string("nothing to do\n") + kUsage);
  }
  if (!secretSource.empty()) {
    std::string secret;
    if (!ReadSecret(secretSource, &secret)) {
      return Fail(kUsageError, secretSource + ": cannot be read");
    }
    if (!IsValidScoreCheckSecret(secret)) {
      return Fail(kUsageError, ScoreCheckSecretRefusal());
    }
    change.scoreCheckSecret = secret;
  }
  if (change.overlayPageAddress && !IsValidOverlayPageAddress(*change.overlayPageAddress)) {
    return Fail(kUsageError, OverlayPageAddressRefusal(*change.overlayPageAddress));
  }
  if (change.resultTimeoutSeconds && !IsValidResultTimeoutSeconds(*change.resultTimeoutSeconds)) {
    return Fail(kUsageError, ResultTimeoutSecondsRefusal(*change.resultTimeoutSeconds));
  }
  if (change.noticeMode && !IsValidNoticeMode(*change.noticeMode)) {
    return Fail(kUsageError, NoticeModeRefusal(*change.noticeMode));
  }

  std::string image;
  if (!ReadWholeFile(program, &image)) {
    return Fail(kFileError, program + ": cannot be read");
  }
  const PatchOutcome outcome = PatchSettings(image, change);
  if (outcome != PatchOutcome::kDone) {
    HeldSettings held;
    ReadSettings(image, &held);
    return Fail(kFileError, Refusal(outcome, program, held.layoutVersion));
  }
  const std::string target = output.empty() ? program : output;
  std::string error;
  if (!ReplaceFileAtomically(target, image, program, &error)) {
    return Fail(kFileError, error);
  }
  std::ostringstream done;
  done << "courier-configure: " << target << ":";
  if (change.overlayPageAddress) {
    done << " overlay page address \"" << *change.overlayPageAddress << "\";";
  }
  if (change.scoreCheckSecret) {
    done << " score check secret set (not shown);";
  }
  if (change.resultTimeoutSeconds) {
    done << " result time limit " << *change.resultTimeoutSeconds << " s;";
  }
  if (change.noticeMode) {
    done << " notices " << *change.noticeMode << ";";
  }
  std::string said = done.str();
  said.back() = '\n';
  std::cout << said;
  return kDone;
}
