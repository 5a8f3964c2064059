#include "score/score_check.h"

#include "app/settings.h"
#include "digest/md5_digest.h"

std::string ExpectedCheckValue(const std::string& scoreText) {
  std::string checkInput = scoreText;
  checkInput.append(ScoreCheckSecret, kScoreCheckSecretLength);
  return Md5Hex(checkInput);
}

bool CheckValueMatches(const std::string& scoreText, const std::string& checkValue) {
  return checkValue == ExpectedCheckValue(scoreText);
}
