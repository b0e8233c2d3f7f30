// Network frames carry demo records: the frames a host sends are the ones
// the game's record codec writes, and a frame packet is accepted exactly
// when both of its records are as the live game writes them.
#include <gtest/gtest.h>

#include <string>

#include "game/world/demo.h"
#include "net/packets.h"

namespace {

struct RecordCase {
  const char* what;
  world::DemoRecord record;
  uint8_t spare;  // the record's last byte, which the game writes as 0
  bool live;
};

// x, y, angle, weapon, health and armor 50.
world::DemoRecord Record(uint16_t x, uint16_t y, uint8_t angle, uint8_t weapon, int16_t health) {
  return {x, y, angle, weapon, health, 50};
}

TEST(DemoRecordOnTheWire, FramesAreAcceptedExactlyWhenTheCodecCallsTheRecordsLive) {
  const uint16_t kHigh = world::kAngleHigh;
  const RecordCase cases[] = {
      {"a walking player", Record(100 | world::kEventWalking, 50, 90, 0, 100), 0, true},
      {"every event and angle 359", Record(0xF000 | 1279, 959 | kHigh, 103, 9, -40), 0, true},
      {"angle 255", Record(20, 20, 255, 3, 1), 0, true},
      {"angle 360", Record(20, 20 | kHigh, 104, 3, 1), 0, false},
      {"angle 511", Record(20, 20 | kHigh, 255, 3, 1), 0, false},
      {"weapon 10", Record(20, 20, 0, 10, 1), 0, false},
      {"weapon 255", Record(20, 20, 0, 255, 1), 0, false},
      {"spare byte set", Record(20, 20, 0, 1, 100), 1, false},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t bytes[world::kDemoRecordSize];
    world::EncodeDemoRecord(c.record, bytes);
    EXPECT_EQ(bytes[world::kDemoRecordSize - 1], 0) << "the codec writes the spare byte as 0";
    bytes[world::kDemoRecordSize - 1] = c.spare;
    EXPECT_EQ(world::IsLiveDemoRecord(bytes), c.live);

    // The codec reads back what it wrote.
    EXPECT_TRUE(world::DecodeDemoRecord(bytes) == c.record);

    // The record as either player's half of a frame: the packet decodes
    // exactly when the codec calls it live.
    uint8_t good[world::kDemoRecordSize];
    world::EncodeDemoRecord(Record(10, 10, 0, 0, 100), good);
    for (int half = 0; half < 2; ++half) {
      net::Frames m;
      m.match_id = 3;
      m.first = 0;
      net::Frame f{};
      std::copy(good, good + world::kDemoRecordSize,
                f.data() + (1 - half) * world::kDemoRecordSize);
      std::copy(bytes, bytes + world::kDemoRecordSize, f.data() + half * world::kDemoRecordSize);
      m.frames = {f};
      m.applied = {0};
      const std::string packet = net::Encode(m);
      const auto decoded =
          net::Decode(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
      ASSERT_EQ(decoded.has_value(), c.live) << "player " << half + 1;
      if (decoded) {
        EXPECT_EQ(std::get<net::Frames>(*decoded).frames[0], f);
      }
    }
  }
}

}  // namespace
