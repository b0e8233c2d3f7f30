// Menu keys: one table of (screen, row, key, state before) cases with the
// state, row and settings they leave; typing sequences; TypeDigit.
#include <functional>
#include <string>
#include <vector>

#include "app/menus.h"
#include "menu_fixture.h"

namespace {

using app::TGameform;

constexpr int kBackspace = 8, kEnter = 13, kEsc = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
              kF1 = 112, kSlash = 191, kBackslash = 220;

struct KeyCase {
  const char* what;
  uint16_t state;
  uint8_t row;
  int key;
  std::function<void(TGameform&)> before;
  uint16_t state_after;
  uint8_t row_after;
  std::function<void(const TGameform&)> check;
};

void NoSetup(TGameform&) {}
void NoCheck(const TGameform&) {}

void AddCross(TGameform& g, int patterns) {
  platform::Picture& cross = g.images.Add("cross");
  cross.SetImage(10 * patterns, 10, std::vector<platform::ColorRef>(100 * patterns, 0xFFFFFF));
  cross.SetPatternSize(10, 10);
  cross.Restore();
}

const std::vector<KeyCase>& Cases() {
  using namespace app;
  static const std::vector<KeyCase> cases = {
      // Main menu: row 2 is stepped over; Up and Down wrap over 1..6.
      {"main down 1", gsMainMenu, 1, kDown, NoSetup, gsMainMenu, 3, NoCheck},
      {"main up 3", gsMainMenu, 3, kUp, NoSetup, gsMainMenu, 1, NoCheck},
      {"main up 1 wraps", gsMainMenu, 1, kUp, NoSetup, gsMainMenu, 6, NoCheck},
      {"main down 6 wraps", gsMainMenu, 6, kDown, NoSetup, gsMainMenu, 1, NoCheck},
      {"main down 3", gsMainMenu, 3, kDown, NoSetup, gsMainMenu, 4, NoCheck},
      {"main up 4", gsMainMenu, 4, kUp, NoSetup, gsMainMenu, 3, NoCheck},
      {"main enter 1", gsMainMenu, 1, kEnter, NoSetup, gsNewGame, 1, NoCheck},
      {"main enter 3", gsMainMenu, 3, kEnter, NoSetup, gsReplayMenu, 1, NoCheck},
      {"main enter 4", gsMainMenu, 4, kEnter, NoSetup, gsOptions, 1, NoCheck},
      {"main enter 5", gsMainMenu, 5, kEnter, NoSetup, gsCredits, 5, NoCheck},
      {"main enter 6 quits", gsMainMenu, 6, kEnter, NoSetup, gsMainMenu, 6,
       [](const TGameform& g) { EXPECT_TRUE(g.quit_requested); }},
      {"main enter 4 does not quit", gsMainMenu, 4, kEnter, NoSetup, gsOptions, 1,
       [](const TGameform& g) { EXPECT_FALSE(g.quit_requested); }},
      {"main esc without match", gsMainMenu, 4, kEsc, NoSetup, gsMainMenu, 4, NoCheck},
      {"main esc back to match", gsMainMenu, 4, kEsc, [](TGameform& g) { g.MatchActive = 1; },
       gsMatch, 4, NoCheck},

      // New-match menu.
      {"new up 1 wraps", gsNewGame, 1, kUp, NoSetup, gsNewGame, 7, NoCheck},
      {"new down 7 wraps", gsNewGame, 7, kDown, NoSetup, gsNewGame, 1, NoCheck},
      {"new esc", gsNewGame, 4, kEsc, NoSetup, gsMainMenu, 1, NoCheck},
      {"new enter 5", gsNewGame, 5, kEnter, NoSetup, gsPlayer1Setup, 1, NoCheck},
      {"new enter 6", gsNewGame, 6, kEnter, NoSetup, gsPlayer2Setup, 1, NoCheck},
      {"new start without map", gsNewGame, 7, kEnter, [](TGameform& g) { g.menu.MapList = {""}; },
       gsNewGame, 7, [](const TGameform& g) { EXPECT_EQ(g.MatchActive, 0); }},
      {"new enter on a limit row types nothing", gsNewGame, 2, kEnter,
       [](TGameform& g) { g.settings.MenuTimeLimit = 7; }, gsNewGame, 2,
       [](const TGameform& g) { EXPECT_EQ(g.settings.MenuTimeLimit, 7); }},
      {"new map right", gsNewGame, 1, kRight,
       [](TGameform& g) {
         g.menu.MapList = {"a.kmp", "b.kmp"};
       },
       gsNewGame, 1, [](const TGameform& g) { EXPECT_EQ(g.menu.MapIndex, 1); }},
      {"new map right at the end", gsNewGame, 1, kRight,
       [](TGameform& g) {
         g.menu.MapList = {"a.kmp", "b.kmp"};
         g.menu.MapIndex = 1;
       },
       gsNewGame, 1, [](const TGameform& g) { EXPECT_EQ(g.menu.MapIndex, 1); }},
      {"new map left at 0", gsNewGame, 1, kLeft,
       [](TGameform& g) {
         g.menu.MapList = {"a.kmp", "b.kmp"};
       },
       gsNewGame, 1, [](const TGameform& g) { EXPECT_EQ(g.menu.MapIndex, 0); }},
      {"new limit digit typed into both", gsNewGame, 3, '4',
       [](TGameform& g) {
         g.settings.MenuFragLimit = 1;
         g.settings.fraglimit = 2;
       },
       gsNewGame, 3,
       [](const TGameform& g) {
         EXPECT_EQ(g.settings.MenuFragLimit, 14);
         EXPECT_EQ(g.settings.fraglimit, 24);
       }},
      {"new limit tests each value apart", gsNewGame, 2, '1',
       [](TGameform& g) {
         g.settings.MenuTimeLimit = 5;
         g.settings.timelimit = 500;
       },
       gsNewGame, 2,
       [](const TGameform& g) {
         EXPECT_EQ(g.settings.MenuTimeLimit, 51);
         EXPECT_EQ(g.settings.timelimit, 500);
       }},
      {"new name refuses slash", gsNewGame, 4, kSlash,
       [](TGameform& g) { g.menu.RecordDemoName = "a"; }, gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, "a"); }},
      {"new name refuses backslash", gsNewGame, 4, kBackslash,
       [](TGameform& g) { g.menu.RecordDemoName = "a"; }, gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, "a"); }},
      {"new name stops at 21", gsNewGame, 4, 'X',
       [](TGameform& g) { g.menu.RecordDemoName = std::string(21, 'a'); }, gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, std::string(21, 'a')); }},
      {"new name grows to 21", gsNewGame, 4, 'X',
       [](TGameform& g) { g.menu.RecordDemoName = std::string(20, 'a'); }, gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, std::string(20, 'a') + "x"); }},
      {"new name backspace at 21", gsNewGame, 4, kBackspace,
       [](TGameform& g) { g.menu.RecordDemoName = std::string(21, 'a'); }, gsNewGame, 4,
       [](const TGameform& g) { EXPECT_EQ(g.menu.RecordDemoName, std::string(20, 'a')); }},

      // Replay menu.
      {"replay esc", gsReplayMenu, 5, kEsc, NoSetup, gsMainMenu, 3, NoCheck},
      {"replay start without demo", gsReplayMenu, 7, kEnter,
       [](TGameform& g) { g.menu.DemoList = {""}; }, gsReplayMenu, 7,
       [](const TGameform& g) { EXPECT_EQ(g.Replaying, 0); }},
      {"replay up 1 wraps", gsReplayMenu, 1, kUp, NoSetup, gsReplayMenu, 7, NoCheck},

      // Player 1 menu.
      {"p1 esc", gsPlayer1Setup, 3, kEsc, NoSetup, gsNewGame, 5, NoCheck},
      {"p1 down 5 wraps", gsPlayer1Setup, 5, kDown, NoSetup, gsPlayer1Setup, 1, NoCheck},
      {"p1 name typed", gsPlayer1Setup, 1, 'Q',
       [](TGameform& g) { g.settings.p1name = std::string(19, 'a'); }, gsPlayer1Setup, 1,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1name, std::string(19, 'a') + "q"); }},
      {"p1 name full at 20", gsPlayer1Setup, 1, 'Q',
       [](TGameform& g) { g.settings.p1name = std::string(20, 'a'); }, gsPlayer1Setup, 1,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1name, std::string(20, 'a')); }},
      {"p1 name backspace", gsPlayer1Setup, 1, kBackspace,
       [](TGameform& g) { g.settings.p1name = std::string(20, 'a'); }, gsPlayer1Setup, 1,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1name, std::string(19, 'a')); }},
      {"p1 cross up to the pattern count", gsPlayer1Setup, 2, kRight,
       [](TGameform& g) {
         AddCross(g, 3);
         g.settings.p1cross = 2;
       },
       gsPlayer1Setup, 2, [](const TGameform& g) { EXPECT_EQ(g.settings.p1cross, 3); }},
      {"p1 cross stops at the pattern count", gsPlayer1Setup, 2, kRight,
       [](TGameform& g) {
         AddCross(g, 3);
         g.settings.p1cross = 3;
       },
       gsPlayer1Setup, 2, [](const TGameform& g) { EXPECT_EQ(g.settings.p1cross, 3); }},
      {"p1 cross stops at 0", gsPlayer1Setup, 2, kLeft,
       [](TGameform& g) {
         AddCross(g, 3);
         g.settings.p1cross = 0;
       },
       gsPlayer1Setup, 2, [](const TGameform& g) { EXPECT_EQ(g.settings.p1cross, 0); }},
      {"p1 ksensitivity up to 15", gsPlayer1Setup, 3, kRight,
       [](TGameform& g) { g.settings.ksensitivity = 14; }, gsPlayer1Setup, 3,
       [](const TGameform& g) { EXPECT_EQ(g.settings.ksensitivity, 15); }},
      {"p1 ksensitivity not above 15", gsPlayer1Setup, 3, kRight,
       [](TGameform& g) { g.settings.ksensitivity = 15; }, gsPlayer1Setup, 3,
       [](const TGameform& g) { EXPECT_EQ(g.settings.ksensitivity, 15); }},
      {"p1 ksensitivity down to 1", gsPlayer1Setup, 3, kLeft,
       [](TGameform& g) { g.settings.ksensitivity = 2; }, gsPlayer1Setup, 3,
       [](const TGameform& g) { EXPECT_EQ(g.settings.ksensitivity, 1); }},
      {"p1 ksensitivity not below 1", gsPlayer1Setup, 3, kLeft,
       [](TGameform& g) { g.settings.ksensitivity = 1; }, gsPlayer1Setup, 3,
       [](const TGameform& g) { EXPECT_EQ(g.settings.ksensitivity, 1); }},
      // No model files here: "b-b" does not load, so the menu stays on the
      // model the player wears (stepping onto good ones: tests/reliability).
      {"p1 model right onto one that does not load", gsPlayer1Setup, 4, kRight,
       [](TGameform& g) {
         g.ModelList = {"a-a", "b-b"};
         g.settings.p1model = 0;
         g.models[1].index = 0;
       },
       gsPlayer1Setup, 4, [](const TGameform& g) { EXPECT_EQ(g.settings.p1model, 0); }},
      {"p1 model right at the end", gsPlayer1Setup, 4, kRight,
       [](TGameform& g) {
         g.ModelList = {"a-a", "b-b"};
         g.settings.p1model = 1;
         g.models[1].index = 1;
       },
       gsPlayer1Setup, 4, [](const TGameform& g) { EXPECT_EQ(g.settings.p1model, 1); }},
      {"p1 bot left on", gsPlayer1Setup, 5, kLeft, NoSetup, gsPlayer1Setup, 5,
       [](const TGameform& g) { EXPECT_EQ(g.settings.p1bot, 1); }},
      {"p1 bot right off", gsPlayer1Setup, 5, kRight, [](TGameform& g) { g.settings.p1bot = 1; },
       gsPlayer1Setup, 5, [](const TGameform& g) { EXPECT_EQ(g.settings.p1bot, 0); }},

      // Player 2 menu: four rows, the mouse sensitivity, no bot.
      {"p2 esc", gsPlayer2Setup, 1, kEsc, NoSetup, gsNewGame, 6, NoCheck},
      {"p2 down 4 wraps", gsPlayer2Setup, 4, kDown, NoSetup, gsPlayer2Setup, 1, NoCheck},
      {"p2 msensitivity", gsPlayer2Setup, 3, kRight,
       [](TGameform& g) { g.settings.msensitivity = 10; }, gsPlayer2Setup, 3,
       [](const TGameform& g) {
         EXPECT_EQ(g.settings.msensitivity, 11);
         EXPECT_EQ(g.settings.ksensitivity, 0);
       }},
      {"p2 cross", gsPlayer2Setup, 2, kLeft,
       [](TGameform& g) {
         AddCross(g, 3);
         g.settings.p2cross = 1;
       },
       gsPlayer2Setup, 2, [](const TGameform& g) { EXPECT_EQ(g.settings.p2cross, 0); }},

      // Options.
      {"options enter 3", gsOptions, 3, kEnter, NoSetup, gsKeys, 1, NoCheck},
      {"options enter 1 stays", gsOptions, 1, kEnter, NoSetup, gsOptions, 1, NoCheck},
      {"options esc", gsOptions, 2, kEsc, NoSetup, gsMainMenu, 4, NoCheck},
      {"options fps off", gsOptions, 1, kRight, NoSetup, gsOptions, 1,
       [](const TGameform& g) { EXPECT_EQ(g.settings.showfps, 0); }},
      {"options full screen", gsOptions, 2, kLeft, NoSetup, gsOptions, 2,
       [](const TGameform& g) { EXPECT_EQ(g.menu.FullScreen, 1); }},
      {"options windowed", gsOptions, 2, kRight, [](TGameform& g) { g.menu.FullScreen = 1; },
       gsOptions, 2, [](const TGameform& g) { EXPECT_EQ(g.menu.FullScreen, 0); }},

      // Key-binding screen.
      {"keys up 1 wraps", gsKeys, 1, kUp, NoSetup, gsKeys, 19, NoCheck},
      {"keys down 19 wraps", gsKeys, 19, kDown, NoSetup, gsKeys, 1, NoCheck},
      {"keys enter waits", gsKeys, 3, kEnter, NoSetup, gsKeys, 3,
       [](const TGameform& g) { EXPECT_EQ(g.menu.WaitingForKey, 1); }},
      {"keys esc leaves", gsKeys, 3, kEsc, NoSetup, gsOptions, 3, NoCheck},
      {"keys esc while waiting binds esc", gsKeys, 1, kEsc,
       [](TGameform& g) { g.menu.WaitingForKey = 1; }, gsKeys, 1,
       [](const TGameform& g) {
         EXPECT_EQ(g.KeyAssignment[4][0], kEsc);
         EXPECT_EQ(g.menu.WaitingForKey, 0);
       }},
      {"keys enter while waiting binds enter", gsKeys, 8, kEnter,
       [](TGameform& g) { g.menu.WaitingForKey = 1; }, gsKeys, 8,
       [](const TGameform& g) {
         EXPECT_EQ(g.KeyAssignment[8][0], kEnter);
         EXPECT_EQ(g.menu.WaitingForKey, 0);
       }},
      {"keys down while waiting binds down", gsKeys, 14, kDown,
       [](TGameform& g) { g.menu.WaitingForKey = 1; }, gsKeys, 14,
       [](const TGameform& g) { EXPECT_EQ(g.KeyAssignment[3][0], kDown); }},
      {"keys player 2 forward", gsKeys, 9, 'Z', [](TGameform& g) { g.menu.WaitingForKey = 1; },
       gsKeys, 9, [](const TGameform& g) { EXPECT_EQ(g.KeyAssignment[0][0], 'Z'); }},
      {"keys shown-only row drops the key", gsKeys, 15, 'Z',
       [](TGameform& g) {
         g.menu.WaitingForKey = 1;
         g.KeyAssignment[24][0] = 1;
       },
       gsKeys, 15,
       [](const TGameform& g) {
         EXPECT_EQ(g.KeyAssignment[24][0], 1);
         EXPECT_EQ(g.menu.WaitingForKey, 0);
       }},
      {"keys mouse row drops the key", gsKeys, 11, 'Z',
       [](TGameform& g) { g.menu.WaitingForKey = 1; }, gsKeys, 11,
       [](const TGameform& g) {
         for (int s = 0; s < app::kInputStates; ++s) EXPECT_NE(g.KeyAssignment[s][0], 'Z');
       }},

      // Credits and statistics.
      {"credits esc", gsCredits, 5, kEsc, NoSetup, gsMainMenu, 5, NoCheck},
      {"credits enter nothing", gsCredits, 5, kEnter, NoSetup, gsCredits, 5, NoCheck},
      {"stats f1 during match", gsStatistics, 2, kF1, [](TGameform& g) { g.MatchActive = 1; },
       gsMatch, 2, NoCheck},
      {"stats f1 after match", gsStatistics, 2, kF1, NoSetup, gsStatistics, 2, NoCheck},
      {"stats esc after match", gsStatistics, 2, kEsc, NoSetup, gsMainMenu, 2, NoCheck},
      {"stats esc during match", gsStatistics, 2, kEsc, [](TGameform& g) { g.MatchActive = 1; },
       gsStatistics, 2, NoCheck},
  };
  return cases;
}

