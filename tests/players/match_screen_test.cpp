// The match screen: input states, the players' controls, the camera, the
// HUD, death animations and the keys of a match, and the screenshot.
#include "app/match_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/controls.h"
#include "platform/draw.h"
#include "players_fixture.h"

namespace players_test {
namespace {

// Windows virtual-key codes: a letter has the code of its capital in ASCII, and the arrows run
// from 37 to 40.
constexpr int kW = 87, kS = 83, kH = 72, kK = 75, kA = 65, kD = 68, kU = 85;
constexpr int kUp = 38, kDown = 40, kLeft = 37, kRight = 39;

// Each test starts inside an active match with twelve keys bound in slot 0. Keys and mouse
// movement go into the fake backend, UpdateInput turns them into InputStates, ApplyControls acts
// on the players, and the drawing tests read pixels back from g.surface.
class MatchScreenTest : public PlayersTest {
 protected:
  MatchScreenTest() {
    // The position in this array is the number of the input state, so the order has to match the
    // game's numbering. W at position 4, for example, is what makes kP1Forward read 1.
    const int keys[] = {kUp, kDown, kLeft, kRight, kW, kH, kS, kK, kU, 74, kA, kD};
    for (int s = 0; s < 12; ++s) g.KeyAssignment[s][0] = static_cast<uint16_t>(keys[s]);
    g.settings.ksensitivity = 5;
    g.GameState = game::gsMatch;
    g.MatchActive = 1;
  }

