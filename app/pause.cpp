/*
 * Holds a match still on the screen, either because the player paused it or because a streamed
 * match has run out of frames. Both cases store a copy of the back surface in the same frozen
 * field and redraw it through DrawFrozen on later timer events. A pause lasts until Resume clears
 * its flag, while a stall ends by itself once frames arrive.
 */
#include "app/pause.h"

#include "app/frame_loop.h"
#include "app/screens.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "platform/text_codec.h"

namespace app {
namespace {

constexpr int kVkPause = 19;
constexpr int kVkEscape = 27, kVkF1 = 112, kVkTilde = 192;
constexpr int kDarkening = 128;  // of 255
constexpr int kTextSize = 28;
constexpr platform::ColorRef kTextColor = platform::MakeColor(230, 230, 230);
constexpr int kStreamStallTicks = game::kFramesPerSecond / 2;  // half a second

bool LeavesMatchScreen(int key) { return key == kVkEscape || key == kVkF1 || key == kVkTilde; }

void Resume(TGameform& g) {
  ScreensOf(g).pause.paused = false;
  g.backend.TakeMouseOffsetX();  // travel made while paused turns nobody
}

// The frozen frame darkened, with a word in the middle.
void DrawFrozen(TGameform& g, const char* utf8) {
  // Each redraw starts from the untouched copy; darkening the surface again and again would soon
  // turn it black.
  g.surface = ScreensOf(g).pause.frozen;
  g.surface.FillRectBlend({0, 0, g.surface.Width(), g.surface.Height()},
                          platform::MakeColor(0, 0, 0), kDarkening);
  platform::Canvas& c = g.canvas;
  c.SetFont("courier new ", kTextSize, kTextColor, true);
  c.SetBrush(0, /*clear=*/true);
  const std::string text = platform::Cp1251(utf8);
  c.TextOut((g.surface.Width() - c.TextWidth(text)) / 2, g.surface.Height() / 2 - kTextSize, text);
  FlipScreen(g);
}

}  // namespace

bool HandlePauseKey(TGameform& g, int key) {
  if (key == kVkPause && !g.Replaying) {
    if (ScreensOf(g).pause.paused) {
      Resume(g);
    } else {
      ScreensOf(g).pause.paused = true;
      ScreensOf(g).pause.frozen = g.surface;  // the last match frame
    }
    return true;
  }
  if (!ScreensOf(g).pause.paused) return false;
  if (!LeavesMatchScreen(key)) return true;
  // The pause ends, yet false is returned, so the caller still handles the key and leaves the
  // match screen.
  Resume(g);
  return false;
}

bool DrawPausedMatch(TGameform& g) {
  if (!ScreensOf(g).pause.paused) return false;
  // A copy of another width does not fit the present surface, so the pause is dropped.
  if (g.Replaying || ScreensOf(g).pause.frozen.Width() != g.surface.Width()) {
    Resume(g);  // a replay runs under its own controls
    return false;
  }
  DrawFrozen(g, "пауза");
  return true;
}

void TrackStreamStall(TGameform& g, int frames_to_play) {
  if (frames_to_play > 0 || ScreensOf(g).pause.idle_stream_match != g.MatchSerial) {
    ScreensOf(g).pause.idle_stream_match = g.MatchSerial;  // a new stream starts counting afresh
    ScreensOf(g).pause.idle_stream_ticks = 0;
    return;
  }
  const int ticks = ++ScreensOf(g).pause.idle_stream_ticks;
  if (ticks < kStreamStallTicks) return;
  // Copied only on the tick that reaches the limit; on later ticks the surface already holds the
  // darkened picture and its text.
  if (ticks == kStreamStallTicks) ScreensOf(g).pause.frozen = g.surface;  // the last frame shown
  if (ScreensOf(g).pause.frozen.Width() == g.surface.Width()) DrawFrozen(g, "ожидание хоста");
}

bool MatchPaused(const TGameform& g) {
  // The flag alone does not count: outside gsMatch the answer is false.
  return ScreensOf(g).pause.paused && g.GameState == game::gsMatch;
}

}  // namespace app
