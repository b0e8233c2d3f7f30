// Recording: the demo file's creation, the frames it grows by, and the
// names and failures that must not produce one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo_fixture.h"
#include "game/world/player.h"

namespace {

using demo_test::Game;

// Checks what the recorder puts on disk and what it refuses to put there. The fixture sets up a
// match with two players, starts a recording the way a match does, writes frames and reads the
// file back as raw bytes. The layout they rely on is a 336-byte header, three tables of 101 bytes
// each (303 together), then 20 bytes per frame, so frames begin at byte 639. The parameterised
// suites feed in one player state per case, or one unacceptable file name per case, and also check
// the names and event words left in the game state.
constexpr size_t kStart = 336 + 303;

class Recording : public ::testing::Test {
 protected:
  // Index 1 in both the map list and the model list makes the expected strings differ from the
  // first entry, so a header that ignored the index would fail.
  void SetUp() override {
    game::TGameform& g = game.g;
    g.menu.MapList = {"a.kmp", "b.kmp"};
    g.menu.MapIndex = 1;
    g.ModelList = {"m/one", "m/two"};
    g.settings.p1model = 1;
    g.settings.p2model = 0;
    g.settings.p1name = "ALICE";
    g.settings.p2name = "BOB";
    for (int i = 0; i < 101; ++i) {
      // The three tables use different remainders (10, 3 and 31), so swapped or overlapping tables
      // show up. The values stay below 128, which lets the tests compare them as plain char.
      g.world.SpawnTable[i] = static_cast<uint8_t>(i % 10);
      g.world.DeathAnimTable[i] = static_cast<uint8_t>(i % 3);
      g.world.SpreadTable[i] = static_cast<uint8_t>(i % 31);
    }
    g.world.players[1] = std::make_unique<world::Tplayer>(g, 100, 120, 0, 1);
    g.world.players[2] = std::make_unique<world::Tplayer>(g, 300, 200, 90, 2);
    g.settings.p1bot = 1;
  }

  // Starts recording under `name` as the match start does.
  void StartRecording(const std::string& name) {
    // Both names are set because stopping must clear both; the stop test checks each of them.
    game.g.menu.RecordDemoName = name;
    game.g.demo.RecordingName = name;
    world::CreateDemoFile(game.g);
  }

  // The bytes of player n's record in frame f of the demo "test".
  std::string RecordBytes(int frame, int n) {
    // Frames count from 0 and players from 1. Player 2 in frame 0 starts at 639 + 0 + 10 = 649.
    return game.dir.Read("demos/test.kdm").substr(kStart + 20 * frame + 10 * (n - 1), 10);
  }

