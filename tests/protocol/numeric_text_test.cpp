#include "protocol/numeric_text.h"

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

TEST(StrictNumberFromText, TakesASignAndDigitsWithin32BitsAndNothingElse) {
  const struct {
    const char* text;
    bool taken;
    int32_t value;
  } cases[] = {
      {"12", true, 12},
      {"+5", true, 5},
      {"-7", true, -7},
      {"007", true, 7},
      {"-0", true, 0},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"000000000000000000002147483647", true, INT32_MAX},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"12abc", false, 0},
      {" 12", false, 0},
      {"12 ", false, 0},
      {"\t12", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"1:", false, 0},  // the bytes just after '9' and just before '0'
      {"/1", false, 0},
      {"\xd9\xa1", false, 0},  // a digit of another script
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t value = 99;
    EXPECT_EQ(StrictNumberFromText(c.text, &value), c.taken);
    EXPECT_EQ(value, c.taken ? c.value : 99) << "left unchanged when refused";
  }
}

TEST(StrictSteamIdFromText, TakesOneTo20DigitsFrom1To64BitsAndNothingElse) {
  const struct {
    const char* text;
    bool taken;
    uint64_t id;
  } cases[] = {
      {"1", true, 1},
      {"76561197960265740", true, 76561197960265740ULL},
      {"00076561197960265740", true, 76561197960265740ULL},  // 20 digits, leading zeros
      {"007", true, 7},
      {"18446744073709551615", true, UINT64_MAX},
      {"18446744073709551616", false, 0},  // one past the largest
      {"99999999999999999999", false, 0},
      {"000000000000000000001", false, 0},  // 21 digits, however small
      {"0", false, 0},
      {"00000000000000000000", false, 0},
      {"", false, 0},
      {"+1", false, 0},
      {"-1", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"1:", false, 0},
      {"/1", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint64_t id = 99;
    EXPECT_EQ(StrictSteamIdFromText(c.text, &id), c.taken);
    EXPECT_EQ(id, c.taken ? c.id : 99) << "left unchanged when refused";
  }
}

}  // namespace
