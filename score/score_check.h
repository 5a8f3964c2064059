#pragma once

#include <string>

// ExpectedCheckValue()
//
// The check value that a game sends with a score text: the MD5 digest, in 32 lower-case hex
// digits, of the score text's bytes followed directly by the bytes of secret (the 12 characters
// that the game and courier share). The text is hashed as it stands, so "7" and "007" have
// different check values.
std::string ExpectedCheckValue(const std::string& scoreText, const std::string& secret);

// CheckValueMatches()
//
// Whether checkValue is exactly the expected check value of scoreText with secret: same length,
// same bytes, case-sensitive (upper-case hex digits never match).
bool CheckValueMatches(const std::string& scoreText, const std::string& checkValue,
                       const std::string& secret);
