// Menu keys: one table of (screen, row, key, state before) cases with the
// state, row and settings they leave; typing sequences; TypeDigit.
#include <functional>
#include <string>
#include <vector>

#include "app/menus.h"
#include "app/screens.h"
#include "menu_fixture.h"

namespace {

using game::TGameform;

// Windows virtual key codes. Letter and digit keys have the code of the capital letter or digit
// itself, which is why the cases can pass 'X' or '4' directly.
constexpr int kBackspace = 8, kEnter = 13, kEsc = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
              kF1 = 112, kSlash = 191, kBackslash = 220;

// One line of the table: the screen and row to start from, a preparation, one key, and what must
// hold afterwards. State and row are compared for each case, so a key that ought to do nothing is
// written with the same values before and after.
struct KeyCase {
  // Shown with a failure, the only thing that tells which line of the table broke.
  const char* what;
  uint16_t state;
  uint8_t row;
  int key;
  // Runs after the state and row are set and before the key is sent, so it can adjust the menu
  // fields as well as the settings.
  std::function<void(TGameform&)> before;
  uint16_t state_after;
  // Belongs to the screen the key leads to. Leaving a submenu usually selects the row it was
  // opened from: Esc in the player 1 menu gives row 5 of the new-match menu.
  uint8_t row_after;
  // Holds the EXPECT_ calls for what state and row do not show, such as settings, names and
  // bindings.
  std::function<void(const TGameform&)> check;
};

// The runner calls both functions without testing them, and calling an empty std::function throws.
// A case with nothing to prepare or check therefore passes these.
void NoSetup(TGameform&) {}
void NoCheck(const TGameform&) {}
// Fills the two lists side by side, one entry in each. One game found adds row 9 below the eight
// fixed rows, which is where Up from row 1 then wraps to.
void OneLanGame(TGameform& g) {
  g.menu.NetLanAddresses = {"10.0.0.5:27961"};
  // The line for display carries the map's name too. Enter must store the plain address from the
  // other list, which the case for it checks in settings.netaddress.
  g.menu.NetLanLines = {"10.0.0.5:27961  Arena"};
}

// Gives the crosshair rows an upper limit to run into. For 3 patterns the picture is 30 x 10, or
// 300 pixels, cut into 10 x 10 pieces.
void AddCross(TGameform& g, int patterns) {
  platform::Picture& cross = g.images.Add("cross");
  cross.SetImage(10 * patterns, 10, std::vector<platform::ColorRef>(100 * patterns, 0xFFFFFF));
  cross.SetPatternSize(10, 10);
  cross.Restore();
}

const std::vector<KeyCase>& Cases() {
  using namespace app;
  // Built once, on the first call, and handed out by reference. The lambdas capture nothing and
  // work on the game passed to them, so the same table serves a new game for each case.
  static const std::vector<KeyCase> cases = {
      // Main menu: Up and Down wrap over 1..6, the network row included.
      {"main down 1", game::gsMainMenu, 1, kDown, NoSetup, game::gsMainMenu, 2, NoCheck},
      {"main up 3", game::gsMainMenu, 3, kUp, NoSetup, game::gsMainMenu, 2, NoCheck},
      {"main enter 2", game::gsMainMenu, 2, kEnter, NoSetup, game::gsNetwork, 1, NoCheck},
      {"main up 1 wraps", game::gsMainMenu, 1, kUp, NoSetup, game::gsMainMenu, 6, NoCheck},
      {"main down 6 wraps", game::gsMainMenu, 6, kDown, NoSetup, game::gsMainMenu, 1, NoCheck},
      {"main down 3", game::gsMainMenu, 3, kDown, NoSetup, game::gsMainMenu, 4, NoCheck},
      {"main up 4", game::gsMainMenu, 4, kUp, NoSetup, game::gsMainMenu, 3, NoCheck},
      {"main enter 1", game::gsMainMenu, 1, kEnter, NoSetup, game::gsNewGame, 1, NoCheck},
      {"main enter 3", game::gsMainMenu, 3, kEnter, NoSetup, game::gsReplayMenu, 1, NoCheck},
      {"main enter 4", game::gsMainMenu, 4, kEnter, NoSetup, game::gsOptions, 1, NoCheck},
      {"main enter 5", game::gsMainMenu, 5, kEnter, NoSetup, game::gsCredits, 5, NoCheck},
      {"main enter 6 quits", game::gsMainMenu, 6, kEnter, NoSetup, game::gsMainMenu, 6,
       [](const TGameform& g) { EXPECT_TRUE(g.quit_requested); }},
      {"main enter 4 does not quit", game::gsMainMenu, 4, kEnter, NoSetup, game::gsOptions, 1,
       [](const TGameform& g) { EXPECT_FALSE(g.quit_requested); }},
      {"main esc without match", game::gsMainMenu, 4, kEsc, NoSetup, game::gsMainMenu, 4, NoCheck},
      {"main esc back to match", game::gsMainMenu, 4, kEsc, [](TGameform& g) { g.MatchActive = 1; },
       game::gsMatch, 4, NoCheck},

      // Network screen: the LAN search is row 8, the games found follow it;
      // Enter on a game takes its address and moves to "играть за игрока 2".
      {"network down 7", game::gsNetwork, 7, kDown, NoSetup, game::gsNetwork, 8, NoCheck},
      {"network down 8 wraps", game::gsNetwork, 8, kDown, NoSetup, game::gsNetwork, 1, NoCheck},
      {"network up 1 to a game", game::gsNetwork, 1, kUp, OneLanGame, game::gsNetwork, 9, NoCheck},
      {"network enter on a game", game::gsNetwork, 9, kEnter, OneLanGame, game::gsNetwork, 5,
       [](const TGameform& g) { EXPECT_EQ(g.settings.netaddress, "10.0.0.5:27961"); }},
      // New-match menu.
      {"new up 1 wraps", game::gsNewGame, 1, kUp, NoSetup, game::gsNewGame, 7, NoCheck},
      {"new down 7 wraps", game::gsNewGame, 7, kDown, NoSetup, game::gsNewGame, 1, NoCheck},
      {"new esc", game::gsNewGame, 4, kEsc, NoSetup, game::gsMainMenu, 1, NoCheck},
      {"new enter 5", game::gsNewGame, 5, kEnter, NoSetup, game::gsPlayer1Setup, 1, NoCheck},
      {"new enter 6", game::gsNewGame, 6, kEnter, NoSetup, game::gsPlayer2Setup, 1, NoCheck},
      {"new start without map", game::gsNewGame, 7, kEnter,
       [](TGameform& g) { g.menu.MapList = {""}; }, game::gsNewGame, 7,
       [](const TGameform& g) { EXPECT_EQ(g.MatchActive, 0); }},
      {"new enter on a limit row types nothing", game::gsNewGame, 2, kEnter,
       [](TGameform& g) { g.settings.MenuTimeLimit = 7; }, game::gsNewGame, 2,
       [](const TGameform& g) { EXPECT_EQ(g.settings.MenuTimeLimit, 7); }},
      {"new map right", game::gsNewGame, 1, kRight,
       [](TGameform& g) {
         // The index is not set here: a new game starts at 0, and one step right must give 1.
         g.menu.MapList = {"a.kmp", "b.kmp"};
       },
       game::gsNewGame, 1, [](const TGameform& g) { EXPECT_EQ(g.menu.MapIndex, 1); }},
      {"new map right at the end", game::gsNewGame, 1, kRight,
       [](TGameform& g) {
         g.menu.MapList = {"a.kmp", "b.kmp"};
         // Already on the last of two maps, so Right must stay there and not wrap, unlike Up and
         // Down on the rows.
         g.menu.MapIndex = 1;
       },
       game::gsNewGame, 1, [](const TGameform& g) { EXPECT_EQ(g.menu.MapIndex, 1); }},
      {"new map left at 0", game::gsNewGame, 1, kLeft,
       [](TGameform& g) {
         // The other end of the list: at index 0, Left must neither wrap to the last map nor go
         // below 0.
         g.menu.MapList = {"a.kmp", "b.kmp"};
       },
       game::gsNewGame, 1, [](const TGameform& g) { EXPECT_EQ(g.menu.MapIndex, 0); }},
      {"new limit digit typed into both", game::gsNewGame, 3, '4',
       [](TGameform& g) {
         // Different values on purpose. The digit is appended to each number by itself, 1 to 14
         // and 2 to 24; copying one value over the other would show up as two equal numbers.
         g.settings.MenuFragLimit = 1;
         g.settings.fraglimit = 2;
       },
       game::gsNewGame, 3,
       [](const TGameform& g) {
         EXPECT_EQ(g.settings.MenuFragLimit, 14);
         EXPECT_EQ(g.settings.fraglimit, 24);
       }},
      {"new limit tests each value apart", game::gsNewGame, 2, '1',
       [](TGameform& g) {
         // The three-digit limit is judged for each number separately: 5 takes the digit and
         // becomes 51, while 500 is full and stays, although the same key press reaches both.
         g.settings.MenuTimeLimit = 5;
         g.settings.timelimit = 500;
       },
       game::gsNewGame, 2,
       [](const TGameform& g) {
         EXPECT_EQ(g.settings.MenuTimeLimit, 51);
         EXPECT_EQ(g.settings.timelimit, 500);
       }},
      {"new name refuses slash", game::gsNewGame, 4, kSlash,
       [](TGameform& g) { g.menu.RecordDemoName = "a"; }, game::gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, "a"); }},
      {"new name refuses backslash", game::gsNewGame, 4, kBackslash,
       [](TGameform& g) { g.menu.RecordDemoName = "a"; }, game::gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, "a"); }},
      {"new name stops at 21", game::gsNewGame, 4, 'X',
       [](TGameform& g) { g.menu.RecordDemoName = std::string(21, 'a'); }, game::gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, std::string(21, 'a')); }},
      {"new name grows to 21", game::gsNewGame, 4, 'X',
       [](TGameform& g) { g.menu.RecordDemoName = std::string(20, 'a'); }, game::gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, std::string(20, 'a') + "x"); }},
      {"new name backspace at 21", game::gsNewGame, 4, kBackspace,
       [](TGameform& g) { g.menu.RecordDemoName = std::string(21, 'a'); }, game::gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, std::string(20, 'a')); }},

      // Replay menu.
      {"replay esc", game::gsReplayMenu, 5, kEsc, NoSetup, game::gsMainMenu, 3, NoCheck},
      {"replay start without demo", game::gsReplayMenu, 7, kEnter,
       [](TGameform& g) { g.menu.DemoList = {""}; }, game::gsReplayMenu, 7,
       [](const TGameform& g) { EXPECT_EQ(g.Replaying, 0); }},
      {"replay up 1 wraps", game::gsReplayMenu, 1, kUp, NoSetup, game::gsReplayMenu, 7, NoCheck},

      // Player 1 menu.
      {"p1 esc", game::gsPlayer1Setup, 3, kEsc, NoSetup, game::gsNewGame, 5, NoCheck},
      {"p1 down 5 wraps", game::gsPlayer1Setup, 5, kDown, NoSetup, game::gsPlayer1Setup, 1,
       NoCheck},
      {"p1 name typed", game::gsPlayer1Setup, 1, 'Q',
       [](TGameform& g) { g.settings.p1name = std::string(19, 'a'); }, game::gsPlayer1Setup, 1,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1name, std::string(19, 'a') + "q"); }},
      {"p1 name full at 20", game::gsPlayer1Setup, 1, 'Q',
       [](TGameform& g) { g.settings.p1name = std::string(20, 'a'); }, game::gsPlayer1Setup, 1,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1name, std::string(20, 'a')); }},
      {"p1 name backspace", game::gsPlayer1Setup, 1, kBackspace,
       [](TGameform& g) { g.settings.p1name = std::string(20, 'a'); }, game::gsPlayer1Setup, 1,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1name, std::string(19, 'a')); }},
      {"p1 cross up to the pattern count", game::gsPlayer1Setup, 2, kRight,
       [](TGameform& g) {
         // Three patterns allow the values 0 to 3. The highest one equals the pattern count and
         // stands for an empty box, so the step from 2 to 3 must still go through.
         AddCross(g, 3);
         g.settings.p1cross = 2;
       },
       game::gsPlayer1Setup, 2, [](const TGameform& g) { EXPECT_EQ(g.settings.p1cross, 3); }},
      {"p1 cross stops at the pattern count", game::gsPlayer1Setup, 2, kRight,
       [](TGameform& g) {
         // One past the last pattern is the end, and Right stays there.
         AddCross(g, 3);
         g.settings.p1cross = 3;
       },
       game::gsPlayer1Setup, 2, [](const TGameform& g) { EXPECT_EQ(g.settings.p1cross, 3); }},
      {"p1 cross stops at 0", game::gsPlayer1Setup, 2, kLeft,
       [](TGameform& g) {
         // The lower end, where Left must not turn the value negative.
         AddCross(g, 3);
         g.settings.p1cross = 0;
       },
       game::gsPlayer1Setup, 2, [](const TGameform& g) { EXPECT_EQ(g.settings.p1cross, 0); }},
      {"p1 ksensitivity up to 15", game::gsPlayer1Setup, 3, kRight,
       [](TGameform& g) { g.settings.ksensitivity = 14; }, game::gsPlayer1Setup, 3,
       [](const TGameform& g) { EXPECT_EQ(g.settings.ksensitivity, 15); }},
      {"p1 ksensitivity not above 15", game::gsPlayer1Setup, 3, kRight,
       [](TGameform& g) { g.settings.ksensitivity = 15; }, game::gsPlayer1Setup, 3,
       [](const TGameform& g) { EXPECT_EQ(g.settings.ksensitivity, 15); }},
      {"p1 ksensitivity down to 1", game::gsPlayer1Setup, 3, kLeft,
       [](TGameform& g) { g.settings.ksensitivity = 2; }, game::gsPlayer1Setup, 3,
       [](const TGameform& g) { EXPECT_EQ(g.settings.ksensitivity, 1); }},
      {"p1 ksensitivity not below 1", game::gsPlayer1Setup, 3, kLeft,
       [](TGameform& g) { g.settings.ksensitivity = 1; }, game::gsPlayer1Setup, 3,
       [](const TGameform& g) { EXPECT_EQ(g.settings.ksensitivity, 1); }},
      // No model files here: "b-b" does not load, so the menu stays on the
      // model the player wears (stepping onto good ones: tests/reliability).
      {"p1 model right onto one that does not load", game::gsPlayer1Setup, 4, kRight,
       [](TGameform& g) {
         // Two names without model files behind them. Right tries the second, the load fails, and
         // the setting must be back at 0, in step with the model still worn.
         g.ModelList = {"a-a", "b-b"};
         g.settings.p1model = 0;
         // The model in use has its own index beside the setting. Both start at 0, so that the
         // menu and the player agree before the key is pressed.
         g.models[1].index = 0;
       },
       game::gsPlayer1Setup, 4, [](const TGameform& g) { EXPECT_EQ(g.settings.p1model, 0); }},
      {"p1 model right at the end", game::gsPlayer1Setup, 4, kRight,
       [](TGameform& g) {
         // The player is already on the last name, so there is nothing further right to try and
         // the setting keeps its 1.
         g.ModelList = {"a-a", "b-b"};
         g.settings.p1model = 1;
         g.models[1].index = 1;
       },
       game::gsPlayer1Setup, 4, [](const TGameform& g) { EXPECT_EQ(g.settings.p1model, 1); }},
      {"p1 bot left on", game::gsPlayer1Setup, 5, kLeft, NoSetup, game::gsPlayer1Setup, 5,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1bot, 1); }},
      {"p1 bot right off", game::gsPlayer1Setup, 5, kRight,
       [](TGameform& g) { g.settings.p1bot = 1; }, game::gsPlayer1Setup, 5,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1bot, 0); }},

      // Player 2 menu: four rows, the mouse sensitivity, no bot.
      {"p2 esc", game::gsPlayer2Setup, 1, kEsc, NoSetup, game::gsNewGame, 6, NoCheck},
      {"p2 down 4 wraps", game::gsPlayer2Setup, 4, kDown, NoSetup, game::gsPlayer2Setup, 1,
       NoCheck},
      {"p2 msensitivity", game::gsPlayer2Setup, 3, kRight,
       [](TGameform& g) { g.settings.msensitivity = 10; }, game::gsPlayer2Setup, 3,
       [](const TGameform& g) {
         // The third row of this menu changes the mouse value, 10 to 11.
         EXPECT_EQ(g.settings.msensitivity, 11);
         // The keyboard value belongs to the same row of the player 1 menu. It must keep the 0 of
         // a new game, which shows that the two menus do not share the setting.
         EXPECT_EQ(g.settings.ksensitivity, 0);
       }},
      {"p2 cross", game::gsPlayer2Setup, 2, kLeft,
       [](TGameform& g) {
         // Both players choose from the same crosshair picture but keep their choice in separate
         // settings; here p2cross goes from 1 to 0.
         AddCross(g, 3);
         g.settings.p2cross = 1;
       },
       game::gsPlayer2Setup, 2, [](const TGameform& g) { EXPECT_EQ(g.settings.p2cross, 0); }},

      // Options.
      {"options enter 3", game::gsOptions, 3, kEnter, NoSetup, game::gsKeys, 1, NoCheck},
      {"options enter 1 stays", game::gsOptions, 1, kEnter, NoSetup, game::gsOptions, 1, NoCheck},
      {"options esc", game::gsOptions, 2, kEsc, NoSetup, game::gsMainMenu, 4, NoCheck},
      {"options fps off", game::gsOptions, 1, kRight, NoSetup, game::gsOptions, 1,
       [](const TGameform& g) { EXPECT_EQ(g.settings.showfps, 0); }},
      {"options full screen", game::gsOptions, 2, kLeft, NoSetup, game::gsOptions, 2,
       [](const TGameform& g) { EXPECT_EQ(g.menu.FullScreen, 1); }},
      {"options windowed", game::gsOptions, 2, kRight, [](TGameform& g) { g.menu.FullScreen = 1; },
       game::gsOptions, 2, [](const TGameform& g) { EXPECT_EQ(g.menu.FullScreen, 0); }},
      {"options hud backing on", game::gsOptions, 5, kLeft, NoSetup, game::gsOptions, 5,
       [](const TGameform& g) { EXPECT_EQ(g.settings.hudshadow, 1); }},
      {"options hud backing off", game::gsOptions, 5, kRight,
       [](TGameform& g) { g.settings.hudshadow = 1; }, game::gsOptions, 5,
       [](const TGameform& g) { EXPECT_EQ(g.settings.hudshadow, 0); }},
      {"options match clock on", game::gsOptions, 6, kLeft, NoSetup, game::gsOptions, 6,
       [](const TGameform& g) { EXPECT_EQ(g.settings.matchclock, 1); }},
      {"options match clock off", game::gsOptions, 6, kRight,
       [](TGameform& g) { g.settings.matchclock = 1; }, game::gsOptions, 6,
       [](const TGameform& g) { EXPECT_EQ(g.settings.matchclock, 0); }},
      {"options down 5 to the clock", game::gsOptions, 5, kDown, NoSetup, game::gsOptions, 6,
       NoCheck},
      {"options down 6 wraps", game::gsOptions, 6, kDown, NoSetup, game::gsOptions, 1, NoCheck},
      {"options up 1 wraps", game::gsOptions, 1, kUp, NoSetup, game::gsOptions, 6, NoCheck},

      // Key-binding screen.
      {"keys up 1 wraps", game::gsKeys, 1, kUp, NoSetup, game::gsKeys, 19, NoCheck},
      {"keys down 19 wraps", game::gsKeys, 19, kDown, NoSetup, game::gsKeys, 1, NoCheck},
      {"keys enter waits", game::gsKeys, 3, kEnter, NoSetup, game::gsKeys, 3,
       [](const TGameform& g) { EXPECT_EQ(app::ScreensOf(g).menus.WaitingForKey, 1); }},
      {"keys esc leaves", game::gsKeys, 3, kEsc, NoSetup, game::gsOptions, 3, NoCheck},
      {"keys esc while waiting binds esc", game::gsKeys, 1, kEsc,
       [](TGameform& g) { app::ScreensOf(g).menus.WaitingForKey = 1; }, game::gsKeys, 1,
       [](const TGameform& g) {
         // While a key is awaited, Esc is a key like others: it is bound to the row's action, and
         // the screen stays open on the same row.
         EXPECT_EQ(g.KeyAssignment[game::kP1Forward][0], kEsc);
         // One key ends the waiting, so the next Esc leaves the screen again.
         EXPECT_EQ(app::ScreensOf(g).menus.WaitingForKey, 0);
       }},
      {"keys enter while waiting binds enter", game::gsKeys, 8, kEnter,
       [](TGameform& g) { app::ScreensOf(g).menus.WaitingForKey = 1; }, game::gsKeys, 8,
       [](const TGameform& g) {
         // Row 8 with Enter, which would otherwise begin to wait; here it must be stored as the
         // binding and end the wait.
         EXPECT_EQ(g.KeyAssignment[game::kP1ChangeWeapon][0], kEnter);
         EXPECT_EQ(app::ScreensOf(g).menus.WaitingForKey, 0);
       }},
      {"keys down while waiting binds down", game::gsKeys, 14, kDown,
       [](TGameform& g) { app::ScreensOf(g).menus.WaitingForKey = 1; }, game::gsKeys, 14,
       [](const TGameform& g) { EXPECT_EQ(g.KeyAssignment[game::kP2StepRight][0], kDown); }},
      {"keys player 2 forward", game::gsKeys, 9, 'Z',
       [](TGameform& g) { app::ScreensOf(g).menus.WaitingForKey = 1; }, game::gsKeys, 9,
       [](const TGameform& g) { EXPECT_EQ(g.KeyAssignment[game::kP2Forward][0], 'Z'); }},
      {"keys shown-only row drops the key", game::gsKeys, 15, 'Z',
       [](TGameform& g) {
         // This row can be made to wait, but it has no binding to change: the key is swallowed.
         app::ScreensOf(g).menus.WaitingForKey = 1;
         // A known value put in beforehand, so that the check can tell an untouched binding from
         // one that was overwritten.
         g.KeyAssignment[game::kP2FireShown][0] = 1;
       },
       game::gsKeys, 15,
       [](const TGameform& g) {
         EXPECT_EQ(g.KeyAssignment[game::kP2FireShown][0], 1);
         // Even a dropped key ends the waiting; otherwise the screen would go on swallowing keys.
         EXPECT_EQ(app::ScreensOf(g).menus.WaitingForKey, 0);
       }},
      {"keys mouse row drops the key", game::gsKeys, 11, 'Z',
       [](TGameform& g) { app::ScreensOf(g).menus.WaitingForKey = 1; }, game::gsKeys, 11,
       [](const TGameform& g) {
         // Searches the first key of each input state, since a wrong row-to-action mapping could
         // have stored the 'Z' under some other action.
         for (int s = 0; s < game::kInputStates; ++s) EXPECT_NE(g.KeyAssignment[s][0], 'Z');
       }},

      // Credits and statistics.
      {"credits esc", game::gsCredits, 5, kEsc, NoSetup, game::gsMainMenu, 5, NoCheck},
      {"credits enter nothing", game::gsCredits, 5, kEnter, NoSetup, game::gsCredits, 5, NoCheck},
      {"stats f1 during match", game::gsStatistics, 2, kF1, [](TGameform& g) { g.MatchActive = 1; },
       game::gsMatch, 2, NoCheck},
      {"stats f1 after match", game::gsStatistics, 2, kF1, NoSetup, game::gsStatistics, 2, NoCheck},
      {"stats esc after match", game::gsStatistics, 2, kEsc, NoSetup, game::gsMainMenu, 2, NoCheck},
      {"stats esc during match", game::gsStatistics, 2, kEsc,
       [](TGameform& g) { g.MatchActive = 1; }, game::gsStatistics, 2, NoCheck},
  };
  return cases;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own, which also becomes
