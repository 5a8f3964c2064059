// courier-configure: sets the overlay page address, the score check secret, the result time
// limit, the notice mode, the store confirmation time limit and the extras time limit inside a
// built courier (or courier-check), so that a game developer can use a released build with their
// own values and no compiler. The values are checked as the build checks them; the secret is read
// from a file or standard input, never from the command line, and never printed.
//
//   courier-configure [--overlay-page-address URL] [--score-check-secret-file FILE|-]
//                     [--result-timeout-seconds N] [--notices on|off]
//                     [--store-confirmation-seconds N] [--extras-timeout-seconds N] PROGRAM...
//   courier-configure [OPTIONS] --output NEW_FILE PROGRAM
//   courier-configure --show PROGRAM
//   courier-configure --version
//
// --show prints the settings PROGRAM holds, and whether its secret is still the development
// default; never the secret itself.
//
// Each option takes its value as the next word or after "=" (--notices=off). Without --output,
// each PROGRAM itself is replaced (a symbolic link's target), all of them or none: every new
// program is made and written beside its old one before the first takes its place; each keeps
// its file mode (on Windows, its read-only attribute). With --output, NEW_FILE is written with
// PROGRAM's mode; an existing NEW_FILE is replaced only when it is itself a courier build, and
// keeps its own mode, whatever release (settings layout) it is of. A signed program is refused:
// configure first, then sign. Only regular files are read (a named pipe or a device is refused at
// once, never waited on) and a program of at most 64 MiB; each new program is written first to a
// temporary file made new under a name of the run's own (tools/file_replace.h). Every refusal is
// one line. Exit status: 0 done, 1 a file could not be read, written or is not a whole (unsigned)
// courier build, --output names another existing file, or memory ran out (no program is then
// changed), 2 a usage error or a refused value.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "settings/settings_block.h"
#include "settings/settings_check.h"
#include "tools/configure_options.h"
#include "tools/file_replace.h"
#include "tools/secret_text.h"
#include "tools/settings_patch.h"
#include "tools/version_option.h"
#include "tools/whole_file.h"

