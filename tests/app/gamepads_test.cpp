// Two controllers drive the two players through the back end's pad
// interface; one controller leaves the joystick states alone; controllers
// come and go during a match.
#include "app/gamepads.h"

#include <gtest/gtest.h>

#include <string>

#include "app/screens.h"
#include "game/gameform.h"
#include "headless_run.h"
#include "platform/text_codec.h"

namespace {

using testing_support::Headless;
using testing_support::RunHeadless;
using testing_support::TestDataDir;

// Each test runs the real game headless, sets what a controller reports on the back end, passes
// the matching event straight to the game and compares snapshots of the players. Sticks and
// triggers are state that later frames read, so their effect shows only after another frame has
// run, while a button press has acted by the time its call returns. Play starts the match and
// calls the test's lambda after each frame from the tenth on; most results are carried out in
// captured variables and compared when the run is over.
platform::PadState Pad(int move_x, int move_y, double turn, bool fire) {
  platform::PadState p;
  p.connected = true;
  p.move_x = move_x;
  p.move_y = move_y;
  p.turn = turn;
  p.fire = fire;
  return p;
}

// The event skips the back end's queue, so a caller can read the new weapon, menu row or GameState
// on the next line. No release follows.
void Press(game::TGameform& g, int pad, platform::PadButton button) {
  platform::Event e;
  e.type = platform::Event::Type::PadDown;
  e.pad = pad;
  e.button = button;
  app::HandlePadEvent(g, e);
}

// The back end's state changes before the event is handled, so code reached from the event already
// finds the new state. When unplugging, the state argument is ignored and a default PadState is
// stored.
void Plug(game::TGameform& g, int pad, const platform::PadState& state, bool in) {
  Headless(g).SetPad(pad, in ? state : platform::PadState());
  platform::Event e;
  e.type = in ? platform::Event::Type::PadAdded : platform::Event::Type::PadRemoved;
  e.pad = pad;
  app::HandlePadEvent(g, e);
}

struct PlayerSeen {
  double x = 0, y = 0;
  int angle = 0, weapon = 0, ammo = 0;
};

PlayerSeen See(const game::TGameform& g, int n) {
  const world::Tplayer& p = *g.world.Player(n);
  // Ammo is that of the weapon in hand, so two snapshots compare only while the player keeps the
  // same weapon.
  return {p.x, p.y, p.Angle, p.CurrentWeapon, p.Ammo[p.CurrentWeapon]};
}

// Arena, players far apart facing right, all weapons; `drive` runs after
// every frame from frame 10 on, with the frame number.
void Play(const std::function<void(game::TGameform&, int)>& drive, int frames = 40) {
  TestDataDir dir;
  const std::string script =
      "1 start arena.kmp\n2 console p1bot 0\n2 console ksensitivity 5\n"
      "2 console msensitivity 10\n2 console giveall 1\n2 console giveall 2\n"
      "3 place 1 100 220 90\n3 place 2 400 300 90\n";
  // This count starts at 1 while script frames start at 0, so the first call of drive, with 10,
  // comes after script frame 9, well past the placing in frame 3.
  int frame = 0;
  RunHeadless(dir, script, frames, [&](game::TGameform& g) {
    if (++frame >= 10) drive(g, frame);
  });
}

TEST(Gamepads, TwoControllersEachDriveTheirPlayer) {
  PlayerSeen p1_before, p2_before, p1_after, p2_after;
  Play([&](game::TGameform& g, int frame) {
    if (frame == 10) {
      Plug(g, 0, Pad(0, -1, 1.0, false), true);  // forward, turning right
      Plug(g, 1, Pad(1, 0, 1.0, false), true);   // side-step right, turning right
      // Taken after plugging in but before a frame has read the sticks, so this is still the
      // starting position.
      p1_before = See(g, 1);
      p2_before = See(g, 2);
    }
    if (frame == 12) {
      p1_after = See(g, 1);
      p2_after = See(g, 2);
    }
  });
  // The controllers set after frame 10 are read in frames 11 and 12, so two frames of turning lie
  // between the snapshots: 2 * 5 = 10 for player 1 and 2 * 6 = 12 for player 2.
  EXPECT_EQ(p1_after.angle, p1_before.angle + 2 * 5) << "ksensitivity 5 a frame";
  EXPECT_EQ(p2_after.angle, p2_before.angle + 2 * 6)
      << "full tilt is 36 pixels: 6 at msensitivity 10";
  EXPECT_NE(p1_after.x, p1_before.x);
  EXPECT_GT(p2_after.y, p2_before.y) << "facing right, a step right goes down";
  // Player 2 turns while side-stepping, so the step is not exactly vertical; the tolerance takes
  // up that small drift.
  EXPECT_NEAR(p2_after.x, p2_before.x, 1.0);
}

TEST(Gamepads, TriggersFireAndButtonsChangeWeaponsAndOpenTheMenu) {
  PlayerSeen p1, p2;
  // No expected result equals these starting values of -1 for the fire state, so a run that never
  // reached frame 21 would fail.
  int weapon1 = -1, weapon2 = -1, state = 0, mouse_fire_after = -1;
  Play([&](game::TGameform& g, int frame) {
    if (frame == 10) {
      Plug(g, 0, Pad(0, 0, 0, true), true);
      Plug(g, 1, Pad(0, 0, 0, true), true);
      p1 = See(g, 1);
      p2 = See(g, 2);
    }
    if (frame == 20) {
      EXPECT_LT(See(g, 1).ammo, p1.ammo);
      EXPECT_LT(See(g, 2).ammo, p2.ammo);
      // Only the state changes and no event is sent: frame 21 has to notice the released trigger
      // by reading the pad, which is why MouseFire is looked at one frame later.
      Headless(g).SetPad(1, Pad(0, 0, 0, false));
    }
    if (frame == 21) mouse_fire_after = g.MouseFire;
    if (frame == 22) {
      Press(g, 0, platform::kPadB);
      Press(g, 1, platform::kPadY);
      weapon1 = g.world.Player(1)->CurrentWeapon;
      weapon2 = g.world.Player(2)->CurrentWeapon;
      // Start comes last because it leaves the match, and the weapon buttons have to be tried
      // while the match is on.
      Press(g, 1, platform::kPadStart);
      state = g.GameState;
    }
  });
  EXPECT_EQ(mouse_fire_after, 0) << "releasing the trigger stops player 2's fire";
  EXPECT_NE(weapon1, p1.weapon);
  EXPECT_NE(weapon2, p2.weapon);
  EXPECT_EQ(state, game::gsMainMenu);
}

TEST(Gamepads, OneControllerLeavesTheJoystickStatesAlone) {
  PlayerSeen before, after;
  int weapon = -1;
  uint16_t state = 0;
  Play([&](game::TGameform& g, int frame) {
    if (frame == 10) {
      // The only controller pushes forward, turns and fires at once. Player 1 faces right, so a
      // forward step would show in x.
      Plug(g, 0, Pad(0, -1, 1.0, true), true);
      before = See(g, 1);
    }
    if (frame == 14) {
      after = See(g, 1);
      // Pressed after the second snapshot, so a weapon change could not disturb the ammo
      // comparison.
      Press(g, 0, platform::kPadB);
      weapon = g.world.Player(1)->CurrentWeapon;
      Press(g, 0, platform::kPadStart);
      state = g.GameState;
    }
  });
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.angle, before.angle);
  EXPECT_EQ(after.ammo, before.ammo);
  EXPECT_EQ(weapon, before.weapon);
  EXPECT_EQ(state, game::gsMatch);
}

