// Pixel-for-pixel guard for the optimisations of the drawing and frame
// code: the busiest scenes of bench/scenes.h, the shipped demos, the menu
// screens and every drawing primitive on a table of hard cases are hashed
// frame by frame and compared with reference_frames.txt, which was written
// from the code before it was optimised.
//
// A deliberate change of what the game draws (new data, new behaviour)
// needs a new reference: run this test once with KB_PERF_RECORD=1 in the
// environment, and review the diff of reference_frames.txt.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../app/test_data_dir.h"
#include "app/frame_loop.h"
#include "app/match_screen.h"
#include "bench/scenes.h"
#include "game/world/demo.h"
#include "platform/canvas.h"
#include "platform/draw.h"

namespace {

using testing_support::TestDataDir;

// Written as config.cfg before a game starts, so the hashed frames depend on these values.
// Changing one that shows on screen, such as a name or a colour, calls for a new reference.
const char* kConfig =
    "bind W p1goforward\r\nbind S p1goback\r\nbind H p1turnleft\r\nbind K p1turnright\r\n"
    "bind J p1fire\r\nbind U p1changeweapon\r\nbind UPARROW p2goforward\r\n"
    "p1bot 0\r\np1name KILLER\r\np2name ROLLER\r\np1model grunt-grunt\r\n"
    "p2model soldier-soldier\r\ngameinfo 1\r\np1cross 0\r\np2cross 1\r\nshowfps 0\r\n"
    "fraglimit 0\r\ntimelimit 0\r\nbgcolor 143146192\r\ngameinfocolor 000000000\r\n";

// Points into the source tree, not the build tree, so a recording run changes the file that is
// kept with the tests.
std::string ReferencePath() {
  return std::string(KB_SOURCE_DIR) + "/tests/perf/reference_frames.txt";
}

// Unset, empty and "0" mean compare; any other value, even "no", means record.
bool Recording() {
  const char* v = std::getenv("KB_PERF_RECORD");
  return v && *v && std::string(v) != "0";
}

// Each pixel goes in low byte first, by shifting and masking, so the hash does not depend on the
// machine's byte order: 0x1234 adds 0x34, then 0x12. The surface's size is not part of the hash.
uint64_t HashPixels(const platform::Surface& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  const platform::Pixel16* p = s.Pixels();
  for (size_t i = 0, n = static_cast<size_t>(s.Width()) * s.Height(); i < n; ++i) {
    h = (h ^ (p[i] & 0xFF)) * 1099511628211ull;
    h = (h ^ (p[i] >> 8)) * 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  std::ostringstream out;
  out << std::hex << v;
  return out.str();
}

// The hashes of one run, "scene frame" -> hash, in drawing order.
class FrameLog {
 public:
  // A scene name must hold no spaces, since ReadReference splits on them. Each scene and frame
  // pair may be added once per run: a repeat would overwrite the hash but still count twice in
  // keys_, and upset the frame count in CheckAgainstReference.
  void Add(const std::string& scene, int frame, const platform::Surface& s) {
    keys_.push_back(scene + " " + std::to_string(frame));
    hashes_[keys_.back()] = Hex(HashPixels(s));
  }
  const std::vector<std::string>& Keys() const { return keys_; }
  const std::string& Hash(const std::string& key) const { return hashes_.at(key); }

 private:
  std::vector<std::string> keys_;
  std::map<std::string, std::string> hashes_;
};

// A missing file gives an empty map. Recording then starts from nothing, while comparing stops
// with a failure.
std::map<std::string, std::string> ReadReference() {
  std::map<std::string, std::string> reference;
  std::ifstream in(ReferencePath());
  std::string scene, hash;
  int frame = 0;
  while (in >> scene >> frame >> hash) reference[scene + " " + std::to_string(frame)] = hash;
  return reference;
}

// Records the log as the new reference, or compares it with the stored
// one: every frame must be there with the same hash.
void CheckAgainstReference(const FrameLog& log, const std::string& prefix) {
  if (Recording()) {
    // The old file is read before the stream below truncates it. Entries that start with this
    // prefix are dropped and the rest kept, so each test replaces its own frames, including ones
    // it no longer draws. No prefix may therefore be the start of another test's.
    std::map<std::string, std::string> all = ReadReference();
    for (auto it = all.begin(); it != all.end();)
      it = it->first.rfind(prefix, 0) == 0 ? all.erase(it) : std::next(it);
    for (const std::string& key : log.Keys()) all[key] = log.Hash(key);
    std::ofstream out(ReferencePath());
    for (const auto& [key, hash] : all) out << key << " " << hash << "\n";
    GTEST_SKIP() << "recorded " << log.Keys().size() << " frames into " << ReferencePath();
  }
  const std::map<std::string, std::string> reference = ReadReference();
  ASSERT_FALSE(reference.empty()) << "no reference in " << ReferencePath();
  // Every differing frame is counted but only the first five are reported, so one early change
  // does not flood the output.
  int compared = 0, first_reported = 0;
  for (const std::string& key : log.Keys()) {
    auto found = reference.find(key);
    ASSERT_NE(found, reference.end()) << key << " has no reference hash";
    ++compared;
    if (found->second != log.Hash(key) && first_reported++ < 5)
      ADD_FAILURE() << key << ": pixels differ from the reference";
  }
  // Counts the stored frames of this prefix, so a run that ended early fails even when all the
  // frames it did draw match.
  size_t expected = 0;
  for (const auto& entry : reference) expected += entry.first.rfind(prefix, 0) == 0;
  EXPECT_EQ(static_cast<size_t>(compared), expected) << "frames of '" << prefix << "' missing";
}

class FramePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("config.cfg", kConfig);
    // The demos are linked from the build tree into this test's own data folder, where ListDemos
    // finds them.
    const std::filesystem::path demos = std::filesystem::path(KB_BUILD_DIR) / "baseru" / "demos";
    for (const auto& entry : std::filesystem::directory_iterator(demos))
      std::filesystem::create_symlink(entry.path(),
                                      dir_.Path("demos/" + entry.path().filename().string()));
  }

