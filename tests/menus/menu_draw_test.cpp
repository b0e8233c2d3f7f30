// Drawing smoke tests: what each screen leaves on the back surface, read
// back pixel by pixel, and the flip with its caption.
#include <string>
#include <vector>

#include "app/menu_common.h"
#include "app/menus.h"
#include "app/screens.h"
#include "game/pictures.h"
#include "menu_fixture.h"
#include "platform/text_codec.h"

namespace {

using platform::ColorRef;
using platform::MakeColor;
using platform::ToPixel16;

constexpr ColorRef kRed = MakeColor(255, 0, 0);
constexpr ColorRef kGreen = MakeColor(0, 255, 0);
constexpr ColorRef kWhite = MakeColor(255, 255, 255);

// Adds a one-colour picture, so a test can tell from a single pixel whether it was drawn there.
// Transparency is off to have the colour drawn as it is, and Restore comes last, after the image
// and its settings are in place.
void AddSolidPicture(game::TGameform& g, const std::string& name, int w, int h, ColorRef color) {
  platform::Picture& p = g.images.Add(name);
  p.SetImage(w, h, std::vector<ColorRef>(static_cast<size_t>(w) * h, color));
  p.SetTransparent(false);
  p.Restore();
}

class MenuDrawTest : public menutest::MenuTest {
 protected:
  // Reads the back surface of the fixture's game, which still holds the last drawn screen after
  // the flip.
  platform::Pixel16 At(int x, int y) const { return g.surface.PixelAt(x, y); }

  // Pixels of exactly the colour inside [left, right) x [top, bottom).
  int CountColor(int left, int top, int right, int bottom, ColorRef color) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += At(x, y) == ToPixel16(color);
    return n;
  }
};

TEST_F(MenuDrawTest, MainMenuDrawsItsPictureAndTheRowMarker) {
  // Screens refer to pictures by index. The fillers take the slots below game::kMainMenu, so that
  // the next two pictures land on the indexes the menu draws.
  for (int i = 0; i < game::kMainMenu; ++i)
    AddSolidPicture(g, "p" + std::to_string(i), 4, 4, kWhite);
  AddSolidPicture(g, "menu", 30, 20, kRed);    // game::kMainMenu
  AddSolidPicture(g, "marker", 5, 5, kGreen);  // game::kMenuMarker
  // White beforehand, so that the black pixels checked beside the picture prove the screen was
  // cleared.
  g.surface.Fill(0xFFFF);
  // Rows are 30 px apart here: row 4 lies (4 - 1) * 30 = 90 below the first marker position.
  app::ScreensOf(g).menus.MenuItem = 4;
  app::DrawMenuScreen(g);

  // The 30 x 20 picture at (200, 150) ends at (229, 169); the first pixels to its left and right
  // must be black.
  EXPECT_EQ(At(200, 150), ToPixel16(kRed));
  EXPECT_EQ(At(229, 169), ToPixel16(kRed));
  EXPECT_EQ(At(199, 150), 0);  // filled black first
  EXPECT_EQ(At(230, 150), 0);
  // The marker of row 4 at (241, 153 + 90).
  EXPECT_EQ(At(241, 243), ToPixel16(kGreen));
  // The last pixel of the 5 x 5 marker; the one checked next is just above its top edge.
  EXPECT_EQ(At(245, 247), ToPixel16(kGreen));
  EXPECT_EQ(At(241, 242), 0);
  EXPECT_EQ(backend.Presents(), 1);
}

TEST_F(MenuDrawTest, EveryMenuFlipsOnceWithTheFrameRateInTheCaption) {
  const uint16_t states[] = {game::gsMainMenu,     game::gsNewGame,      game::gsReplayMenu,
                             game::gsStatistics,   game::gsOptions,      game::gsKeys,
                             game::gsPlayer1Setup, game::gsPlayer2Setup, game::gsCredits};
  g.FrameRate = 37;
  // The backend counts flips over its whole life, so the expected number grows by one with each
  // draw instead of starting afresh for each screen.
  int presents = 0;
  for (uint16_t state : states) {
    SCOPED_TRACE(state);
    g.GameState = state;
    g.settings.showfps = 1;
    app::DrawMenuScreen(g);
    EXPECT_EQ(backend.Presents(), ++presents);
    // The caption is compared as Windows-1251 bytes, so the literal has to be converted first.
    EXPECT_EQ(backend.Caption(), platform::Cp1251("Клацбой   (fps:37)"));
    // Drawn again with the option off: the suffix must go away, not linger from the draw before.
    g.settings.showfps = 0;
    app::DrawMenuScreen(g);
    EXPECT_EQ(backend.Presents(), ++presents);
    EXPECT_EQ(backend.Caption(), platform::Cp1251("Клацбой"));
  }
}