  Game game;
};

TEST_F(Recording, HeaderAndTablesComeFromTheMatchStart) {
  StartRecording("test");
  ASSERT_NE(game.g.demo.file, nullptr);
  const std::string bytes = game.dir.Read("demos/test.kdm");
  // The exact size shows that creating the file writes the header and tables but no frame yet.
  ASSERT_EQ(bytes.size(), kStart);
  world::DemoHeader h;
  ASSERT_TRUE(world::DecodeDemoHeader(reinterpret_cast<const uint8_t*>(bytes.data()), 336, &h));
  EXPECT_EQ(h.map, "b.kmp");
  EXPECT_EQ(h.p1name, "ALICE");
  EXPECT_EQ(h.p2name, "BOB");
  EXPECT_EQ(h.p1model, "m/two");
  EXPECT_EQ(h.p2model, "m/one");
  EXPECT_EQ(h.bot, 1);
  for (int i = 0; i < 101; ++i) {
    EXPECT_EQ(bytes[336 + i], i % 10);
    EXPECT_EQ(bytes[336 + 101 + i], i % 3);
    EXPECT_EQ(bytes[336 + 202 + i], i % 31);
  }
}

// After three frames the file holds 639 + 60 = 699 bytes. The write after StopRecording must leave
// that size alone.
TEST_F(Recording, EveryFrameAddsTwentyBytesAndIsOnDiskAtOnce) {
  StartRecording("test");
  for (int frame = 1; frame <= 3; ++frame) {
    world::WriteDemoFrame(game.g);
    // Read through another handle while the file is still open: flushed.
    EXPECT_EQ(game.dir.Read("demos/test.kdm").size(), kStart + 20 * frame);
  }
  world::StopRecording(game.g);
  EXPECT_EQ(game.g.demo.file, nullptr);
  EXPECT_TRUE(game.g.demo.RecordingName.empty());
  EXPECT_TRUE(game.g.menu.RecordDemoName.empty());
  world::WriteDemoFrame(game.g);  // nothing is recording any more
  EXPECT_EQ(game.dir.Read("demos/test.kdm").size(), kStart + 60);
}

// One player state and the record fields it should give. x_field and y_field are whole 16-bit
// words, so they include the flag bits stored above the coordinates.
struct FrameCase {
  const char* what;
  double x, y;
  int angle;
  uint8_t walking;
  uint16_t events;
  uint16_t x_field, y_field;
  // Low eight bits of the angle. The ninth bit travels as 0x8000 in y_field.
  uint8_t angle_byte;
};
// Lets GoogleTest print the case by its description in a failure message.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }

class RecordedFrame : public Recording, public ::testing::WithParamInterface<FrameCase> {};

// The case is played by player 2; player 1 stands still with no events, so
// each event lands in its own player's record only.
TEST_P(RecordedFrame, BuildsTheRecordFromThePlayerAndItsEvents) {
  const FrameCase& c = GetParam();
  StartRecording("test");
  world::Tplayer& p = *game.g.world.Player(2);
  p.x = c.x;
  p.y = c.y;
  p.Angle = static_cast<int16_t>(c.angle);
  p.Walking = c.walking;
  p.CurrentWeapon = 7;
  game.g.world.EventFlags2 = c.events;
  // Health and armour are taken from the pending record rather than from the player, so the test
  // sets them there before the frame is written.
  game.g.demo.records[2].health = -20;
  game.g.demo.records[2].armor = static_cast<uint8_t>(300 & 0xFF);
  world::WriteDemoFrame(game.g);

  const std::string r2 = RecordBytes(0, 2);
  const auto byte = [&](int i) { return static_cast<uint8_t>(r2[i]); };
  // Words are stored low byte first.
  EXPECT_EQ(byte(0) | byte(1) << 8, c.x_field);
  EXPECT_EQ(byte(2) | byte(3) << 8, c.y_field);
  EXPECT_EQ(byte(4), c.angle_byte);
  EXPECT_EQ(byte(5), 7);
  // Health is signed: -20 is stored as the bytes EC FF and needs the int16_t cast to read back as
  // negative.
  EXPECT_EQ(static_cast<int16_t>(byte(6) | byte(7) << 8), -20);
  EXPECT_EQ(byte(8), 44);  // armour 300, low byte
  EXPECT_EQ(byte(9), 0);

  const std::string r1 = RecordBytes(0, 1);
  // A plain 100 without high bits shows that player 2's events did not leak into player 1's
  // record.
  EXPECT_EQ(static_cast<uint8_t>(r1[0]) | static_cast<uint8_t>(r1[1]) << 8, 100);
  EXPECT_EQ(static_cast<uint8_t>(r1[6]), 100);

  // Event words are spent and the health fields wait for the next frame.
  EXPECT_EQ(game.g.world.EventFlags1, 0);
  EXPECT_EQ(game.g.world.EventFlags2, 0);
  EXPECT_EQ(game.g.demo.records[1].health, 100);
  EXPECT_EQ(game.g.demo.records[2].health, 100);
}

// Angle 300 is 256 + 44, so the byte is 44 and y gets 0x8000. In the x word, 0x8000 is walking,
// 0x4000 fired, 0x2000 frag gained and 0x1000 frag lost, which leaves 12 bits for x: 4196 becomes
// 100. Coordinates are rounded, with halves going to the even number.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedFrame,
    ::testing::Values(
        FrameCase{"angle 300", 100.4, 200.6, 300, 0, 0, 100, 0x8000 | 201, 44},
        FrameCase{"angle 255", 10, 20, 255, 0, 0, 10, 20, 255},
        FrameCase{"angle 256", 10, 20, 256, 0, 0, 10, 0x8000 | 20, 0},
        FrameCase{"halves to even", 10.5, 11.5, 0, 0, 0, 10, 12, 0},
        FrameCase{"fired", 10, 20, 0, 0, world::kEventFired, 0x4000 | 10, 20, 0},
        FrameCase{"frag gained", 10, 20, 0, 0, world::kEventFragGained, 0x2000 | 10, 20, 0},
        FrameCase{"frag lost", 10, 20, 0, 0, world::kEventFragLost, 0x1000 | 10, 20, 0},
        FrameCase{"walking", 10, 20, 0, 1, 0, 0x8000 | 10, 20, 0},
        FrameCase{"x keeps 12 bits", 4096 + 100, 20, 0, 0, 0, 100, 20, 0},
        FrameCase{"all at once", 600, 440, 359, 1,
                  world::kEventFired | world::kEventFragGained | world::kEventFragLost,
                  0xF000 | 600, 0x8000 | 440, 103}),
    [](const ::testing::TestParamInfo<FrameCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "angle 300"
      // becomes "angle_300". The descriptions must stay distinct after this replacement.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

class UnsafeName : public Recording, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnsafeName, MeansNoRecordingAndAConsoleLine) {
  // Counted beforehand, so the check below finds exactly one new line whatever the console already
  // held.
  const size_t lines = game.g.console.ConsoleLines.size();
  StartRecording(GetParam());
  EXPECT_EQ(game.g.demo.file, nullptr);
  EXPECT_TRUE(game.g.demo.RecordingName.empty());
  EXPECT_EQ(game.g.console.ConsoleLines.size(), lines + 1);
  EXPECT_TRUE(demo_test::fs::is_empty(game.dir.Path("demos")));
  // This is where "../x" would land if the name were joined to the folder unchecked.
  EXPECT_FALSE(demo_test::fs::exists(game.dir.Path("x.kdm")));
  world::WriteDemoFrame(game.g);  // a frame of the match writes nothing
  EXPECT_TRUE(demo_test::fs::is_empty(game.dir.Path("demos")));
}

// The name with a NUL inside needs its explicit length; built from the bare literal it would end
// at the NUL and become the acceptable name "a".
INSTANTIATE_TEST_SUITE_P(Names, UnsafeName,
                         ::testing::Values("", "../x", "..", "a/b", "/tmp/x", "a\\b",
                                           std::string("a\0b", 3), "a\tb", "line\nbreak",
                                           std::string("a\x7f", 2)));

TEST_F(Recording, Cp1251NameIsAPlainFileName) {
  const std::string name = "\xe4\xe5\xec\xee";  // "демо" in Windows-1251
  StartRecording(name);
  ASSERT_NE(game.g.demo.file, nullptr);
  world::StopRecording(game.g);
  EXPECT_EQ(game.dir.Read("demos/" + name + ".kdm").size(), kStart);
}

TEST_F(Recording, FileThatCannotBeCreatedLeavesTheMatchWithoutRecording) {
  demo_test::fs::remove_all(game.dir.Path("demos"));
  // A regular file now occupies the folder's path, so no file can be created below it, even for a
  // user with full permissions.
  game.dir.Write("demos", "a file where the folder should be");
  const size_t lines = game.g.console.ConsoleLines.size();
  StartRecording("test");
  EXPECT_EQ(game.g.demo.file, nullptr);
  EXPECT_TRUE(game.g.demo.RecordingName.empty());
  EXPECT_EQ(game.g.console.ConsoleLines.size(), lines + 1);
  world::WriteDemoFrame(game.g);
}

TEST_F(Recording, ExistingDemoOfThatNameIsReplaced) {
  // The old file is longer than a new start, so a missing truncation would leave 5000 bytes
  // instead of 639.
  game.dir.Write("demos/test.kdm", std::string(5000, 'x'));
  StartRecording("test");
  world::StopRecording(game.g);
  EXPECT_EQ(game.dir.Read("demos/test.kdm").size(), kStart);
}

}  // namespace