  // Runs one input step with the given keys down. The backend keys go up again afterwards, but
  // InputStates keeps its values until the next UpdateInput, so Hold({}) is how a test shows a
  // release or lets pending mouse movement take effect.
  void Hold(std::initializer_list<int> keys) {
    for (int k : keys) backend.SetKey(k, true);
    game::UpdateInput(g);
    game::ApplyControls(g);
    for (int k : keys) backend.SetKey(k, false);
  }
};

TEST_F(MatchScreenTest, InputStatesFollowAnyOfTheThreeKeySlots) {
  // States no action reads follow their keys all the same.
  constexpr int kSpareState = 20, kUnboundState = 30;
  // Index 2 is the third slot. The fixture fills slot 0 alone, so a 1 here proves that the later
  // slots are read too.
  g.KeyAssignment[kSpareState][2] = 90;
  backend.SetKey(90, true);
  backend.SetKey(kW, true);
  game::UpdateInput(g);
  EXPECT_EQ(g.InputStates[kSpareState], 1);
  EXPECT_EQ(g.InputStates[game::kP1Forward], 1);
  EXPECT_EQ(g.InputStates[game::kP1Back], 0);
  EXPECT_EQ(g.InputStates[kUnboundState], 0);  // no key assigned
  backend.SetKey(90, false);
  game::UpdateInput(g);
  EXPECT_EQ(g.InputStates[kSpareState], 0);
}

// Back wins over forward when both are held. Angle 0 faces up the screen, towards smaller y, so
// Speed -4 carries y from 300 to 304.
TEST_F(MatchScreenTest, ForwardAndBackTogetherWalkBackwards) {
  world::Tplayer& p1 = Place(1, 300, 300, 0);
  Hold({kW, kS});
  EXPECT_EQ(p1.Walking, 1);
  EXPECT_EQ(p1.Speed, -4);
  // ApplyControls sets Walking and Speed; the walk itself shows in the position after Update.
  p1.Update(g);
  EXPECT_NEAR(p1.y, 304, 1e-9);

  Hold({kW});  // back released: forward again
  EXPECT_EQ(p1.Speed, 4);
  EXPECT_EQ(p1.Walking, 1);
  Hold({});
  EXPECT_EQ(p1.Walking, 0);
}

// One step turns by ksensitivity, 5 degrees here, and the angle wraps at 360: 2 - 5 gives 357, and
// 357 + 5 gives 2 again.
TEST_F(MatchScreenTest, KeysTurnPlayerOneByKsensitivity) {
  world::Tplayer& p1 = Place(1, 300, 300, 2);
  Hold({kH});
  EXPECT_EQ(p1.Angle, 357);
  // Naming a key twice is still one press; two turns would end at 7.
  Hold({kK, kK});
  EXPECT_EQ(p1.Angle, 2);
}

// Unlike walking, a side step changes the position within ApplyControls, so no Update is needed.
// At angle 90 the player's left is up the screen, hence dy of -2 for A.
TEST_F(MatchScreenTest, SideStepsMoveTwoPixelsAcrossTheFacing) {
  struct Case {
    int player, angle, key;
    double dx, dy;
  } cases[] = {{1, 0, kD, 2, 0},
               {1, 0, kA, -2, 0},
               {1, 90, kA, 0, -2},
               {2, 90, kRight, 0, 2},
               {2, 0, kLeft, -2, 0}};
  for (const Case& c : cases) {
    // Both players are cleared, or player 1 from an earlier case would stand at the spot where
    // player 2 is placed and could block its step.
    g.world.players[1].reset();
    g.world.players[2].reset();
    world::Tplayer& p = Place(c.player, 300, 300, c.angle);
    Hold({c.key});
    EXPECT_NEAR(p.x, 300 + c.dx, 1e-9) << c.player << " " << c.angle;
    EXPECT_NEAR(p.y, 300 + c.dy, 1e-9) << c.player << " " << c.angle;
  }
}

TEST_F(MatchScreenTest, SideStepsAreStoppedByWallsAndTheOtherPlayer) {
  Wall(345, 0, 350, 479);  // just right of player 1's test square
  world::Tplayer& p1 = Place(1, 305, 100, 0);
  Hold({kD});
  EXPECT_EQ(p1.x, 305);

  // The players are 41 apart in x. A step of 2 to the right would leave 39, so it is refused whole
  // and x stays at exactly 200.
  world::Tplayer& p2 = Place(2, 200, 300, 0);
  Place(1, 241, 300, 0);
  Hold({kRight});
  EXPECT_EQ(p2.x, 200);
}

TEST_F(MatchScreenTest, BotOrDeathLeavesPlayerOneToOthers) {
  world::Tplayer& p1 = Place(1, 300, 300, 0);
  g.settings.p1bot = 1;
  Hold({kW, kD, kH});
  EXPECT_EQ(p1.Walking, 0);
  EXPECT_EQ(p1.x, 300);
  EXPECT_EQ(p1.Angle, 0);
  // The bot setting goes back to 0 so that death is the one reason left for the keys to be
  // ignored.
  g.settings.p1bot = 0;
  p1.Alive = 0;
  Hold({kW, kD, kH});
  EXPECT_EQ(p1.Walking, 0);
  EXPECT_EQ(p1.Angle, 0);
}

// The expected turns fit dx / (16 - sensitivity): at 10 the divisor is 6, so -5 gives 0 and -13
// gives -2, where rounding down would give -1 and -3. At 1 the divisor is 15 and 29 gives 1.
TEST_F(MatchScreenTest, MouseTurnDividesByTheSensitivityTruncatingTowardZero) {
  struct Case {
    int sensitivity, dx, turn;
  } cases[] = {{15, 1, 1},  {15, -1, -1}, {15, 7, 7},    {10, 5, 0},
               {10, -5, 0}, {10, 6, 1},   {10, -13, -2}, {1, 29, 1}};
  for (const Case& c : cases) {
    // Placing the player anew puts the angle back to 100, so the turns of the cases do not add up.
    world::Tplayer& p2 = Place(2, 300, 300, 100);
    g.settings.msensitivity = static_cast<int16_t>(c.sensitivity);
    backend.MoveMouse(c.dx);
    Hold({});
    EXPECT_EQ(p2.Angle, 100 + c.turn) << c.sensitivity << " " << c.dx;
  }
}

// The movement has to be used up even when it turns nobody. Left in place, the 30 would pile up
// and swing player 2 round once it is alive again.
TEST_F(MatchScreenTest, DeadPlayerTwoStillHasTheCursorRecentred) {
  world::Tplayer& p2 = Place(2, 300, 300, 100);
  p2.Alive = 0;
  g.settings.msensitivity = 15;
  backend.MoveMouse(30);
  Hold({kUp});
  EXPECT_EQ(p2.Angle, 100);
  EXPECT_EQ(backend.TakeMouseOffsetX(), 0);
  EXPECT_EQ(p2.Walking, 1);  // the walk keys still reach the record
}

// Type 2 leaves the camera where it stands, type 1 follows, and type 0 puts it back at the origin.
// For the player at (100, 50) the result agrees with 300 - 100 = 200 and 220 - 50 = 170.
TEST_F(MatchScreenTest, CameraFollowsPlayerTwoOnlyWithTypeOne) {
  Place(2, 100, 50, 0);
  // 7 is a value that neither following nor resetting gives here, so finding it again means the
  // camera was not touched.
  g.world.CameraX = g.world.CameraY = 7;
  g.settings.cameratype = 2;
  app::UpdateCamera(g);
  EXPECT_EQ(g.world.CameraX, 7);
  g.settings.cameratype = 1;
  app::UpdateCamera(g);
  EXPECT_EQ(g.world.CameraX, 200);
  EXPECT_EQ(g.world.CameraY, 170);
  g.settings.cameratype = 0;
  app::UpdateCamera(g);
  EXPECT_EQ(g.world.CameraX, 0);
  EXPECT_EQ(g.world.CameraY, 0);
}

// Pixels inside a rectangle of the back surface that pass a test.
template <class Test>
int CountPixels(const platform::Surface& s, int x0, int y0, int x1, int y1, Test test) {
  // x1 and y1 are exclusive, so rows 3 to 13 and rows 13 to 23 share no pixel.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(s.PixelAt(x, y)) ? 1 : 0;
  return n;
}

// Text is blended at its edges: judge the hue, not exact values.
bool Reddish(platform::Pixel16 p) {
  // A 5-6-5 pixel has six bits of green; halving brings it to the 0 to 31 range of red. White
  // gives 31 - 31 = 0 and does not count as red.
  const int r = (p >> 11) & 31, g = ((p >> 5) & 63) / 2;
  return r - g >= 8;
}
bool Greyish(platform::Pixel16 p) {
  // The limit of 24 keeps the white background out, while black and dark grey pass. The tolerance
  // of 1 covers the bit of green lost in halving.
  const int r = (p >> 11) & 31, g = ((p >> 5) & 63) / 2, b = p & 31;
  return r < 24 && std::abs(r - g) <= 1 && std::abs(r - b) <= 1;
}

constexpr platform::Pixel16 kRed16 = 0xF800;
constexpr platform::Pixel16 kWhite16 = 0xFFFF;
bool White(platform::Pixel16 p) { return p == kWhite16; }

TEST_F(MatchScreenTest, HudLifeLineTurnsRedAtTwentyFive) {
  // The line turns red at 25 and below, and also for a dead player with full health.
  struct Case {
    int health;
    bool alive, red;
  } cases[] = {{26, true, false}, {25, true, true}, {-10, true, true}, {100, false, true}};
  for (const Case& c : cases) {
    world::Tplayer& p1 = Place(1, 300, 300, 0);
    Place(2, 100, 100, 0);
    p1.Health = static_cast<int16_t>(c.health);
    p1.Alive = c.alive ? 1 : 0;
    // White is neither Reddish nor Greyish, so what is counted below was drawn by DrawHud.
    g.surface.Fill(kWhite16);
    app::DrawHud(g);
    const int red = CountPixels(g.surface, 0, 3, 150, 13, Reddish);
    const int black = CountPixels(g.surface, 0, 3, 150, 13, Greyish);
    EXPECT_EQ(red > 0, c.red) << c.health;
    EXPECT_EQ(black > 0, !c.red) << c.health;
    // The armour line is always in the HUD colour.
    EXPECT_EQ(CountPixels(g.surface, 0, 13, 150, 23, Reddish), 0);
    EXPECT_GT(CountPixels(g.surface, 0, 13, 150, 23, Greyish), 0);
  }
}

TEST_F(MatchScreenTest, HudHidesTheBotsBlockOutsideReplays) {
  Place(1, 300, 300, 0);
  Place(2, 100, 100, 0);
  struct Case {
    int bot, replaying;
    bool shown;
  } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}};
  for (const Case& c : cases) {
    g.settings.p1bot = static_cast<uint8_t>(c.bot);
    g.Replaying = static_cast<uint8_t>(c.replaying);
    g.surface.Fill(kWhite16);
    app::DrawHud(g);
    // Any pixel that is no longer white means player 1's block was drawn.
    EXPECT_EQ(CountPixels(g.surface, 0, 0, 300, 50, White) < 300 * 50, c.shown) << c.bot;
    EXPECT_LT(CountPixels(g.surface, 580, 0, 640, 50, White), 60 * 50);  // player 2's
  }
  // The last case left the bot's block visible through the replay, so an untouched band shows that
  // gameinfo alone hides both blocks.
  g.settings.gameinfo = 0;
  g.surface.Fill(kWhite16);
  app::DrawHud(g);
  EXPECT_EQ(CountPixels(g.surface, 0, 0, 640, 50, White), 640 * 50);
}

