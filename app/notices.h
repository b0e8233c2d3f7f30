// On-screen notices: one line at the bottom of the screen for three
// seconds, telling the player what an action did or why it failed.
//
// Anything may set the notice (TGameform::Report also logs it to the
// console); every drawn frame of every screen draws it just before the
// flip and counts it down, so it stays 120 frames whatever the screen.
#pragma once

#include <string>

namespace app {

class TGameform;

constexpr int kNoticeFrames = 120;  // three seconds at 40 frames a second

struct NoticeState {
  std::string text;  // Windows-1251
  int frames_left = 0;

  // A new notice replaces the one showing.
  void Show(const std::string& text_cp1251) {
    text = text_cp1251;
    frames_left = kNoticeFrames;
  }
};

// Draws the notice over the back surface, if one is showing, and counts
// the frame.
void DrawNotice(TGameform& g);

}  // namespace app
