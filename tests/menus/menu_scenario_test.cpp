// End to end through the headless runner: a match set up from the main
// menu by key presses (frag limit 3, keyboard step 5, the bot on), the bot
// walking its route and then hunting player 2 with the railgun until the
// frag limit ends the match; Esc then leaves the statistics.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/runner.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "game/world/map_text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEnter = 13, kEsc = 27, kLeft = 37, kRight = 39, kDown = 40;

fs::path BuiltData() { return fs::path(KB_BUILD_DIR) / "baseru"; }

// A 640x480 hall with a 10-pixel wall ring and one square route inside.
std::vector<uint8_t> LoopMap() {
  world::MapImage image;
  image.width = 640;
  image.height = 480;
  image.palette[1][0] = 200;
  image.indices.assign(640 * 480, 0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (x < 10 || y < 10 || x >= 630 || y >= 470) image.indices[y * 640 + x] = 1;

  world::MapText text;
  text.title = "loop";
  text.empty_index = 0;
  for (int i = 0; i < world::kSpawnPoints; ++i) {
    text.spawns[i] = i % 2 ? world::SpawnPoint{500, 340} : world::SpawnPoint{80, 80};
  }
  const int route[4][2] = {{100, 100}, {540, 100}, {540, 380}, {100, 380}};
  text.routes.RouteLength[0] = 4;
  for (int p = 0; p < 4; ++p) {
    text.routes.RoutePoints[p].x[0] = route[p][0];
    text.routes.RoutePoints[p].y[0] = route[p][1];
  }
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(world::EncodeKmp(text, image, &file, &error)) << error;
  return file;
}

class MenuScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(BuiltData() / "system" / "graph.dx")) GTEST_SKIP() << "no generated data";
    // One folder per test and process: ctest runs these tests side by side,
    // and one's TearDown must not remove the other's game folder.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(::testing::TempDir()) /
            ("menus_scenario_" + std::to_string(::getpid()) + "_" + test->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "baseru" / "maps");
    fs::create_directories(root_ / "baseru" / "demos");
    fs::create_directory_symlink(BuiltData() / "system", root_ / "baseru" / "system");
    fs::create_directory_symlink(BuiltData() / "models", root_ / "baseru" / "models");
    const std::vector<uint8_t> map = LoopMap();
    std::ofstream(root_ / "baseru" / "maps" / "loop.kmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  fs::path root_;
};

// One key press per frame from `frame` on.
void Press(std::ostringstream& script, int& frame, std::initializer_list<int> keys) {
  for (int key : keys) {
    script << frame << " key " << key << " down\n" << frame << " key " << key << " up\n";
    ++frame;
  }
}

TEST_F(MenuScenario, BotPlaysAMatchSetUpFromTheMenus) {
  std::ostringstream script;
  int frame = 0;
  Press(script, frame, {kEnter});                // new match
  Press(script, frame, {kDown, kDown, '3'});     // frag limit 3
  Press(script, frame, {kDown, kDown, kEnter});  // player 1
  Press(script, frame, {kDown, kDown});          // keyboard step
  Press(script, frame, {kRight, kRight, kRight, kRight, kRight});
  Press(script, frame, {kDown, kDown, kLeft, kEsc});  // bot on, back
  Press(script, frame, {kDown, kDown, kEnter});       // start
  const int started = frame;
  script << started << " place 1 80 80 90\n" << started << " place 2 300 220 0\n";
  const int armed = started + 1200;
  script << armed << " set 1 owned8 1\n" << armed << " set 1 ammo8 50\n";
  const int leave = armed + 2000;
  script << leave << " key " << kEsc << " down\n";

  std::vector<app::RunEvent> events;
  std::string error;
  ASSERT_TRUE(app::ParseRunScript(script.str(), &events, &error)) << error;
  app::RunOptions options;
  options.base_dir = root_.string();

  int calls = 0;
  std::vector<int> waypoints;  // BotWaypoint whenever it changes, before arming
  int frags_at_end = -1;
  uint16_t state_before_leaving = 0;
  bool stayed_inside = true;
  auto on_frame = [&](game::TGameform& g) {
    const int f = calls++;
    if (f == started) {
      EXPECT_EQ(g.GameState, game::gsMatch);
      EXPECT_EQ(app::ScreensOf(g).menus.MenuItem, 1);
      EXPECT_EQ(g.settings.fraglimit, 3);
      EXPECT_EQ(g.settings.p1bot, 1);
      EXPECT_EQ(g.settings.ksensitivity, 5);
    }
    if (f >= started && f < armed) {
      if (waypoints.empty() || waypoints.back() != g.bot.BotWaypoint) {
        waypoints.push_back(g.bot.BotWaypoint);
      }
      const world::Tplayer* p1 = g.world.Player(1);
      if (p1->x < 10 || p1->y < 10 || p1->x + 40 > 630 || p1->y + 40 > 470) stayed_inside = false;
    }
    if (f == leave - 1) {
      state_before_leaving = g.GameState;
      frags_at_end = g.world.Frags1;
    }
  };
  std::ostringstream out;
  ASSERT_EQ(app::RunScript(options, events, out, &error, on_frame), 0) << error;

  // The route is walked in order and wraps: 1, 2, 3, 4, 1, ...
  ASSERT_GE(waypoints.size(), 6u);
  for (size_t i = 1; i < waypoints.size(); ++i) {
    if (waypoints[i - 1] == 0) continue;  // before the first waypoint
    EXPECT_EQ(waypoints[i], waypoints[i - 1] % 4 + 1) << "at change " << i;
  }
  EXPECT_TRUE(stayed_inside);
  // With the railgun the bot hunts player 2 until the frag limit.
  EXPECT_EQ(state_before_leaving, game::gsStatistics);
  EXPECT_EQ(frags_at_end, 3);
}

TEST_F(MenuScenario, EscLeavesTheStatisticsForTheMainMenu) {
  std::ostringstream script;
  int frame = 0;
  Press(script, frame, {kEnter, kDown, kDown, '1', kDown, kDown, kDown, kDown, kEnter});  // limit 1
  script << frame + 1 << " place 2 300 220 0\n" << frame + 1 << " set 2 health 1\n";
  script << frame + 1 << " place 1 300 300 0\n" << frame + 1 << " set 1 owned8 1\n";
  script << frame + 1 << " set 1 ammo8 5\n" << frame + 1 << " set 1 weapon 8\n";
  script << frame + 2 << " key " << 74 << " down\n";  // player 1 fires (J)
  script << frame + 3 << " key " << 74 << " up\n";
  script << frame + 10 << " dump\n";
  script << frame + 11 << " key " << kEsc << " down\n" << frame + 12 << " dump\n";

  std::vector<app::RunEvent> events;
  std::string error;
  ASSERT_TRUE(app::ParseRunScript(script.str(), &events, &error)) << error;
  app::RunOptions options;
  options.base_dir = root_.string();
  std::ostringstream out;
  ASSERT_EQ(app::RunScript(options, events, out, &error), 0) << error;
  std::istringstream lines(out.str());
  std::string after_kill, after_esc;
  std::getline(lines, after_kill);
  std::getline(lines, after_esc);
  EXPECT_NE(after_kill.find("\"game_state\":16,"), std::string::npos) << after_kill;
  EXPECT_NE(after_kill.find("\"match_active\":0,"), std::string::npos) << after_kill;
  EXPECT_NE(after_esc.find("\"game_state\":1,"), std::string::npos) << after_esc;
}

}  // namespace
