// Pause: the match, its clock and its recording stand still; the screen
// shows the match darkened; the keys and buttons that would play wait.
#include "app/pause.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/event_loop.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "headless_run.h"

namespace {

using testing_support::RunHeadless;
using testing_support::TestDataDir;

// The tests pause a running match by key and compare what was recorded before, during and after
// the pause: the match clock, the size of the demo, the weapon, the game state and the screen.
// Watch gathers this into a map keyed by frame number, which the first two tests read; the other
// two act on the live game inside the frame callback. The scripts write the key as a plain 19, so
// it has to agree with this constant.
constexpr int kPause = 19;

struct Seen {
  uint64_t frames = 0;
  long demo_bytes = 0;
  int weapon = 0;
  bool paused = false;
  uint16_t state = 0;
  std::vector<platform::Pixel16> screen;
};

// A recorded match on arena; snapshots of the frames asked for.
std::map<int64_t, Seen> Watch(const std::string& script, int64_t frames) {
  TestDataDir dir;
  // Keys equal the script's frame numbers, and an entry shows the game after that frame's events.
  // Looking up a frame that was not run would insert an empty Seen, so the run must be longer than
  // the highest frame a test reads.
  std::map<int64_t, Seen> seen;
  int64_t frame = 0;
  RunHeadless(dir, "1 start arena.kmp\n1 console giveall 1\n" + script, frames,
              [&](game::TGameform& g) {
                // Set after frame 0 because the match starts in frame 1 and the recording takes
                // its name then.
                if (frame == 0) g.menu.RecordDemoName = "paused";
                Seen s;
                s.frames = g.MatchFrames;
                // The write position counts bytes still in the stream's buffer, so growth shows
                // without a flush; -1 means no recording is open.
                s.demo_bytes = g.demo.file ? std::ftell(g.demo.file) : -1;
                s.weapon = g.world.Player(1) ? g.world.Player(1)->CurrentWeapon : -1;
                s.paused = app::ScreensOf(g).pause.paused;
                s.state = g.GameState;
                s.screen = testing_support::ScreenPixels(g);
                seen[frame++] = s;
              });
  return seen;
}

TEST(Pause, FreezesTheClockAndTheRecordingAndDarkensTheScreen) {
  // The key toggles: the press in frame 20 pauses, the one in frame 60 resumes. Frame 19 is the
  // last one played before the pause.
  auto seen = Watch("20 key 19 down\n20 key 19 up\n60 key 19 down\n", 80);
  ASSERT_GT(seen[19].demo_bytes, 0) << "the match is not being recorded";
  EXPECT_TRUE(seen[20].paused);
  EXPECT_EQ(seen[59].frames, seen[19].frames);
  EXPECT_EQ(seen[59].demo_bytes, seen[19].demo_bytes);
  EXPECT_EQ(seen[59].state, game::gsMatch);
  EXPECT_FALSE(seen[60].paused);
  // The key is handled before its frame runs, so frame 60 already advances the clock by one.
  EXPECT_EQ(seen[60].frames, seen[19].frames + 1);
  EXPECT_GT(seen[60].demo_bytes, seen[19].demo_bytes);

  // Every pixel darker or as dark, and the word in the middle brighter.
  int darker = 0, brighter = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const auto before = seen[19].screen[y * 640 + x], now = seen[30].screen[y * 640 + x];
      // Brightness of a 5-6-5 pixel, with green halved to the range of red and blue: white gives
      // 31 + 63 / 2 + 31 = 93, black 0.
      const int b = (before >> 11) + ((before >> 5) & 63) / 2 + (before & 31);
      const int n = (now >> 11) + ((now >> 5) & 63) / 2 + (now & 31);
      darker += n < b;
      if (n > b) {
        ++brighter;
        EXPECT_TRUE(x > 200 && x < 440 && y > 180 && y < 260) << x << "," << y;
      }
    }
  // Half the screen is enough, since pixels that were already black cannot get darker.
  EXPECT_GT(darker, 640 * 480 / 2);
  EXPECT_GT(brighter, 50) << "no text in the middle";
}

TEST(Pause, PlayKeysWaitAndLeavingTheMatchScreenEndsIt) {
  // U changes player 1's weapon; Esc opens the main menu and lifts the pause.
  auto seen = Watch("10 key 19 down\n12 key 85 down\n12 key 85 up\n20 key 27 down\n", 30);
  // Frame 9 is the last before the pause and frame 15 comes after the key in frame 12, so an
  // accepted press would show here.
  EXPECT_EQ(seen[15].weapon, seen[9].weapon);
  EXPECT_EQ(seen[20].state, game::gsMainMenu);
  EXPECT_FALSE(seen[20].paused);
}

TEST(Pause, MouseButtonsWaitWhilePaused) {
  TestDataDir dir;
  RunHeadless(dir, "1 start arena.kmp\n1 console giveall 2\n3 key 19 down\n", 5,
              [&, done = false](game::TGameform& g) mutable {
                // The callback runs after each frame, but the clicks are to be sent once, in the
                // first paused frame.
                if (done || !app::ScreensOf(g).pause.paused) return;
                done = true;
                auto& backend = testing_support::Headless(g);
                const int weapon = g.world.Player(2)->CurrentWeapon;
                platform::Event e;
                e.type = platform::Event::Type::MouseDown;
                e.button = 2;  // next weapon
                backend.PushEvent(e);
                e.button = 1;  // fire
                backend.PushEvent(e);
                // The close event ends the nested loop below; without it that loop would not
                // return to the test.
                e.type = platform::Event::Type::Close;
                backend.PushEvent(e);
                app::RunEventLoop(g);
                EXPECT_EQ(g.world.Player(2)->CurrentWeapon, weapon);
                // The fire button is never released, so 0 means the press itself was not taken.
                EXPECT_EQ(g.MouseFire, 0);
                // The nested close must not leave a quit request behind for the outer run.
                g.quit_requested = false;
              });
}

TEST(Pause, AReplayIsNotPausedByThePauseKey) {
  TestDataDir dir;
  RunHeadless(dir, "1 start arena.kmp\n", 3, [&](game::TGameform& g) {
    if (g.GameState != game::gsMatch) return;
    // The flag is set by hand just for these checks and cleared again, so the runner's next frame
    // does not take the match for a replay.
    g.Replaying = 1;
    EXPECT_FALSE(app::HandlePauseKey(g, kPause));
    EXPECT_FALSE(app::ScreensOf(g).pause.paused);
    g.Replaying = 0;
  });
}

}  // namespace
