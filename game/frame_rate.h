// The game's clock: a match frame every 25 ms, 40 a second.  Game time is
// counted in these frames; the frame timer of every driver (the window, the
// page, the runner's network play), the clock on screen, the time limit and
// every duration the game counts read these.
#pragma once

#include <cstdint>

namespace game {

constexpr int kFrameMs = 25;
constexpr int kFramesPerSecond = 1000 / kFrameMs;        // 40
constexpr int kFramesPerMinute = 60 * kFramesPerSecond;  // 2400

}  // namespace game