class MenuKeyTest : public menutest::MenuTest {};

TEST_F(MenuKeyTest, EachCaseLeavesItsStateRowAndSettings) {
  for (const KeyCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    platform::HeadlessBackend backend_for_case;
    TGameform game(backend_for_case, dir);
    game.GameState = c.state;
    game.menu.MenuItem = c.row;
    c.before(game);
    app::HandleMenuKey(game, c.key, 0);
    EXPECT_EQ(game.GameState, c.state_after);
    EXPECT_EQ(game.menu.MenuItem, c.row_after);
    c.check(game);
  }
}

// Types the keys one by one on the current screen and row.
void Type(TGameform& g, std::initializer_list<int> keys, int shift = 0) {
  for (int key : keys) app::HandleMenuKey(g, key, shift);
}

TEST_F(MenuKeyTest, TimeLimitTakesThreeDigitsAtMost) {
  g.GameState = app::gsNewGame;
  g.menu.MenuItem = 2;
  Type(g, {'1', '2', '3'});
  EXPECT_EQ(g.settings.MenuTimeLimit, 123);
  EXPECT_EQ(g.settings.timelimit, 123);
  Type(g, {'4'});
  EXPECT_EQ(g.settings.MenuTimeLimit, 123);
  Type(g, {kBackspace});
  EXPECT_EQ(g.settings.MenuTimeLimit, 12);
  EXPECT_EQ(g.settings.timelimit, 12);
  Type(g, {kBackspace, kBackspace, kBackspace});
  EXPECT_EQ(g.settings.MenuTimeLimit, 0);
}

