/*
 * Boils a match down to a short result by which two runs can be compared. AddFrame has
 * FrameStateText write the current frame as text and folds its bytes into digest_, which
 * accumulates from call to call, so a difference in one frame carries on into the later values.
 * Json reports that digest beside the score and players as they stand when it is called, so it
 * belongs after the last AddFrame.
 */
#include "game/world/demo_outcome.h"

#include <cstdio>
#include <sstream>

#include "game/gameform.h"
#include "game/world/geometry.h"

namespace world {

namespace {

template <typename PoolT>
int UsedSlots(const PoolT& pool) {
  int used = 0;
  // Slots are numbered from 1 to kSlots inclusive; index 0 is not counted.
  for (int s = 1; s <= PoolT::kSlots; ++s) used += pool.used[s] ? 1 : 0;
  return used;
}

void AppendPlayer(std::ostringstream& out, const Tplayer& p) {
  // This text feeds the digest as well as the JSON, so changing its format changes the digests.
  // Positions are rounded, which hides differences within a pixel.
  out << "{\"x\":" << Rnd(p.x) << ",\"y\":" << Rnd(p.y) << ",\"angle\":" << p.Angle
      << ",\"health\":" << p.Health << ",\"armor\":" << p.Armor << ",\"alive\":" << int(p.Alive)
      << ",\"weapon\":" << int(p.CurrentWeapon) << ",\"ammo\":[";
  for (int k = 0; k < 10; ++k) out << (k ? "," : "") << p.Ammo[k];
  out << "],\"owned\":[";
  for (int k = 0; k < 10; ++k) out << (k ? "," : "") << int(p.OwnedWeapons[k]);
  out << "],\"quad\":" << p.QuadTimer << "}";
}

}  // namespace

std::string FrameStateText(const game::TGameform& g) {
  std::ostringstream out;
  const game::WorldState& w = g.world;
  const combat::CombatState& c = g.combat;
  out << g.MatchFrames << " " << w.Frags1 << ":" << w.Frags2 << " " << w.Deaths1 << ":" << w.Deaths2
      << " g" << int(w.Gibbed1) << int(w.Gibbed2) << " shots " << UsedSlots(c.PistolPool) << ","
      << UsedSlots(c.BfgPool) << "," << UsedSlots(c.HbPool) << "," << UsedSlots(c.RocketPool) << ","
      << UsedSlots(c.GrenadePool) << "," << UsedSlots(c.GibPool);
  for (int n = 1; n <= 2; ++n) {
    out << " p" << n;
    if (const Tplayer* p = w.Player(n)) AppendPlayer(out, *p);
  }
  return out.str();
}

void DemoOutcome::AddFrame(const game::TGameform& g) {
  for (unsigned char ch : FrameStateText(g)) {
    // Mixing in the byte before multiplying makes the digest depend on byte order.
    digest_ ^= ch;
    digest_ *= 1099511628211ull;
  }
}

std::string DemoOutcome::Json(const game::TGameform& g) const {
  // Sixteen hex digits and the closing NUL.
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(digest_));
  std::ostringstream out;
  out << "{\"frames\":" << g.demo.frames_read << ",\"frags1\":" << g.world.Frags1
      << ",\"frags2\":" << g.world.Frags2 << ",\"deaths1\":" << g.world.Deaths1
      << ",\"deaths2\":" << g.world.Deaths2 << ",\"digest\":\"" << digest << "\"";
  for (int n = 1; n <= 2; ++n) {
    out << ",\"p" << n << "\":";
    if (const Tplayer* p = g.world.Player(n))
      AppendPlayer(out, *p);
    else
      out << "null";
  }
  out << "}";
  return out.str();
}

}  // namespace world
