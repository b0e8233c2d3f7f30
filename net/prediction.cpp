#include "net/prediction.h"

#include <algorithm>
#include <cmath>

#include "game/combat/weapons.h"
#include "game/controls.h"
#include "game/gameform.h"
#include "game/world/geometry.h"
#include "net/command_wire.h"

namespace net {

namespace {

// The share of a correction still drawn one frame later.
constexpr double kEase = 0.5;
// Frames past the round trip a sound played ahead waits for the host's
// shot; a shot the host never made must not silence a later one.
constexpr int kSoundPatience = 10;

}  // namespace

void ApplyInput(const world::MotionContext& motion, world::Tplayer& p, const Input& input) {
  for (int i = 0; i < input.presses; ++i) combat::NextWeaponOf(p);
  game::SteerPlayer2(motion, p, ToCommand(input));
  p.Move(motion);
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
  ease_x_ += dx;
  ease_y_ += dy;
  const double error = std::hypot(ease_x_, ease_y_);
  if (error > kSnapPixels) {
    ++stats_.snapped;
    ease_x_ = ease_y_ = 0;
  } else {
    stats_.largest_eased = std::max(stats_.largest_eased, std::hypot(dx, dy));
  }
  return base;
}

void Prediction::OnOwnInput(game::TGameform& g, const Input& input, const ClientInputs& inputs) {
  if (shot_wait_ > 0) --shot_wait_;
  const int ahead = static_cast<int>(inputs.Unapplied().size());
  uint8_t& sounded = g.combat.SoundedAhead[2];
  if (sounded > 0 && ++sounded_age_ > ahead + kSoundPatience) sounded = 0;
  if (!(input.buttons & kButtonFire) || steps_.empty() || shot_wait_ > 0) return;
  const world::Tplayer& p = steps_.back().player;
  if (!combat::FiresWithin(g, p, 2, ahead)) return;
  g.snd.Play(g.snd.ByIndex(p.CurrentWeapon));
  if (sounded < UINT8_MAX) ++sounded;
  sounded_age_ = 0;
  shot_wait_ = combat::FireCooldown(p.CurrentWeapon);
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
  // The copy moves against the world the host's frame left: its map and
  // player 1 as they stand.
  const world::MotionContext motion = world::MotionOf(g, *host);
  steps_.clear();
  steps_.push_back({applied, p});
  for (const NumberedInput& in : inputs.Unapplied()) {
    if (in.number <= applied) continue;
    ApplyInput(motion, p, in.input);
    steps_.push_back({in.number, p});
  }
  shown = world::Pose{p.x + ease_x_, p.y + ease_y_, p.Angle, p.CurrentWeapon, p.AnimCounter};
  ease_x_ *= kEase;
  ease_y_ *= kEase;
  if (std::hypot(ease_x_, ease_y_) < 0.5) ease_x_ = ease_y_ = 0;
}

}  // namespace net
