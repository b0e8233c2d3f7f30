// The Windows profile reader's rules and the toolkit's StrToInt, which the
// game's hand-written model files rely on.
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses one text that packs in the odd cases, then looks up keys by section; StrToInt is tested
// apart, on plain strings. Section and key names ignore case, and the first of two equal names
// wins, for keys as for whole sections. Only a matching pair of quotes around a value is removed,
// so a lone or unclosed quote stays. A line without '=' is a key with an empty value.
TEST(ProfileFile, ReadsAsTheWindowsProfileReader) {
  const platform::ProfileFile file(
      "orphan=before any section\n"
      "; comment=1\r\n"
      "  [Main]\t\n"
      "\tindented = value with spaces  \r\n"
      "Twice=first\n"
      "twice=second\n"
      "quoted=\"  kept inside  \"\n"
      "single='x'\n"
      "half=\"open\n"
      "lone=\"\n"
      "empty=\n"
      "nothing\n"
      "a=b=c\n"
      "colon: not a key\n"
      "#hash=is a key\n"
      "inline=5 ; not a comment\n"
      "[other]\n"
      "walkx=1\n"
      "[MAIN]\n"
      "late=ignored, only the first main counts\n");
  struct Case {
    const char* key;
    bool found;
    const char* value;
  } cases[] = {
      {"indented", true, "value with spaces"},
      {"INDENTED", true, "value with spaces"},
      {"twice", true, "first"},
      {"quoted", true, "  kept inside  "},
      {"single", true, "x"},
      {"half", true, "\"open"},
      {"lone", true, "\""},
      {"empty", true, ""},
      {"nothing", true, ""},
      {"a", true, "b=c"},
      {"colon", false, ""},
      {"colon: not a key", true, ""},
      {"#hash", true, "is a key"},
      {"inline", true, "5 ; not a comment"},
      {"; comment", false, ""},
      {"orphan", false, ""},
      {"walkx", false, ""},
      {"late", false, ""},
  };
  for (const Case& c : cases) {
    // A marker, so that "empty" and "nothing" pass only if Read really stores an empty string.
    std::string value = "unchanged";
    EXPECT_EQ(file.Read("main", c.key, &value), c.found) << c.key;
    if (c.found) {
      EXPECT_EQ(value, c.value) << c.key;
    }
  }
  std::string value;
  // walkx is found here but not under main: a lookup stays within its section.
  EXPECT_TRUE(file.Read("Other", "WALKX", &value));
  EXPECT_EQ(value, "1");
  EXPECT_FALSE(file.Read("missing", "walkx", &value));
}

// Accepts leading spaces but no tab, then one sign, then decimal digits or hex after $, x or 0x;
// anything left over fails. $28 is 2 * 16 + 8 = 40. Hex may fill all 32 bits and wraps to
// negative, so $FFFFFFFF is -1, while decimal 2147483648 is refused.
TEST(StrToInt, ReadsAsTheWindowsToolkit) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"40", true, 40},
      {"+35", true, 35},
      {"-7", true, -7},
      {"  12", true, 12},
      {"$28", true, 40},
      {"$ff", true, 255},
      {"x1E", true, 30},
      {"X1e", true, 30},
      {"0x2d", true, 45},
      {"-$07", true, -7},
      {"$FFFFFFFF", true, -1},
      {"$80000000", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"007", true, 7},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"$100000000", false, 0},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"12 ", false, 0},
      {"\t12", false, 0},
      {"4x", false, 0},
      {"forty", false, 0},
      {"$G", false, 0},
      {"1.5", false, 0},
      {"--1", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 12345;
    EXPECT_EQ(platform::StrToInt(c.text, &value), c.ok) << '"' << c.text << '"';
    // After a failure the content of value is left unchecked.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

}  // namespace
