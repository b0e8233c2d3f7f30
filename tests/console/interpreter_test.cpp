// ExecuteLine: echoes, settings, queries and actions, as a table of lines.
#include <functional>

#include "console/keys.h"
#include "console_fixture.h"
#include "game/pictures.h"
#include "game/world/map.h"
#include "game/world/player.h"

namespace console_test {
namespace {

using game::TGameform;
using platform::MakeColor;

// One row of the table below. The title also becomes part of the test's name, so it must be unique
// and hold only letters and digits.
struct LineCase {
  const char* title;
  std::vector<std::string> lines;               // typed after the prompt, in turn
  std::vector<std::string> output;              // every console line they add
  // May be null when the console output alone proves the row.
  std::function<void(const TGameform&)> check;  // the settings afterwards
};

// GoogleTest finds this overload by the argument's type and prints the title when a row fails,
// instead of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.title; }

class InterpreterLines : public ConsoleTest, public ::testing::WithParamInterface<LineCase> {};

// Runs a row's lines one after another on the same game, so a later query sees what an earlier
// line set, and collects what each Run returns into one list.
TEST_P(InterpreterLines, EchoesAnswersAndSets) {
  const LineCase& c = GetParam();
  std::vector<std::string> output;
  for (const std::string& line : c.lines) {
    for (std::string& added : Run(line)) output.push_back(added);
  }
  // Compares the whole list, so an unexpected extra line fails just as a missing one does.
  EXPECT_EQ(output, c.output);
  if (c.check) c.check(*g);
  // Whatever the line did, the edit line must be back to the bare prompt.
  EXPECT_EQ(console::EditOf(*g).InputLine, "]");
}

// Rows lean on how a line is split. "p2name Big Bad Wolf" echoes its first three words in lower
// case but stores only "Big". In "bind  p1fire" the second word is empty: the echo leaves it out
// and the action gets key 0. Colours are three digits per channel, each capped at 255:
// "x1x900999trailing" reads as 010, 900 and 999, which gives 10, 255, 255, and the rest is
// ignored.
const LineCase kLineCases[] = {
    {"FragLimitSetsMatchAndMenuValue",
     {"fraglimit 25", "fraglimit"},
     {"]fraglimit 25", "]fraglimit", "fraglimit=25"},
     [](const TGameform& g) {
       EXPECT_EQ(g.settings.fraglimit, 25);
       EXPECT_EQ(g.settings.MenuFragLimit, 25);
     }},
    {"FragLimitClampsHigh",
     {"fraglimit 5000"},
     {"]fraglimit 5000"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.fraglimit, 999); }},
    {"FragLimitClampsLow",
     {"fraglimit 7", "fraglimit -3"},
     {"]fraglimit 7", "]fraglimit -3"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.MenuFragLimit, 0); }},
    {"TimeLimitLikewise",
     {"timelimit 12", "timelimit"},
     {"]timelimit 12", "]timelimit", "timelimit=12"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.MenuTimeLimit, 12); }},
    {"NameKeepsItsCaseEchoIsLowered",
     {"P1NAME Gunner", "p1name"},
     {"]p1name gunner", "]p1name", "p1name=Gunner"},
     nullptr},
    {"NameTakesOneWord",
     {"p2name Big Bad Wolf"},
     {"]p2name big bad"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.p2name, "Big"); }},
    {"EchoHoldsThreeWords", {"one two three four five"}, {"]one two three"}, nullptr},
    {"DoubleSpaceMakesAnEmptyWord",
     {"bind  p1fire"},
     {"]bind p1fire"},
     [](const TGameform& g) { EXPECT_EQ(g.KeyAssignment[game::kP1Fire][0], 0); }},
    {"ColorNineDigits",
     {"bgcolor 255000128", "bgcolor"},
     {"]bgcolor 255000128", "]bgcolor", "bgcolor=255000128"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.bgcolor, MakeColor(255, 0, 128)); }},
    {"ColorOfEightCharactersChangesNothing",
     {"bgcolor 25500012"},
     {"]bgcolor 25500012"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.bgcolor, MakeColor(143, 146, 192)); }},
    {"ColorReadsLettersAsZeroDigits",
     {"bgcolor x1x900999trailing"},
     {"]bgcolor x1x900999trailing"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.bgcolor, MakeColor(10, 255, 255)); }},
    {"HudColorQueryIsPadded",
     {"gameinfocolor 001002003", "gameinfocolor"},
     {"]gameinfocolor 001002003", "]gameinfocolor", "gameinfocolor=001002003"},
     nullptr},
    {"NineteenDigitsReadAsZero",
     {"msensitivity 1234567890123456789"},
     {"]msensitivity 1234567890123456789"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.msensitivity, 0); }},
    {"MouseSensitivityClamps",
     {"msensitivity 99", "msensitivity"},
     {"]msensitivity 99", "]msensitivity", "msensitivity=15"},
     nullptr},
    {"KeyboardSensitivityStopsAtTen",
     {"ksensitivity", "ksensitivity 15", "ksensitivity"},
     {"]ksensitivity", "ksensitivity=0", "]ksensitivity 15", "]ksensitivity", "ksensitivity=10"},
     nullptr},
    {"OnOffIgnoresOtherValues",
     {"gameinfo 2", "gameinfo"},
     {"]gameinfo 2", "]gameinfo", "gameinfo=1"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.gameinfo, 1); }},
    {"OnOffSwitches",
     {"showfps 0", "p1bot 1", "showfps", "p1bot"},
     {"]showfps 0", "]p1bot 1", "]showfps", "showfps=0", "]p1bot", "p1bot=1"},
     nullptr},
    {"EmptyFirstWordOnlyEchoes",
     {" fraglimit 5"},
     {"] fraglimit 5"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.fraglimit, 0); }},
    {"QuitWithAnArgumentQuits",
     {"quit now"},
     {"]quit now"},
     [](const TGameform& g) { EXPECT_TRUE(g.quit_requested); }},
    {"UnknownCommandOnlyEchoes",
     {"frob 1 2"},
     {"]frob 1 2"},
     [](const TGameform& g) { EXPECT_FALSE(g.quit_requested); }},
    {"ModelQueryAnswersTheBareEntry",
     {"p1model", "p2model"},
     {"]p1model", "a-a", "]p2model", "b-b"},
     nullptr},
    {"UnknownModelChangesNothing",
     {"p1model zz-zz"},
     {"]p1model zz-zz"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.p1model, 0); }},
    {"MaxFpsSetsTheIntervalAndNeverAnswers",
     {"maxfps 50", "maxfps"},
     {"]maxfps 50", "]maxfps"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.maxfps, 50); }},
    {"CameraTypeClamps",
     {"cameratype 5", "cameratype"},
     {"]cameratype 5", "]cameratype", "cameratype=1"},
     nullptr},
    {"SharedViewIsOnOffAndStartsOff",
     {"sharedview", "sharedview 3", "sharedview 1", "sharedview"},
     {"]sharedview", "sharedview=0", "]sharedview 3", "]sharedview 1", "]sharedview",
      "sharedview=1"},
     [](const TGameform& g) { EXPECT_EQ(g.settings.sharedview, 1); }},
    {"CrosshairStopsAtThePatternCount",
     {"p2cross 5", "p2cross"},
     {"]p2cross 5", "]p2cross", "p2cross=0"},  // no "cross" picture loaded: N is 0
     nullptr},
    {"MapCommandsBeforeAMatchDoNothing",
     {"bg 3", "bg", "giveall 1", "stoprecord"},
     {"]bg 3", "]bg", "]giveall 1", "]stoprecord"},
     nullptr},
    {"ExecOfAMissingFileOnlyEchoes", {"exec nothere"}, {"]exec nothere"}, nullptr},
};

