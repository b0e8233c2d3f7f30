// The .kdm layout: the 336-byte header and the 10-byte records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/demo.h"

namespace {

// The pointer is valid only while s lives unchanged, so callers pass a named string and not a
// temporary.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Uses texts of different lengths and contents, so that swapped fields or a wrong length byte show
// up. Each text is a length byte followed by its characters, and the offsets stay fixed however
// short the text is.
TEST(DemoHeader, FieldsSitAtTheirOffsets) {
  world::DemoHeader h;
  h.map = "dm1.kmp";
  h.p1name = "KILLER";
  h.p2name = "ROLLER";
  h.p1model = "doom/marine";
  h.p2model = "doom/imp";
  h.bot = 1;
  const std::string out = world::EncodeDemoHeader(h);
  ASSERT_EQ(out.size(), 336u);
  EXPECT_EQ(out.substr(0, 3), "KDM");
  EXPECT_EQ(out[3], 1);
  EXPECT_EQ(out[4], 7);
  EXPECT_EQ(out.substr(5, 7), "dm1.kmp");
  EXPECT_EQ(out[155], 6);
  EXPECT_EQ(out.substr(156, 6), "KILLER");
  EXPECT_EQ(out[177], 6);
  EXPECT_EQ(out.substr(178, 6), "ROLLER");
  EXPECT_EQ(out[199], 11);
  EXPECT_EQ(out.substr(200, 11), "doom/marine");
  EXPECT_EQ(out[250], 8);
  EXPECT_EQ(out.substr(251, 8), "doom/imp");
  EXPECT_EQ(out[301], 1);
  // The 34 bytes after the bot byte fill the header up to 336 and must be zero.
  EXPECT_EQ(out.substr(302), std::string(34, '\0'));

  world::DemoHeader back;
  ASSERT_TRUE(world::DecodeDemoHeader(Bytes(out), out.size(), &back));
  EXPECT_EQ(back.map, h.map);
  EXPECT_EQ(back.p1name, h.p1name);
  EXPECT_EQ(back.p2name, h.p2name);
  EXPECT_EQ(back.p1model, h.p1model);
  EXPECT_EQ(back.p2model, h.p2model);
  EXPECT_EQ(back.bot, 1);
}

// One text field of the header. The offset is that of the length byte, with the text one byte
// later, so next_offset equals offset + 1 + max: for the map 4 + 1 + 150 = 155.
struct TextField {
  const char* name;
  // A pointer to member lets one test body set and read whichever field the case names, as
  // h.*f.field.
  std::string world::DemoHeader::*field;
  int offset;
  int max;
  int next_offset;  // the field after it, which a long text must not reach
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextField. Failures then show the field name instead of raw bytes.
void PrintTo(const TextField& f, std::ostream* os) { *os << f.name; }

class DemoHeaderText : public ::testing::TestWithParam<TextField> {};

TEST_P(DemoHeaderText, LongTextIsCutToTheFieldMaximum) {
  const TextField f = GetParam();
  world::DemoHeader h;
  h.*f.field = std::string(f.max + 40, 'a');
  const std::string out = world::EncodeDemoHeader(h);
  ASSERT_EQ(out.size(), 336u);
  // The cast is needed where char is signed: a length of 150 would otherwise read as -106.
  EXPECT_EQ(static_cast<uint8_t>(out[f.offset]), f.max);
  EXPECT_EQ(out.substr(f.offset + 1, f.max), std::string(f.max, 'a'));
  // Only the tested field is set, so a nonzero byte here means the text ran over. For p2model this
  // is the bot byte at 301, which is 0 by default.
  EXPECT_EQ(out[f.next_offset], 0);  // the next field's length byte is untouched

  world::DemoHeader back;
  ASSERT_TRUE(world::DecodeDemoHeader(Bytes(out), out.size(), &back));
  EXPECT_EQ(back.*f.field, std::string(f.max, 'a'));
}

// The decoder must limit a length byte of 255 to the field's maximum instead of reading into the
// next field. The other length bytes are 'b', 98, which is also too long for the names. Decoding
// still returns true although the data does not start with "KDM", so this test fails if the
// decoder begins to check that.
TEST_P(DemoHeaderText, OversizedLengthByteReadsOnlyTheField) {
  const TextField f = GetParam();
  std::string raw(336, 'b');
  raw[f.offset] = static_cast<char>(255);
  world::DemoHeader back;
  ASSERT_TRUE(world::DecodeDemoHeader(Bytes(raw), raw.size(), &back));
  EXPECT_EQ((back.*f.field).size(), static_cast<size_t>(f.max));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DemoHeaderText,
    ::testing::Values(TextField{"map", &world::DemoHeader::map, 4, 150, 155},
                      TextField{"p1name", &world::DemoHeader::p1name, 155, 21, 177},
                      TextField{"p2name", &world::DemoHeader::p2name, 177, 21, 199},
                      TextField{"p1model", &world::DemoHeader::p1model, 199, 50, 250},
                      TextField{"p2model", &world::DemoHeader::p2model, 250, 50, 301}));

// One byte less than the header size is the nearest length that must be refused.
TEST(DemoHeader, ShortDataIsRefused) {
  const std::string out = world::EncodeDemoHeader(world::DemoHeader());
  world::DemoHeader back;
  EXPECT_FALSE(world::DecodeDemoHeader(Bytes(out), 335, &back));
}

// A record with the exact ten bytes it must encode to; what labels the case in failure output.
struct RecordCase {
  const char* what;
  world::DemoRecord record;
  std::vector<uint8_t> bytes;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.what; }

// Takes x and y as stored, with their flag bits already set by the caller, so nothing is masked or
// combined here.
world::DemoRecord MakeRecord(uint16_t x, uint16_t y, uint8_t angle, uint8_t weapon, int16_t health,
                             uint8_t armor) {
  world::DemoRecord r;
  r.x = x;
  r.y = y;
  r.angle = angle;
  r.weapon = weapon;
  r.health = health;
  r.armor = armor;
  return r;
}

class DemoRecordLayout : public ::testing::TestWithParam<RecordCase> {};

TEST_P(DemoRecordLayout, EncodesLittleEndianAndDecodesBack) {
  const RecordCase& c = GetParam();
  uint8_t out[world::kDemoRecordSize];
  // The filler makes a byte that the encoder skips visible. This matters most for the last byte,
  // which holds no field and is expected to be 0 in each case.
  std::fill(out, out + sizeof out, 0xAA);
  world::EncodeDemoRecord(c.record, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + sizeof out), c.bytes);
  const world::DemoRecord back = world::DecodeDemoRecord(out);
  EXPECT_EQ(back.x, c.record.x);
  EXPECT_EQ(back.y, c.record.y);
  EXPECT_EQ(back.angle, c.record.angle);
  EXPECT_EQ(back.weapon, c.record.weapon);
  EXPECT_EQ(back.health, c.record.health);
  EXPECT_EQ(back.armor, c.record.armor);
}

// Low bytes come first: 0x4000 | 100 is 0x4064, stored as 64 40. Health is two's complement, so
// -30 is 0xFFE2, stored as E2 FF, and -200 is 0xFF38, stored as 38 FF. The negative cases fail if
// health is narrowed to one byte or read as unsigned.
INSTANTIATE_TEST_SUITE_P(Fixtures, DemoRecordLayout,
                         ::testing::Values(
                             // x 100, fired; y 201 with the angle-high bit (angle 300 = 256 + 44).
                             RecordCase{"fired at angle 300",
                                        MakeRecord(0x4000 | 100, 0x8000 | 201, 44, 6, 100, 50),
                                        {0x64, 0x40, 0xC9, 0x80, 44, 6, 100, 0, 50, 0}},
                             RecordCase{"walking, frag gained, negative health",
                                        MakeRecord(0xA000 | 0x0FFF, 959, 0, 9, -30, 255),
                                        {0xFF, 0xAF, 0xBF, 0x03, 0, 9, 0xE2, 0xFF, 255, 0}},
                             // A burst body far below zero.
                             RecordCase{"frag lost, health -200",
                                        MakeRecord(0x1000, 0, 255, 0, -200, 0),
                                        {0x00, 0x10, 0x00, 0x00, 255, 0, 0x38, 0xFF, 0, 0}}));

}  // namespace
