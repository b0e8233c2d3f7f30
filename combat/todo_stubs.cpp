// Placeholders so the tree links while the combat subsystem is written.
// Each definition here is removed when its real one lands.
#include "app/gameform1.h"
#include "combat/damage.h"
#include "combat/projectiles.h"
#include "combat/weapons.h"

namespace combat {
// Supplies empty combat functions so that callers link. The constructors store their arguments but
// claim no pool slot, and Update and Release do nothing, so a shot neither moves nor hits. The
// macro writes the three members for each class whose constructor sets the same fields.
#define KB_STUB_SHOT(T)                                                                   \
  T::T(app::TGameform&, int px, int py, int a, int s, int o)                              \
      : x(px), y(py), angle(a), slot(s), ix(px), iy(py), owner(o) {}                      \
  void T::Update(app::TGameform&) {}                                                      \
  void T::Release(app::TGameform&) {}
KB_STUB_SHOT(Tpistolammo)
KB_STUB_SHOT(Thbammo)
KB_STUB_SHOT(Trocket)
KB_STUB_SHOT(Tgren)
#undef KB_STUB_SHOT
void Trocket::DrawExplosion(app::TGameform&) {}
void Tgren::DrawExplosion(app::TGameform&) {}
// Written out by hand because this constructor sets no ix or iy, which the macro's initialiser
// list names.
Tbfgammo::Tbfgammo(app::TGameform&, int px, int py, int a, int s, int o) : x(px), y(py), angle(a), slot(s), owner(o) {}
void Tbfgammo::Update(app::TGameform&) {}
void Tbfgammo::Release(app::TGameform&) {}
// All three pieces start at the same point with the same heading.
Tmeat::Tmeat(app::TGameform&, int px, int py, int h, int s) : slot(s) { for (int i = 0; i < 3; ++i) { x[i] = px; y[i] = py; heading[i] = h; } }
void Tmeat::Update(app::TGameform&) {}
void Tmeat::Release(app::TGameform&) {}
void FirePlayer(app::TGameform&, int) {}
void NextWeapon(app::TGameform&, int) {}
void SpawnPuff(app::TGameform&, int, int, int) {}
void SpawnBlood(app::TGameform&, int, int, int) {}
// With this body a hit takes no health.
void DamagePlayer(app::TGameform&, int, int, int) {}
void CheckDeaths(app::TGameform&) {}
void DeathCheck(app::TGameform&, bool) {}
}  // namespace combat