namespace {

constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kUsageError = 2;

const char kSecretFileOption[] = "--score-check-secret-file";

const char kUsage[] =
    "usage: courier-configure [--overlay-page-address URL] [--score-check-secret-file FILE|-]\n"
    "                         [--result-timeout-seconds N] [--notices on|off]\n"
    "                         [--store-confirmation-seconds N] [--extras-timeout-seconds N]\n"
    "                         PROGRAM...\n"
    "       courier-configure [OPTIONS] --output NEW_FILE PROGRAM\n"
    "       courier-configure --show PROGRAM\n"
    "Sets the settings inside built courier.exe and courier-check.exe programs (either\n"
    "architecture), all of them or none, or shows them (never the secret). An option's value\n"
    "follows it or an equals sign (--notices=off). The secret is the first line of FILE, or of\n"
    "standard input with -. Without --output, each PROGRAM is replaced in one step; sign a\n"
    "program after configuring it.\n";

int Fail(int status, const std::string& message) {
  std::cerr << "courier-configure: " << message << "\n";
  return status;
}

int UsageError(const std::string& message) {
  std::cerr << "courier-configure: " << message << "\n" << kUsage;
  return kUsageError;
}

// Reads and checks the secret; on a refusal, the message (which never holds the secret nor the
// source's name, which could be the secret typed in the wrong place).
bool ReadSecret(const std::string& source, std::string* secret, std::string* refusal) {
  std::string line;
  bool read = false;
  if (source == "-") {
    read = ReadSecretLine(stdin, &line);
  } else {
    // Only a regular file: a named pipe or a device would be waited on or read without end.
    std::string why;
    std::FILE* file = OpenRegularFile(source, &why);
    if (file == nullptr) {
      *refusal = std::string(kSecretFileOption) + ": " + why;
      return false;
    }
    read = ReadSecretLine(file, &line);
    std::fclose(file);
  }
  if (!read) {
    *refusal = std::string(kSecretFileOption) + ": cannot be read";
    return false;
  }
  const std::string fault = ScoreCheckSecretFault(line);
  if (!fault.empty()) {
    *refusal = ScoreCheckSecretRefusal(kSecretFileOption, fault);
    return false;
  }
  *secret = line;
  return true;
}

// The message for a file whose settings could not be found, read or changed.
std::string Refusal(PatchOutcome outcome, const std::string& program, int version) {
  switch (outcome) {
    case PatchOutcome::kNotACourierBuild:
      return program + ": not a courier build (it holds no valid settings block)";
    case PatchOutcome::kIncomplete:
      return program + ": cut short (the file ends before the program does)";
    case PatchOutcome::kOtherLayout:
      return program + ": its settings block has layout " + std::to_string(version) +
             ", this courier-configure knows layout " + std::to_string(kSettingsLayoutVersion) +
             " only; use the courier-configure of the same release";
    case PatchOutcome::kSigned:
      return program +
             ": it carries an Authenticode signature, which a change would break; configure "
             "the unsigned program, then sign it";
    case PatchOutcome::kDone:
      break;
  }
  return std::string();
}

int Show(const std::string& program) {
  std::string image;
  std::string why;
  if (!ReadWholeFile(program, kWholeFileMaxBytes, &image, &why)) {
    return Fail(kFileError, program + ": " + why);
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
            << "store confirmation time limit: " << held.storeConfirmationSeconds
            << (held.storeConfirmationSeconds == "0" ? " s (no wait)" : " s") << "\n"
            << "extras time limit: " << held.extrasTimeoutSeconds
            << (held.extrasTimeoutSeconds == "0" ? " s (no wait: what has come is used)" : " s")
            << "\n"
            << "score check secret: "
            << (development ? "the development default: set your own before release"
                            : "not the development default (not shown)")
            << "\n";
  return kDone;
}

// What --output's path holds: nothing yet, a program with a settings block of any layout (a
// courier or courier-check of this release or an older one, which --output may replace), or
// anything else, which is left alone; *what then says what it is when it is no regular file.
enum class OutputPlace { kNew, kCourierBuild, kOther };

OutputPlace LookAtOutput(const std::string& path, std::string* what) {
  std::string image;
  std::string why;
  if (!ReadWholeFile(path, kWholeFileMaxBytes, &image, &why)) {
    if (why == "no such file") {
      return OutputPlace::kNew;
    }
    *what = why;
    return OutputPlace::kOther;
  }
  HeldSettings held;
  const PatchOutcome outcome = ReadSettings(image, &held);
  return outcome == PatchOutcome::kDone || outcome == PatchOutcome::kOtherLayout
             ? OutputPlace::kCourierBuild
             : OutputPlace::kOther;
}

// What was set, as told once a program has been replaced.
std::string Said(const SettingsChange& change) {
  std::string said;
  if (change.overlayPageAddress) {
    said += " overlay page address \"" + *change.overlayPageAddress + "\";";
  }
  if (change.scoreCheckSecret) {
    said += " score check secret set (not shown);";
  }
  if (change.resultTimeoutSeconds) {
    said += " result time limit " + *change.resultTimeoutSeconds + " s;";
  }
  if (change.noticeMode) {
    said += " notices " + *change.noticeMode + ";";
  }
  if (change.storeConfirmationSeconds) {
    said += " store confirmation time limit " + *change.storeConfirmationSeconds + " s;";
  }
  if (change.extrasTimeoutSeconds) {
    said += " extras time limit " + *change.extrasTimeoutSeconds + " s;";
  }
  said.pop_back();
  return said;
}

// Names of files, joined for a message.
std::string Listed(const std::vector<std::string>& names) {
  std::string listed;
  for (const std::string& name : names) {
    listed += (listed.empty() ? "" : ", ") + name;
  }
  return listed.empty() ? "none" : listed;
}

// The new programs written beside their old ones, in order, and then put in place in that order:
// whatever ends the run (a failure, memory running out), the temporary files of those not put in
// place are removed.
class PreparedFiles {
 public:
  explicit PreparedFiles(std::size_t count) : files_(count) {}
  PreparedFiles(const PreparedFiles&) = delete;
  PreparedFiles& operator=(const PreparedFiles&) = delete;
  ~PreparedFiles() {
    for (std::size_t i = committed_; i < prepared_; ++i) {
      DiscardReplacement(files_[i]);
    }
  }

  bool Prepare(const std::string& path, const std::string& data, const std::string& like,
               std::string* error) {
    if (!PrepareReplacement(path, data, like, &files_[prepared_], error)) {
      return false;
    }
    ++prepared_;
    return true;
  }

  // A failed commit has removed its own temporary file.
  bool CommitNext(std::string* error) { return CommitReplacement(files_[committed_++], error); }

 private:
  std::vector<PreparedReplacement> files_;
  std::size_t prepared_ = 0;
  std::size_t committed_ = 0;
};

}  // namespace

int main(int argc, char** argv) try {
  if (PrintedVersion(argc, argv, "courier-configure")) {
    return kDone;
  }
  ConfigureRequest request;
  const std::string usageError =
      ParseConfigureArguments(std::vector<std::string>(argv + 1, argv + argc), &request);
  if (!usageError.empty()) {
    return UsageError(usageError);
  }
  if (request.help) {
    std::cout << kUsage;
    return kDone;
  }
  SettingsChange& change = request.change;
  const bool changes = change.overlayPageAddress || request.secretSource ||
                       change.resultTimeoutSeconds || change.noticeMode ||
                       change.storeConfirmationSeconds || change.extrasTimeoutSeconds;
  if (request.show) {
    if (request.programs.size() != 1 || changes || request.output) {
      return UsageError("--show takes one program and nothing else");
    }
    return Show(request.programs[0]);
  }
  if (request.programs.empty() || !changes) {
    return UsageError("nothing to do");
  }
  if (request.output && request.programs.size() != 1) {
    return UsageError("--output takes one program");
  }
  const std::string refused = RefusedValue(request);
  if (!refused.empty()) {
    return Fail(kUsageError, refused);
  }
  if (request.secretSource) {
    std::string secret;
    std::string refusal;
    if (!ReadSecret(*request.secretSource, &secret, &refusal)) {
      return Fail(kUsageError, refusal);
    }
    change.scoreCheckSecret = secret;
  }

  // Every program is read and changed in memory first: a refusal changes none of them.
  const std::vector<std::string>& programs = request.programs;
  std::vector<std::string> images(programs.size());
  for (std::size_t i = 0; i < programs.size(); ++i) {
    std::string why;
    if (!ReadWholeFile(programs[i], kWholeFileMaxBytes, &images[i], &why)) {
      return Fail(kFileError, programs[i] + ": " + why);
    }
    const PatchOutcome outcome = PatchSettings(images[i], change);
    if (outcome != PatchOutcome::kDone) {
      HeldSettings held;
      ReadSettings(images[i], &held);
      return Fail(kFileError, Refusal(outcome, programs[i], held.layoutVersion));
    }
    for (std::size_t j = 0; j < i; ++j) {
      std::error_code error;
      if (std::filesystem::equivalent(programs[j], programs[i], error)) {
        return Fail(kUsageError, programs[j] + " and " + programs[i] + " are the same file");
      }
    }
  }

  // --output names a new file, or a courier build to replace, which keeps its own mode; any
  // other file there is the developer's and is left alone.
  // A named pipe or a device there (/dev/full) is refused at once, neither waited on nor written.
  std::string like = programs[0];
  if (request.output) {
    std::string what;
    const OutputPlace place = LookAtOutput(*request.output, &what);
    if (place == OutputPlace::kOther) {
      return Fail(kFileError, *request.output + ": exists and is not a courier build" +
                                  (what.empty() ? "" : " (" + what + ")") +
                                  "; not overwritten (name a new file, or remove this one first)");
    }
    if (place == OutputPlace::kCourierBuild) {
      like = *request.output;
    }
  }

  // Then every new program is written beside its old one, and only then do they take their
  // places, one rename each, which fails only when the folder itself does.
  const std::vector<std::string> targets =
      request.output ? std::vector<std::string>{*request.output} : programs;
  // Once a program is in place only the report is left, its text made beforehand.
  const std::string said = Said(change);
  PreparedFiles prepared(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    std::string error;
    if (!prepared.Prepare(targets[i], images[i], request.output ? like : programs[i], &error)) {
      return Fail(kFileError, error + "; nothing was changed");
    }
  }
  std::vector<std::string> changed;
  changed.reserve(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    std::string error;
    if (!prepared.CommitNext(&error)) {
      const std::vector<std::string> unchanged(targets.begin() + static_cast<std::ptrdiff_t>(i),
                                               targets.end());
      return Fail(kFileError, error + "; changed: " + Listed(changed) + "; left as they were: " +
                                  Listed(unchanged) + " (run it again on these)");
    }
    changed.push_back(targets[i]);
  }
  for (const std::string& target : targets) {
    std::cout << "courier-configure: " << target << ":" << said << "\n";
  }
  return kDone;
} catch (const std::bad_alloc&) {
  std::fputs("courier-configure: out of memory\n", stderr);
  return kFileError;
}