TEST_F(MenuKeyTest, RecordingNameIsTypedWithShift) {
  g.GameState = app::gsNewGame;
  g.menu.MenuItem = 4;
  Type(g, {'D', 'U', 'E', 'L'});
  Type(g, {189}, platform::kShiftFlag);
  Type(g, {'1'});
  EXPECT_EQ(g.menu.RecordDemoName, "duel_1");
  Type(g, {kUp});  // moves, types nothing
  EXPECT_EQ(g.menu.MenuItem, 3);
  EXPECT_EQ(g.menu.RecordDemoName, "duel_1");
}

TEST_F(MenuKeyTest, FromMainMenuToAMatchSetUpAndBack) {
  Type(g, {kEnter});  // new match
  ASSERT_EQ(g.GameState, app::gsNewGame);
  Type(g, {kDown, kDown, '3'});  // frag limit 3
  EXPECT_EQ(g.settings.MenuFragLimit, 3);
  Type(g, {kDown, kDown, kEnter});  // player 1
  ASSERT_EQ(g.GameState, app::gsPlayer1Setup);
  Type(g, {kUp, kLeft});  // bot on
  EXPECT_EQ(g.settings.p1bot, 1);
  Type(g, {kEsc});
  EXPECT_EQ(g.GameState, app::gsNewGame);
  EXPECT_EQ(g.menu.MenuItem, 5);
  Type(g, {kEsc});
  EXPECT_EQ(g.GameState, app::gsMainMenu);
  EXPECT_EQ(g.menu.MenuItem, 1);
}

struct DigitCase {
  int key, before, after;
};

TEST(TypeDigit, BackspaceDividesDigitsAppendOthersNothing) {
  const DigitCase cases[] = {
      {'0', 0, 0},        {'7', 0, 7},        {'9', 12, 129},   {kBackspace, 123, 12},
      {kBackspace, 7, 0}, {kBackspace, 0, 0}, {kEnter, 12, 12}, {96, 12, 12} /* keypad 0 */,
      {'A', 5, 5},        {kLeft, 5, 5},
  };
  for (const DigitCase& c : cases) {
    int n = c.before;
    app::TypeDigit(c.key, n);
    EXPECT_EQ(n, c.after) << c.key << " on " << c.before;
  }
}

}  // namespace