TEST_F(MenuDrawTest, OtherStatesAreNotMenus) {
  g.GameState = game::gsMatch;
  // An odd fill value that must survive: outside the menu states the call may neither clear the
  // surface nor flip.
  g.surface.Fill(0x1234);
  app::DrawMenuScreen(g);
  EXPECT_EQ(backend.Presents(), 0);
  EXPECT_EQ(At(10, 10), 0x1234);
}

TEST_F(MenuDrawTest, StatisticsDimTheBoxOverTheMap) {
  // The statistics screen lies over the match map, so it needs one; an empty map with pattern -1
  // gives an even white ground on which dimming shows.
  g.world.map = std::make_unique<world::Tmap>();
  g.world.map->BackgroundPattern = -1;  // plain background colour
  g.settings.bgcolor = kWhite;
  g.GameState = game::gsStatistics;
  app::DrawMenuScreen(g);

  const platform::Pixel16 white = ToPixel16(kWhite);
  // A sample from a spot in the box without text. The corners must match it, which puts the box at
  // x 170 to 468 and y 135 to 343; the last four checks look one pixel beyond each side.
  const platform::Pixel16 dimmed = At(300, 330);
  EXPECT_NE(dimmed, white);
  EXPECT_NE(dimmed, 0);  // dimmed, not blacked out
  EXPECT_EQ(At(170, 135), dimmed);
  EXPECT_EQ(At(468, 343), dimmed);
  EXPECT_EQ(At(169, 200), white);
  EXPECT_EQ(At(469, 200), white);
  EXPECT_EQ(At(300, 344), white);
  EXPECT_EQ(At(300, 134), white);
}

TEST_F(MenuDrawTest, StatisticsShowNamesFragsAndDeaths) {
  g.world.map = std::make_unique<world::Tmap>();
  g.world.map->BackgroundPattern = -1;
  // On a black ground the value-coloured pixels counted below come from the text alone.
  g.settings.bgcolor = MakeColor(0, 0, 0);
  // One digit, which fits the narrow 15 px window checked for it below.
  g.world.Frags1 = 7;
  g.GameState = game::gsStatistics;
  app::DrawMenuScreen(g);
  const ColorRef value = app::menu::kValueColor;
  // The text checks ask only for some pixels of the colour in a window, so they hold for other
  // glyph shapes but notice a missing or displaced text.
  EXPECT_GT(CountColor(250, 145, 300, 160, value), 0);  // player 1's name
  EXPECT_GT(CountColor(370, 145, 420, 160, value), 0);  // player 2's name
  EXPECT_GT(CountColor(180, 185, 230, 200, value), 0);  // "фраги"
  EXPECT_GT(CountColor(250, 185, 265, 200, value), 0);  // 7
  EXPECT_EQ(CountColor(250, 225, 420, 300, value), 0);  // nothing below the rows
}

TEST_F(MenuDrawTest, NewGameRowsInTheirColoursAndTheMarker) {
  g.GameState = game::gsNewGame;
  app::ScreensOf(g).menus.MenuItem = 3;
  app::DrawMenuScreen(g);
  const ColorRef label = app::menu::kLabelColor, value = app::menu::kValueColor;
  EXPECT_GT(CountColor(278, 170, 320, 185, label), 0);  // "карта"
  EXPECT_GT(CountColor(270, 265, 320, 280, value), 0);  // "игрок 1"
  // Rows are 20 px apart here, so the same window moved down from y 225 to 245 is row 4 and must
  // be empty.
  EXPECT_GT(CountColor(320, 225, 332, 240, value), 0);  // marker of row 3 at y 225
  EXPECT_EQ(CountColor(320, 245, 332, 260, value), 0);  // none on row 4
}

