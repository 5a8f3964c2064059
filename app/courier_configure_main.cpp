// courier-configure: sets the overlay page address and the score check secret inside a built
// courier (or courier-check), so that a game developer can use a released build with their own
// values and no compiler. The values are checked as the build checks them; the secret is read
// from a file or standard input, never from the command line, and never printed.
//
//   courier-configure [--overlay-page-address URL] [--score-check-secret-file FILE|-]
//                     [--output NEW_FILE] PROGRAM
//   courier-configure --version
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
#include "app/settings_check.h"
#include "app/settings_patch.h"
#include "tools/version_option.h"

namespace {

constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: courier-configure [--overlay-page-address URL] [--score-check-secret-file FILE|-]\n"
    "                         [--output NEW_FILE] PROGRAM\n"
    "Sets the settings inside a built courier.exe or courier-check.exe (either architecture).\n"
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

}  // namespace

int main(int argc, char** argv) {
  if (PrintedVersion(argc, argv, "courier-configure")) {
    return kDone;
  }
  SettingsChange change;
  std::string secretSource;
  std::string output;
  std::string program;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--overlay-page-address" && hasValue) {
      change.overlayPageAddress = argv[++i];
    } else if (argument == "--score-check-secret-file" && hasValue) {
      secretSource = argv[++i];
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
  if (program.empty() || (!change.overlayPageAddress && secretSource.empty())) {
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

  std::string image;
  if (!ReadWholeFile(program, &image)) {
    return Fail(kFileError, program + ": cannot be read");
  }
  switch (PatchSettings(image, change)) {
    case PatchOutcome::kPatched:
      break;
    case PatchOutcome::kNotACourierBuild:
      return Fail(kFileError, program + ": not a courier build (it holds no settings block)");
    case PatchOutcome::kIncomplete:
      return Fail(kFileError, program + ": cut short (the file ends before the program does)");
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
  std::string said = done.str();
  said.back() = '\n';
  std::cout << said;
  return kDone;
}