TEST_F(MatchScreenTest, DeathAnimationHoldsItsLastFrameUntilGibbed) {
  // Two 10x10 frames: the first green, the second blue.
  platform::Picture& die = *g.images.Find("pl1die2");
  // Frames in a row are separated by one spare column: 10 + 1 + 10 = 21. At a width of 20 the
  // second frame would not fit.
  die.NewImage(21, 10);
  for (int x = 0; x < 21; ++x)
    for (int y = 0; y < 10; ++y)
      die.SetPixel(x, y, x < 10 ? platform::MakeColor(0, 255, 0) : platform::MakeColor(0, 0, 255));
  die.SetPatternSize(10, 10);
  die.Restore();
  g.models[1].die2x = 10;
  g.models[1].die2y = 10;
  world::Tplayer& p1 = Place(1, 100, 100, 0);
  p1.Alive = 0;
  p1.DeathVariant = 2;
  // Counter 2 still shows the first frame, 3 the second, and 80 stays on it instead of running
  // past the end. The body is drawn down to health -51; at -52, or with the gibbed flag set, the
  // black fill remains.
  struct Case {
    int counter, health, gibbed;
    platform::Pixel16 centre;
  } cases[] = {{2, 0, 0, 0x07E0},    {3, 0, 0, 0x001F}, {80, 0, 0, 0x001F},
               {80, -51, 0, 0x001F}, {80, -52, 0, 0},   {80, 0, 1, 0}};
  for (const Case& c : cases) {
    p1.AnimCounter = c.counter;
    p1.Health = static_cast<int16_t>(c.health);
    g.world.Gibbed1 = static_cast<uint8_t>(c.gibbed);
    g.surface.Fill(0);
    app::DrawDeathAnimations(g);
    // The point 20 right of and below the player's position lies inside the drawn frame.
    EXPECT_EQ(g.surface.PixelAt(120, 120), c.centre) << c.counter << " " << c.health;
  }
}