TEST_F(MenuDrawTest, KeysScreenShowsWaitingWithAnEqualsSign) {
  g.GameState = game::gsKeys;
  app::ScreensOf(g).menus.MenuItem = 1;
  app::DrawMenuScreen(g);
  const ColorRef value = app::menu::kValueColor;
  // The marker and the sign for a waiting key share this window on row 1, so a count above 0
  // cannot tell them apart; the snapshots below do.
  const int marker = CountColor(320, 50, 332, 65, value);
  EXPECT_GT(marker, 0);
  app::ScreensOf(g).menus.WaitingForKey = 1;
  app::DrawMenuScreen(g);
  EXPECT_GT(CountColor(320, 50, 332, 65, value), 0);
  // "=" and ">" differ in shape; the drawing must change.
  std::vector<platform::Pixel16> with_equals;
  for (int y = 50; y < 65; ++y)
    for (int x = 320; x < 332; ++x) with_equals.push_back(At(x, y));
  // Row and screen stay the same between the two snapshots, so only the flag can account for a
  // difference.
  app::ScreensOf(g).menus.WaitingForKey = 0;
  app::DrawMenuScreen(g);
  std::vector<platform::Pixel16> with_marker;
  for (int y = 50; y < 65; ++y)
    for (int x = 320; x < 332; ++x) with_marker.push_back(At(x, y));
  EXPECT_NE(with_equals, with_marker);
}

TEST_F(MenuDrawTest, PlayerMenuCrosshairAndModelPreviews) {
  platform::Picture& cross = g.images.Add("cross");
  // 20 x 5 pixels cut into 5 x 5 patterns give four, numbered 0 to 3, which makes 4 the value for
  // no crosshair.
  cross.SetImage(20, 5, std::vector<ColorRef>(100, kRed));
  cross.SetPatternSize(5, 5);
  cross.SetTransparent(false);
  cross.Restore();  // 4 patterns
  // The preview box takes its size from player 1's model: 20 px more than the walking picture in
  // each direction, here 50 x 40.
  g.models[1].walkx = 30;
  g.models[1].walky = 20;
  g.GameState = game::gsPlayer1Setup;
  const platform::Pixel16 box = ToPixel16(app::menu::kBoxColor);

  // The box covers 336 to 347 across and 192 to 203 down. The 5 x 5 pattern starts 3 px in, so red
  // ends at (343, 199) and the box shows again at (344, 200).
  g.settings.p1cross = 1;
  app::DrawMenuScreen(g);
  EXPECT_EQ(At(336, 192), box);
  EXPECT_EQ(At(347, 203), box);
  EXPECT_EQ(At(339, 195), ToPixel16(kRed));  // the pattern over the box
  EXPECT_EQ(At(343, 199), ToPixel16(kRed));
  EXPECT_EQ(At(344, 200), box);
  // The model box from (490, 160) to (510 + 30, 180 + 20).
  EXPECT_EQ(At(490, 160), box);
  EXPECT_EQ(At(539, 199), box);
  EXPECT_EQ(At(540, 199), 0);
  EXPECT_EQ(At(539, 200), 0);

  g.settings.p1cross = 4;  // the top value: the box stays empty
  app::DrawMenuScreen(g);
  EXPECT_EQ(CountColor(336, 192, 348, 204, kRed), 0);
  // All 144 pixels must have the box colour, so neither a pattern nor a leftover of the draw
  // before may show.
  EXPECT_EQ(CountColor(336, 192, 348, 204, app::menu::kBoxColor), 12 * 12);
}

TEST_F(MenuDrawTest, CreditsShowTheAdLineOnlyWhenChosen) {
  g.GameState = game::gsCredits;
  // Set by hand for both draws, so the result does not hang on how the game chooses the line.
  app::ScreensOf(g).menus.ShowAdLine = 0;
  app::DrawMenuScreen(g);
  const ColorRef value = app::menu::kValueColor;
  EXPECT_GT(CountColor(195, 135, 300, 150, value), 0);  // the title line
  // The window at the lower right corner of the 640 x 480 screen, where the line appears once the
  // flag is set.
  EXPECT_EQ(CountColor(430, 465, 640, 480, value), 0);
  app::ScreensOf(g).menus.ShowAdLine = 1;
  app::DrawMenuScreen(g);
  EXPECT_GT(CountColor(430, 465, 640, 480, value), 0);
}

}  // namespace