// part of their data folder's name.
class MenuKeyTest : public menutest::MenuTest {};

TEST_F(MenuKeyTest, EachCaseLeavesItsStateRowAndSettings) {
  for (const KeyCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // A new backend and game for each case, so no setting, binding or quit request carries over to
    // the next. Only the data folder from the fixture is shared; the fixture's own game stays out
    // of this test.
    platform::HeadlessBackend backend_for_case;
    TGameform game(backend_for_case, dir);
    game.GameState = c.state;
    app::ScreensOf(game).menus.MenuItem = c.row;
    // Comes after the state and row, as some preparations set the waiting flag on the same menu
    // object.
    c.before(game);
    app::HandleMenuKey(game, c.key, 0);
    // EXPECT_ and not ASSERT_, so one failing case does not hide the ones behind it.
    EXPECT_EQ(game.GameState, c.state_after);
    EXPECT_EQ(app::ScreensOf(game).menus.MenuItem, c.row_after);
    c.check(game);
  }
}

// Types the keys one by one on the current screen and row.
void Type(TGameform& g, std::initializer_list<int> keys, int shift = 0) {
  // The shift state goes with each key of the call, so text that mixes shifted and plain keys has
  // to be typed in several calls.
  for (int key : keys) app::HandleMenuKey(g, key, shift);
}

