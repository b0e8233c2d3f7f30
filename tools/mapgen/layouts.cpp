// The three shipped maps.  Walls are rectangles in map pixels, mostly on
// the 20-pixel item grid; routes keep at least 40 pixels between their
// centre line and any wall, so that a bot's 40x40 box (35x35 for walls)
// passes with room for the turn-then-walk wobble.
#include <algorithm>
#include <vector>

#include "platform/text_codec.h"
#include "tools/mapgen/map_plan.h"

namespace mapgen {

namespace {

// Item of `kind` in the cell holding pixel (x, y).
void ItemAt(MapPlan& m, int x, int y, int kind) { m.Item(x / 20, y / 20, kind); }

// Spawns 1..10 with their boxes centred on the given points, which the
// routes pass through: the bot joins a route only at a waypoint within
// 10 px of its spawn's centre.
void SpawnAt(MapPlan& m, const std::vector<Point>& centres) {
  for (size_t s = 0; s < centres.size(); ++s)
    m.Spawn(static_cast<int>(s) + 1, centres[s].x - 20, centres[s].y - 20);
}

std::vector<Point> Reversed(std::vector<Point> route) {
  std::reverse(route.begin(), route.end());
  return route;
}

}  // namespace

// A small symmetric arena: brick corner bunkers, metal centre block, stone
// pillars between an outer and an inner loop.
MapPlan MakeArena() {
  MapPlan m("arena", 640, 480);
  m.text.title = platform::Cp1251("Арена");
  m.text.background = 0;
  m.Border(20, kStone);
  // Corner bunkers: an L of brick facing the middle.
  m.Fill(100, 100, 180, 120, kBrick), m.Fill(100, 100, 120, 180, kBrick);
  m.Fill(460, 100, 540, 120, kBrick), m.Fill(520, 100, 540, 180, kBrick);
  m.Fill(100, 360, 180, 380, kBrick), m.Fill(100, 300, 120, 380, kBrick);
  m.Fill(460, 360, 540, 380, kBrick), m.Fill(520, 300, 540, 380, kBrick);
  // Pillars between the two loops and the centre block.
  m.Fill(100, 220, 120, 260, kStone), m.Fill(520, 220, 540, 260, kStone);
  m.Fill(300, 100, 340, 120, kStone), m.Fill(300, 360, 340, 380, kStone);
  m.Fill(260, 200, 380, 280, kMetal);

  ItemAt(m, 320, 300, 24);  // quad under the centre block
  ItemAt(m, 320, 60, 19);   // heavy armour, top
  ItemAt(m, 320, 420, 23);  // mega health, bottom
  ItemAt(m, 60, 240, 6), ItemAt(m, 40, 200, 13), ItemAt(m, 40, 280, 13);
  ItemAt(m, 580, 240, 8), ItemAt(m, 600, 200, 15), ItemAt(m, 600, 280, 15);
  // Shotguns and shells beside the inner loop, off its corners where players spawn.
  ItemAt(m, 160, 240, 1), ItemAt(m, 480, 240, 1), ItemAt(m, 400, 160, 10), ItemAt(m, 240, 320, 10);
  for (int x : {40, 600})
    for (int y : {40, 420}) ItemAt(m, x, y, 21);
  for (int x : {220, 240, 400, 420}) ItemAt(m, x, 180, 16), ItemAt(m, x, 300, 16);
  for (int y : {200, 240, 280}) ItemAt(m, 200, y, 20), ItemAt(m, 440, y, 20);
  ItemAt(m, 40, 100, 25), ItemAt(m, 600, 360, 25);

  // Spawns on the two loops: six on the outer, the inner loop's corners.
  SpawnAt(m, {{60, 60},
              {580, 60},
              {60, 420},
              {580, 420},
              {320, 60},
              {320, 420},
              {160, 160},
              {480, 160},
              {480, 320},
              {160, 320}});
  // Every route passes every spawn: the outer loop and the inner one,
  // joined by the gaps beside the top and bottom pillars.
  const std::vector<Point> tour = {{60, 60},   {320, 60},  {580, 60},  {580, 420}, {320, 420},
                                   {240, 420}, {240, 320}, {160, 320}, {160, 160}, {480, 160},
                                   {480, 320}, {400, 320}, {400, 420}, {60, 420}};
  m.Route(1, tour);
  m.Route(2, Reversed(tour));
  m.Route(3, {{320, 60},
              {580, 60},
              {580, 420},
              {320, 420},
              {60, 420},
              {60, 60},
              {240, 60},
              {240, 160},
              {160, 160},
              {160, 320},
              {480, 320},
              {480, 160},
              {400, 160},
              {400, 60}});
  return m;
}

// A walled keep in the middle of a courtyard, four corner rooms with
// doors, lava pits east and west, crates and pillars.
MapPlan MakeFortress() {
  MapPlan m("fortress", 1280, 960);
  m.text.title = platform::Cp1251("Крепость");
  m.text.background = 2;
  m.Border(20, kStone);
  // Corner rooms: walls with a 100-pixel door in each.
  m.Fill(300, 20, 320, 100, kBrick), m.Fill(300, 200, 320, 260, kBrick);
  m.Fill(20, 240, 120, 260, kBrick), m.Fill(220, 240, 320, 260, kBrick);
  m.Fill(960, 20, 980, 100, kBrick), m.Fill(960, 200, 980, 260, kBrick);
  m.Fill(960, 240, 1060, 260, kBrick), m.Fill(1160, 240, 1260, 260, kBrick);
  m.Fill(300, 860, 320, 940, kBrick), m.Fill(300, 700, 320, 760, kBrick);
  m.Fill(20, 700, 120, 720, kBrick), m.Fill(220, 700, 320, 720, kBrick);
  m.Fill(960, 860, 980, 940, kBrick), m.Fill(960, 700, 980, 760, kBrick);
  m.Fill(960, 700, 1060, 720, kBrick), m.Fill(1160, 700, 1260, 720, kBrick);
  // The keep: 40-pixel stone walls, a 120-pixel gate in each side.
  m.Fill(480, 340, 580, 380, kStone), m.Fill(700, 340, 800, 380, kStone);
  m.Fill(480, 580, 580, 620, kStone), m.Fill(700, 580, 800, 620, kStone);
  m.Fill(480, 340, 520, 420, kStone), m.Fill(480, 540, 520, 620, kStone);
  m.Fill(760, 340, 800, 420, kStone), m.Fill(760, 540, 800, 620, kStone);
  // Lava pits, crates and pillars in the courtyard.
  m.Fill(120, 400, 220, 560, kLava), m.Fill(1060, 400, 1160, 560, kLava);
  m.Fill(460, 180, 500, 220, kWood), m.Fill(780, 180, 820, 220, kWood);
  m.Fill(460, 760, 500, 800, kWood), m.Fill(780, 760, 820, 800, kWood);
  m.Fill(620, 140, 660, 180, kMetal), m.Fill(620, 780, 660, 820, kMetal);

  ItemAt(m, 640, 480, 24);                           // quad in the keep
  ItemAt(m, 560, 420, 18), ItemAt(m, 720, 540, 18);  // medium armour
  ItemAt(m, 560, 540, 22), ItemAt(m, 720, 420, 22);  // large health
  ItemAt(m, 100, 100, 9);                            // BFG, north-west room
  ItemAt(m, 160, 60, 14), ItemAt(m, 200, 60, 14);
  ItemAt(m, 1180, 100, 7), ItemAt(m, 1100, 60, 14);  // hb gun, north-east room
  ItemAt(m, 100, 860, 5), ItemAt(m, 160, 900, 12), ItemAt(m, 200, 900, 12);
  ItemAt(m, 1180, 860, 4), ItemAt(m, 1100, 900, 11), ItemAt(m, 1140, 900, 11);
  ItemAt(m, 640, 60, 2), ItemAt(m, 600, 60, 10), ItemAt(m, 680, 60, 10);
  ItemAt(m, 640, 900, 3), ItemAt(m, 600, 900, 11), ItemAt(m, 680, 900, 11);
  ItemAt(m, 60, 300, 17), ItemAt(m, 1220, 660, 17);  // light armour
  ItemAt(m, 60, 660, 29), ItemAt(m, 1220, 300, 29);  // ammunition for all
  for (int x : {420, 860}) ItemAt(m, x, 300, 20), ItemAt(m, x, 660, 20);
  for (int y : {420, 480, 540}) ItemAt(m, 440, y, 16), ItemAt(m, 840, y, 16);
  ItemAt(m, 260, 160, 25), ItemAt(m, 1020, 800, 26);

  // Spawns in the middle of each corner room, north and south of the
  // courtyard, in the keep and beside the lava pits.
  SpawnAt(m, {{170, 150},
              {1110, 150},
              {170, 810},
              {1110, 810},
              {640, 80},
              {640, 880},
              {640, 420},
              {640, 540},
              {70, 480},
              {1210, 480}});
  // A tour through every room (in by one door, out by the other), round
  // the courtyard and into the keep by its north gate; both ways round.
  const std::vector<Point> tour = {{640, 80},   {880, 80},   {880, 150},  {1110, 150}, {1110, 300},
                                   {1210, 300}, {1210, 480}, {1210, 660}, {1110, 660}, {1110, 810},
                                   {880, 810},  {880, 880},  {640, 880},  {400, 880},  {400, 810},
                                   {170, 810},  {170, 660},  {70, 660},   {70, 480},   {70, 300},
                                   {170, 300},  {170, 150},  {400, 150},  {400, 300},  {640, 300},
                                   {640, 420},  {640, 540},  {640, 300},  {540, 300},  {540, 80}};
  m.Route(1, tour);
  m.Route(2, Reversed(tour));
  return m;
}

// Canyons cut into rock around a central basin with a lava pool, side
// chambers and boulders.
MapPlan MakeCanyon() {
  MapPlan m("canyon", 1280, 960);
  m.text.title = platform::Cp1251("Каньон");
  m.text.background = 3;
  m.Fill(0, 0, 1280, 960, kRock);
  auto carve = [&m](int x0, int y0, int x1, int y1) { m.Fill(x0, y0, x1, y1, kFloor); };
  carve(60, 60, 1220, 180), carve(60, 780, 1220, 900);     // north and south canyons
  carve(60, 60, 180, 900), carve(1100, 60, 1220, 900);     // west and east canyons
  carve(400, 300, 880, 660);                               // the basin
  carve(580, 180, 700, 300), carve(580, 660, 700, 780);    // passages north and south
  carve(180, 420, 400, 540), carve(880, 420, 1100, 540);   // passages west and east
  carve(920, 220, 1060, 360), carve(950, 180, 1010, 220);  // north-east chamber
  carve(240, 600, 380, 740), carve(280, 740, 340, 780);    // south-west chamber
  m.Erode(kRock, 14, 7);
  m.FillBlob(640, 480, 46, 42, 0.25, kLava, 8);
  m.FillBlob(548, 440, 34, 28, 0.3, kRock, 9), m.FillBlob(734, 520, 34, 28, 0.3, kRock, 10);

  ItemAt(m, 640, 400, 24), ItemAt(m, 640, 560, 23);  // quad and mega health by the lava
  ItemAt(m, 990, 290, 8), ItemAt(m, 950, 250, 15), ItemAt(m, 1030, 330, 15);
  ItemAt(m, 310, 670, 6), ItemAt(m, 270, 630, 13), ItemAt(m, 350, 710, 13);
  ItemAt(m, 120, 120, 1), ItemAt(m, 1160, 840, 2), ItemAt(m, 1160, 120, 3), ItemAt(m, 120, 840, 4);
  ItemAt(m, 640, 120, 5), ItemAt(m, 640, 840, 7), ItemAt(m, 120, 480, 9);
  ItemAt(m, 300, 120, 10), ItemAt(m, 980, 840, 11), ItemAt(m, 980, 120, 12);
  ItemAt(m, 300, 840, 14), ItemAt(m, 1160, 480, 29);
  ItemAt(m, 440, 340, 17), ItemAt(m, 840, 620, 18), ItemAt(m, 840, 340, 19);
  ItemAt(m, 440, 620, 21), ItemAt(m, 640, 240, 22), ItemAt(m, 640, 720, 22);
  for (int x : {260, 320}) ItemAt(m, x, 480, 20);
  for (int x : {960, 1020}) ItemAt(m, x, 480, 16);
  ItemAt(m, 80, 640, 27), ItemAt(m, 1200, 300, 28);

  SpawnAt(m, {{120, 120},
              {1160, 120},
              {120, 840},
              {1160, 840},
              {640, 120},
              {640, 840},
              {440, 340},
              {840, 620},
              {120, 480},
              {1160, 480}});
  // The canyon ring and the basin, both ways round, and a tour that
  // crosses the basin by its north and south passages.
  const std::vector<Point> ring = {{120, 120}, {640, 120}, {1160, 120}, {1160, 480}, {1160, 840},
                                   {640, 840}, {120, 840}, {120, 480},  {440, 480},  {440, 340},
                                   {840, 340}, {840, 620}, {440, 620},  {440, 480},  {120, 480}};
  m.Route(1, ring);
  m.Route(2, Reversed(ring));
  m.Route(3, {{640, 120},
              {640, 340},
              {440, 340},
              {440, 480},
              {120, 480},
              {120, 840},
              {640, 840},
              {640, 620},
              {840, 620},
              {840, 480},
              {1160, 480},
              {1160, 840},
              {1160, 480},
              {1160, 120},
              {120, 120}});
  return m;
}

}  // namespace mapgen
