// Count: the noun after a number agrees with it.
#include "console/plural.h"

#include <gtest/gtest.h>

#include "platform/text_codec.h"

namespace {

// Numbers ending in 11 to 14 take the third form. Otherwise a last digit of 1 takes the first and
// 2 to 4 the second: 112 takes the third, 22 the second. The sign does not matter, so -1 agrees
// like 1.
TEST(Count, TheNounAgreesWithTheNumber) {
  const struct {
    int64_t n;
    const char* text;
  } cases[] = {
      {0, "0 кадров"},   {1, "1 кадр"},       {2, "2 кадра"},      {4, "4 кадра"},
      {5, "5 кадров"},   {11, "11 кадров"},   {12, "12 кадров"},   {14, "14 кадров"},
      {21, "21 кадр"},   {22, "22 кадра"},    {41, "41 кадр"},     {100, "100 кадров"},
      {101, "101 кадр"}, {111, "111 кадров"}, {112, "112 кадров"}, {1004, "1004 кадра"},
      {-1, "-1 кадр"},   {-13, "-13 кадров"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(console::Count(c.n, "кадр", "кадра", "кадров"), platform::Cp1251(c.text));
  }
}

}  // namespace
