#pragma once

// courier-doctor's look at the settings of the courier beside it: read-only, from the program's
// settings block, and never the secret, only whether it is still the development one and whether
// a score's check value matches it.

#include <chrono>
#include <optional>
#include <string>

// The overlay address of examples and development: a host of example.com, example.org or
// example.net (or a name under them), or under the reserved .example domain.
bool IsExampleAddress(const std::string& address);

// What courier-doctor learnt of the courier beside it.
struct CourierBeside {
  std::chrono::seconds resultTimeLimit;
  // Kept to check a score's check value, never printed; empty when the settings were not read.
  std::optional<std::string> scoreCheckSecret;
  // The development settings it still holds (warned of in the report).
  bool developmentSecret = false;
  bool exampleAddress = false;
};

// Prints what the courier in folder (as the platform library's path names it, LoadedLibrary's
// ShownPath(), which files/file_open.h opens) is set to, with a warning for a development secret or
// an example address. Its result time limit is fallback when
// its settings cannot be read.
CourierBeside ReportCourierBeside(const std::string& libraryPath, std::chrono::seconds fallback);

// Whether checkValue is the one that courier accepts with scoreText: the MD5 digest, in lower-case
// hex, of the score text followed by its secret (score/score_check.h), compared exactly.
bool CheckValueMatches(const CourierBeside& courier, const std::string& scoreText,
                       const std::string& checkValue);
