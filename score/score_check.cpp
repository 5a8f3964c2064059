#include "score/score_check.h"

#include "digest/md5_digest.h"

std::string ExpectedCheckValue(const std::string& scoreText, const std::string& secret) {
  return Md5Hex(scoreText + secret);
}

bool CheckValueMatches(const std::string& scoreText, const std::string& checkValue,
                       const std::string& secret) {
  return checkValue == ExpectedCheckValue(scoreText, secret);
}