TEST(Gamepads, UnpluggedMidMatchStopsDrivingAndSaysSo) {
  int mouse_fire = -1, angle_at_unplug = 0, angle_later = 0;
  std::string notice;
  Play(
      [&](game::TGameform& g, int frame) {
        if (frame == 10) {
          // An idle first controller makes up the pair; with a single one the players would not be
          // driven at all.
          Plug(g, 0, Pad(0, 0, 0, false), true);
          Plug(g, 1, Pad(0, 0, 1.0, true), true);
        }
        if (frame == 15) {
          Plug(g, 1, platform::PadState(), false);
          // Read before another frame runs, so it is the removal event itself that has to let go
          // of the held trigger.
          mouse_fire = g.MouseFire;
          notice = app::ScreensOf(g).notice.text;
          angle_at_unplug = g.world.Player(2)->Angle;
        }
        if (frame == 20) angle_later = g.world.Player(2)->Angle;
        // Plugged in after frame 21 has run, so frames 22 and 23 turn the player: 2 * 6 = 12 past
        // the angle seen at frame 20.
        if (frame == 21) Plug(g, 1, Pad(0, 0, 1.0, false), true);  // back again
        if (frame == 23) {
          EXPECT_EQ(g.world.Player(2)->Angle, angle_later + 2 * 6);
        }
      },
      25);
  EXPECT_EQ(mouse_fire, 0);
  EXPECT_EQ(notice, platform::Cp1251("контроллер 2 отключён"));
  EXPECT_EQ(angle_later, angle_at_unplug);
}

TEST(Gamepads, MenusAreWalkedWithTheDpad) {
  TestDataDir dir;
  uint16_t state = 0;
  int item = 0;
  RunHeadless(dir, "", 3, [&](game::TGameform& g) {
    // A nonzero state means the walk is done, so later frames do not repeat it.
    if (g.GameState != game::gsMainMenu || state) return;
    Press(g, 0, platform::kPadDown);
    item = app::ScreensOf(g).menus.MenuItem;
    // Either controller walks the same menu, and neither has to be plugged in first: pad 0 goes
    // from row 1 to 2, pad 1 goes back to 1 and opens it.
    Press(g, 1, platform::kPadUp);
    Press(g, 1, platform::kPadA);  // the first row: a new game
    state = g.GameState;
  });
  EXPECT_EQ(item, 2) << "down from the first row reaches the second (network play)";
  EXPECT_EQ(state, game::gsNewGame);
}

}  // namespace