TEST_F(MenuKeyTest, TimeLimitTakesThreeDigitsAtMost) {
  g.GameState = game::gsNewGame;
  app::ScreensOf(g).menus.MenuItem = 2;
  // Both numbers start at 0 and grow 1, 12, 123. One is the menu's value and one the setting, and
  // typing must keep them in step.
  Type(g, {'1', '2', '3'});
  EXPECT_EQ(g.settings.MenuTimeLimit, 123);
  EXPECT_EQ(g.settings.timelimit, 123);
  // A fourth digit is dropped; it neither makes 1234 nor pushes out the first digit.
  Type(g, {'4'});
  EXPECT_EQ(g.settings.MenuTimeLimit, 123);
  // Backspace divides by ten without remainder: 123 becomes 12 in both numbers.
  Type(g, {kBackspace});
  EXPECT_EQ(g.settings.MenuTimeLimit, 12);
  EXPECT_EQ(g.settings.timelimit, 12);
  // One press more than there are digits: 12, 1, 0, and still 0.
  Type(g, {kBackspace, kBackspace, kBackspace});
  EXPECT_EQ(g.settings.MenuTimeLimit, 0);
}

TEST_F(MenuKeyTest, RecordingNameIsTypedWithShift) {
  g.GameState = game::gsNewGame;
  app::ScreensOf(g).menus.MenuItem = 4;
  // Codes are those of capital letters, but without shift the name receives small ones.
  Type(g, {'D', 'U', 'E', 'L'});
  // The minus key of the main block; with shift it types an underscore.
  Type(g, {189}, platform::kShiftFlag);
  Type(g, {'1'});
  EXPECT_EQ(g.menu.RecordDemoName, "duel_1");
  // Up is code 38, which is also the character code of the ampersand. It must be taken as a
  // movement, so the row changes from 4 to 3 and the name stays as it was.
  Type(g, {kUp});  // moves, types nothing
  EXPECT_EQ(app::ScreensOf(g).menus.MenuItem, 3);
  EXPECT_EQ(g.menu.RecordDemoName, "duel_1");
}

