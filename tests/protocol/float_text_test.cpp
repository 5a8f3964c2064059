#include "protocol/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// A float's bits, so that -0 and 0 differ and NaN equals itself.
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(FloatFromText, TakesPlainDecimalNotationOnly) {
  const struct {
    const char* text;
    bool taken;
    float value;
  } cases[] = {
      {"12", true, 12.0f},   {"-2.5", true, -2.5f},   {"+.5", true, 0.5f},
      {"5.", true, 5.0f},    {"1E3", true, 1000.0f},  {"1e-3", true, 0.001f},
      {"0.1", true, 0.1f},   {"-0", true, -0.0f},     {"3.4028235e38", true, 3.4028235e38f},
      {"1e-60", true, 0.0f}, {"", false, 0},          {".", false, 0},
      {"-", false, 0},       {"e5", false, 0},        {"1e", false, 0},
      {"1e+", false, 0},     {" 1", false, 0},        {"1 ", false, 0},
      {"1,5", false, 0},     {"0x10", false, 0},      {"nan", false, 0},
      {"inf", false, 0},     {"-infinity", false, 0}, {"1e39", false, 0},
      {"3.5e38", false, 0},  {"12abc", false, 0},     {"--1", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    float value = 7.0f;
    EXPECT_EQ(FloatFromText(c.text, &value), c.taken);
    if (c.taken) {
      EXPECT_EQ(Bits(value), Bits(c.value)) << value;  // -0 is not 0
    } else {
      EXPECT_EQ(value, 7.0f) << "untouched";
    }
  }
  // Just above the midpoint of two floats, rounded once: up. Read as a double first, it would
  // become the midpoint and round to even, down to 16777216.
  float rounded = 0;
  EXPECT_TRUE(FloatFromText("16777217.000000001", &rounded));
  EXPECT_EQ(rounded, 16777218.0f);
}

TEST(TextOfFloat, IsTheShortestTextThatReadsBackAsTheSameFloat) {
  EXPECT_EQ(TextOfFloat(1523.5f), "1523.5");
  EXPECT_EQ(TextOfFloat(0.1f), "0.1");
  EXPECT_EQ(TextOfFloat(1e10f), "1e+10");
  EXPECT_EQ(TextOfFloat(-0.0f), "-0");
  EXPECT_EQ(TextOfFloat(16777216.0f), "16777216");
  EXPECT_EQ(TextOfFloat(NAN), "nan");
  EXPECT_EQ(TextOfFloat(-INFINITY), "-inf");
  // Every finite float, drawn at random by its bits, comes back bit for bit.
  std::mt19937 random(25);
  for (int i = 0; i < 200000; ++i) {
    const uint32_t bits = random();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) {
      continue;
    }
    float back = 0;
    const std::string text = TextOfFloat(value);
    ASSERT_TRUE(FloatFromText(text.c_str(), &back)) << text;
    ASSERT_EQ(Bits(back), Bits(value)) << text;
  }
}

TEST(TextOfDouble, IsTheShortestTextThatReadsBackAsTheSameDouble) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {30, "30"},
      {52180, "52180"},
      {1e16, "1e+16"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {1523.5, "1523.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e300, "1e+300"},
      {-0.0, "-0"},
      {9007199254740992.0, "9007199254740992"},
      {5e-324, "5e-324"},
      {std::nan(""), "nan"},
      {HUGE_VAL, "inf"},
      {-HUGE_VAL, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextOfDouble(c.value), c.text);
  }
  // Every finite double, drawn at random by its bits, comes back bit for bit.
  std::mt19937_64 random(25);
  for (int i = 0; i < 50000; ++i) {
    const uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) {
      continue;
    }
    const std::string text = TextOfDouble(value);
    const double back = std::strtod(text.c_str(), nullptr);
    uint64_t backBits = 0;
    std::memcpy(&backBits, &back, sizeof backBits);
    ASSERT_EQ(backBits, bits) << text;
  }
}

}  // namespace
