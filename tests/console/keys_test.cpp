// Key names and the bind command.
#include "console/keys.h"

#include "console_fixture.h"

namespace console_test {
namespace {

// Checks both ends of each numbered range and codes just outside, such as 127 after F15. The code
// 65536 + 65 must have no name: cut to 16 bits it would wrongly read as "A".
TEST(KeyNames, RuleRangesAndNamedKeys) {
  const std::pair<int, const char*> cases[] = {
      {48, "0"},     {57, "9"},     {65, "A"},     {90, "Z"},           {96, "NUM0"},
      {105, "NUM9"}, {112, "F1"},   {126, "F15"},  {1, "MOUSE1"},       {2, "MOUSE2"},
      {32, "SPACE"}, {107, "NUM+"}, {111, "NUM/"}, {145, "SCROLLLOCK"}, {192, "~"},
      {220, "\\"},   {221, "]"},    {222, "'"},    {92, "WINBUTTON"},   {91, ""},
      {108, ""},     {0, ""},       {127, ""},     {193, ""},           {65536 + 65, ""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(console::KeyName(code), name) << code;
}

// Walks all 16-bit codes and turns each name back into its code. Two codes sharing a name would
// fail, because the name can lead back to only one of them.
TEST(KeyNames, TableHas103NamesEachReadBackToItsCode) {
  int named = 0;
  for (int code = 0; code < 65536; ++code) {
    const std::string name = console::KeyName(code);
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(console::KeyCodeByName(name), code) << name;
  }
  EXPECT_EQ(named, 103);
  EXPECT_EQ(console::KeyCodeByName("space"), 0);  // exact, upper case only
  EXPECT_EQ(console::KeyCodeByName(""), 0);
}

// The line to run, the action state to look at and the key code expected there.
struct BindCase {
  const char* line;
  int state;
  int expected;  // slot 0 of the state afterwards
};
void PrintTo(const BindCase& c, std::ostream* os) { *os << c.line; }

class Binding : public ConsoleTest, public ::testing::WithParamInterface<BindCase> {};

// Loads the default keys first, so a refused line shows as an unchanged default and an unknown key
// as 0. Slots 1 and 2 must stay empty.
TEST_P(Binding, SetsSlotZeroOfTheActionState) {
  console::SetDefaultKeys(*g);
  const BindCase& c = GetParam();
  EXPECT_EQ(Run(c.line).size(), 1u) << "bind answers nothing beyond its echo";
  EXPECT_EQ(g->KeyAssignment[c.state][0], c.expected);
  EXPECT_EQ(g->KeyAssignment[c.state][1], 0);
  EXPECT_EQ(g->KeyAssignment[c.state][2], 0);
}

// An unknown or empty key name clears the slot, while an unknown action changes nothing: after
// "bind w p3fire" the first player's fire key is still 74, its default. The turn and step names of
// the second player reach the same state.
INSTANTIATE_TEST_SUITE_P(
    Lines, Binding,
    ::testing::Values(BindCase{"bind space p1fire", game::kP1Fire, 32},
                      BindCase{"BIND SPACE P1FIRE", game::kP1Fire, 32},
                      BindCase{"bind num+ p2goforward", game::kP2Forward, 107},
                      BindCase{"bind ~ p1fire", game::kP1Fire, 192},
                      BindCase{"bind scrolllock p1fire", game::kP1Fire, 145},
                      BindCase{"bind nosuchkey p1fire", game::kP1Fire, 0},
                      BindCase{"bind  p1goback", game::kP1Back, 0},
                      BindCase{"bind w", game::kP1Forward, 87},
                      BindCase{"bind w p3fire", game::kP1Fire, 74},
                      BindCase{"bind x p2turnleft", game::kP2StepLeft, 88},
                      BindCase{"bind x p2stepleft", game::kP2StepLeft, 88},
                      BindCase{"bind f12 p2turnright", game::kP2StepRight, 123},
                      BindCase{"bind num. p1changeweapon", game::kP1ChangeWeapon, 110}));

// Binding a key again does not take it from the action that had it: 81, the letter Q, ends up in
// both.
TEST_F(ConsoleTest, OneKeyMayServeSeveralActions) {
  console::SetDefaultKeys(*g);
  Run("bind q p1fire");
  Run("bind q p2goback");
  EXPECT_EQ(g->KeyAssignment[game::kP1Fire][0], 81);
  EXPECT_EQ(g->KeyAssignment[game::kP2Back][0], 81);
}

TEST_F(ConsoleTest, DefaultKeysOfStartUp) {
  g->KeyAssignment[30][2] = 5;  // anything left over is cleared
  console::SetDefaultKeys(*g);
  // Key codes of states 0 to 11 in order: the four arrow keys, then W, H, S, K, U, J, A and D.
  const int expected[12] = {38, 40, 37, 39, 87, 72, 83, 75, 85, 74, 65, 68};
  // Goes through every state, so one with no default must hold 0 in all three slots.
  for (int state = 0; state < game::kInputStates; ++state) {
    int key = 0;
    if (state < 12) key = expected[state];
    // The two shown states get mouse buttons: 2 is MOUSE2 and 1 is MOUSE1.
    if (state == game::kP2ChangeWeaponShown) key = 2;
    if (state == game::kP2FireShown) key = 1;
    EXPECT_EQ(g->KeyAssignment[state][0], key) << state;
    EXPECT_EQ(g->KeyAssignment[state][1], 0);
    EXPECT_EQ(g->KeyAssignment[state][2], 0);
  }
}

}  // namespace
}  // namespace console_test