// Names each test after its row's title, so a failure or a filter shows the title and not an
// index.
INSTANTIATE_TEST_SUITE_P(Table, InterpreterLines, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.title); });

// Puts different values in the menu copies and expects any line to overwrite them with the match
// limits: 20 becomes 5, and 9 becomes 0 because timelimit was not set here.
TEST_F(ConsoleTest, MenuCopiesFollowTheLimitsAfterEveryLine) {
  g->settings.fraglimit = 5;
  g->settings.MenuFragLimit = 20;  // edited in the new-match menu
  g->settings.MenuTimeLimit = 9;
  // Not a limit command, so the copying must come from running a line and not from setting a
  // limit.
  Run("anything");
  EXPECT_EQ(g->settings.MenuFragLimit, 5);
  EXPECT_EQ(g->settings.MenuTimeLimit, 0);
}

TEST_F(ConsoleTest, HistoryCollectsNormalizedTexts) {
  // The double space leaves the argument empty: a query, echoed without it.
  EXPECT_EQ(Run("FRAGLIMIT  10 x"), (std::vector<std::string>{"]fraglimit 10", "fraglimit=0"}));
  // An empty line still echoes a prompt and still takes its own place in the history.
  Run("");
  // Two lines were run but three entries are expected: the history already holds a single space
  // before anything is typed. The index then stands on the last entry, 2.
  EXPECT_EQ(console::EditOf(*g).CommandHistory,
            (std::vector<std::string>{" ", "fraglimit 10", ""}));
  EXPECT_EQ(console::EditOf(*g).HistoryIndex, 2);
  EXPECT_EQ(g->console.ConsoleLines.back(), "]");
}

