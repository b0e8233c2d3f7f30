// Drawing into a surface of which only some parts will be seen (the shared
// view's world picture): inside those parts every drawer gives exactly the
// pixels of an unclipped surface, outside them it writes nothing, and where
// two parts overlap a blend is applied once.
#include <gtest/gtest.h>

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
