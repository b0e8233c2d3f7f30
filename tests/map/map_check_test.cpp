// The map checker: a small good map passes, and each way of breaking it is
// found and placed where it is; `kbtool map check` prints the problems and
// exits 1, and passes the shipped maps.
#include "game/world/map_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/world/map_text.h"
#include "tests/map/map_fixture.h"

namespace {

// Builds one good map in memory, breaks it one way at a time and asserts that the checker reports
// the fault at the right pixel. The in-process tests take a fresh Fixture, edit its text or image
// where needed, encode it with File() and pass the bytes to CheckMapFile; faults the encoder
// cannot produce are written into the bytes afterwards. The last three tests run kbtool itself and
// look at its exit status and output.
constexpr uint8_t kWall = 1;

// A 640x480 map: a 20 px stone frame, a pillar in the middle, and one
// route round the pillar whose waypoints are the ten spawn centres.
struct Fixture {
  world::MapText text;
  world::MapImage image;

  // The frame leaves floor at 20..619 by 20..459, and the centres form a ring round the pillar.
  // The cases below rely on these numbers, so moving a wall or centre means working out their
  // expected positions again.
  Fixture() {
    image.width = 640, image.height = 480;
    image.indices.assign(640 * 480, 0);
    image.palette[kWall][0] = image.palette[kWall][1] = image.palette[kWall][2] = 128;
    Paint(0, 0, 640, 20), Paint(0, 460, 640, 480), Paint(0, 0, 20, 480), Paint(620, 0, 640, 480);
    Paint(260, 200, 380, 280);  // the pillar
    const int centres[10][2] = {{80, 80},   {240, 80},  {400, 80},  {560, 80}, {560, 240},
                                {560, 400}, {400, 400}, {240, 400}, {80, 400}, {80, 240}};
    for (int s = 0; s < 10; ++s) {
      // A spawn is the top-left corner of the player box, with the centre 20 px further along both
      // axes: centre (80, 80) gives spawn (60, 60), at distance 0 from its waypoint.
      text.spawns[s] = {centres[s][0] - 20, centres[s][1] - 20};
      AddWaypoint(0, centres[s][0], centres[s][1]);
    }
    text.items[3][3] = 21;  // small health at (60..79, 60..79)
  }

  void Paint(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) image.indices[static_cast<size_t>(y) * 640 + x] = kWall;
  }
  // `route` counts from 0, while the checker's messages count from 1. The old length is the index
  // of the new point. Routes share the point records, each having its own slot in x and y.
  void AddWaypoint(int route, int x, int y) {
    const int p = text.routes.RouteLength[route]++;
    text.routes.RoutePoints[p].x[route] = x;
    text.routes.RoutePoints[p].y[route] = y;
  }
  std::vector<uint8_t> File() const {
    std::vector<uint8_t> file;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(world::EncodeKmp(text, image, &file, &error)) << error;
    return file;
  }
};

struct Case {
  const char* name;
  std::function<void(Fixture&)> spoil;
  std::function<void(std::vector<uint8_t>&)> spoil_file;  // after encoding; may be empty
  const char* problem;                                    // a part of the one expected
  int x0, y0, x1, y1;                                     // where it is reported, inclusive
};

