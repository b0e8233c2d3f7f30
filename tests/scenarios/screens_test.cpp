// Camera keys, leaving the match for the menu and the statistics and coming
// back at the same match clock, and screenshots (the runner's and F5's).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/backend.h"
#include "platform/text_codec.h"
#include "scenario_support.h"

namespace {

using namespace scenario;
namespace fs = std::filesystem;

constexpr int kF5 = 116;

struct Bmp {
  int32_t width = 0, height = 0;
  int bits = 0;
  std::vector<uint8_t> bytes;
};

Bmp ReadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Bmp bmp;
  bmp.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bmp.bytes.size() < 54 || bmp.bytes[0] != 'B' || bmp.bytes[1] != 'M') return bmp;
  auto le32 = [&](size_t at) {
    return static_cast<int32_t>(bmp.bytes[at] | bmp.bytes[at + 1] << 8 | bmp.bytes[at + 2] << 16 |
                                bmp.bytes[at + 3] << 24);
  };
  bmp.width = le32(18);
  bmp.height = le32(22);
  bmp.bits = bmp.bytes[28] | bmp.bytes[29] << 8;
  return bmp;
}

TEST(Screens, CameraKeysAndPausesKeepTheMatchClock) {
  ScenarioGame game;
  const std::string shot0 = game.Dir().Root() + "/camera0.bmp";
  const std::string shot1 = game.Dir().Root() + "/camera1.bmp";
  std::string s =
      Line(0, "start arena.kmp") + Line(1, "place 1 60 395 90") + Line(1, "place 2 100 50 180");
  s += Line(2, "dump") + Line(2, "shot " + shot0);
  s += Tap(2, kF7) + Line(3, "dump") + Line(4, "shot " + shot1);
  s += Tap(4, kF6) + Line(5, "dump");
  // Esc: the main menu over a paused match; Esc again: the same match.
  s += Tap(5, kEsc) + Line(6, "dump") + Line(20, "dump");
  s += Tap(20, kEsc) + Line(21, "dump");
  // F1: statistics; Esc does nothing there while the match is on; F1 back.
  s += Tap(21, kF1) + Line(22, "dump") + Line(30, "dump");
  s += Tap(30, kEsc) + Line(31, "dump");
  s += Tap(31, kF1) + Line(32, "dump");

  int32_t camera_x_after_f7 = 0, camera_y_after_f7 = 0;
  int64_t frames = 0;
  RunResult run = game.Play(s, 1, -1, [&](game::TGameform& g) {
    if (++frames == 3) {
      camera_x_after_f7 = g.world.CameraX;
      camera_y_after_f7 = g.world.CameraY;
    }
  });

  EXPECT_EQ(run.At(2)["camera_type"], 0);
  EXPECT_EQ(run.At(3)["camera_type"], 1);
  EXPECT_EQ(camera_x_after_f7, 200);  // keeps player 2's centre on (320, 240)
  EXPECT_EQ(camera_y_after_f7, 170);
  EXPECT_EQ(run.At(5)["camera_type"], 0);

  const int64_t clock = run.At(5)["match_frames"];
  EXPECT_EQ(run.At(6)["game_state"], game::gsMainMenu);
  EXPECT_EQ(run.At(6)["match_active"], 1);
  EXPECT_EQ(run.At(6)["match_frames"], clock);
  EXPECT_EQ(run.At(20)["match_frames"], clock);
  EXPECT_EQ(run.At(21)["game_state"], game::gsMatch);
  EXPECT_EQ(run.At(21)["match_frames"], clock + 1);

  EXPECT_EQ(run.At(22)["game_state"], game::gsStatistics);
  EXPECT_EQ(run.At(30)["match_frames"], clock + 1);
  EXPECT_EQ(run.At(31)["game_state"], game::gsStatistics);
  EXPECT_EQ(run.At(32)["game_state"], game::gsMatch);
  EXPECT_EQ(run.At(32)["match_frames"], clock + 2);

  // Both screenshots are full 640x480 pictures of the match; the view that
  // follows player 2 shows the arena shifted.
  const Bmp fixed = ReadBmp(shot0), follow = ReadBmp(shot1);
  EXPECT_EQ(fixed.width, 640);
  EXPECT_EQ(fixed.height, 480);
  EXPECT_EQ(fixed.bits, 24);
  EXPECT_EQ(fixed.bytes.size(), 54u + 640 * 480 * 3);
  EXPECT_EQ(follow.bytes.size(), fixed.bytes.size());
  EXPECT_NE(follow.bytes, fixed.bytes);
}

TEST(Screens, F5WritesAScreenshotBesideTheGameFolder) {
  ScenarioGame game;
  std::string s = Line(0, "start arena.kmp") + Tap(3, kF5) + Line(4, "dump");
  game.Play(s);
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(game.Dir().Root()))
    if (entry.path().extension() == ".bmp") shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  const Bmp bmp = ReadBmp(shots[0].string());
  EXPECT_EQ(bmp.width, 640);
  EXPECT_EQ(bmp.height, 480);
  // Not a blank picture: the arena's walls and floor differ.
  std::set<uint8_t> values(bmp.bytes.begin() + 54, bmp.bytes.end());
  EXPECT_GT(values.size(), 10u);
}

// With a time limit of one minute, the frame in which the clock reaches
// 2400 frames ends the match but is still a match frame: it is drawn and
// its caption shows the clock at one minute and zero seconds.
TEST(Screens, TimeLimitEndsTheMatchInAFrameThatStillShowsTheClock) {
  ScenarioGame game;
  std::string s = Line(0, "start arena.kmp") + Line(0, "console timelimit 1");
  s += Line(2398, "dump") + Line(2399, "dump") + Line(2400, "dump") + Line(2401, "dump");
  std::map<int64_t, std::string> captions;
  int64_t frame = 0;
  RunResult run = game.Play(s, 1, -1, [&](game::TGameform& g) {
    if (frame >= 2397)
      captions[frame] = static_cast<platform::HeadlessBackend&>(g.backend).Caption();
    ++frame;
  });
  EXPECT_EQ(run.At(2399)["game_state"], game::gsMatch);
  EXPECT_EQ(run.At(2399)["match_frames"], 2399);
  EXPECT_EQ(run.At(2400)["game_state"], game::gsStatistics);
  EXPECT_EQ(run.At(2400)["match_active"], 0);
  EXPECT_EQ(run.At(2400)["match_frames"], 2400);
  EXPECT_EQ(run.At(2401)["match_frames"], 2400);
  const std::string title = platform::Cp1251("Клацбой");
  EXPECT_EQ(captions[2398], title + platform::Cp1251("   время: 0: 59"));
  EXPECT_EQ(captions[2399], title + platform::Cp1251("   время: 1: 0"));
  EXPECT_EQ(captions[2400], title);
}

}  // namespace