// ExecuteLine drops the first character without looking at it, so "afraglimit 3" runs as
// "fraglimit 3". An empty string has nothing to drop and must still echo a prompt.
TEST_F(ConsoleTest, PromptCharacterIsSkippedWhateverItIs) {
  console::ExecuteLine(*g, "afraglimit 3");
  console::ExecuteLine(*g, "");  // not even a prompt
  EXPECT_EQ(g->settings.fraglimit, 3);
  EXPECT_EQ(g->console.ConsoleLines, (std::vector<std::string>{"]fraglimit 3", "]"}));
}

// A silent replay restart runs its lines this way: they act, and the
// console shows nothing of them.
TEST_F(ConsoleTest, AQuietLineActsWithoutATrace) {
  // Gives the console and the history some content first, so that the comparison below is not
  // between empty lists.
  Run("p1name Before");
  // Text the user is in the middle of typing. A normal line would reset it to the prompt; a quiet
  // one must leave it.
  console::EditOf(*g).InputLine = "]half typ";
  // Copies, not references: a reference would follow the change and the comparisons below could
  // never fail.
  const game::ConsoleState before = g->console;
  const console::EditState edit = console::EditOf(*g);
  console::ExecuteLineQuietly(*g, "]p1name After");
  console::ExecuteLineQuietly(*g, "]fraglimit");  // a query's answer is dropped too
  // Proves that the quiet line really ran, since the checks after it would also pass if nothing
  // had happened.
  EXPECT_EQ(g->settings.p1name, "After");
  EXPECT_EQ(g->console.ConsoleLines, before.ConsoleLines);
  EXPECT_EQ(console::EditOf(*g).CommandHistory, edit.CommandHistory);
  EXPECT_EQ(console::EditOf(*g).HistoryIndex, edit.HistoryIndex);
  EXPECT_EQ(console::EditOf(*g).InputLine, "]half typ");
}

TEST_F(ConsoleTest, SoundSwitchesTheDevice) {
  Run("sound 0");
  EXPECT_FALSE(backend.Recorder().Running());
  EXPECT_EQ(g->settings.sound, 0);
  // A word instead of a number leaves the device stopped and the setting at 0, as the query below
  // shows.
  Run("sound yes");
  EXPECT_FALSE(backend.Recorder().Running());
  EXPECT_EQ(Run("sound"), (std::vector<std::string>{"]sound", "sound=0"}));
  Run("sound 1");
  EXPECT_TRUE(backend.Recorder().Running());
  EXPECT_EQ(g->settings.sound, 1);
}

// Here no model has files, so none loads and the setting keeps naming the
// model the player wears (matching by name: tests/reliability).
TEST_F(ConsoleTest, AModelThatDoesNotLoadLeavesTheSetting) {
  // Names the other entry of the list, a-a, while the setting stands at 1, so a wrongly accepted
  // change would show as 0.
  Run("p2model A-A");
  EXPECT_EQ(g->settings.p2model, 1);
  EXPECT_EQ(Run("p2model").back(), "b-b");
  // The query must answer an empty line for an index outside the list.
  g->settings.p1model = 7;  // no such entry
  EXPECT_EQ(Run("p1model"), (std::vector<std::string>{"]p1model", ""}));
}

