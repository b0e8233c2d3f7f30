// What the screens keep between frames: the menus' cursor and what they
// show of the selected map and demo, the replay controls, the pause, the
// notice line and the shared view.  The game never sees this type: the
// game object holds it behind `TGameform::screens` (made by
// InstallScreens at start-up), and the screens in app/ read and change it
// through ScreensOf.  Where the simulation touches a screen (a notice from
// g.Report, the shared view forgotten at a match start, the main menu after
// network play ends) it calls a hook that InstallScreens sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frame_rate.h"
#include "game/world/demo.h"
#include "platform/surface.h"

namespace game {
class TGameform;
}

namespace app {

// --- menus ---

// The menus' own state; the lists they choose from and the choices a match
// or replay starts from stay in the game object (TGameform::menu).
struct MenuScreenState {
  uint8_t MenuItem = 1;
  uint8_t WaitingForKey = 0;
  uint8_t ShowAdLine = 0;
  std::string MapTitle;              // of the selected map, Windows-1251
  world::DemoHeader SelectedDemo;    // header of the selected demo
  std::string SelectedDemoMapTitle;  // title of its map, when the map is here
  int64_t SelectedDemoFrames = 0;    // its length, from the file size
  // The network screen's last trouble (Windows-1251); the address and
  // port typed there are settings (netaddress, netport).
  std::string NetMessage;
};

// --- replay controls ---

// Speeds in quarters of real time: 1/4, 1/2, 1, 2, 4, 8.
constexpr int kReplaySpeeds[] = {1, 2, 4, 8, 16, 32};
constexpr int kReplayNormalSpeed = 2;   // index of real time
constexpr int kReplayJumpFrames = 400;  // 10 seconds

struct ReplayControlState {
  bool paused = false;
  int speed = kReplayNormalSpeed;  // index into kReplaySpeeds
  int quarters = 0;                // of a frame, owed by the timer
  // How a frame is run: shown, run but not shown (fast replay), or run
  // without drawing, sound or flip (a jump).
  enum class Mode { kShown, kHidden, kSilent } mode = Mode::kShown;
  // Taken when a replay starts: what a restart needs to run it again.
  bool start_noted = false;  // taken, and no frame has run since
  std::string demo_entry;    // DemoList entry of the running replay
  uint32_t start_seed = 0;   // random generator state at its start
  int64_t total_frames = 0;  // frames in the file
  int line_ticks = 0;        // timer events the progress line stays after a jump
  // The last shown frame without the progress line, redrawn under the
  // line while nothing moves.
  platform::Surface clean_frame{0, 0};
};

// --- pause ---

struct PauseState {
  bool paused = false;
  platform::Surface frozen{0, 0};  // the match frame shown when the pause began
  int idle_stream_ticks = 0;       // a client's timer ticks without a frame
  uint32_t idle_stream_match = 0;  // the MatchSerial they were counted in
};

// --- notices ---

constexpr int kNoticeFrames = 3 * game::kFramesPerSecond;

struct NoticeState {
  std::string text;  // Windows-1251
  int frames_left = 0;

  // A new notice replaces the one showing.
  void Show(const std::string& text_cp1251) {
    text = text_cp1251;
    frames_left = kNoticeFrames;
  }
};

// --- shared view (camera type 3) ---

// What the screen shows of the map: the screen rectangle filled and the map
// point at its top-left corner.
struct View {
  platform::Rect screen;
  int map_x = 0, map_y = 0;
};

struct SharedViews {
  int count = 1;  // 1: one view; 2: left half player 1, right half player 2
  View views[2];
};

struct SharedViewState {
  SharedViews views;
  bool drawing = false;  // the back surface stands for the whole world now
};

// --- console page ---

// How far the page is scrolled back from the newest line; a line added
// since the page last looked (the log's total grew) brings it back down.
struct ConsolePageState {
  int scrolled_back = 0;    // lines hidden below the page's last row
  uint64_t seen_lines = 0;  // the log's total when the page last looked
};

struct Screens {
  MenuScreenState menus;
  ConsolePageState console_page;
  ReplayControlState replay_controls;
  PauseState pause;
  NoticeState notice;
  SharedViewState shared_view;
};

// Makes the screens' state of a new game object and installs the game's
// hooks to it.  FormCreate calls it first; ScreensOf makes it on first use
// for a game object that no start-up ran (a test of one screen).
void InstallScreens(game::TGameform& g);
Screens& ScreensOf(game::TGameform& g);
// A game object without screens reads them as new.
const Screens& ScreensOf(const game::TGameform& g);

}  // namespace app
