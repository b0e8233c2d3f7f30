// Windows-1251 <-> UTF-8.
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, RussianRoundTrip) {
  EXPECT_EQ(platform::Cp1251("Клацбой"), "\xCA\xEB\xE0\xF6\xE1\xEE\xE9");
  EXPECT_EQ(platform::Cp1251("Ёё №"), "\xA8\xB8 \xB9");
  EXPECT_EQ(platform::Cp1251ToUtf8("\xCA\xEB\xE0\xF6\xE1\xEE\xE9 v0.03beta"), "Клацбой v0.03beta");
  for (int c = 1; c < 256; ++c) {
    if (c == 0x98) continue;  // the one unassigned byte of the code page
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(platform::Utf8ToCp1251(platform::Cp1251ToUtf8(one)), one) << c;
  }
  EXPECT_EQ(platform::Cp1251(""), "");
}

TEST(TextCodec, UnmappableAndBrokenInputBecomesQuestionMarks) {
  EXPECT_EQ(platform::Cp1251("a日b"), "a?b");
  EXPECT_EQ(platform::Utf8ToCp1251("x\xD0"), "x?");  // cut sequence
  EXPECT_EQ(platform::Utf8ToCp1251("\xD0z"), "?z");  // lead byte without its tail
  EXPECT_EQ(platform::Utf8ToCp1251("\xFFy"), "?y");  // not UTF-8 at all
  EXPECT_EQ(platform::Cp1251ToUtf8("a\x98z"), "a?z");
}

}  // namespace