const Case kCases[] = {
    {"spawn inside a wall",
     [](Fixture& f) {
       f.text.spawns[2] = {300, 220};
     },
     nullptr, "spawn 3 at (300, 220): the player box overlaps a wall at (300, 220)", 300, 220, 300,
     220},
    {"spawn far from every route",
     [](Fixture& f) {
       f.text.spawns[4] = {300, 120};
     },
     nullptr, "spawn 5 at (300, 120): no waypoint of route 1 within 10 px of its centre (320, 140)",
     320, 140, 320, 140},
    {"spawn exactly 10 px from its waypoint",
     [](Fixture& f) {
       // The centre (80, 250) is 10 px from waypoint 10 at (80, 240). The squared distance is 100
       // and the limit is strict, so this is just too far.
       f.text.spawns[9] = {60, 230};
     },
     nullptr, "spawn 10 at (60, 230): no waypoint of route 1", 80, 250, 80, 250},
    {"spawn leaving the map",
     [](Fixture& f) {
       f.text.spawns[3] = {610, 40};
     },
     nullptr, "spawn 4 at (610, 40): the player box leaves the map", 610, 40, 610, 40},
    {"spawns on each other",
     [](Fixture& f) {
       // Spawn 1 is at (60, 60), so the boxes are only 10 px apart on each axis. The centre (90,
       // 90) is also about 14 px from waypoint 1, so this case can raise a second problem.
       f.text.spawns[1] = {70, 70};
     },
     nullptr, "spawn 2 at (70, 70): the player box overlaps spawn 1", 70, 70, 70, 70},
    {"leg through a wall", [](Fixture& f) { f.Paint(300, 20, 320, 140); }, nullptr,
     "route 1 leg 2 to 3: the player box is stopped by a wall", 240, 80, 299, 80},
    {"leg from the last waypoint to the first through a wall",
     [](Fixture& f) { f.Paint(20, 150, 140, 170); }, nullptr,
     "route 1 leg 10 to 1: the player box is stopped by a wall", 80, 170, 80, 240},
    {"waypoint in a wall", [](Fixture& f) { f.AddWaypoint(0, 320, 240); }, nullptr,
     "route 1 waypoint 11 at (320, 240): the player box overlaps a wall at (303, 223)", 303, 223,
     303, 223},
    {"routes with a gap in their numbering",
     [](Fixture& f) {
       // Index 2 is route 3, and index 1, route 2, stays empty. The report is expected at the
       // first waypoint of route 3.
       f.AddWaypoint(2, 80, 80);
       f.AddWaypoint(2, 560, 80);
     },
     nullptr, "route 3 is never used: route 2 before it is empty", 80, 80, 80, 80},
    {"no route at all", [](Fixture& f) { f.text.routes = world::RouteRecord(); }, nullptr,
     "no bot route", 0, 0, 0, 0},
    {"item on a wall", [](Fixture& f) { f.text.items[15][11] = 24; }, nullptr,
     "quad damage in cell (15, 11) lies on a wall at (310, 230)", 310, 230, 310, 230},
    {"wall drawn in the floor colour",
     [](Fixture& f) {
       // 3 is the largest value that vanishes in every channel: 3 >> 3 and 3 >> 2 are both 0,
       // while 4 would leave 1 in the six-bit green.
       for (uint8_t& channel : f.image.palette[kWall]) channel = 3;  // 0 after 5-6-5
     },
     nullptr, "wall colour 1 looks like the floor colour 0", 0, 0, 0, 0},
    {"width outside the format", nullptr,
     [](std::vector<uint8_t>& file) { file[288] = 800 & 0xFF, file[289] = 800 >> 8; },
     "width is not 640 or 1280", 0, 0, 0, 0},
    {"height beyond the column", nullptr,
     [](std::vector<uint8_t>& file) { file[290] = 481 & 0xFF, file[291] = 481 >> 8; },
     "height does not fit the width", 0, 0, 0, 0},
    {"file cut short", nullptr, [](std::vector<uint8_t>& file) { file.resize(5000); },
     "file shorter than its route block", 0, 0, 0, 0},
};

std::string Listed(const std::vector<world::MapProblem>& problems) {
  std::string out;
  for (const world::MapProblem& p : problems)
    out += "  (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") " + p.what + "\n";
  return out;
}

TEST(MapCheck, TheFixturePasses) {
  const Fixture f;
  const std::vector<world::MapProblem> problems = world::CheckMapFile(f.File());
  EXPECT_TRUE(problems.empty()) << Listed(problems);
}

