// Every replay key in every camera on every shipped demo.  The replay keys
// and the cameras were built apart; here they meet: each case presses all
// the keys in a row, as a player would, and checks after each that the
// replay landed where the key says, kept the camera the player chose, and
// shows exactly what straight play shows at that frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../demo/game_data_dir.h"
#include "../support/shipped_demos.h"
#include "app/frame_loop.h"
#include "app/replay_controls.h"
#include "app/runner.h"
#include "app/screens.h"
#include "app/startup.h"
#include "game/gameform.h"
#include "game/world/demo_length.h"
#include "game/world/match_start.h"
#include "replay_game.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSpace = 32, kPageUp = 33, kPageDown = 34, kHome = 36, kRight = 39;
constexpr int kPlus = 187, kMinus = 189;
constexpr int kF6 = 117, kF9 = 120;

// With the shipped sharedview 1: cameras 0-2 chosen before the first frame
// and the shared view from the start (F9 on a map that fits the screen);
// with sharedview 0, F9 pressed while the replay runs.
enum Camera { kFixed, kFollow, kOther, kShared, kSharedMidway };
constexpr const char* kCameraNames[] = {"camera0", "camera1", "camera2", "camera3", "F9_midway"};
constexpr uint64_t kF9Frame = 10;
constexpr uint64_t kFirstKeyFrame = 20;

struct Shown {
  std::string state;
  size_t screen = 0;
};

size_t ScreenHash(const platform::Surface& s) {
  const auto* bytes = reinterpret_cast<const char*>(s.Pixels());
  return std::hash<std::string_view>{}(
      std::string_view(bytes, static_cast<size_t>(s.Width()) * s.Height() * sizeof(*s.Pixels())));
}

class ReplayKeysInEveryCamera : public ::testing::TestWithParam<std::tuple<fs::path, Camera>> {
 protected:
  void SetUp() override {
    if (!demo_test::GameDataDir::Available()) GTEST_SKIP() << "no generated game data";
    total = replay_test::PrepareReplayGame(dir, g, std::get<0>(GetParam()), "case.kdm");
    ASSERT_GT(total, static_cast<int64_t>(kFirstKeyFrame + app::kReplayJumpFrames + 10));
  }
  void TearDown() override { app::FormDestroy(g); }

  Camera camera() const { return std::get<1>(GetParam()); }
  uint8_t ChosenCamera() const { return camera() == kSharedMidway ? 3 : camera(); }

  void StartReplay() {
    g.rng.Seed(11);
    g.settings.sharedview = camera() == kSharedMidway ? 0 : 1;
    g.menu.DemoList = {"case.kdm"};
    g.menu.DemoIndex = 0;
    g.Replaying = 1;
    world::StartReplay(g, {"case.kdm"});
    ASSERT_EQ(g.GameState, game::gsMatch);
    if (camera() <= kOther) Key(kF6 + camera());
    if (camera() == kShared) Key(kF9);  // a map that fits the screen starts in camera 0
    f9_pressed = false;
    if (camera() == kSharedMidway && f9_frame == 0) {
      Key(kF9);
      f9_pressed = true;
    }
  }
  void Key(int vk) { app::FormKeyDown(g, vk, 0); }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      backend.AdvanceTime(25);
      app::TimeTimer(g);
      if (camera() == kSharedMidway && g.MatchFrames == f9_frame && !f9_pressed) {
        Key(kF9);
        f9_pressed = true;
      }
    }
  }
  Shown Now() { return {app::DumpJson(g, 0), ScreenHash(app::ShownFrameWithoutLine(g))}; }

  // Straight play at real time, every frame as shown, F9 pressed after
  // frame `f9` in the F9 case.
  std::vector<Shown> PlayStraight(uint64_t frames, uint64_t f9) {
    f9_frame = f9;
    StartReplay();
    std::vector<Shown> shown(1);
    while (g.MatchFrames < frames && g.GameState == game::gsMatch) {
      Tick();
      shown.push_back(Now());
    }
    return shown;
  }

  void ExpectAsStraightPlay(const std::vector<Shown>& straight, uint64_t frame,
                            const std::string& after) {
    SCOPED_TRACE("after " + after);
    ASSERT_EQ(g.GameState, game::gsMatch);
    ASSERT_EQ(g.MatchFrames, frame);
    EXPECT_EQ(g.settings.cameratype, ChosenCamera());
    ASSERT_LT(frame, straight.size());
    EXPECT_EQ(Now().state, straight[frame].state);
    EXPECT_EQ(Now().screen, straight[frame].screen) << "the screen differs at frame " << frame;
  }

  demo_test::GameDataDir dir;
  platform::HeadlessBackend backend;
  game::TGameform g{backend, dir.Root()};
  int64_t total = 0;
  uint64_t f9_frame = kF9Frame;
  bool f9_pressed = false;
};

TEST_P(ReplayKeysInEveryCamera, EveryKeyLandsWhereStraightPlayWould) {
  const uint64_t far = kFirstKeyFrame + app::kReplayJumpFrames;
  // A jump back runs the replay again from its start in the camera chosen
  // by then, F9 or not: what it shows is the shared view's straight play.
  const std::vector<Shown> from_start =
      camera() == kSharedMidway ? PlayStraight(kFirstKeyFrame + 6, 0) : std::vector<Shown>{};
  const std::vector<Shown> straight = PlayStraight(far + 6, kF9Frame);
  ASSERT_EQ(straight.size(), far + 7);
  const std::vector<Shown>& again = camera() == kSharedMidway ? from_start : straight;

  f9_frame = kF9Frame;
  StartReplay();
  while (g.MatchFrames < kFirstKeyFrame) Tick();
  Key(kPageDown);
  ExpectAsStraightPlay(straight, far, "PageDown");
  Key(kSpace);
  Tick(3);
  ExpectAsStraightPlay(straight, far, "Space");
  Key(kRight);
  ExpectAsStraightPlay(straight, far + 1, "Right while paused");
  Key(kSpace);
  Key(kPlus);
  Tick(2);  // x2: two frames a tick, the first one hidden
  ExpectAsStraightPlay(straight, far + 5, "+");
  Key(kMinus);
  Key(kMinus);
  Tick(2);  // x1/2
  ExpectAsStraightPlay(straight, far + 6, "-");
  Key(kPlus);
  Key(kPageUp);
  ExpectAsStraightPlay(again, far + 6 - app::kReplayJumpFrames, "PageUp");
  Key(kHome);
  ExpectAsStraightPlay(again, 1, "Home");
  Tick(kFirstKeyFrame - 1);
  ExpectAsStraightPlay(again, kFirstKeyFrame, "playing on from Home");
  Key(kPageUp);  // never before the first frame
  ExpectAsStraightPlay(again, 1, "PageUp near the start");
}

INSTANTIATE_TEST_SUITE_P(ShippedDemos, ReplayKeysInEveryCamera,
                         ::testing::Combine(::testing::ValuesIn(testing_support::ShippedDemos()),
                                            ::testing::Values(kFixed, kFollow, kOther, kShared,
                                                              kSharedMidway)),
                         [](const auto& info) {
                           return std::get<0>(info.param).stem().string() + "_" +
                                  kCameraNames[std::get<1>(info.param)];
                         });

}  // namespace
