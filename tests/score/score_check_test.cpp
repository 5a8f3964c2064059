#include "score/score_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/settings.h"
#include "digest/md5_digest.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

TEST(ScoreCheck, TheValueIsTheDigestOfTheTextFollowedByTheSecret) {
  const std::string value = ExpectedCheckValue("-5");
  EXPECT_EQ(value, Md5Hex(std::string("-5") + ScoreCheckSecret));
  EXPECT_EQ(value.size(), 32u);
  EXPECT_EQ(ExpectedCheckValue(""), Md5Hex(ScoreCheckSecret));
}

TEST(ScoreCheck, CoversTheTextExactly) {
  const std::string value = ExpectedCheckValue("007");
  ASSERT_NE(Upper(value), value) << "the digest needs a letter for the case test";
  const struct {
    const char* what;
    std::string scoreText;
    std::string checkValue;
    bool matches;
  } cases[] = {
      {"its own value", "007", value, true},
      {"the value of another text with the same number", "7", value, false},
      {"upper-case digits", "007", Upper(value), false},
      {"a character more", "007", value + "0", false},
      {"a character less", "007", value.substr(0, 31), false},
      {"empty", "007", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckValueMatches(c.scoreText, c.checkValue), c.matches);
  }
}

}  // namespace
