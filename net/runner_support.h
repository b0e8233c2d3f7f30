// Network play under the headless runner (kbtool run --host / --connect /
// --spectate): starting the role, waiting for the other side, and the
// game's 25 ms timer in place of the runner's "as fast as possible".
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace game {
class TGameform;
}

namespace net {

constexpr auto kRunnerWaitLimit = std::chrono::seconds(30);

// A frame that starts later than this after its tick is late: a player
// would see the game stutter.
constexpr auto kLateFrame = std::chrono::milliseconds(50);

class RunnerClock {
 public:
  RunnerClock() : start_(std::chrono::steady_clock::now()) {}
  // Sleeps until frame's tick; false once a client has lost its host.
  // A frame already past its tick runs at once and counts its lateness.
  bool WaitForFrame(game::TGameform& g, int64_t frame);

  // Frames that started more than kLateFrame after their tick.
  int64_t LateFrames() const { return late_frames_; }
  std::chrono::milliseconds WorstLateness() const { return worst_; }

 private:
  std::chrono::steady_clock::time_point start_;
  int64_t late_frames_ = 0;
  std::chrono::milliseconds worst_{0};
};

// mode "host": listens on target (a port) and waits up to 30 s for player 2;
// "connect" / "spectate": joins target (address:port) and waits to be
// welcomed.  Null with *error when that fails.
std::unique_ptr<RunnerClock> StartForRunner(game::TGameform& g, const std::string& mode,
                                            const std::string& target, std::string* error);

}  // namespace net
