// The model list and the .kmd loader, on model folders written into a
// throwaway game folder.
#include "game/world/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/text_codec.h"
#include "players_fixture.h"

namespace players_test {
namespace {

// The file names a model folder has to provide. They load into the sound items of the player, such
// as p1pain25 or p2die3.
const char* const kWaves[] = {"pain25_1.wav", "pain50_1.wav", "pain75_1.wav", "pain100_1.wav",
                              "death1.wav",   "death2.wav",   "death3.wav"};

using Keys = std::map<std::string, std::string>;

// A complete description that loads. Tests copy it and change one key, so a failure can be put
// down to that key. The colour is three decimal digits for each channel: 255, 000, 255.
Keys GoodKeys() {
  return {{"walkx", "40"},
          {"walky", "40"},
          {"die1x", "50"},
          {"die1y", "30"},
          {"die2x", "45"},
          {"die2y", "35"},
          {"die3x", "60"},
          {"die3y", "20"},
          {"weapx", "12"},
          {"weapy", "8"},
          {"weapx1", "5"},
          {"weapy1", "-7"},
          {"walkbmp", "walk.bmp"},
          {"die1bmp", "d1.bmp"},
          {"die2bmp", "d2.bmp"},
          {"die3bmp", "d3.bmp"},
          {"transparentcolor", "255000255"}};
}

// WriteModel puts a model on disk, Load enters it in ModelList and loads it for a player, and the
// tests then look at g.models, the pictures, the sounds and the console lines.
class ModelsTest : public PlayersTest {
 protected:
  std::string ModelFolder(const std::string& folder) { return g.DataPath("models/" + folder); }

  // A model folder with its four pictures and, unless told otherwise, the
  // seven waves.
  void WriteModel(const std::string& folder, const std::string& name, const Keys& keys,
                  int walk_width = 327, bool waves = true) {
    const std::string dir = ModelFolder(folder);
    std::string text = "[main]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    WriteText(dir + "/" + name + ".kmd", text);
    // Frames side by side are parted by one column. The default 327 is 8 * 40 + 7: eight frames
    // and the seven gaps between them.
    WriteFile(dir + "/walk.bmp", SolidBmp(walk_width, 40, 10, 200, 10));
    // Three frames of 50 and two gaps.
    WriteFile(dir + "/d1.bmp", SolidBmp(50 * 3 + 2, 30, 200, 10, 10));
    // Frames may also be stacked: 70 rows hold two frames of 35, with no gap between them.
    WriteFile(dir + "/d2.bmp", SolidBmp(45, 70, 200, 10, 10));
    // Four frames of 60, each followed by a gap; the last gap is spare and adds no frame.
    WriteFile(dir + "/d3.bmp", SolidBmp(61 * 4, 20, 200, 10, 10));
    if (waves)
      for (const char* wave : kWaves) WriteFile(dir + "/" + wave, TinyWave());
  }

