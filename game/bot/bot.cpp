// The bot for player 1: walks its waypoint route, faces player 2 when it
// sees him, fires when its aim line meets him and keeps its best weapon.
// It acts only through player 1's own controls (Speed, Walking, Turn,
// FirePlayer1, NextWeapon1), so a recorded bot match replays like any other.
#include "game/bot/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/combat/weapons.h"
#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"

namespace bot {

namespace {

constexpr double kTraceStep = 5.0;
constexpr double kWaypointReach = 15.0;
constexpr int kWaypointCatchSquared = 100;  // 10 px around the spawn centre
constexpr double kRocketAimRadius = 30.0;
constexpr int kRocketLauncher = 6;
constexpr int kBestHuntedWeapon = 8;  // the railgun; the BFG is never chosen
constexpr int kWeapons = 10;
constexpr int kPinFrames = 20;          // walking without moving this long means pinned
constexpr double kPinMove = 1.0;        // px a frame that still counts as standing
constexpr double kDetourLength = 60.0;  // px the bot walks away from a wall
constexpr int kGibThreshold = -51;      // a body this torn no longer blocks
// Waypoints tried per pass when un-pinning, nearest first: a map with
// hundreds of waypoints must not stall a frame.
constexpr size_t kRejoinCandidates = 16;

struct Point {
  double x = 0, y = 0;
};

Point Centre(const world::Tplayer& p) { return {p.x + 20.0, p.y + 20.0}; }

// Heading from one point to another in game degrees, rounded, not wrapped.
int HeadingTo(const Point& from, const Point& to) {
  return world::Rnd(world::Degrees(std::atan2(to.y - from.y, to.x - from.x)) + 90.0);
}

int RouteCount(const game::TGameform& g, int route) {
  return g.world.routes.RouteLength[route - 1];
}

// The route in use, kept to 1..7 so that a stray value cannot index outside
// the route record.
int CurrentRoute(const game::TGameform& g) {
  int route = g.bot.BotRoute;
  return (route >= 1 && route <= world::kRoutes) ? route : 1;
}

Point Waypoint(const game::TGameform& g, int route, int point) {
  const auto& record = g.world.routes.RoutePoints[point - 1];
  return {static_cast<double>(record.x[route - 1]), static_cast<double>(record.y[route - 1])};
}

bool StrictlyInsideBox(const world::Tplayer& p, const Point& q) {
  return p.x < q.x && q.x < p.x + 40.0 && p.y < q.y && q.y < p.y + 40.0;
}

// Walks from `from` along `angle` in 5 px steps until the point leaves the
// map, meets a wall or is strictly inside the target's box; returns where it
// stopped.  Every step moves 5 px, so the map edge always ends the walk.
Point Trace(const world::Tmap& map, const world::Tplayer& target, const Point& from, double angle) {
  const double dx = world::DirX(angle) * kTraceStep;
  const double dy = world::DirY(angle) * kTraceStep;
  Point q = from;
  for (;;) {
    q.x += dx;
    q.y += dy;
    if (q.x < 0 || q.y < 0 || q.x > map.Width - 1 || q.y > map.Height - 1) return q;
    if (world::IsWall(map, world::Rnd(q.x), world::Rnd(q.y))) return q;
    if (StrictlyInsideBox(target, q)) return q;
  }
}

bool SeesOpponent(game::TGameform& g, const world::Tplayer& me, const world::Tplayer& foe,
                  int foe_heading) {
  if (foe.Alive != 1) return false;
  const Point b = Centre(me), e = Centre(foe);
  if (!StrictlyInsideBox(foe, Trace(*g.world.map, foe, b, foe_heading))) return false;
  if (me.CurrentWeapon == 0) return false;  // with the pistol the bot never hunts
  if (g.settings.cameratype != 1) return true;
  // The view follows player 2: only what would be on that screen counts.
  return std::fabs(b.x - e.x) < 320.0 && std::fabs(b.y - e.y) < 240.0;
}

// The heading of the next waypoint; advances the route when it is reached.
int SteerAlongRoute(game::TGameform& g, const Point& b) {
  const int route = CurrentRoute(g);
  const int count = RouteCount(g, route);
  int next = g.bot.BotWaypoint + 1;
  if (next > count) next = 1;
  const Point w = Waypoint(g, route, next);
  const int heading = HeadingTo(b, w);
  if (std::hypot(w.x - b.x, w.y - b.y) < kWaypointReach) {
    int reached = g.bot.BotWaypoint + 1;
    if (reached > count) reached = 1;
    g.bot.BotWaypoint = static_cast<uint8_t>(reached);
  }
  return heading;
}

void TurnOrWalk(game::TGameform& g, world::Tplayer& me, int heading) {
  const int step = g.settings.ksensitivity;
  if (AngleWithin(step, heading, me.Angle)) {
    me.Walking = 1;
    return;
  }
  me.Walking = 0;
  const int delta = ShorterTurn(heading, me.Angle);
  if (delta != 0) me.Turn(delta * step);
}

void FireIfOnTarget(game::TGameform& g, world::Tplayer& me, const world::Tplayer& foe) {
  if (foe.Alive != 1) return;
  const Point aim = Trace(*g.world.map, foe, Centre(me), me.Angle);
  if (!StrictlyInsideBox(foe, aim)) return;
  if (me.FireDelay == 0) {
    combat::FirePlayer1(g);
    return;
  }
  const Point e = Centre(foe);
  if (std::hypot(aim.x - e.x, aim.y - e.y) < kRocketAimRadius &&
      me.CurrentWeapon == kRocketLauncher) {
    combat::FirePlayer1(g);
  }
}

// NextWeapon1 cycles through the owned, loaded weapons, so the choice is
// reached within one round; the bound keeps a player that cannot change
// weapon (NextWeapon1 does nothing then) from looping for ever.
void SwitchToBestWeapon(game::TGameform& g, world::Tplayer& me) {
  const int current = me.CurrentWeapon;
  if (current > kBestHuntedWeapon) return;
  int best = -1;
  for (int j = kBestHuntedWeapon; j >= current; --j) {
    if (me.OwnedWeapons[j] != 0 && me.Ammo[j] > 0) {
      best = j;
      break;
    }
  }
  if (best < 0 || best == current) return;
  for (int calls = 0; calls < kWeapons && me.CurrentWeapon != best; ++calls) {
    combat::NextWeapon1(g);
  }
}

void DropEmptyWeapon(game::TGameform& g, const world::Tplayer& me) {
  if (me.CurrentWeapon < kWeapons && me.Ammo[me.CurrentWeapon] == 0) combat::NextWeapon1(g);
}

// --- Un-pinning -----------------------------------------------------------

// The other player's box is in the way while he lives or his body lies
// whole.
bool Blocks(const world::Tplayer& foe) { return foe.Alive == 1 || foe.Health >= kGibThreshold; }

// The turn step for the un-pinning's estimates; the setting is 1..10.
int TurnStep(const game::TGameform& g) {
  return std::max(1, static_cast<int>(g.settings.ksensitivity));
}

bool BoxesOverlap(const Point& a, const Point& b) {
  return std::fabs(a.x - b.x) < 40.0 && std::fabs(a.y - b.y) < 40.0;
}

// Whether the bot gets from its centre `from`, facing `angle`, to within
// reach of `to` the way it walks (turn on the spot, then 4 px a frame),
// without a wall or the other player stopping it.
bool CanWalkTo(game::TGameform& g, const world::Tplayer& foe, Point from, int angle,
               const Point& to) {
  const world::Tmap& map = *g.world.map;
  const int step = TurnStep(g);
  const Point e = Centre(foe);
  const bool foe_blocks = Blocks(foe);
  // Enough for a half turn at the smallest step and a walk across the
  // largest map twice over; waypoints far outside it fail sooner.
  const int frames =
      360 + static_cast<int>(std::min(std::hypot(to.x - from.x, to.y - from.y), 4000.0));
  for (int frame = 0; frame < frames; ++frame) {
    if (std::hypot(to.x - from.x, to.y - from.y) < kWaypointReach) return true;
    const int heading = world::WrapAngle(HeadingTo(from, to));
    if (!AngleWithin(step, heading, angle)) {
      const int delta = ShorterTurn(heading, angle);
      if (delta == 0) return false;
      angle = world::WrapAngle(angle + delta * step);
      continue;
    }
    double x = from.x - 20 + world::DirX(angle) * 4, y = from.y - 20 + world::DirY(angle) * 4;
    const double want_x = x, want_y = y;
    if (x < 0 || y < 0 || x > map.Width - 40 || y > map.Height - 40) return false;
    world::ResolveBoxWalls(map, &x, &y, world::Rnd(from.x - 20), world::Rnd(from.y - 20));
    if (x != want_x || y != want_y) return false;
    from = {x + 20, y + 20};
    if (foe_blocks && BoxesOverlap(from, e)) return false;
  }
  return false;
}

struct Candidate {
  int route, point;
  double distance;
};

// The waypoints of the given routes, nearest first.
std::vector<Candidate> NearestWaypoints(const game::TGameform& g, const Point& b, int first_route,
                                        int last_route) {
  std::vector<Candidate> list;
  for (int r = first_route; r <= last_route; ++r)
    for (int p = 1; p <= RouteCount(g, r); ++p) {
      const Point w = Waypoint(g, r, p);
      list.push_back({r, p, std::hypot(w.x - b.x, w.y - b.y)});
    }
  std::stable_sort(list.begin(), list.end(),
                   [](const Candidate& a, const Candidate& c) { return a.distance < c.distance; });
  return list;
}

// Heads for the nearest waypoint the bot can walk to: of its own route
// first, then of any route in use.  False when there is none.
bool Rejoin(game::TGameform& g, const world::Tplayer& me, const world::Tplayer& foe,
            const Point& b) {
  const int own = CurrentRoute(g);
  int in_use = 0;
  while (in_use < world::kRoutes && RouteCount(g, in_use + 1) > 0) ++in_use;
  for (const auto& [first, last] : {std::pair{own, own}, std::pair{1, in_use}}) {
    std::vector<Candidate> nearest = NearestWaypoints(g, b, first, last);
    if (nearest.size() > kRejoinCandidates) nearest.resize(kRejoinCandidates);
    for (const Candidate& c : nearest) {
      if (!CanWalkTo(g, foe, b, me.Angle, Waypoint(g, c.route, c.point))) continue;
      // The route steers for the waypoint after BotWaypoint.
      g.bot.BotRoute = static_cast<uint8_t>(c.route);
      g.bot.BotWaypoint = static_cast<uint8_t>(c.point > 1 ? c.point - 1 : RouteCount(g, c.route));
      g.bot.RejoinFrames = static_cast<int>(c.distance / 4) + 180 / TurnStep(g) + 10;
      return true;
    }
  }
  return false;
}

// Turns away from the wall: the heading nearest to straight back along
// which the box can walk a little way.
void TurnAway(game::TGameform& g, const world::Tplayer& me, const Point& b) {
  int heading = world::WrapAngle(me.Angle + 180);
  for (int offset : {180, 135, 225, 90, 270}) {
    const int h = (me.Angle + offset) % 360;
    const world::BoxWalk walk =
        world::WalkBox(*g.world.map, b.x, b.y, b.x + world::DirX(h) * kDetourLength,
                       b.y + world::DirY(h) * kDetourLength);
    if (walk.arrived) {
      heading = h;
      break;
    }
  }
  g.bot.DetourHeading = heading;
  g.bot.DetourFrames = 180 / TurnStep(g) + static_cast<int>(kDetourLength / 4);
}

// Whether the opponent's box stops the bot's next step forward.
bool PressedAgainst(const world::Tplayer& me, const world::Tplayer& foe, const Point& b) {
  if (!Blocks(foe)) return false;
  const Point ahead = {b.x + world::DirX(me.Angle) * me.Speed,
                       b.y + world::DirY(me.Angle) * me.Speed};
  return BoxesOverlap(ahead, Centre(foe));
}

// Counts the steps the bot walked forward without moving; after
// kPinFrames of them it rejoins a route or turns away.  Standing pressed
// against the opponent it sees is fighting him, not being pinned.
void UnpinIfStuck(game::TGameform& g, const world::Tplayer& me, const world::Tplayer& foe,
                  const Point& b) {
  BotState& s = g.bot;
  const bool stood = std::hypot(b.x - s.LastX, b.y - s.LastY) < kPinMove;
  const bool fighting = PressedAgainst(me, foe, b) &&
                        SeesOpponent(g, me, foe, world::WrapAngle(HeadingTo(b, Centre(foe))));
  s.PinnedFrames = (me.Walking == 1 && stood && !fighting) ? s.PinnedFrames + 1 : 0;
  s.LastX = b.x, s.LastY = b.y;
  if (s.PinnedFrames < kPinFrames) return;
  s.PinnedFrames = 0;
  s.RejoinFrames = s.DetourFrames = 0;
  if (!Rejoin(g, me, foe, b)) TurnAway(g, me, b);
}

// The heading of the frame: the route's, the opponent's when the bot sees
// him, or the un-pinning's while it lasts.
int ChooseHeading(game::TGameform& g, const world::Tplayer& me, const world::Tplayer& foe,
                  const Point& b) {
  const uint8_t waypoint_before = g.bot.BotWaypoint;
  int heading = SteerAlongRoute(g, b);
  BotState& s = g.bot;
  if (s.RejoinFrames > 0)
    s.RejoinFrames = g.bot.BotWaypoint != waypoint_before ? 0 : s.RejoinFrames - 1;
  const int foe_heading = world::WrapAngle(HeadingTo(b, Centre(foe)));
  if (s.DetourFrames > 0) {
    --s.DetourFrames;
    heading = s.DetourHeading;
  } else if (s.RejoinFrames == 0 && SeesOpponent(g, me, foe, foe_heading)) {
    heading = HeadingTo(b, Centre(foe));
  }
  return world::WrapAngle(heading);
}

}  // namespace

bool AngleWithin(int n, double a, double b) { return std::abs(world::Rnd(a) - world::Rnd(b)) <= n; }

int ShorterTurn(int heading, int angle) {
  const int h = heading, a = angle;
  if (h >= 0 && h < 180) {
    if (h <= a && a < h + 180) return -1;
    if ((h + 180 <= a && a < 360) || (0 <= a && a < h)) return 1;
  } else if (h >= 180 && h < 360) {
    if ((h <= a && a < 360) || (0 <= a && a < h - 180)) return -1;
    if (h - 180 <= a && a < h) return 1;
  }
  return 0;
}

void ChooseBotRoute(game::TGameform& g, double sx, double sy) {
  int usable = world::kRoutes;
  for (int r = 1; r <= world::kRoutes; ++r) {
    if (RouteCount(g, r) == 0) {
      usable = r - 1;
      break;
    }
  }
  g.bot.BotRoute = static_cast<uint8_t>(1 + g.Random(usable));
  const int route = g.bot.BotRoute;
  // 64-bit: waypoints come from the map file and may hold any value.
  const int64_t cx = world::Rnd(sx) + 20, cy = world::Rnd(sy) + 20;
  for (int i = 1; i <= RouteCount(g, route); ++i) {
    const auto& record = g.world.routes.RoutePoints[i - 1];
    const int64_t dx = cx - record.x[route - 1], dy = cy - record.y[route - 1];
    if (dx * dx + dy * dy < kWaypointCatchSquared) {
      g.bot.BotWaypoint = static_cast<uint8_t>(i);
      return;
    }
  }
}

void BotStep(game::TGameform& g) {
  world::Tplayer* me = g.world.Player(1);
  world::Tplayer* foe = g.world.Player(2);
  if (me == nullptr || foe == nullptr || !g.world.map) return;
  if (g.Replaying) return;
  if (me->Alive == 0) {
    g.bot.PinnedFrames = g.bot.RejoinFrames = g.bot.DetourFrames = 0;
    return;
  }

  me->Speed = 4;
  const Point b = Centre(*me);
  UnpinIfStuck(g, *me, *foe, b);
  TurnOrWalk(g, *me, ChooseHeading(g, *me, *foe, b));
  FireIfOnTarget(g, *me, *foe);
  SwitchToBestWeapon(g, *me);
  DropEmptyWeapon(g, *me);
}

}  // namespace bot