TEST(MapCheck, EachFaultIsFoundWhereItIs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    if (c.spoil) c.spoil(f);
    std::vector<uint8_t> file = f.File();
    if (c.spoil_file) c.spoil_file(file);
    const std::vector<world::MapProblem> problems = world::CheckMapFile(file);
    const world::MapProblem* found = nullptr;
    // There is no early exit, so if several problems match, the position of the last one is
    // tested.
    for (const world::MapProblem& p : problems)
      if (p.what.find(c.problem) != std::string::npos) found = &p;
    // Fatal, because `found` is dereferenced next. A missing problem therefore ends the whole
    // test, and the cases after it do not run.
    ASSERT_NE(found, nullptr) << "expected \"" << c.problem << "\" among\n" << Listed(problems);
    EXPECT_TRUE(found->x >= c.x0 && found->x <= c.x1 && found->y >= c.y0 && found->y <= c.y1)
        << "reported at (" << found->x << ", " << found->y << ")";
  }
}

// 9 px from a waypoint passes the bot's test (81 < 100); a decoration may
// stand on a wall (it is never taken).
TEST(MapCheck, NearEnoughSpawnsAndDecorationsOnWallsPass) {
  Fixture f;
  f.text.spawns[9] = {60, 229};
  // The same cell as in the quad damage case, which uses kind 24, so only the kind makes the
  // difference.
  f.text.items[15][11] = 25;
  const std::vector<world::MapProblem> problems = world::CheckMapFile(f.File());
  EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// Every route in use is checked against every spawn.
TEST(MapCheck, ASecondRouteMustPassEverySpawnToo) {
  Fixture f;
  f.AddWaypoint(1, 80, 80);
  f.AddWaypoint(1, 560, 80);
  const std::vector<world::MapProblem> problems = world::CheckMapFile(f.File());
  int unjoinable = 0;
  for (const world::MapProblem& p : problems)
    if (p.what.find("no waypoint of route 2") != std::string::npos) ++unjoinable;
  EXPECT_EQ(unjoinable, 8) << Listed(problems);  // all but spawns 1 and 4
}

struct ToolRun {
  // Stays -1 when there is no exit code to give: the pipe could not be opened, or the command did
  // not exit normally.
  int status = -1;
  std::string output;
};

ToolRun CheckWithTool(const std::string& path) {
  ToolRun run;
  // 2>&1 sends the error stream into the pipe as well, so an empty `output` means that nothing was
  // written to either stream.
  const std::string command = "'" KB_BUILD_DIR "/kbtool' map check '" + path + "' 2>&1";
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

TEST(MapCheckTool, PrintsEveryProblemAndFails) {
  maptest::TempData dir;
  Fixture f;
  // Two unrelated faults in one map: finding both in the output shows that the tool does not stop
  // at the first.
  f.text.spawns[2] = {300, 220};
  f.text.items[15][11] = 24;
  dir.Write("bad.kmp", f.File());
  const ToolRun run = CheckWithTool(dir.Dir() + "/baseru/maps/bad.kmp");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("spawn 3 at (300, 220): the player box overlaps a wall"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("quad damage in cell (15, 11) lies on a wall"), std::string::npos)
      << run.output;
}

TEST(MapCheckTool, PassesTheShippedMaps) {
  for (const char* name : {"arena", "fortress", "canyon"}) {
    const ToolRun run = CheckWithTool(std::string(KB_BUILD_DIR) + "/baseru/maps/" + name + ".kmp");
    EXPECT_EQ(run.status, 0) << name << ":\n" << run.output;
    // Exit status 0 is not enough; a map that passes must also print nothing.
    EXPECT_EQ(run.output, "") << name;
  }
}

TEST(MapCheckTool, RefusesAFileItCannotRead) {
  const ToolRun run = CheckWithTool("/nonexistent/none.kmp");
  // The status is the same as for a bad map, so the message with the path is what tells an
  // unreadable file apart.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("kbtool: /nonexistent/none.kmp: "), std::string::npos) << run.output;
}

}  // namespace
