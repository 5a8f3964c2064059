#include "tools/secret_text.h"

#include "settings/settings_block.h"
#include "settings/settings_check.h"

bool ReadSecretLine(std::FILE* file, std::string* line) {
  line->clear();
  int c = 0;
  while (line->size() <= kSecretLineLimit && (c = std::fgetc(file)) != EOF && c != '\n') {
    line->push_back(static_cast<char>(c));
  }
  if (c == EOF && std::ferror(file) != 0) {
    return false;
  }
  if (!line->empty() && line->back() == '\r' && line->size() <= kSecretLineLimit) {
    line->pop_back();
  }
  return true;
}

std::string ScoreCheckSecretFault(const std::string& secret) {
  // A space inside is part of the secret; a blank left at the end, before the line ending an
  // editor adds, almost always is not, so it is refused even when the twelve characters would
  // otherwise do (a secret typed into the game without it would never match).
  if (!secret.empty() && (secret.back() == ' ' || secret.back() == '\t')) {
    return "a blank (space or tab) at the end";
  }
  if (IsValidScoreCheckSecret(secret)) {
    return std::string();
  }
  if (secret.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    return "it starts with a byte-order mark (save the file as plain text without one)";
  }
  for (std::size_t i = 0; i < secret.size(); ++i) {
    if (secret[i] < 0x20 || secret[i] > 0x7E) {
      return "not printable ASCII at position " + std::to_string(i + 1);
    }
  }
  const std::string needed = " (" + std::to_string(kScoreCheckSecretLength) + " needed)";
  if (secret.size() > kSecretLineLimit) {
    return "too long: more than " + std::to_string(kSecretLineLimit) + " characters" + needed;
  }
  return std::string(secret.size() < kScoreCheckSecretLength ? "too short: " : "too long: ") +
         std::to_string(secret.size()) + " characters" + needed;
}
