// Replay controls on a shipped demo, driven as a player would drive them:
// timer events and key-downs through the game's own handlers.
#include "app/replay_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../demo/game_data_dir.h"
#include "../support/shipped_demos.h"
#include "app/frame_loop.h"
#include "app/runner.h"
#include "app/screens.h"
#include "app/startup.h"
#include "console/edit_state.h"
#include "game/gameform.h"
#include "game/world/demo_length.h"
#include "game/world/match_start.h"
#include "platform/text_codec.h"
#include "replay_game.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSpace = 32, kPageUp = 33, kPageDown = 34, kHome = 36, kRight = 39;
constexpr int kPlus = 187, kMinus = 189, kPadPlus = 107, kPadMinus = 109;

class ReplayControls : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!demo_test::GameDataDir::Available()) GTEST_SKIP() << "no generated game data";
    const fs::path demo = testing_support::LongestShippedDemo();
    ASSERT_FALSE(demo.empty());
    total = replay_test::PrepareReplayGame(dir, g, demo, "shipped.kdm");
    ASSERT_GT(total, 2 * app::kReplayJumpFrames);
    StartReplay();
  }
  void TearDown() override { app::FormDestroy(g); }

  // Each replay starts from the same random generator state, so that
  // two replays in one test can be compared.
  void StartReplay() {
    g.rng.Seed(11);
    g.menu.DemoList = {"shipped.kdm"};
    g.menu.DemoIndex = 0;
    g.Replaying = 1;
    world::StartReplay(g, {"shipped.kdm"});
    ASSERT_EQ(g.GameState, game::gsMatch);
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      backend.AdvanceTime(25);
      app::TimeTimer(g);
    }
  }
  void Key(int vk) { app::FormKeyDown(g, vk, 0); }
  // Ticks at speed 1 until the replay has run `frame` frames.
  void PlayTo(uint64_t frame) {
    while (g.MatchFrames < frame && g.GameState == game::gsMatch) Tick();
    ASSERT_EQ(g.MatchFrames, frame);
  }
  std::vector<platform::Pixel16> Screen() const {
    return {g.surface.Pixels(), g.surface.Pixels() + g.surface.Width() * g.surface.Height()};
  }

  demo_test::GameDataDir dir;
  platform::HeadlessBackend backend;
  game::TGameform g{backend, dir.Root()};
  int64_t total = 0;
};

