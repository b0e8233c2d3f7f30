// The player entity: creation, turning, the per-frame update with death,
// weapon drop and respawn, the spawn-point choice, drawing, and player 2's
// mouse buttons.
#include "game/world/player.h"

#include <memory>
#include <string>

#include "game/bot/bot.h"
#include "game/combat/weapons.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/pictures.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"
#include "game/world/items.h"
#include "platform/draw.h"

namespace world {
namespace {

constexpr int kRespawnFrames = 3 * game::kFramesPerSecond;  // dead
constexpr int kBox = 40;

const SpawnPoint& TableSpawnPoint(game::TGameform& g) {
  const int entry = g.world.SpawnTable[NextTableIndex(g.world.SpawnIndex)];
  // Tables come from demo files too; an entry past the ten points wraps.
  return g.world.map->SpawnPoints[entry % kSpawnPoints];
}

bool TouchesBox(const SpawnPoint& s, const Tplayer& o) {
  return s.x + kBox >= o.x && o.x + kBox >= s.x && s.y + kBox >= o.y && o.y + kBox >= s.y;
}

double SquaredDistance(const SpawnPoint& s, const Tplayer& o) {
  const double dx = s.x - o.x, dy = s.y - o.y;
  return dx * dx + dy * dy;
}

SpawnPoint FarthestSpawnPoint(const Tmap& map, const Tplayer& other) {
  SpawnPoint best = map.SpawnPoints[0];
  for (const SpawnPoint& s : map.SpawnPoints)
    if (SquaredDistance(s, other) > SquaredDistance(best, other)) best = s;
  return best;
}

std::string WalkPictureName(int number) { return number == 1 ? "pl1walk" : "pl2walk"; }

int PatternCount(game::TGameform& g, const std::string& name) {
  const platform::Picture* picture = g.images.Find(name);
  return picture ? picture->PatternCount() : 0;
}

bool RegisteredAlive(const game::TGameform& g, int number) {
  const Tplayer* p = (number == 1 || number == 2) ? g.world.Player(number) : nullptr;
  return p && p->Alive == 1;
}

// The current weapon goes into the empty item cell under the centre.
void DropWeapon(game::TGameform& g, const Tplayer& p) {
  Tmap* map = g.world.map.get();
  if (!map || p.CurrentWeapon == 0) return;
  const int i = Rnd(p.x + 20) / 20, j = Rnd(p.y + 20) / 20;
  if (i < 0 || i >= kItemColumns || j < 0 || j >= kItemRows) return;
  ItemCell& cell = map->Items[i][j];
  if (cell.Kind != 0) return;
  cell.Kind = p.CurrentWeapon;
  cell.RespawnTimer = 0;
  map->Dropped[i][j] = 1;
}

// A fresh player replaces the dead one in Players.  The old object moves to
// `retired`, which the frame loop empties after both updates, so the update
// that called this keeps running on valid memory.
void Respawn(game::TGameform& g, int number) {
  const Tplayer* other = g.world.Other(number);
  const SpawnPoint s = other ? ChooseSpawnPoint(g, *other) : TableSpawnPoint(g);
  g.world.Gibbed(number) = 0;
  auto fresh = std::make_unique<Tplayer>(g, s.x, s.y, 0, number);
  g.world.spawn_effect[number] = {Rnd(fresh->x) - 20, Rnd(fresh->y) - 20, 0};
  g.world.retired.push_back(std::move(g.world.players[number]));
  g.world.players[number] = std::move(fresh);
  g.PlaySound("respawn");
}

}  // namespace

Tplayer::Tplayer(game::TGameform& g, double px, double py, int angle, int number)
    : PrevX(Rnd(px)),
      PrevY(Rnd(py)),
      Number(number),
      x(px),
      y(py),
      Angle(static_cast<int16_t>(angle)) {
  DeathVariant = g.world.DeathAnimTable[NextTableIndex(g.world.DeathAnimIndex)] + 1;
  if (number == 1 && g.settings.p1bot) bot::ChooseBotRoute(g, px, py);
}

// Any turn, however large (a burst of mouse travel), ends in 0..359.
void Tplayer::Turn(int delta) {
  Angle = static_cast<int16_t>(((Angle + delta % 360) % 360 + 360) % 360);
}

void Tplayer::Walk(const MotionContext& m, bool move) {
  if (Walking != 1) {
    AnimCounter = 0;
    return;
  }
  if (move) {
    x += DirX(Angle) * Speed;
    y += DirY(Angle) * Speed;
  }
  ++AnimCounter;
  if (AnimCounter > 2 * m.walk_patterns - 1) AnimCounter = 0;
}

void Tplayer::KeepOnMap(const MotionContext& m) {
  const Tmap* map = m.map;
  if (!map) return;
  if (x < 0) x = PrevX = 0;
  if (y < 0) y = PrevY = 0;
  if (x > map->Width - kBox) x = PrevX = map->Width - kBox;
  if (y > map->Height - kBox) y = PrevY = map->Height - kBox;
  ResolveWallCollision(m, *this);
}

void Tplayer::Update(game::TGameform& g) {
  PrevY = Rnd(y);
  PrevX = Rnd(x);
  // A respawn below replaces this player only: the map and the other
  // player stay.
  const MotionContext motion = MotionOf(g, *this);

  if (RegisteredAlive(g, Number)) {
    Walk(motion, !g.Replaying);  // a replay sets the position from the demo
  } else {
    ++AnimCounter;
    if (AnimCounter == 1) DropWeapon(g, *this);
    if (AnimCounter == kRespawnFrames && g.world.map) Respawn(g, Number);
  }

  if (g.world.map) {
    KeepOnMap(motion);
    if (Alive == 1) RunPickups(g, *this);
    ResolvePlayerOverlap(motion, *this);
  }

  if (RegisteredAlive(g, Number)) Draw(g);
}

void Tplayer::Move(const MotionContext& m) {
  PrevY = Rnd(y);
  PrevX = Rnd(x);
  if (Alive != 1) return;
  Walk(m, true);
  if (!m.map) return;
  KeepOnMap(m);
  ResolvePlayerOverlap(m, *this);
}

MotionContext MotionOf(game::TGameform& g, const Tplayer& p) {
  MotionContext m;
  m.map = g.world.map.get();
  m.other = g.world.Other(p.Number == 1 ? 1 : 2);
  if (m.other == &p) m.other = nullptr;
  m.walk_patterns = PatternCount(g, WalkPictureName(p.Number));
  // Read only while the other player lies dead: no search by name for
  // every step of a living pair.
  if (m.other && !m.other->Alive)
    m.other_death_patterns = PatternCount(
        g, "pl" + std::to_string(m.other->Number) + "die" + std::to_string(m.other->DeathVariant));
  return m;
}

Pose ShownPose(const game::TGameform& g, const Tplayer& p) {
  const int n = p.Number == 1 ? 1 : 2;
  if (g.world.shown[n]) return *g.world.shown[n];
  return {p.x, p.y, p.Angle, p.CurrentWeapon, p.AnimCounter};
}

void Tplayer::Draw(game::TGameform& g) {
  g.canvas.Release();
  const Pose pose = ShownPose(g, *this);
  const int ox = g.world.CameraX, oy = g.world.CameraY;
  int sx = 0, sy = 0;
  if (Number == 1) {
    sx = Rnd(pose.x) + 20 + ox;
    sy = Rnd(pose.y) + 20 + oy;
  } else if (g.settings.cameratype == 0 || g.settings.cameratype == game::kSharedViewCamera) {
    // The shared view draws the whole map at offset (0, 0) too.
    sx = Rnd(pose.x) + 20;
    sy = Rnd(pose.y) + 20;
  } else if (g.settings.cameratype == 1) {
    sx = 320;
    sy = 240;
  } else {
    return;  // no view is defined for player 2 with other camera types
  }

  const ModelRecord& model = g.models[Number == 1 ? 1 : 2];
  if (const platform::Picture* body = g.images.Find(WalkPictureName(Number)))
    platform::DrawSpriteRotated(g.surface, *body, sx, sy, model.walkx, model.walky, pose.anim / 2,
                                0.5, 0.5, Rnd(pose.angle * 0.7));
  if (const platform::Picture* weapon = g.images.ByIndex(game::kHeldWeapons))
    platform::DrawSpriteRotated(g.surface, *weapon, sx + model.walkx - model.weapx,
                                sy + model.walky - model.weapy, 10, 23, pose.weapon,
                                model.weapx1 / 10.0, model.weapy1 / 10.0, Rnd(pose.angle * 0.71));
}

SpawnPoint ChooseSpawnPoint(game::TGameform& g, const Tplayer& other) {
  if (!g.world.map) return {};
  // One pass over the table; when every entry touches the other player the
  // point farthest from it is taken instead of searching for ever.
  for (int tries = 0; tries < kTableLength; ++tries) {
    const SpawnPoint& s = TableSpawnPoint(g);
    if (!TouchesBox(s, other)) return s;
  }
  return FarthestSpawnPoint(*g.world.map, other);
}

void ScrMouseDown(game::TGameform& g, int button) {
  if (g.GameState != game::gsMatch) return;
  if (button == 1) g.MouseFire = 1;
  if (button == 2) combat::NextWeapon2(g);
}

void ScrMouseUp(game::TGameform& g, int) { g.MouseFire = 0; }

}  // namespace world