// The result tells whether the key was used. F7, F8 and F6 choose types 1, 2 and 0; F6 comes last
// so that its 0 is a visible change.
TEST_F(MatchScreenTest, GlobalKeysSetTheCameraOnlyDuringAMatch) {
  g.MatchActive = 0;
  EXPECT_FALSE(app::HandleGlobalKey(g, 118));
  EXPECT_EQ(g.settings.cameratype, 0);
  g.MatchActive = 1;
  EXPECT_TRUE(app::HandleGlobalKey(g, 118));
  EXPECT_EQ(g.settings.cameratype, 1);
  EXPECT_TRUE(app::HandleGlobalKey(g, 119));
  EXPECT_EQ(g.settings.cameratype, 2);
  EXPECT_TRUE(app::HandleGlobalKey(g, 117));
  EXPECT_EQ(g.settings.cameratype, 0);
  EXPECT_FALSE(app::HandleGlobalKey(g, 65));
}

TEST_F(MatchScreenTest, MatchKeys) {
  world::Tplayer& p1 = Place(1, 300, 300, 0);
  // The weapon needs to be owned and loaded for the weapon key below to have something to switch
  // to.
  p1.OwnedWeapons[4] = 1;
  p1.Ammo[4] = 5;
  // The first F3 overwrites BackgroundPattern with -1, so the 3 that the second press restores has
  // to be kept elsewhere, as it is in MapBackgroundPattern.
  g.world.map->BackgroundPattern = 3;
  g.world.map->MapBackgroundPattern = 3;

  app::HandleMatchKey(g, 114);  // F3
  EXPECT_EQ(g.world.map->BackgroundPattern, -1);
  app::HandleMatchKey(g, 114);
  EXPECT_EQ(g.world.map->BackgroundPattern, 3);
  app::HandleMatchKey(g, 113);  // F2
  EXPECT_EQ(g.settings.gameinfo, 0);
  app::HandleMatchKey(g, kU);
  EXPECT_EQ(p1.CurrentWeapon, 4);
  EXPECT_EQ(p1.FireDelay, 27);

  struct Case {
    int key;
    uint16_t state;
  } cases[] = {{192, game::gsConsole}, {112, game::gsStatistics}, {27, game::gsMainMenu}};
  for (const Case& c : cases) {
    // Each key is judged from the match state, since the one before has moved the game to another
    // screen.
    g.GameState = game::gsMatch;
    app::HandleMatchKey(g, c.key);
    EXPECT_EQ(g.GameState, c.state) << c.key;
  }
}

