// What the match screens keep between frames: the replay controls, the
// pause, the notice line, the shared view and controller 2's fire.  The
// game object owns one of each; the screens in app/ read and change them,
// and the simulation only reads them where a frame depends on them (a
// silent replay jump draws nothing, a paused match runs no frame).
#pragma once

#include <cstdint>
#include <string>

#include "game/frame_rate.h"
#include "platform/surface.h"

namespace game {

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

constexpr int kNoticeFrames = 3 * kFramesPerSecond;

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

// --- controllers ---

struct PadPlayState {
  bool fire_from_pad = false;  // controller 2 holds player 2's fire flag
};

}  // namespace game