  // The result can be null, so callers assert on it before use. An empty map name serves the demo
  // test, where each replay brings its own map.
  std::unique_ptr<kbscene::Game> Start(const std::string& map, int camera) {
    return kbscene::StartGame(dir_.Root(), map, camera);
  }

  // Frames of a busy scene refilled before each frame, then (free_frames)
  // left to play on by themselves: explosions run out, gibs bounce, players
  // die and respawn.
  void PlayScene(const std::string& scene, const std::string& map, int camera,
                 const kbscene::Load& load, int filled_frames, int free_frames) {
    auto game = Start(map, camera);
    ASSERT_TRUE(game) << map;
    const kbscene::Stage stage = kbscene::FindStage(*game->g.world.map);
    for (int f = 0; f < filled_frames + free_frames; ++f) {
      // Frame filled_frames is prepared too: with 24, this runs for f = 0 to 24, and 25 is the
      // first frame left alone.
      if (f < filled_frames || f == filled_frames)
        kbscene::PrepareFrame(*game, stage, load, true, f);
      // The clock moves by a fixed step before each tick, so the frames do not depend on how fast
      // the machine runs.
      game->backend.AdvanceTime(25);
      app::TimeTimer(game->g);
      log_.Add(scene, f, game->g.surface);
      // KB_PERF_SHOTS=<folder> keeps a picture of a few frames for review.
      if (const char* shots = std::getenv("KB_PERF_SHOTS"); shots && f % 20 == 0)
        app::SaveSurfaceBmp(game->g,
                            std::string(shots) + "/" + scene + "_" + std::to_string(f) + ".bmp");
    }
  }

  TestDataDir dir_;
  FrameLog log_;
};

// Adds 144 + 48 + 68 = 260 frames to one log, kept apart by scene name and checked together under
// "scene_".
TEST_F(FramePixels, BusyMatchScenesDrawAsBefore) {
  PlayScene("scene_worst_fortress", "fortress.kmp", 1, kbscene::kWorstCase, 24, 120);
  PlayScene("scene_worst_canyon_cam0", "canyon.kmp", 0, kbscene::kWorstCase, 8, 40);
  PlayScene("scene_typical_arena", "arena.kmp", 0, kbscene::kFewShots, 8, 60);
  CheckAgainstReference(log_, "scene_");
}

