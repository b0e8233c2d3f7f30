#include <gtest/gtest.h>

#include "console/interpreter.h"

namespace {

struct ParseCase {
  const char* text;
  int32_t low, high;
  int32_t expected;
};

TEST(ParseSetting, ReadsAnyTextAndClamps) {
  const ParseCase cases[] = {
      {"25", 0, 999, 25},
      {"5000", 0, 999, 999},
      {"-3", 0, 999, 0},
      {"-5", -10, 10, -5},
      {"-", -10, 10, 0},   // a lone minus is a 0 digit
      {"1x", 0, 999, 10},  // other characters count as 0 in their place
      {"a5", 0, 999, 5},
      {"x1x", 0, 255, 10},
      {"5-", 0, 999, 50},  // only a leading minus negates
      {"", 1, 15, 1},      // empty reads 0, then clamped
      {"007", 0, 255, 7},
      {"999999999999999999", INT32_MIN, INT32_MAX, INT32_MAX},  // 18 digits, clamped
      {"-99999999999999999", INT32_MIN, INT32_MAX, INT32_MIN},
      {"1234567890123456789", 1, 15, 0},  // 19 characters: 0 even below the range
      {"0", -1, -1, -1},
      {"\xff\x80", 0, 99, 0},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(console::ParseSetting(c.text, c.low, c.high), c.expected)
        << '"' << c.text << "\" in " << c.low << ".." << c.high;
  }
}

}  // namespace
