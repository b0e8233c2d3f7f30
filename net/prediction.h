// Player 2 predicted on its own client.
//
// The host stays authoritative: the client's world is the host's frames,
// replayed.  Its own player is drawn elsewhere: every streamed frame,
// after the replay has put the host's player 2 in place (match frame step
// 5), Prediction takes that state and runs the game's own steering and
// motion (game::SteerPlayer2, Tplayer::Move, combat::NextWeaponOf) over
// the inputs the host has not applied yet, with only the map and player 1
// to collide with (world::MotionContext), and sets WorldState::shown[2]
// there.  Walking, turning, side-stepping, wall and player collision and
// weapon changes show the frame they are pressed; shots, hits, deaths and
// pick-ups stay the host's.
//
// When the host's state differs from what was predicted for the same
// input (blocked by player 1, pushed, killed, respawned, a repeated or
// folded input) the prediction starts again from the host's; the drawn
// player eases onto it over a few frames, or jumps when the error is
// larger than kSnapPixels.  Such frames are counted for `netstatus`.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "game/world/player.h"
#include "net/input_queue.h"

namespace game {
class TGameform;
}

namespace net {

// Errors larger than this are not eased: a respawn, a teleport.
constexpr double kSnapPixels = 48;

struct PredictionStats {
  uint64_t checked = 0;       // host frames compared with a prediction
  uint64_t mispredicted = 0;  // of them, those that differed
  uint64_t snapped = 0;       // of those, the ones too large to ease
  double largest_eased = 0;   // pixels, the largest error eased
};

class Prediction {
 public:
  // A streamed frame in which the host had applied the client's inputs up
  // to `applied` has just been put in place; `inputs` holds those after
  // it.  Sets or clears WorldState::shown[2].
  void OnHostFrame(game::TGameform& g, uint32_t applied, const ClientInputs& inputs);
  // The client's input of this frame, just made: when it fires and the
  // predicted player would shoot, the shot's sound plays now, and the
  // host's shot, replayed later, stays silent (combat SoundedAhead).
  void OnOwnInput(game::TGameform& g, const Input& input, const ClientInputs& inputs);
  const PredictionStats& Stats() const { return stats_; }

 private:
  // The host's player 2 and what was predicted for `applied`: the state to
  // predict from (the prediction's own, unrounded, when they agree).
  world::Tplayer Check(const world::Tplayer& host, uint32_t applied);
  const world::Tplayer* Predicted(uint32_t number) const;

  struct Step {
    uint32_t number;
    world::Tplayer player;  // after that input
  };
  std::deque<Step> steps_;
  double ease_x_ = 0, ease_y_ = 0;  // drawn offset left by a correction
  int shot_wait_ = 0;               // frames until the predicted weapon fires again
  int sounded_age_ = 0;             // frames since the last sound played ahead
  PredictionStats stats_;
};

// One input on a player, as the host applies it: weapon changes, then the
// steering of step 5, then the motion of step 13, colliding with only what
// `motion` holds.
void ApplyInput(const world::MotionContext& motion, world::Tplayer& p, const Input& input);

}  // namespace net