TEST_F(ReplayControls, SpeedStepsSetFramesPerTimerEvent) {
  struct Case {
    int presses;  // + for faster, - for slower, from real time
    int frames_per_8_ticks;
  };
  const Case cases[] = {{-2, 2}, {-1, 4}, {0, 8}, {1, 16}, {2, 32}, {3, 64}, {4, 64}, {-5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("presses " + std::to_string(c.presses));
    StartReplay();
    Tick();
    for (int i = 0; i < std::abs(c.presses); ++i) Key(c.presses > 0 ? kPlus : kMinus);
    const int presents = backend.Presents();
    Tick(8);
    EXPECT_EQ(g.MatchFrames, 1u + c.frames_per_8_ticks);
    // One flip per timer event, however many frames it ran.
    EXPECT_EQ(backend.Presents() - presents, 8);
  }
  // The keypad keys step the same way.
  StartReplay();
  Key(kPadPlus);
  Tick(4);
  EXPECT_EQ(g.MatchFrames, 8u);
  Key(kPadMinus);
  Key(kPadMinus);
  Tick(4);
  EXPECT_EQ(g.MatchFrames, 10u);
}

TEST_F(ReplayControls, PauseHoldsTheFrameAndRightStepsOne) {
  Tick(10);
  Key(kSpace);
  Tick(20);
  EXPECT_EQ(g.MatchFrames, 10u);
  for (int i = 1; i <= 3; ++i) {
    Key(kRight);
    EXPECT_EQ(g.MatchFrames, 10u + i);
    Tick(5);
    EXPECT_EQ(g.MatchFrames, 10u + i);
  }
  Key(kSpace);
  Tick(7);
  EXPECT_EQ(g.MatchFrames, 20u);
  // Not paused, Right is no replay key.
  Key(kRight);
  EXPECT_EQ(g.MatchFrames, 20u);
}

TEST_F(ReplayControls, JumpBackThenForwardShowsWhatStraightPlayShows) {
  const uint64_t frame = static_cast<uint64_t>(total) - 100;
  PlayTo(frame);
  const std::string straight = app::DumpJson(g, 0);
  const std::vector<platform::Pixel16> straight_screen = Screen();
  const uint32_t straight_seed = g.rng.SeedValue();

  StartReplay();
  PlayTo(frame - 300);
  Key(kPageUp);  // -400
  EXPECT_EQ(g.MatchFrames, frame - 700);
  Key(kPageUp);
  EXPECT_EQ(g.MatchFrames, frame - 1100 > 0 ? frame - 1100 : 1);
  Key(kPageDown);
  Key(kPageDown);
  EXPECT_EQ(g.MatchFrames, frame - 300);
  Key(kPageUp);
  PlayTo(frame);
  EXPECT_EQ(app::DumpJson(g, 0), straight);
  EXPECT_EQ(g.rng.SeedValue(), straight_seed);
  EXPECT_TRUE(Screen() == straight_screen) << "the screen differs at frame " << frame;
}

TEST_F(ReplayControls, JumpsStayInsideTheDemoAndRunSilently) {
  PlayTo(100);
  const size_t console_lines = g.console.ConsoleLines.size();
  const size_t sounds = backend.Recorder().Played().size();
  const int presents = backend.Presents();
  Key(kPageDown);
  EXPECT_EQ(g.MatchFrames, 100u + app::kReplayJumpFrames);
  Key(kPageUp);
  Key(kPageUp);
  EXPECT_EQ(g.MatchFrames, 1u);  // never before the first frame
  // Each jump flips once, to show where it landed; the frames run on the
  // way were neither shown nor heard (only the landing frame may sound).
  EXPECT_EQ(backend.Presents() - presents, 3);
  EXPECT_LE(backend.Recorder().Played().size() - sounds, 6u);
  EXPECT_EQ(g.console.ConsoleLines.size(), console_lines);

  for (int i = 0; i * app::kReplayJumpFrames < total + 800; ++i) Key(kPageDown);
  EXPECT_EQ(static_cast<int64_t>(g.MatchFrames), total);
  EXPECT_EQ(g.GameState, game::gsMatch);
  Tick(2);  // the end of the file ends the replay as ever
  EXPECT_EQ(g.GameState, game::gsStatistics);
  EXPECT_EQ(g.MatchActive, 0);

  StartReplay();
  PlayTo(300);
  Key(kHome);
  EXPECT_EQ(g.MatchFrames, 1u);
}

// The restart of a jump back replays the demo that was started, whatever
// the menus hold by then, and leaves them and the console as they were.
TEST_F(ReplayControls, AJumpBackLeavesTheMenusAndTheConsoleAlone) {
  PlayTo(500);
  g.menu.DemoList = {"a.kdm", "shipped.kdm", "b.kdm"};
  g.menu.DemoIndex = 2;
  g.menu.RecordDemoName = "typed";
  console::EditOf(g).InputLine = "]half typ";
  const game::ConsoleState console = g.console;
  const console::EditState edit = console::EditOf(g);
  Key(kPageUp);
  EXPECT_EQ(g.MatchFrames, 100u);
  EXPECT_EQ(g.GameState, game::gsMatch);
  EXPECT_EQ(g.menu.DemoList, (std::vector<std::string>{"a.kdm", "shipped.kdm", "b.kdm"}));
  EXPECT_EQ(g.menu.DemoIndex, 2);
  EXPECT_EQ(g.menu.RecordDemoName, "typed");
  EXPECT_EQ(g.console.ConsoleLines, console.ConsoleLines);
  EXPECT_EQ(console::EditOf(g).CommandHistory, edit.CommandHistory);
  EXPECT_EQ(console::EditOf(g).InputLine, "]half typ");
}

TEST_F(ReplayControls, ProgressLineOnlyWhilePausedOrNotAtRealTime) {
  PlayTo(200);
  const std::vector<platform::Pixel16> plain = Screen();
  const int bottom = (g.surface.Height() - 16) * g.surface.Width();
  Key(kSpace);
  Tick();
  std::vector<platform::Pixel16> paused = Screen();
  // The line covers the bottom rows only; the rest is the frame as shown.
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + bottom, paused.begin()));
  EXPECT_FALSE(std::equal(plain.begin() + bottom, plain.end(), paused.begin() + bottom));
  EXPECT_EQ(app::ReplayProgressText(g), world::FramesAsClock(200) + " / " +
                                            world::FramesAsClock(total) + "   x1" +
                                            platform::Cp1251("   пауза"));
  // Redrawn while paused, it does not pile up.
  Tick(5);
  EXPECT_TRUE(Screen() == paused);

  Key(kSpace);
  Key(kMinus);
  Key(kMinus);
  Tick(4);
  EXPECT_EQ(app::ReplayProgressText(g).substr(app::ReplayProgressText(g).size() - 4), "x1/4");
  std::vector<platform::Pixel16> slow = Screen();
  EXPECT_FALSE(std::equal(slow.begin() + bottom, slow.end(),
                          app::ScreensOf(g).replay_controls.clean_frame.Pixels() + bottom));

  Key(kPlus);
  Key(kPlus);
  Tick();
  // Back at normal speed the frame is shown without the line, and pausing
  // there shows that frame under the line, not an older one.
  const std::vector<platform::Pixel16> normal = Screen();
  Key(kSpace);
  Tick(3);
  const std::vector<platform::Pixel16> still = Screen();
  EXPECT_TRUE(std::equal(normal.begin(), normal.begin() + bottom, still.begin()));
  EXPECT_FALSE(std::equal(normal.begin() + bottom, normal.end(), still.begin() + bottom));
  const platform::Pixel16* clean = app::ScreensOf(g).replay_controls.clean_frame.Pixels();
  EXPECT_TRUE(std::equal(normal.begin(), normal.end(), clean));
}

