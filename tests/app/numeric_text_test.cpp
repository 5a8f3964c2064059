#include "app/numeric_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(NumberFromText, ReadsLikeAtoiAndSaturatesOutsideThe32BitRange) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12", 12},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-7", -7},
      {"+5", 5},
      {"007", 7},
      {"\t\n\v\f\r 42", 42},
      {"--1", 0},
      {"- 1", 0},
      {"1 2", 1},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MAX},
      {"-2147483649", INT32_MIN},
      {"99999999999999999999999999", INT32_MAX},
      {"-000000000000000000000000001", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberFromText(c.text), c.value);
  }
}

}  // namespace
