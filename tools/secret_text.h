#pragma once

#include <cstdio>
#include <string>

// The score check secret as courier-configure reads it: the first line of a file or of standard
// input, and what is wrong with it when it is not a valid secret. Nothing here ever puts the
// secret, or any part of it, into a message.

// The longest first line read; a longer one is too long whatever follows.
inline constexpr std::size_t kSecretLineLimit = 4096;

// Reads the first line of file, without its line ending ("\n" or "\r\n"), at most
// kSecretLineLimit bytes of it. False on a read error.
bool ReadSecretLine(std::FILE* file, std::string* line);

// What is wrong with secret as a score check secret, such as "too short: 5 characters", or an
// empty string when it is valid (settings/settings_check.h) and does not end with a blank (a space
// or tab at the end of a file's line is taken for a slip). The text never holds the secret's bytes.
std::string ScoreCheckSecretFault(const std::string& secret);