TEST_F(FramePixels, ShippedDemosReplayAsBefore) {
  auto game = Start("", 0);
  ASSERT_TRUE(game);
  game::TGameform& g = game->g;
  world::ListDemos(g);
  ASSERT_FALSE(g.menu.DemoList.empty());
  // A copy, put back before each replay, so the loop's length and names hold whatever a replay
  // does to the menu's list.
  const std::vector<std::string> demos = g.menu.DemoList;
  for (size_t d = 0; d < demos.size(); ++d) {
    g.menu.DemoList = demos;
    g.menu.DemoIndex = static_cast<int>(d);
    g.Replaying = 1;
    world::StartReplay(g, {demos[d]});
    // Without this, a demo that fails to start would skip the loop below and log no frames.
    ASSERT_EQ(g.GameState, game::gsMatch) << demos[d];
    // Every frame at first, then every fifth, to keep the file small.
    for (int f = 0; f < 1500 && g.GameState == game::gsMatch; ++f) {
      game->backend.AdvanceTime(25);
      app::TimeTimer(g);
      // Frames that are not logged are still played and drawn. A demo that runs the full 1500
      // frames logs 300 + 240 = 540.
      if (f < 300 || f % 5 == 0) log_.Add("demo_" + demos[d], f, g.surface);
    }
    world::CloseDemoFile(g);
  }
  CheckAgainstReference(log_, "demo_");
}

TEST_F(FramePixels, ScreensDrawAsBefore) {
  auto game = Start("fortress.kmp", 1);
  ASSERT_TRUE(game);
  game::TGameform& g = game->g;
  const uint16_t screens[] = {game::gsMainMenu,   game::gsNewGame,      game::gsReplayMenu,
                              game::gsOptions,    game::gsKeys,         game::gsConsole,
                              game::gsStatistics, game::gsPlayer1Setup, game::gsCredits};
  // Runs on across the screens: the first takes 0 to 2, the second 3 to 5, up to 26 for the ninth.
  // A screen put in the middle renumbers the keys of those after it.
  int frame = 0;
  for (uint16_t screen : screens) {
    g.GameState = screen;
    for (int f = 0; f < 3; ++f) {
      game->backend.AdvanceTime(25);
      app::TimeTimer(g);
      log_.Add("screen_" + std::to_string(screen), frame++, g.surface);
    }
  }
  CheckAgainstReference(log_, "screen_");
}

// A picture of two 48x48 patterns with see-through pixels in a ring and a
// stripe, every other pixel a different colour.
platform::Picture TestPicture(bool transparent) {
  platform::Picture picture("test");
  std::vector<platform::ColorRef> pixels(96 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 96; ++x) {
      // Measured from the pattern's centre. On the row ly = 0, lx = 20 gives 400 and stays solid,
      // while lx = 21 gives 441 and falls in the ring.
      const int lx = x % 48 - 24, ly = y - 24;
      const bool hole = (lx * lx + ly * ly > 400 && lx * lx + ly * ly < 500) || (x % 48) == 30;
      pixels[y * 96 + x] =
          hole ? 0 : platform::MakeColor((x * 5 + 1) & 255, (y * 7 + x) & 255, (x * y + 3) & 255);
    }
  picture.SetImage(96, 48, pixels);
  picture.SetPatternSize(48, 48);
  picture.SetTransparent(transparent);
  picture.SetTransparentColor(0);
  picture.Restore();
  return picture;
}

// Neighbouring pixels differ, so a sprite that is shifted, or lets the wrong pixels through,
// changes the hash. Values wrap at 16 bits: x = 0, y = 21 gives 65751, stored as 215. Filling the
// whole surface also wipes the previous case.
void Background(platform::Surface& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.Pixels()[y * s.Width() + x] = static_cast<platform::Pixel16>(x * 97 + y * 3131);
}