TEST_F(ConsoleTest, BackgroundPatternOfTheCurrentMap) {
  g->world.map = std::make_unique<world::Tmap>();
  // Starts away from -1, so the value below can only come from the command.
  g->world.map->BackgroundPattern = 0;
  // Without the tile picture only -1 (the plain colour) is in range.
  Run("bg 3");
  EXPECT_EQ(g->world.map->BackgroundPattern, -1);
  EXPECT_EQ(Run("bg"), (std::vector<std::string>{"]bg", "bg=-1"}));
}

// Pictures 0..11 with `patterns` 10x10 patterns in picture `index`.
void AddPatternedPicture(TGameform& g, int index, int patterns) {
  while (g.images.Count() <= index) g.images.Add("p" + std::to_string(g.images.Count()));
  platform::Picture& picture = *g.images.ByIndex(index);
  // The patterns lie side by side in one row: 3 of them make a picture 30 wide and 10 high with
  // 300 pixels, which the pattern size then cuts back into 3.
  picture.SetImage(10 * patterns, 10, std::vector<platform::ColorRef>(100 * patterns, 0));
  picture.SetPatternSize(10, 10);
}

// The two ranges end differently. With 3 tile patterns bg runs from -1 to 2, so 7 becomes 2 and -5
// becomes -1. With 4 crosshair patterns p1cross runs up to 4, so 9 becomes 4.
TEST_F(ConsoleTest, RangesFollowThePatternCounts) {
  g->world.map = std::make_unique<world::Tmap>();
  AddPatternedPicture(*g, game::kTiles, 3);
  AddPatternedPicture(*g, game::kCrosshairs, 4);
  Run("bg 7");
  EXPECT_EQ(g->world.map->BackgroundPattern, 2);
  Run("bg -5");
  EXPECT_EQ(g->world.map->BackgroundPattern, -1);
  Run("p1cross 9");  // the count itself means no crosshair
  EXPECT_EQ(g->settings.p1cross, 4);
}

TEST_F(ConsoleTest, GiveAllFillsTheNamedPlayerOnly) {
  g->world.players[1] = std::make_unique<world::Tplayer>(*g, 0, 0, 0, 1);
  g->world.players[2] = std::make_unique<world::Tplayer>(*g, 0, 0, 0, 2);
  // Below full health, so that a command reaching the wrong player would be seen.
  g->world.players[1]->Health = 20;
  // Neither player has this number, so nothing may change.
  Run("giveall 3");
  EXPECT_EQ(g->world.players[1]->Health, 20);
  Run("giveall 1");
  const world::Tplayer& p1 = *g->world.players[1];
  for (int w = 0; w < 10; ++w) {
    EXPECT_EQ(p1.OwnedWeapons[w], 1);
    EXPECT_EQ(p1.Ammo[w], 999);
  }
  EXPECT_EQ(p1.Health, 100);
  EXPECT_EQ(p1.Armor, 100);
  // The second player was there all along and must not have been given anything.
  EXPECT_EQ(g->world.players[2]->Armor, 0);
}

TEST_F(ConsoleTest, AnyBytesAndLengthsAreHarmless) {
  // The length is needed because the text holds a NUL, where a plain literal would end: 7
  // characters of "p1name " and 5 bytes of value make 12.
  std::string binary("p1name \0\xff\x01\r\n", 12);
  Run(binary);
  // The value keeps the NUL and the line-end bytes: only a space separates words.
  EXPECT_EQ(g->settings.p1name, std::string("\0\xff\x01\r\n", 5));
  // About a million digits, far beyond the 18 that are read as a number, yet the echo below must
  // return all of them.
  const std::string long_line = "fraglimit " + std::string(1 << 20, '7');
  Run(long_line);
  EXPECT_EQ(g->settings.fraglimit, 0);  // more than 18 characters read as 0
  EXPECT_EQ(g->console.ConsoleLines.back(), "]" + long_line);
}

}  // namespace
}  // namespace console_test
