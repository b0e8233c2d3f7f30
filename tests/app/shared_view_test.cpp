// The shared view: where its views go for given players and map sizes, that
// both players stay on screen on every shipped map, and that it draws the
// same pictures as the other cameras.
#include "app/shared_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens.h"
#include "game/gameform.h"
#include "headless_run.h"

namespace {

using testing_support::RunHeadless;
using testing_support::TestDataDir;

struct ViewCase {
  const char* title;
  double x1, y1, x2, y2;  // players' top-left corners
  int map_w, map_h;
  bool was_split;
  int count;
  int left_x, left_y;    // the one view, or the left half
  int right_x, right_y;  // the right half
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.title; }

// Centres are the corners plus 20; halves are 320x480.
const ViewCase kViewCases[] = {
    {"NearTogetherFollowsTheMidpoint", 600, 400, 700, 450, 1280, 960, false, 1, 350, 205, 0, 0},
    {"ClampedAtTheTopLeft", 0, 0, 100, 50, 1280, 960, false, 1, 0, 0, 0, 0},
    {"ClampedAtTheBottomRight", 1240, 920, 1100, 850, 1280, 960, false, 1, 640, 480, 0, 0},
    {"FarApartSplitsEachHalfClamped", 100, 100, 1100, 800, 1280, 960, false, 2, 0, 0, 960, 480},
    {"ExactlyAtTheWidthLimitStaysWhole", 100, 300, 580, 300, 1280, 960, false, 1, 40, 80, 0, 0},
    {"OnePixelPastTheWidthLimitSplits", 100, 300, 581, 300, 1280, 960, false, 2, 0, 80, 441, 80},
    {"SplitNeedsMoreRoomToJoin", 100, 300, 580, 300, 1280, 960, true, 2, 0, 80, 440, 80},
    {"SplitJoinsWithRoomToSpare", 100, 300, 520, 300, 1280, 960, true, 1, 10, 80, 0, 0},
    {"TooFarApartVerticallySplits", 600, 100, 600, 421, 1280, 960, false, 2, 460, 0, 460, 201},
    {"PlayersSwappedKeepTheirHalves", 1100, 800, 100, 100, 1280, 960, false, 2, 960, 480, 0, 0},
    {"ScreenSizedMapShowsItWhole", 0, 0, 600, 440, 640, 480, false, 1, 0, 0, 0, 0},
    {"WideLowMapSplitsWithoutScrolling", 0, 200, 1200, 200, 1280, 480, false, 2, 0, 0, 960, 0},
};

class SharedViewTable : public ::testing::TestWithParam<ViewCase> {};

TEST_P(SharedViewTable, PlacesTheViews) {
  const ViewCase& c = GetParam();
  const app::SharedViews v =
      app::ComputeSharedViews(c.x1, c.y1, c.x2, c.y2, c.map_w, c.map_h, c.was_split);
  ASSERT_EQ(v.count, c.count);
  EXPECT_EQ(v.views[0].map_x, c.left_x);
  EXPECT_EQ(v.views[0].map_y, c.left_y);
  if (c.count == 1) {
    EXPECT_EQ(v.views[0].screen.right, 640);
    EXPECT_EQ(v.views[0].screen.bottom, 480);
    return;
  }
  EXPECT_EQ(v.views[0].screen.right, 320);
  EXPECT_EQ(v.views[1].screen.left, 320);
  EXPECT_EQ(v.views[1].screen.right, 640);
  EXPECT_EQ(v.views[1].map_x, c.right_x);
  EXPECT_EQ(v.views[1].map_y, c.right_y);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedViewTable, ::testing::ValuesIn(kViewCases),
                         [](const auto& info) { return std::string(info.param.title); });

bool InsideView(const app::SharedViews& v, int n, double x, double y) {
  const app::View& view = v.views[v.count == 2 ? n - 1 : 0];
  const int w = view.screen.right - view.screen.left, h = view.screen.bottom - view.screen.top;
  // The whole 40x40 box, not just a corner.
  return x >= view.map_x && x + 40 <= view.map_x + w && y >= view.map_y && y + 40 <= view.map_y + h;
}

// Players walked over a grid of the whole map, far and near: whatever the
// positions, each player's box is inside the view that shows it.
TEST(SharedView, BothPlayersAlwaysOnScreenOnEveryShippedMap) {
  TestDataDir dir;
  for (const char* map : {"arena.kmp", "canyon.kmp", "fortress.kmp"}) {
    SCOPED_TRACE(map);
    int checked = 0, split = 0;
    double set[3][2] = {};
    int64_t frame = 0;
    const std::string script = std::string("0 start ") + map + "\n1 key 120 down\n1 key 120 up\n";
    RunHeadless(dir, script, 400, [&](game::TGameform& g) {
      ++frame;
      if (g.GameState != game::gsMatch || frame < 3) return;
      ASSERT_EQ(g.settings.cameratype, 3);
      if (frame > 3) {
        for (int n = 1; n <= 2; ++n)
          EXPECT_TRUE(InsideView(app::ScreensOf(g).shared_view.views, n, set[n][0], set[n][1]))
              << "player " << n << " at " << set[n][0] << "," << set[n][1] << " frame " << frame;
        ++checked;
        split += app::ScreensOf(g).shared_view.views.count == 2;
      }
      // Next positions: player 1 sweeps the map, player 2 mirrors it.
      const int w = g.world.map->Width - 40, h = g.world.map->Height - 40;
      const int64_t k = frame * 37;
      set[1][0] = static_cast<double>(k % (w + 1));
      set[1][1] = static_cast<double>((k / (w + 1) * 53) % (h + 1));
      set[2][0] = (frame % 3 == 0) ? set[1][0] : w - set[1][0];
      set[2][1] = (frame % 3 == 0) ? set[1][1] : h - set[1][1];
      for (int n = 1; n <= 2; ++n) {
        g.world.Player(n)->x = set[n][0];
        g.world.Player(n)->y = set[n][1];
      }
    });
    EXPECT_GT(checked, 300);
    if (std::string(map) != "arena.kmp") {
      EXPECT_GT(split, 0) << "never far enough apart to split";
      EXPECT_LT(split, checked) << "never near enough to share";
    }
  }
}

// One frame of canyon with the players placed, in the camera the keys
// choose; returns the screen.
std::vector<platform::Pixel16> Frame(const TestDataDir& dir, const std::string& places,
                                     const std::string& camera_keys, app::SharedViews* views) {
  std::vector<platform::Pixel16> screen;
  const std::string script = "0 start canyon.kmp\n1 console gameinfo 0\n" + places + camera_keys;
  RunHeadless(dir, script, 12, [&](game::TGameform& g) {
    screen = testing_support::ScreenPixels(g);
    if (views) *views = app::ScreensOf(g).shared_view.views;
  });
  return screen;
}

// The same frame in the shared view and in the camera another F key
// chooses.
struct CameraPair {
  app::SharedViews views;
  std::vector<platform::Pixel16> shared, other;
};
CameraPair SharedAndOther(const std::string& places, int other_camera_key) {
  TestDataDir dir;
  CameraPair pair;
  pair.shared = Frame(dir, places, "3 key 120 down\n", &pair.views);
  pair.other = Frame(dir, places, "3 key " + std::to_string(other_camera_key) + " down\n", nullptr);
  return pair;
}

TEST(SharedView, OneViewAtTheCornerDrawsWhatTheFixedCameraDraws) {
  const CameraPair pair = SharedAndOther("2 place 1 100 100 90\n2 place 2 300 200 270\n", 117);
  ASSERT_EQ(pair.views.count, 1);
  ASSERT_EQ(pair.views.views[0].map_x, 0);
  ASSERT_EQ(pair.views.views[0].map_y, 0);
  EXPECT_TRUE(pair.shared == pair.other);
}

// The right half follows player 2 as camera 1 does, 160 pixels further
// right: the same picture there, below the HUD rows and right of the divider.
TEST(SharedView, SplitHalfDrawsWhatTheFollowingCameraDraws) {
  const CameraPair pair = SharedAndOther("2 place 1 100 100 90\n2 place 2 760 520 270\n", 118);
  ASSERT_EQ(pair.views.count, 2);
  const auto& shared = pair.shared;
  int differing = 0;
  for (int y = 45; y < 480; ++y)
    for (int x = 321; x < 640; ++x)
      differing += shared[y * 640 + x] != pair.other[y * 640 + x - 160];
  EXPECT_EQ(differing, 0);
  // The divider is there, and the left half is not the right one.
  EXPECT_EQ(shared[240 * 640 + 319], shared[240 * 640 + 320]);
  EXPECT_NE(shared[240 * 640 + 318], shared[240 * 640 + 319]);
}

TEST(SharedView, SettingStartsBigMapsInTheSharedView) {
  struct Case {
    const char* script;
    int camera;
  } cases[] = {
      {"0 start canyon.kmp\n", 3},
      {"0 start arena.kmp\n", 0},
      {"0 console sharedview 0\n1 start fortress.kmp\n", 0},
      {"0 start fortress.kmp\n2 key 117 down\n3 start canyon.kmp\n", 3},
  };
  for (const Case& c : cases) {
    TestDataDir dir;  // the shipped config turns it on; each run writes its own
    int camera = -1;
    RunHeadless(dir, c.script, 6, [&](game::TGameform& g) { camera = g.settings.cameratype; });
    EXPECT_EQ(camera, c.camera) << c.script;
  }
}

}  // namespace
