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

// File names come from the file system in UTF-8, or as Windows-1251 bytes
// when unpacked from a Windows archive; both show in the game's code page.
TEST(TextCodec, FileNamesShowInTheGamesCodePage) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"arena.kmp", "arena.kmp"},
      {"дуэль.kmp", "\xE4\xF3\xFD\xEB\xFC.kmp"},                 // UTF-8
      {"\xE4\xF3\xFD\xEB\xFC.kmp", "\xE4\xF3\xFD\xEB\xFC.kmp"},  // already Windows-1251
      {"\xC0\xF0\xE5\xED\xE0.kdm",
       "\xC0\xF0\xE5\xED\xE0.kdm"},          // "Арена": bytes UTF-8 would misread
      {"бой 日.kdm", "\xE1\xEE\xE9 ?.kdm"},  // a character the code page lacks
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FileNameForDisplay(c.name), c.shown) << c.name;
}

}  // namespace
