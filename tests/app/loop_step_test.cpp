// The same input through the window's loop and through a runner script
// must leave the same game: the runner hands its input lines to the one
// dispatch, so headless tests drive the game a player drives.
#include "app/loop_step.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/shipped_demos.h"
#include "app/event_loop.h"
#include "app/frame_loop.h"
#include "app/pause.h"
#include "app/runner.h"
#include "app/startup.h"
#include "console/edit_state.h"
#include "console/interpreter.h"
#include "game/gameform.h"
#include "platform/backend.h"
#include "test_data_dir.h"

namespace {

using game::TGameform;
using testing_support::TestDataDir;
using Type = platform::Event::Type;

constexpr uint64_t kFrameMs = 25;  // the runner's clock moves this much a frame
constexpr int kShift = 16, kEsc = 27, kEnter = 13, kPause = 19, kConsoleKey = 192;
constexpr int kUp = 38, kLeft = 37, kDown = 40, kSpace = 32, kPageDown = 34, kPlus = 187;

// One input as a window delivers it, before frame `frame` runs.
struct Input {
  int64_t frame;
  enum { kEvent, kTravel, kFocus } kind;
  platform::Event event;
  int amount;  // travel; focus gained 1, lost 0
};

Input Key(int64_t frame, int vk, bool down, int shift = 0) {
  platform::Event e;
  e.type = down ? Type::KeyDown : Type::KeyUp;
  e.key = vk;
  e.shift = shift;
  return {frame, Input::kEvent, e, 0};
}
Input Click(int64_t frame, int button, bool down) {
  platform::Event e;
  e.type = down ? Type::MouseDown : Type::MouseUp;
  e.button = button;
  return {frame, Input::kEvent, e, 0};
}
Input Travel(int64_t frame, int dx) { return {frame, Input::kTravel, {}, dx}; }
Input Focus(int64_t frame, bool gained) { return {frame, Input::kFocus, {}, gained ? 1 : 0}; }

struct Case {
  const char* name;
  const char* map;                    // a match started before frame 0; "" stays in the menus
  std::vector<std::string> commands;  // console lines after the start
  std::vector<Input> inputs;          // in frame order
  int64_t frames;
  std::string expect;  // a piece the final dump has, so the case does what it says
  bool needs_demo = false;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The runner's script of a case; Shift's flag is left for the runner to
// derive from key 16, as a window derives it.
std::string Script(const Case& c) {
  std::ostringstream s;
  if (*c.map) s << "0 start " << c.map << "\n";
  for (const std::string& command : c.commands) s << "0 console " << command << "\n";
  for (const Input& in : c.inputs) {
    s << in.frame << " ";
    if (in.kind == Input::kTravel) {
      s << "mouse move " << in.amount << " 0\n";
    } else if (in.kind == Input::kFocus) {
      s << "focus " << (in.amount ? "gained" : "lost") << "\n";
    } else if (in.event.type == Type::KeyDown || in.event.type == Type::KeyUp) {
      s << "key " << in.event.key << (in.event.type == Type::KeyDown ? " down\n" : " up\n");
    } else {
      s << "mouse " << (in.event.button == 1 ? "left" : "right")
        << (in.event.type == Type::MouseDown ? " down\n" : " up\n");
    }
  }
  return s.str();
}

// What the comparison looks at: the world and menus, and what the dump
// leaves out that input changes (the typed line, the pause, the held fire).
std::string Snapshot(TGameform& g) {
  return app::DumpJson(g, 0) + " input=" + console::EditOf(g).InputLine +
         " paused=" + std::to_string(app::MatchPaused(g)) +
         " mouse_fire=" + std::to_string(g.MouseFire);
}

std::string ThroughRunner(const TestDataDir& dir, const Case& c) {
  std::vector<app::RunEvent> events;
  std::string error;
  EXPECT_TRUE(app::ParseRunScript(Script(c), &events, &error)) << error;
  app::RunOptions options;
  options.base_dir = dir.Root();
  options.frames = c.frames;
  std::ostringstream out;
  std::string last;
  EXPECT_EQ(app::RunScript(options, events, out, &error, [&](TGameform& g) { last = Snapshot(g); }),
            0)
      << error;
  return last;
}

// The window's own loop on a headless back end: each input waits in the
// queue until the clock reaches its frame's tick, and a close after the
// last frame ends the loop.
std::string ThroughWindowLoop(const TestDataDir& dir, const Case& c) {
  platform::HeadlessBackend backend;
  TGameform g(backend, dir.Root());
  g.rng.Seed(1);  // as the runner seeds it
  g.keep_seed = true;
  EXPECT_TRUE(app::StartUp(g, {}));
  EXPECT_EQ(g.settings.maxfps, static_cast<int>(kFrameMs));
  if (*c.map) EXPECT_TRUE(app::StartMatchOnMap(g, c.map));
  for (const std::string& command : c.commands) console::ExecuteLine(g, "]" + command);
  const uint64_t start = backend.NowMs();
  auto tick = [&](int64_t frame) { return start + kFrameMs * static_cast<uint64_t>(frame + 1); };
  for (const Input& in : c.inputs) {
    if (in.kind == Input::kTravel)
      backend.PushMouseTravel(in.amount, tick(in.frame));
    else if (in.kind == Input::kFocus)
      backend.PushFocus(in.amount != 0, tick(in.frame));
    else
      backend.PushEvent(in.event, tick(in.frame));
  }
  platform::Event close;
  close.type = Type::Close;
  backend.PushEvent(close, tick(c.frames - 1) + 1);
  app::RunEventLoop(g);
  const std::string last = Snapshot(g);
  app::FormDestroy(g);
  return last;
}

class SameInputSameGame : public ::testing::TestWithParam<Case> {};

TEST_P(SameInputSameGame, ThroughTheWindowLoopAndTheRunner) {
  const Case& c = GetParam();
  TestDataDir dir;
  if (c.needs_demo) {
    const std::filesystem::path demo = testing_support::LongestShippedDemo();
    ASSERT_FALSE(demo.empty());
    std::filesystem::copy_file(
        demo, std::filesystem::path(dir.Root()) / "baseru" / "demos" / demo.filename());
  }
  const std::string window = ThroughWindowLoop(dir, c);
  const std::string runner = ThroughRunner(dir, c);
  EXPECT_EQ(runner, window);
  EXPECT_NE(window.find(c.expect), std::string::npos) << window;
}

const std::string kInMatch = "\"game_state\":" + std::to_string(game::gsMatch);

INSTANTIATE_TEST_SUITE_P(
    Table, SameInputSameGame,
    ::testing::Values(
        // Player 2 walks and turns by keys and mouse; player 1's weapon key.
        Case{"KeysAndMouseTravel",
             "arena.kmp",
             {},
             {Key(2, kUp, true), Key(3, kLeft, true), Travel(4, 30), Key(8, kLeft, false),
              Travel(9, -12), Key(10, 'U', true), Key(10, 'U', false), Key(14, kUp, false)},
             20,
             kInMatch},
        // A paused match takes no click: no weapon change, no fire held
        // into the unpaused frames.
        Case{"ClicksDuringAPauseWait",
             "arena.kmp",
             {"giveall 2"},
             {Key(2, kPause, true), Key(2, kPause, false), Click(4, 2, true), Click(4, 2, false),
              Click(5, 1, true), Key(7, kPause, true), Key(7, kPause, false), Click(15, 1, false)},
             20,
             "paused=0"},
        // Esc leaves the match for the main menu; down twice and Enter open
        // the replay menu; Esc goes back to its row.
        Case{"EscapeAndMenus",
             "arena.kmp",
             {},
             {Key(2, kEsc, true), Key(2, kEsc, false), Key(3, kDown, true), Key(3, kDown, false),
              Key(4, kDown, true), Key(4, kDown, false), Key(5, kEnter, true),
              Key(5, kEnter, false), Key(7, kEsc, true), Key(7, kEsc, false)},
             10,
             "\"game_state\":" + std::to_string(game::gsMainMenu) + ",\"match_frames\""},
        // The console key opens the console over the match; Shift as the
        // window reports it, on its own press too, types a capital.
        Case{"ConsoleKeyAndShift",
             "arena.kmp",
             {},
             {Key(1, kConsoleKey, true), Key(1, kConsoleKey, false), Key(2, kShift, true, 1),
              Key(3, 'A', true, 1), Key(3, 'A', false, 1), Key(4, kShift, false), Key(5, 'B', true),
              Key(5, 'B', false)},
             8,
             "input=]Ab"},
        // A replay started from the replay menu, then its own keys: pause
        // and go on, faster, a jump ahead.
        Case{"ReplayKeys",
             "",
             {},
             {Key(1, kDown, true), Key(1, kDown, false), Key(2, kDown, true), Key(2, kDown, false),
              Key(3, kEnter, true), Key(3, kEnter, false), Key(4, kUp, true), Key(4, kUp, false),
              Key(5, kEnter, true), Key(5, kEnter, false), Key(10, kSpace, true),
              Key(10, kSpace, false), Key(14, kSpace, true), Key(14, kSpace, false),
              Key(16, kPlus, true), Key(16, kPlus, false), Key(20, kPageDown, true),
              Key(20, kPageDown, false)},
             30,
             "\"replaying\":1",
             true},
        // Without the focus the timer stops and held keys are let go.
        Case{"FocusLostAndGained",
             "arena.kmp",
             {},
             {Key(2, kUp, true), Focus(5, false), Focus(10, true)},
             15,
             kInMatch}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