  // Gives the index of the new entry, or -1 when loading fails. Index 0 is a success, so callers
  // test for >= 0 or < 0. The entry stays in ModelList either way.
  int Load(int number, const std::string& entry) {
    g.ModelList.push_back(entry);
    const int index = static_cast<int>(g.ModelList.size()) - 1;
    return world::LoadModel(g, number, index) ? index : -1;
  }
};

// Text after a second dash is dropped, so "guy-a-b" gives "a". Without a dash the whole entry is
// the name and the folder stays empty.
TEST(SplitModelEntry, FolderBeforeTheFirstDashNameUpToTheNext) {
  struct Case {
    const char *entry, *folder, *name;
  } cases[] = {{"soldier-soldier2", "soldier", "soldier2"},
               {"guy-a-b", "guy", "a"},
               {"guy-", "guy", ""},
               {"nodash", "", "nodash"}};
  for (const Case& c : cases) {
    std::string folder, name;
    world::SplitModelEntry(c.entry, &folder, &name);
    EXPECT_EQ(folder, c.folder) << c.entry;
    EXPECT_EQ(name, c.name) << c.entry;
  }
}

TEST_F(ModelsTest, ListsEveryDescriptionOfEveryFolderInNameOrder) {
  // The files have no content because listing goes by file names; a description is not read until
  // the model is loaded.
  WriteText(ModelFolder("soldier") + "/soldier2.kmd", "");
  WriteText(ModelFolder("soldier") + "/soldier.kmd", "");
  WriteText(ModelFolder("soldier") + "/readme.txt", "");
  // The name ends at the first dot, so this file is listed as "guy-a".
  WriteText(ModelFolder("guy") + "/a.b.kmd", "");
  WriteText(ModelFolder("guy") + "/second.kmd", "");
  fs::create_directories(ModelFolder("empty"));
  WriteText(g.DataPath("models/loose.kmd"), "");  // not in a folder
  world::ListModels(g);
  EXPECT_EQ(g.ModelList, (std::vector<std::string>{"guy-a", "guy-second", "soldier-soldier",
                                                   "soldier-soldier2"}));
}

TEST_F(ModelsTest, LoadsSizesPicturesAndTheTransparentColour) {
  WriteModel("soldier", "soldier", GoodKeys());
  // Loading for player 2 lets the checks at the end show that player 1's record, pictures and
  // sounds were left alone.
  const int index = Load(2, "soldier-soldier");
  ASSERT_GE(index, 0);
  const world::ModelRecord& m = g.models[2];
  EXPECT_EQ(m.index, index);
  EXPECT_EQ(m.walkx, 40);
  EXPECT_EQ(m.die2y, 35);
  EXPECT_EQ(m.weapx, 12);
  EXPECT_EQ(m.weapy1, 7);  // the absolute value
  EXPECT_EQ(m.walkbmp, "walk.bmp");
  EXPECT_EQ(m.transparent, platform::MakeColor(255, 0, 255));

  const platform::Picture& walk = *g.images.Find("pl2walk");
  EXPECT_EQ(walk.Width(), 327);
  EXPECT_EQ(walk.PatternWidth(), 40);
  EXPECT_EQ(walk.PatternCount(), 8);
  EXPECT_EQ(walk.TransparentColor(), platform::MakeColor(255, 0, 255));
  EXPECT_EQ(g.images.Find("pl2die1")->PatternCount(), 3);
  EXPECT_EQ(g.images.Find("pl2die2")->PatternCount(), 2);
  EXPECT_EQ(g.images.Find("pl2die3")->PatternCount(), 4);
  EXPECT_EQ(g.images.Find("pl2die3")->TransparentColor(), platform::MakeColor(255, 0, 255));
  EXPECT_FALSE(g.snd.Find("p2pain25")->Wave().empty());
  EXPECT_FALSE(g.snd.Find("p2die3")->Wave().empty());
  EXPECT_FALSE(g.quit_requested);

  // Player 1's items are untouched.
  EXPECT_EQ(g.images.Find("pl1walk")->Width(), 0);
  EXPECT_TRUE(g.snd.Find("p1pain25")->Wave().empty());
  EXPECT_EQ(g.models[1].walkx, 0);
}

// The count fits (width + 1) / 41 rounded down, as the last frame needs no gap after it: 328 / 41
// = 8 for width 327, 321 / 41 = 7 for 320, and 41 / 41 = 1 for a single frame.
TEST_F(ModelsTest, WalkFramesFollowThePictureWidth) {
  struct Case {
    int width, frames;
  } cases[] = {{327, 8}, {328, 8}, {320, 7}, {40, 1}};
  for (const Case& c : cases) {
    const std::string folder = "w" + std::to_string(c.width);
    WriteModel(folder, "m", GoodKeys(), c.width);
    ASSERT_GE(Load(1, folder + "-m"), 0) << c.width;
    EXPECT_EQ(g.images.Find("pl1walk")->PatternCount(), c.frames) << c.width;
  }
}

TEST_F(ModelsTest, TwoModelsOfOneFolderShareItsWaves) {
  Keys second = GoodKeys();
  // A different walkx tells which of the two descriptions in the folder was read.
  second["walkx"] = "20";
  WriteModel("soldier", "soldier", GoodKeys());
  WriteModel("soldier", "soldier2", second);
  ASSERT_GE(Load(1, "soldier-soldier2"), 0);
  EXPECT_EQ(g.models[1].walkx, 20);
  EXPECT_FALSE(g.snd.Find("p1die1")->Wave().empty());
}

// Loading is all or nothing: LoadModel has to check every key and picture before it changes the
// record or the images. Otherwise a fault found late, such as a bad die3bmp, would leave the
// player with parts of two models.
TEST_F(ModelsTest, ABrokenDescriptionKeepsThePreviousModelAndSaysWhy) {
  WriteModel("good", "good", GoodKeys());
  ASSERT_GE(Load(1, "good-good"), 0);
  // Copies, not references, so a change made by a failed load shows up in the comparison.
  const world::ModelRecord before = g.models[1];
  const std::vector<platform::ColorRef> walk_before = g.images.Find("pl1walk")->Source();

  // "4x" begins with a valid digit, so a reader that stops at the first bad character would take
  // it for 4. The short colour has six digits where nine are needed.
  struct Case {
    const char* what;
    const char* key;
    const char* value;  // nullptr removes the key
    const char* fault_mentions;
  } cases[] = {
      {"missing key", "die2y", nullptr, "die2y"},
      {"not a whole number", "walky", "4x", "4x"},
      {"empty number", "weapx", "", "weapx"},
      {"missing picture", "die3bmp", "nothere.bmp", "nothere.bmp"},
      {"picture outside the folder", "walkbmp", "../x.bmp", "../x.bmp"},
      {"absolute picture path", "walkbmp", "/etc/passwd", "/etc/passwd"},
      {"short colour", "transparentcolor", "255000", "transparentcolor"},
      {"picture claiming 30000x30000", "walkbmp", "huge.bmp", "huge.bmp"},
      {"picture that is a folder", "die1bmp", "sub", "sub"},
  };
  int n = 0;
  for (const Case& c : cases) {
    Keys keys = GoodKeys();
    keys["walkx"] = "20";  // would show if anything were committed
    if (c.value)
      keys[c.key] = c.value;
    else
      keys.erase(c.key);
    const std::string folder = "bad" + std::to_string(n++);
    WriteModel(folder, "m", keys);
    // This picture does exist one level up, so "../x.bmp" has to be refused for its path and not
    // because nothing is there.
    WriteFile(g.DataPath("models/x.bmp"), SolidBmp(40, 40, 1, 2, 3));
    // The size has to be refused from what the picture claims about itself, before memory for
    // 30000x30000 pixels is asked for.
    WriteFile(ModelFolder(folder) + "/huge.bmp",
              ReadFile(KB_SOURCE_DIR "/fuzz/regressions/picture/huge_30000x30000.bmp"));
    // A folder can exist and even be opened on some systems, so finding the name is not enough to
    // accept it as a picture.
    fs::create_directories(ModelFolder(folder) + "/sub");
    const size_t lines = g.console.ConsoleLines.size();
    EXPECT_LT(Load(1, folder + "-m"), 0) << c.what;
    EXPECT_EQ(g.models[1].walkx, before.walkx) << c.what;
    EXPECT_EQ(g.models[1].index, before.index) << c.what;
    EXPECT_EQ(g.images.Find("pl1walk")->Source(), walk_before) << c.what;
    // One line for each failure, naming both the description file and the faulty key or value, so
    // whoever made the model can find the mistake.
    ASSERT_EQ(g.console.ConsoleLines.size(), lines + 1) << c.what;
    const std::string& line = g.console.ConsoleLines.back();
    EXPECT_NE(line.find(folder + "/m.kmd"), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault_mentions), std::string::npos) << line;
  }
  // A bad description costs only that model; the game goes on.
  EXPECT_FALSE(g.quit_requested);
}

TEST_F(ModelsTest, AMissingDescriptionFileIsReported) {
  // The folder is there but the .kmd is not, so the message has to come from opening the file.
  fs::create_directories(ModelFolder("ghost"));
  EXPECT_LT(Load(1, "ghost-ghost"), 0);
  ASSERT_FALSE(g.console.ConsoleLines.empty());
  EXPECT_NE(g.console.ConsoleLines.back().find("ghost/ghost.kmd"), std::string::npos);
}

TEST_F(ModelsTest, EntriesThatLeaveTheModelsFolderAreRefused) {
  WriteModel("good", "good", GoodKeys());
  // The entry is split first, and either half can lead astray: ".." as the folder, ".." as the
  // name, a slash within the folder, or "." for the models folder itself.
  for (const char* entry : {"..-good", "good-..", "a/b-c", ".-good"}) {
    EXPECT_LT(Load(1, entry), 0) << entry;
  }
  EXPECT_EQ(g.models[1].walkx, 0);
}

TEST_F(ModelsTest, AnIndexOutsideTheListLoadsNothing) {
  WriteModel("good", "good", GoodKeys());
  // The list is set directly because Load would append an entry and pass its valid index. Here 1
  // is just past the end of a list of one, and 3 is not a player number.
  g.ModelList = {"good-good"};
  EXPECT_FALSE(world::LoadModel(g, 1, 1));
  EXPECT_FALSE(world::LoadModel(g, 1, -1));
  EXPECT_FALSE(world::LoadModel(g, 3, 0));
  EXPECT_EQ(g.models[1].walkx, 0);
}

// Waves are treated differently from descriptions: the model still loads and the call succeeds,
// but each missing wave adds a console line and quit_requested is set.
TEST_F(ModelsTest, AMissingWaveIsReportedAndTheGameAskedToClose) {
  WriteModel("mute", "mute", GoodKeys());
  // Two are removed to show that loading goes on past the first one and reports them in the order
  // of the wave list.
  fs::remove(ModelFolder("mute") + "/pain50_1.wav");
  fs::remove(ModelFolder("mute") + "/death2.wav");
  ASSERT_GE(Load(1, "mute-mute"), 0);
  EXPECT_TRUE(g.quit_requested);
  const auto& lines = g.console.ConsoleLines;
  ASSERT_EQ(lines.size(), 2u);
  // Console lines are held in code page 1251, so the expected text has to be converted before the
  // comparison.
  EXPECT_EQ(lines[0], platform::Cp1251(" Нет такого файла: pain50_1.wav"));
  EXPECT_EQ(lines[1], platform::Cp1251(" Нет такого файла: death2.wav"));
  // The other waves still loaded, the pictures too.
  EXPECT_FALSE(g.snd.Find("p1pain75")->Wave().empty());
  EXPECT_FALSE(g.snd.Find("p1die3")->Wave().empty());
  EXPECT_EQ(g.images.Find("pl1walk")->Width(), 327);
}

TEST_F(ModelsTest, KeysAndSectionIgnoreCase) {
  Keys keys;
  for (const auto& [key, value] : GoodKeys()) {
    std::string upper = key;
    // Keys are raised to capitals while the values stay as they are, so the picture names still
    // match the files on disk.
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    keys[upper] = value;
  }
  const std::string dir = ModelFolder("loud");
  // This writes the pictures and waves. Its description is replaced below by one with [MAIN] and
  // spaces around the equals sign.
  WriteModel("loud", "loud", keys);
  std::string text = "[MAIN]\r\n";
  for (const auto& [key, value] : keys) text += key + " = " + value + "\r\n";
  WriteText(dir + "/loud.kmd", text);
  ASSERT_GE(Load(1, "loud-loud"), 0);
  EXPECT_EQ(g.models[1].die3x, 60);
}

// Written by hand the way Windows users write INI files: indented keys,
// tabs, quotes, comments, a repeated key, "$" numbers and a picture in a
// subfolder all read as the Windows profile reader reads them.
TEST_F(ModelsTest, HandWrittenDescriptionsReadAsOnWindows) {
  WriteModel("hand", "hand", GoodKeys());
  const std::string dir = ModelFolder("hand");
  fs::create_directories(dir + "/Sub");
  // 83 pixels hold two frames of 40, as (83 + 1) / 41 is 2. The description asks for
  // "sub\walk2.bmp", so the lookup has to accept a backslash and ignore case even where the file
  // system does not.
  WriteFile(dir + "/Sub/Walk2.bmp", SolidBmp(83, 40, 10, 200, 10));
  // "$", "x" and "0x" all mark hexadecimal: $28 is 40, x1E is 30 and 0x2d is 45. $10C is 268, and
  // keeping the low byte leaves 268 - 256 = 12. -$07 is read as -7 and stored as 7.
  WriteText(dir + "/hand.kmd",
            "; a model made by hand\r\n"
            "  [Main]  \r\n"
            "\twalkx = $28\r\n"
            "   walky=\t40\r\n"
            "walkx=99\r\n"  // the first of two equal keys wins
            "  die1x = \"50\"\r\n"
            "die1y=x1E\r\n"
            "die2x=0x2d\r\n"
            "die2y=+35\r\n"
            "die3x= 60 \r\n"
            "die3y=20\r\n"
            ";weapx=1\r\n"
            "weapx=$10C\r\n"  // stored in a byte: 12
            "weapy=8\r\n"
            "weapx1=5\r\n"
            "weapy1=-$07\r\n"
            "walkbmp=\"sub\\walk2.bmp\"\r\n"
            "die1bmp=d1.bmp\r\n"
            "die2bmp='d2.bmp'\r\n"
            "die3bmp=./d3.bmp\r\n"
            "transparentcolor=255000255\r\n");
  // A failed load prints the last console line, which names the key that was not understood.
  ASSERT_GE(Load(1, "hand-hand"), 0) << g.console.ConsoleLines.back();
  const world::ModelRecord& r = g.models[1];
  EXPECT_EQ(r.walkx, 40);
  EXPECT_EQ(r.walky, 40);
  EXPECT_EQ(r.die1x, 50);
  EXPECT_EQ(r.die1y, 30);
  EXPECT_EQ(r.die2x, 45);
  EXPECT_EQ(r.die2y, 35);
  EXPECT_EQ(r.die3x, 60);
  EXPECT_EQ(r.weapx, 12);
  EXPECT_EQ(r.weapy1, 7);
  // The quotes are gone, but the backslash and the case are kept as written; they are resolved
  // when the picture is looked up.
  EXPECT_EQ(r.walkbmp, "sub\\walk2.bmp");
  EXPECT_EQ(g.images.Find("pl1walk")->Width(), 83);
  EXPECT_EQ(g.images.Find("pl1walk")->PatternCount(), 2);
}

// Only a path component ".." leaves the folder; dots inside a name do not.
TEST_F(ModelsTest, PictureNamesMayHoldDotsAndSubfoldersButNotEscape) {
  // "sub/../../x.bmp" starts inside the folder and still climbs out, so looking at the first
  // component alone is not enough. Paths that begin with a slash, a backslash or a drive letter
  // are refused too, in both their short and long forms.
  struct Case {
    const char* walkbmp;
    bool loads;
  } cases[] = {
      {"walk..old.bmp", true}, {"sub/walk.bmp", true},     {"sub\\walk.bmp", true},
      {"../walk.bmp", false},  {"sub/../../x.bmp", false}, {"..\\x.bmp", false},
      {"/etc/x.bmp", false},   {"\\x.bmp", false},         {"C:x.bmp", false},
      {"c:\\x.bmp", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    Keys keys = GoodKeys();
    keys["walkbmp"] = c.walkbmp;
    const std::string folder = "dots" + std::to_string(n++);
    WriteModel(folder, "m", keys);
    fs::create_directories(ModelFolder(folder) + "/sub");
    // Both pictures are put in place so the accepted names have something to load. At 40x40 each
    // holds exactly one walk frame.
    WriteFile(ModelFolder(folder) + "/sub/walk.bmp", SolidBmp(40, 40, 1, 2, 3));
    WriteFile(ModelFolder(folder) + "/walk..old.bmp", SolidBmp(40, 40, 1, 2, 3));
    EXPECT_EQ(Load(1, folder + "-m") >= 0, c.loads) << c.walkbmp;
  }
}

}  // namespace
}  // namespace players_test