TEST_F(FramePixels, PrimitivesDrawAsBefore) {
  platform::Surface surface;
  const platform::Picture keyed = TestPicture(true), opaque = TestPicture(false);
  int frame = 0;
  // All cases share one running number, 731 frames in all. A new case belongs at the end, or every
  // later key shifts and stops matching.
  auto add = [&] { log_.Add("prim", frame++, surface); };

  // Chosen to cut the sprite at the edges: at x = -47 a 48-wide pattern has one column left on the
  // surface. Pattern 2 below is one past the two that the picture holds.
  const int places[][2] = {{100, 100}, {-20, -30}, {615, 455}, {-47, 200}, {300, 479}, {700, 10}};
  for (const auto& at : places)
    for (const platform::Picture* picture : {&keyed, &opaque})
      for (int pattern : {0, 1, 2}) {
        Background(surface);
        platform::DrawSprite(surface, *picture, at[0], at[1], pattern);
        add();
      }

  // cx and cy place the pivot as fractions of the drawn size, and may lie outside it: 1.2 of a
  // height of 23 is 27.6, below the sprite.
  struct Size {
    int w, h;
    double cx, cy;
  };
  const Size sizes[] = {{48, 48, 0.5, 0.5}, {16, 16, 0.5, 0.5},  {41, 30, 0.5, 0.5},
                        {10, 23, 0.3, 1.2}, {96, 20, 0.5, 0.65}, {1, 1, 0, 0}};
  for (const Size& size : sizes)
    for (int angle = -3; angle < 300; angle += 17)
      for (const auto& at : places) {
        Background(surface);
        // A full turn is 256, so the angles from -3 to 286 wrap at both ends. The remainder keeps
        // its sign: -3 asks for pattern -1, 14 for 0 and 31 for 1.
        platform::DrawSpriteRotated(surface, keyed, at[0], at[1], size.w, size.h, angle % 2,
                                    size.cx, size.cy, angle);
        // Overlaps the sprite just drawn, so it blends over that too. The formula leaves 0..255 on
        // both sides: angle -3 at width 16 gives -25, angle 82 at width 16 gives 270.
        platform::DrawSpriteRotatedBlend(surface, keyed, at[0] + 30, at[1] + 20, size.w, size.h, 1,
                                         size.cx, size.cy, angle, (angle * 7 + size.w) % 300 - 20);
        add();
      }
  // Multiples of 64 are quarter turns, where sine and cosine are exactly 0 or ±1; 32 is a slanted
  // case beside them. The opacities sit on and around both ends of the range.
  for (int angle : {0, 64, 128, 192, 32})
    for (int opacity : {0, 1, 127, 254, 255, 256}) {
      Background(surface);
      platform::DrawSpriteRotatedBlend(surface, opaque, 320, 240, 48, 48, 0, 0.5, 0.5, angle,
                                       opacity);
      add();
    }

  for (int opacity : {-5, 0, 1, 60, 128, 200, 254, 255, 400}) {
    Background(surface);
    surface.FillRectBlend({170, 135, 470, 345}, platform::MakeColor(30, 200, 90), opacity);
    surface.FillRectBlend({-10, 470, 20, 500}, platform::MakeColor(255, 255, 255), opacity);
    add();
  }

  // Draws into the same surface that Background fills and add hashes, so one canvas serves all the
  // text cases.
  platform::Canvas canvas(surface);
  const int text_places[][2] = {{3, 3}, {590, 33}, {-5, -4}, {630, 475}};
  for (const auto& at : text_places)
    for (platform::ColorRef color :
         {platform::MakeColor(0, 0, 0), platform::MakeColor(255, 0, 0)}) {
      Background(surface);
      canvas.SetFont("courier new ", 7, color, false);
      canvas.TextOut(at[0], at[1], "life: 100");
      canvas.TextOut(at[0], at[1] + 10, "armor: 37");
      canvas.SetFont("arial", 14, color, true);
      canvas.TextOut(at[0] + 20, at[1] + 200, "frags: 12 ammo: 999");
      add();
    }
  CheckAgainstReference(log_, "prim");
}

}  // namespace
