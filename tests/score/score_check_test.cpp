#include "score/score_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "digest/md5_digest.h"

namespace {

const std::string kSecret = "abcdefghijkl";

std::string Upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

TEST(ScoreCheck, TheValueIsTheDigestOfTheTextFollowedByTheSecret) {
  const std::string value = ExpectedCheckValue("-5", kSecret);
  EXPECT_EQ(value, Md5Hex("-5abcdefghijkl"));
  EXPECT_EQ(value.size(), 32u);
  EXPECT_EQ(ExpectedCheckValue("", kSecret), Md5Hex(kSecret));
}

TEST(ScoreCheck, CoversTheTextExactly) {
  const std::string value = ExpectedCheckValue("007", kSecret);
  ASSERT_NE(Upper(value), value) << "the digest needs a letter for the case test";
  const struct {
    const char* what;
    std::string scoreText;
    std::string checkValue;
    std::string secret;
    bool matches;
  } cases[] = {
      {"its own value", "007", value, kSecret, true},
      {"the value of another text with the same number", "7", value, kSecret, false},
      {"upper-case digits", "007", Upper(value), kSecret, false},
      {"a character more", "007", value + "0", kSecret, false},
      {"a character less", "007", value.substr(0, 31), kSecret, false},
      {"empty", "007", "", kSecret, false},
      {"another secret", "007", value, "abcdefghijkm", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckValueMatches(c.scoreText, c.checkValue, c.secret), c.matches);
  }
}

}  // namespace
