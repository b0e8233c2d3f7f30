// Drawing into a surface of which only some parts will be seen: inside
// those parts every drawer gives exactly the pixels of an unclipped surface,
// outside them it writes nothing, and where two parts overlap a blend is
// applied once.  The same through windows kept elsewhere (the shared view).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "tests/platform/sprite_fixture.h"

namespace platform_test {
namespace {

using platform::Pixel16;
using platform::Rect;
using platform::Surface;

constexpr int kW = 48, kH = 40;

// A surface whose pixels all differ, so a misplaced or repeated write shows.
Surface Patterned() {
  Surface s(kW, kH);
  for (int i = 0; i < kW * kH; ++i) s.Pixels()[i] = static_cast<Pixel16>(i * 2654435761u >> 16);
  return s;
}

bool InAny(const std::vector<Rect>& parts, int x, int y) {
  for (const Rect& r : parts)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

const std::vector<std::string> kArrow = {
    "..AB..", ".CDEF.", "GHIJKL", "..MN..", "..OP..", "..QR..",
};

struct Drawer {
  const char* name;
  std::function<void(Surface&, const platform::Picture&)> draw;
};

const std::vector<Drawer>& Drawers() {
  static const std::vector<Drawer> drawers = {
      {"fill",
       [](Surface& s, const platform::Picture&) {
         s.FillRect({-3, 5, 30, 33}, 0x4321);
       }},
      {"fill_blend",
       [](Surface& s, const platform::Picture&) {
         s.FillRectBlend({4, -2, 44, 38}, platform::MakeColor(200, 40, 90), 100);
       }},
      {"fill_all", [](Surface& s, const platform::Picture&) { s.Fill(0x0F0F); }},
      {"sprite",
       [](Surface& s, const platform::Picture& p) { platform::DrawSprite(s, p, 19, 17, 0); }},
      {"sprite_edge",
       [](Surface& s, const platform::Picture& p) { platform::DrawSprite(s, p, -2, 36, 0); }},
      {"rotated_37",
       [](Surface& s, const platform::Picture& p) {
         platform::DrawSpriteRotated(s, p, 22, 20, 30, 26, 0, 0.5, 0.5, 37);
       }},
      {"rotated_200_off_centre",
       [](Surface& s, const platform::Picture& p) {
         platform::DrawSpriteRotated(s, p, 3, 12, 18, 40, 0, 0.2, 0.9, 200);
       }},
      {"rotated_blend_90",
       [](Surface& s, const platform::Picture& p) {
         platform::DrawSpriteRotatedBlend(s, p, 25, 19, 36, 36, 0, 0.5, 0.5, 90, 150);
       }},
  };
  return drawers;
}

struct Parts {
  const char* name;
  std::vector<Rect> rects;
};

const std::vector<Parts>& PartSets() {
  static const std::vector<Parts> sets = {
      {"one_view", {{8, 6, 40, 30}}},
      {"two_disjoint_halves", {{0, 0, 12, 40}, {30, 4, 42, 40}}},
      {"two_overlapping_halves", {{5, 3, 29, 35}, {17, 12, 41, 40}}},
      {"one_inside_the_other", {{2, 2, 46, 38}, {10, 10, 20, 20}}},
      {"past_the_edges", {{-10, -10, 15, 50}, {40, 30, 90, 90}}},
      {"nothing_seen", {{60, 60, 70, 70}}},
  };
  return sets;
}

TEST(VisibleParts, EveryDrawerMatchesTheUnclippedPictureInsideAndWritesNothingOutside) {
  platform::Picture picture;
  FillPicture(&picture, kArrow);
  for (const Drawer& drawer : Drawers()) {
    Surface whole = Patterned();
    drawer.draw(whole, picture);
    for (const Parts& parts : PartSets()) {
      SCOPED_TRACE(std::string(drawer.name) + " / " + parts.name);
      const Surface before = Patterned();
      Surface clipped = Patterned();
      clipped.SetVisible(parts.rects);
      drawer.draw(clipped, picture);
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Pixel16 want =
              InAny(parts.rects, x, y) ? whole.PixelAt(x, y) : before.PixelAt(x, y);
          if (clipped.PixelAt(x, y) != want && ++wrong <= 5)
            ADD_FAILURE() << "pixel (" << x << "," << y << ")";
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// Windows of a world kept in a smaller surface (the shared view drawing
// straight onto the screen): each window holds exactly what a world-sized
// surface holds in its part, even where two parts overlap in the world,
// and kept pixels outside every window are left alone.
struct WindowSet {
  const char* name;
  std::vector<Surface::Window> windows;
};

constexpr int kKeptW = 30, kKeptH = 24;

const std::vector<WindowSet>& WindowSets() {
  static const std::vector<WindowSet> sets = {
      {"one_view", {{{8, 6, 38, 30}, 0, 0}}},
      {"halves_overlapping_in_the_world", {{{5, 3, 20, 27}, 0, 0}, {{12, 10, 27, 34}, 15, 0}}},
      {"halves_far_apart", {{{0, 0, 15, 24}, 0, 0}, {{33, 16, 48, 40}, 15, 0}}},
      {"past_the_world_edge", {{{-5, -5, 10, 19}, 0, 0}}},
      {"past_the_kept_edge", {{{20, 10, 50, 40}, 10, 4}}},
      {"nothing_seen", {{{60, 60, 70, 70}, 0, 0}}},
  };
  return sets;
}

// The world pixel a kept pixel shows through the windows, or false.
bool WorldPixelOf(const WindowSet& set, int kx, int ky, int* wx, int* wy) {
  for (const Surface::Window& w : set.windows) {
    *wx = kx - w.kept_x + w.part.left;
    *wy = ky - w.kept_y + w.part.top;
    if (*wx >= std::max(w.part.left, 0) && *wx < std::min(w.part.right, kW) &&
        *wy >= std::max(w.part.top, 0) && *wy < std::min(w.part.bottom, kH))
      return true;
  }
  return false;
}

Surface PatternedKept() {
  Surface s(kKeptW, kKeptH);
  for (int i = 0; i < kKeptW * kKeptH; ++i) s.Pixels()[i] = static_cast<Pixel16>(i * 40503u + 7);
  return s;
}

// The kept surface as the world-sized one starts: its windows show the
// world's pixels, the rest its own pattern.
Surface KeptShowing(const WindowSet& set) {
  const Surface world = Patterned();
  Surface s = PatternedKept();
  int wx = 0, wy = 0;
  for (int y = 0; y < kKeptH; ++y)
    for (int x = 0; x < kKeptW; ++x)
      if (WorldPixelOf(set, x, y, &wx, &wy)) s.Pixels()[y * kKeptW + x] = world.PixelAt(wx, wy);
  return s;
}

TEST(VisibleParts, EveryDrawerThroughWindowsMatchesTheWorldSizedPicture) {
  platform::Picture picture;
  FillPicture(&picture, kArrow);
  for (const Drawer& drawer : Drawers()) {
    Surface world = Patterned();
    drawer.draw(world, picture);
    for (const WindowSet& set : WindowSets()) {
      SCOPED_TRACE(std::string(drawer.name) + " / " + set.name);
      const Surface before = KeptShowing(set);
      Surface kept = KeptShowing(set);
      kept.ShowWindows(kW, kH, set.windows);
      drawer.draw(kept, picture);
      kept.ShowAll();
      int wrong = 0;
      for (int y = 0; y < kKeptH; ++y)
        for (int x = 0; x < kKeptW; ++x) {
          int wx = 0, wy = 0;
          const Pixel16 want =
              WorldPixelOf(set, x, y, &wx, &wy) ? world.PixelAt(wx, wy) : before.PixelAt(x, y);
          if (kept.PixelAt(x, y) != want && ++wrong <= 5)
            ADD_FAILURE() << "kept pixel (" << x << "," << y << ")";
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(VisibleParts, WindowsLendTheWorldsSizeUntilShowAll) {
  Surface s = PatternedKept();
  s.ShowWindows(kW, kH, {{{20, 10, 35, 34}, 15, 0}});
  EXPECT_EQ(s.Width(), kW);
  EXPECT_EQ(s.Height(), kH);
  EXPECT_FALSE(s.AllVisible());
  s.FillRect({0, 0, kW, kH}, 0x2222);
  EXPECT_EQ(s.PixelAt(20, 10), 0x2222);  // read through the window
  EXPECT_EQ(s.PixelAt(5, 5), 0);         // seen by no window
  s.ShowAll();
  EXPECT_EQ(s.Width(), kKeptW);
  EXPECT_EQ(s.Height(), kKeptH);
  EXPECT_EQ(s.PixelAt(15, 0), 0x2222);
  EXPECT_EQ(s.PixelAt(29, 23), 0x2222);
  EXPECT_EQ(s.PixelAt(14, 0), PatternedKept().PixelAt(14, 0));
}

TEST(VisibleParts, ShowAllDrawsTheWholeSurfaceAgain) {
  Surface s = Patterned();
  s.SetVisible({{0, 0, 4, 4}});
  EXPECT_FALSE(s.AllVisible());
  s.ShowAll();
  EXPECT_TRUE(s.AllVisible());
  s.FillRect({0, 0, kW, kH}, 0x1111);
  EXPECT_EQ(s.PixelAt(kW - 1, kH - 1), 0x1111);
}

}  // namespace
}  // namespace platform_test
