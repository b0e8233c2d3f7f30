#include "net/prediction.h"

#include <cmath>

#include "game/combat/weapons.h"
#include "game/controls.h"
#include "game/gameform.h"
#include "game/world/geometry.h"

namespace net {

namespace {

// The share of a correction still drawn one frame later.
constexpr double kEase = 0.5;

game::HeldKeys Keys(uint8_t buttons) {
  return {(buttons & kButtonForward) != 0, (buttons & kButtonBack) != 0, false, false,
          (buttons & kButtonStepLeft) != 0, (buttons & kButtonStepRight) != 0};
}

}  // namespace

void ApplyInput(game::TGameform& g, world::Tplayer& p, const Input& input) {
  for (int i = 0; i < input.presses; ++i) combat::NextWeaponOf(p);
  game::SteerPlayer2(g, p, Keys(input.buttons), input.turn);
  p.Move(g);
}

const world::Tplayer* Prediction::Predicted(uint32_t number) const {
  for (const Step& s : steps_)
    if (s.number == number) return &s.player;
  return nullptr;
}

world::Tplayer Prediction::Check(const world::Tplayer& host, uint32_t applied) {
  world::Tplayer base = host;
  const world::Tplayer* was = Predicted(applied);
  if (!was) return base;
  ++stats_.checked;
  const double dx = was->x - host.x, dy = was->y - host.y;
  if (world::Rnd(was->x) == host.x && world::Rnd(was->y) == host.y && was->Angle == host.Angle &&
      was->CurrentWeapon == host.CurrentWeapon) {
    base.x = was->x;
    base.y = was->y;
    base.PrevX = was->PrevX;
    base.PrevY = was->PrevY;
    base.AnimCounter = was->AnimCounter;
    return base;
  }
  ++stats_.mispredicted;
  const double error = std::hypot(dx, dy);
  if (error > stats_.largest_error) stats_.largest_error = error;
  ease_x_ += dx;
  ease_y_ += dy;
  if (std::hypot(ease_x_, ease_y_) > kSnapPixels) ease_x_ = ease_y_ = 0;
  return base;
}

void Prediction::OnHostFrame(game::TGameform& g, uint32_t applied, const ClientInputs& inputs) {
  std::optional<world::Pose>& shown = g.world.shown[2];
  const world::Tplayer* host = g.world.Player(2);
  if (!host || applied == 0 || host->Alive != 1) {
    // Nothing to predict from: the host's own frames are shown.
    steps_.clear();
    ease_x_ = ease_y_ = 0;
    shown.reset();
    return;
  }
  world::Tplayer p = Check(*host, applied);
  steps_.clear();
  steps_.push_back({applied, p});
  for (const NumberedInput& in : inputs.Unapplied()) {
    if (in.number <= applied) continue;
    ApplyInput(g, p, in.input);
    steps_.push_back({in.number, p});
  }
  shown = world::Pose{p.x + ease_x_, p.y + ease_y_, p.Angle, p.CurrentWeapon, p.AnimCounter};
  ease_x_ *= kEase;
  ease_y_ *= kEase;
  if (std::hypot(ease_x_, ease_y_) < 0.5) ease_x_ = ease_y_ = 0;
}

}  // namespace net