TEST_F(MatchScreenTest, ScreenshotIsA24BitBmpOfTheBackSurface) {
  g.surface.Fill(platform::ToPixel16(platform::MakeColor(0, 0, 255)));
  // BMP rows run from the bottom up and pixels are stored blue, green, red. This pixel therefore
  // opens the data as 0, 0, 255, and its blue neighbour follows as 255, 0, 0.
  g.surface.FillRect({0, 479, 1, 480}, kRed16);  // bottom-left: first in the file
  const std::string name = app::TakeScreenshot(g);
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name.substr(name.size() - 4), ".bmp");
  const std::vector<uint8_t> bmp = ReadFile(folder.Root() + "/" + name);
  // 54 bytes of headers, then rows of 1920 bytes. That is a multiple of 4, so the rows need no
  // padding.
  ASSERT_EQ(bmp.size(), 54u + 640 * 480 * 3);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[28], 24);
  EXPECT_EQ(bmp[18] | bmp[19] << 8, 640);
  EXPECT_EQ(bmp[22] | bmp[23] << 8, 480);
  EXPECT_EQ(bmp[54 + 0], 0);    // blue of the red pixel
  EXPECT_EQ(bmp[54 + 2], 255);  // its red
  EXPECT_EQ(bmp[54 + 3], 255);  // the next pixel is blue
  EXPECT_EQ(bmp[54 + 5], 0);
}

TEST_F(MatchScreenTest, ScreenshotReportsAFolderItCannotWrite) {
  // The folder does not exist, so the file cannot be created, and the empty name is how the caller
  // learns of it.
  game::TGameform other(backend, folder.Root() + "/missing/folder");
  EXPECT_EQ(app::TakeScreenshot(other), "");
}

}  // namespace
}  // namespace players_test
