// The HUD's backing (hudshadow) and the players' names over the halves of
// a split shared view, on the real game run headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/match_screen.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "headless_run.h"
#include "platform/text_codec.h"

namespace {

using testing_support::RunHeadless;
using testing_support::ScreenPixels;
using testing_support::TestDataDir;

constexpr int kW = 640, kH = 480;
constexpr int kHudRows = 45;  // the four HUD lines and the names end above

struct Shot {
  std::vector<platform::Pixel16> screen;
  int views = 0;
};

// Frame 12 of canyon in the shared view, with the given console lines
// (frame 1) and the players placed (frame 2).
Shot Frame(const std::string& places, const std::string& lines) {
  TestDataDir dir;
  Shot shot;
  const std::string script = "0 start canyon.kmp\n" + lines + places + "3 key 120 down\n";
  RunHeadless(dir, script, 12, [&](game::TGameform& g) {
    shot.screen = ScreenPixels(g);
    shot.views = app::ScreensOf(g).shared_view.views.count;
  });
  return shot;
}

// Pixels that differ inside the rectangle.
int Differing(const Shot& a, const Shot& b, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += a.screen[y * kW + x] != b.screen[y * kW + x];
  return n;
}

const char* const kNear = "2 place 1 100 100 90\n2 place 2 300 200 270\n";
const char* const kApart = "2 place 1 100 100 90\n2 place 2 760 520 270\n";

TEST(Hud, BackingOnlyBehindTheHudLines) {
  for (const char* places : {kNear, kApart}) {
    const Shot plain = Frame(places, "1 console hudshadow 0\n");
    const Shot backed = Frame(places, "1 console hudshadow 1\n");
    ASSERT_EQ(plain.screen.size(), static_cast<size_t>(kW * kH));
    // Player 1's block at the left, player 2's at the right.
    EXPECT_GT(Differing(plain, backed, 0, 0, 100, kHudRows), 200);
    EXPECT_GT(Differing(plain, backed, 585, 0, kW, kHudRows), 200);
    EXPECT_EQ(Differing(plain, backed, 0, kHudRows, kW, kH), 0);
    EXPECT_EQ(Differing(plain, backed, 200, 0, 440, kHudRows), 0) << "the middle stays the map";
  }
}

// Three-digit values run past the right column's place: the column moves
// in and its backing, two pixels past the text, still ends inside the
// screen, whatever the values.
TEST(Hud, TheRightColumnMovesInWhereItsLinesDoNotFit) {
  for (const char* values : {"2 set 2 armor 200\n2 set 2 health 100\n", "2 set 2 ammo0 999\n"}) {
    SCOPED_TRACE(values);
    const std::string places = std::string(kNear) + values;
    const Shot plain = Frame(places, "1 console hudshadow 0\n");
    const Shot backed = Frame(places, "1 console hudshadow 1\n");
    EXPECT_GT(Differing(plain, backed, 560, 0, kW - 1, kHudRows), 200);
    EXPECT_EQ(Differing(plain, backed, kW - 1, 0, kW, kHudRows), 0)
        << "the backing reaches the edge";
  }
}

// The names are drawn only while the view is split, over each half, with
// the HUD off as well.
TEST(Hud, SplitViewNamesEachHalf) {
  const std::string hud_off = "1 console gameinfo 0\n1 console hudshadow 0\n";
  const std::string renamed = hud_off + "1 console p1name W\n1 console p2name W\n";
  const Shot near = Frame(kNear, hud_off), near_renamed = Frame(kNear, renamed);
  ASSERT_EQ(near.views, 1);
  EXPECT_TRUE(near.screen == near_renamed.screen);

  const Shot apart = Frame(kApart, hud_off), apart_renamed = Frame(kApart, renamed);
  ASSERT_EQ(apart.views, 2);
  EXPECT_GT(Differing(apart, apart_renamed, 100, 0, 220, 15), 0) << "no name over the left half";
  EXPECT_GT(Differing(apart, apart_renamed, 420, 0, 540, 15), 0) << "no name over the right half";
  EXPECT_EQ(Differing(apart, apart_renamed, 0, 15, kW, kH), 0);
}

// The clock writes what the caption writes, the seconds padded to two
// digits; it is drawn at the top middle only with matchclock 1.
TEST(Hud, MatchClock) {
  const struct {
    uint64_t frames;
    const char* text;
  } cases[] = {{0, "время: 0: 00"},          {39, "время: 0: 00"},
               {40 * 5, "время: 0: 05"},     {2400 - 1, "время: 0: 59"},
               {2400 + 400, "время: 1: 10"}, {2400 * 123, "время: 123: 00"}};
  for (const auto& c : cases)
    EXPECT_EQ(app::MatchClockText(c.frames), platform::Cp1251(c.text)) << c.frames;

  const std::string hud_off = "1 console gameinfo 0\n1 console hudshadow 0\n";
  const Shot off = Frame(kNear, hud_off), on = Frame(kNear, hud_off + "1 console matchclock 1\n");
  EXPECT_GT(Differing(off, on, 270, 0, 370, 15), 20) << "no clock at the top middle";
  EXPECT_EQ(Differing(off, on, 0, 15, kW, kH), 0);
  EXPECT_EQ(Differing(off, on, 0, 0, 250, 15), 0);
  EXPECT_EQ(Differing(off, on, 390, 0, kW, 15), 0);
}

}  // namespace
