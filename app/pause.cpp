#include "app/pause.h"

#include "app/frame_loop.h"
#include "app/gameform1.h"
#include "platform/text_codec.h"

namespace app {
namespace {

constexpr int kVkPause = 19;
constexpr int kVkEscape = 27, kVkF1 = 112, kVkTilde = 192;
constexpr int kDarkening = 128;  // of 255
constexpr int kTextSize = 28;
constexpr platform::ColorRef kTextColor = platform::MakeColor(230, 230, 230);

bool LeavesMatchScreen(int key) { return key == kVkEscape || key == kVkF1 || key == kVkTilde; }

void Resume(TGameform& g) {
  g.pause.paused = false;
  g.backend.TakeMouseOffsetX();  // travel made while paused turns nobody
}

}  // namespace

bool HandlePauseKey(TGameform& g, int key) {
  if (key == kVkPause && !g.Replaying) {
    if (g.pause.paused) {
      Resume(g);
    } else {
      g.pause.paused = true;
      g.pause.frozen = g.surface;  // the last match frame
    }
    return true;
  }
  if (!g.pause.paused) return false;
  if (!LeavesMatchScreen(key)) return true;
  Resume(g);
  return false;
}

bool DrawPausedMatch(TGameform& g) {
  if (!g.pause.paused) return false;
  if (g.Replaying || g.pause.frozen.Width() != g.surface.Width()) {
    Resume(g);  // a replay runs under its own controls
    return false;
  }
  g.surface = g.pause.frozen;
  g.surface.FillRectBlend({0, 0, g.surface.Width(), g.surface.Height()},
                          platform::MakeColor(0, 0, 0), kDarkening);
  platform::Canvas& c = g.canvas;
  c.SetFont("courier new ", kTextSize, kTextColor, true);
  c.SetBrush(0, /*clear=*/true);
  const std::string text = platform::Cp1251("пауза");
  c.TextOut((g.surface.Width() - c.TextWidth(text)) / 2, g.surface.Height() / 2 - kTextSize, text);
  FlipScreen(g);
  return true;
}

bool MatchPaused(const TGameform& g) { return g.pause.paused && g.GameState == gsMatch; }

}  // namespace app