TEST_F(MenuKeyTest, FromMainMenuToAMatchSetUpAndBack) {
  // Nothing is set up here: the test relies on a new game opening on the main menu with row 1
  // selected.
  Type(g, {kEnter});  // new match
  // ASSERT_, because the keys that follow would mean something else on another screen.
  ASSERT_EQ(g.GameState, game::gsNewGame);
  // Two steps down from row 1 reach row 3, and the digit is appended to 0.
  Type(g, {kDown, kDown, '3'});  // frag limit 3
  EXPECT_EQ(g.settings.MenuFragLimit, 3);
  // From row 3 two steps down to row 5, the entry for player 1.
  Type(g, {kDown, kDown, kEnter});  // player 1
  ASSERT_EQ(g.GameState, game::gsPlayer1Setup);
  // The player menu opens on row 1, so a single Up wraps to row 5, the bot row, where Left means
  // on.
  Type(g, {kUp, kLeft});  // bot on
  EXPECT_EQ(g.settings.p1bot, 1);
  Type(g, {kEsc});
  EXPECT_EQ(g.GameState, game::gsNewGame);
  // Back on the row the player menu was opened from, so Enter would open it again.
  EXPECT_EQ(app::ScreensOf(g).menus.MenuItem, 5);
  Type(g, {kEsc});
  EXPECT_EQ(g.GameState, game::gsMainMenu);
  // The next Esc goes up one more level and selects the main menu's entry for a new match, again
  // the row the way in began with.
  EXPECT_EQ(app::ScreensOf(g).menus.MenuItem, 1);
}

// A key and a number before and after it, for calling TypeDigit by itself without a game or a
// screen.
struct DigitCase {
  int key, before, after;
};

TEST(TypeDigit, BackspaceDividesDigitsAppendOthersNothing) {
  // Digits give n * 10 + digit, so 9 on 12 makes 129, and Backspace gives n / 10, so 7 falls to 0
  // and 0 stays. Other codes leave the number alone; that includes 96, so digits from the keypad
  // are not taken.
  const DigitCase cases[] = {
      {'0', 0, 0},        {'7', 0, 7},        {'9', 12, 129},   {kBackspace, 123, 12},
      {kBackspace, 7, 0}, {kBackspace, 0, 0}, {kEnter, 12, 12}, {96, 12, 12} /* keypad 0 */,
      {'A', 5, 5},        {kLeft, 5, 5},
  };
  for (const DigitCase& c : cases) {
    // TypeDigit changes the number through a reference, so it works on a copy and the case keeps
    // its starting value for the failure message.
    int n = c.before;
    app::TypeDigit(c.key, n);
    EXPECT_EQ(n, c.after) << c.key << " on " << c.before;
  }
}

}  // namespace