// At real time the line is hidden; a jump shows it for two seconds of
// timer events, so the player sees where he landed.
TEST_F(ReplayControls, AJumpShowsTheProgressLineForTwoSeconds) {
  const int bottom = (g.surface.Height() - 16) * g.surface.Width();
  auto line_shown = [&] {
    return !std::equal(g.surface.Pixels() + bottom,
                       g.surface.Pixels() + g.surface.Width() * g.surface.Height(),
                       app::ShownFrameWithoutLine(g).Pixels() + bottom);
  };
  for (int key : {kPageDown, kPageUp, kHome}) {
    SCOPED_TRACE(key);
    PlayTo(g.MatchFrames + 100);
    EXPECT_FALSE(line_shown());
    Key(key);
    EXPECT_TRUE(line_shown());
    Tick(79);
    EXPECT_TRUE(line_shown());
    Tick();
    EXPECT_FALSE(line_shown());
  }
}

TEST_F(ReplayControls, LiveMatchesKeepTheirKeys) {
  world::StartMatch(g, g.menu.MapIndex);
  ASSERT_EQ(g.Replaying, 0);
  Tick(10);
  for (int key : {kSpace, kPlus, kMinus, kPageUp, kPageDown, kHome, kRight}) {
    EXPECT_FALSE(app::HandleReplayKey(g, key)) << key;
    Key(key);
  }
  Tick(10);
  EXPECT_EQ(g.MatchFrames, 20u);
}

}  // namespace
