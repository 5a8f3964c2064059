#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/settings_patch.h"

// courier-configure's command line: each option's value is the next word (--notices off) or
// follows an equals sign in the same word (--notices=off).

struct ConfigureRequest {
  SettingsChange change;  // without the secret, which is read from secretSource afterwards
  std::optional<std::string> secretSource;  // a file's name, or "-" for standard input
  std::optional<std::string> output;
  std::vector<std::string> programs;
  bool show = false;
  bool help = false;
};

// Reads the arguments (argv[1..]) into request. Returns an empty string, or what is wrong: one
// line naming the option as it was typed, for a usage error. The value of an option is never put
// in the message (it could be the secret, typed where its file's name goes).
std::string ParseConfigureArguments(const std::vector<std::string>& args,
                                    ConfigureRequest* request);

// The first of the values given that is refused (settings/settings_check.h), as one line naming its
// option, or an empty string when every value given is valid. The secret is checked elsewhere.
std::string RefusedValue(const ConfigureRequest& request);
