// The outcome of a replayed demo, for the demo tool and the regression
// tests: the final frags and deaths, the players' final state, and a
// digest of every frame's state (positions, health, armour, weapons,
// ammunition, flying objects), so that any change in what a replay
// re-simulates changes the outcome.
//
// The headless driver (start-up, StartReplay, the frame handler) feeds it
// one frame at a time; it only reads the game.
#pragma once

#include <cstdint>
#include <string>

namespace game {
class TGameform;
}

namespace world {

class DemoOutcome {
 public:
  // After every replayed frame.
  void AddFrame(const game::TGameform& g);
  // One JSON line: {"frames":N,"frags1":..,"frags2":..,"deaths1":..,
  // "deaths2":..,"digest":"<16 hex>","p1":{...},"p2":{...}}.
  std::string Json(const game::TGameform& g) const;

 private:
  uint64_t digest_ = 14695981039346656037ull;  // FNV-1a over the frame texts
};

// The state of one frame as text, the digest's input.
std::string FrameStateText(const game::TGameform& g);

}  // namespace world
