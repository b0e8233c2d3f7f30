// The generated player models: folder contents, the .kmd keys the loader
// reads, the frame counts their pictures give, the list order the game sees,
// and a full start-up of a headless game on the built data.
#include "game/world/models.h"

#include <gtest/gtest.h>
#include <ini.h>

#include <map>
#include <set>
#include <string>

#include "app/startup.h"
#include "game/gameform.h"
#include "platform/picture.h"
#include "tests/data/built_data.h"

namespace data_test {
namespace {

using Keys = std::map<std::string, std::string>;

// Collects the keys of the [main] section and drops those of other sections; a repeated key keeps
// its last value. The lambda captures nothing because ini_parse takes a plain C function pointer,
// so the map travels through the user argument.
Keys ReadKmd(const fs::path& path) {
  Keys keys;
  ini_parse(
      path.string().c_str(),
      [](void* user, const char* section, const char* name, const char* value) {
        if (std::string(section) == "main") (*static_cast<Keys*>(user))[name] = value;
        // The ini parser takes a nonzero return as success; 0 would mark the line as an error.
        return 1;
      },
      &keys);
  return keys;
}

// Frames in a one-row strip with a one-pixel gap after each frame.
int StripFrames(const platform::Picture& p, int frame_w) {
  // Counts whole frame-plus-gap steps, then one more frame if the strip ends without its gap. With
  // frame_w 40, a width of 328 is 8 * 41 and gives 8; a width of 327 gives 7 with 40 left over, so
  // also 8.
  return p.Width() / (frame_w + 1) + (p.Width() % (frame_w + 1) == frame_w ? 1 : 0);
}

std::vector<fs::path> Folders() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(BuiltData() / "models"))
    if (e.is_directory()) out.push_back(e.path());
  return out;
}

TEST(Models, EveryFolderHasItsSevenWaves) {
  static const char* const kWaves[] = {"pain25_1.wav",  "pain50_1.wav", "pain75_1.wav",
                                       "pain100_1.wav", "death1.wav",   "death2.wav",
                                       "death3.wav"};
  ASSERT_GE(Folders().size(), 2u);
  for (const fs::path& folder : Folders()) {
    SCOPED_TRACE(folder.string());
    for (const char* wave : kWaves) {
      WaveInfo w = ParseWave(ReadBytes(folder / wave));
      EXPECT_TRUE(w.valid) << wave;
      // A wave that parses but holds next to no sound must fail too.
      EXPECT_GT(w.samples.size(), 2000u) << wave;
    }
  }
}

TEST(Models, DescriptionsCarryEveryKeyAndTheirPicturesGiveFrames) {
  static const char* const kNumbers[] = {"walkx", "walky", "die1x", "die1y", "die2x",  "die2y",
                                         "die3x", "die3y", "weapx", "weapy", "weapx1", "weapy1"};
  int models = 0;
  for (const fs::path& folder : Folders())
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.path().extension() != ".kmd") continue;
      ++models;
      SCOPED_TRACE(e.path().string());
      Keys k = ReadKmd(e.path());
      for (const char* key : kNumbers) {
        // Has to stop the test here: k[key] on a missing key would insert an empty string, and
        // std::stoi throws on that.
        ASSERT_TRUE(k.count(key)) << key;
        int v = std::stoi(k[key]);
        EXPECT_TRUE(v >= 0 && v <= 255) << key;
      }
      // Three decimal digits per channel without separators, so "255000128" reads as red 255,
      // green 0, blue 128. A missing key shows up here as size 0, before substr and stoi run.
      ASSERT_EQ(k["transparentcolor"].size(), 9u);
      platform::ColorRef key = platform::MakeColor(std::stoi(k["transparentcolor"].substr(0, 3)),
                                                   std::stoi(k["transparentcolor"].substr(3, 3)),
                                                   std::stoi(k["transparentcolor"].substr(6, 3)));
      // The first three members are key names to look up in k, not values; min_frames is the
      // fewest frames the strip may hold.
      struct Strip {
        const char* bmp;
        const char* w;
        const char* h;
        int min_frames;
      };
      for (const Strip& s :
           {Strip{"walkbmp", "walkx", "walky", 6}, Strip{"die1bmp", "die1x", "die1y", 5},
            Strip{"die2bmp", "die2x", "die2y", 5}, Strip{"die3bmp", "die3x", "die3y", 5}}) {
        platform::Picture p;
        ASSERT_TRUE(p.LoadFile((folder / k[s.bmp]).string())) << k[s.bmp];
        EXPECT_EQ(p.Height(), std::stoi(k[s.h])) << k[s.bmp];
        EXPECT_GE(StripFrames(p, std::stoi(k[s.w])), s.min_frames) << k[s.bmp];
        // The top left pixel has to match the transparent colour exactly, or the frame's
        // background would be drawn as part of the figure.
        EXPECT_EQ(p.GetPixel(0, 0), key) << "corner of " << k[s.bmp] << " shows through";
      }
    }
  // The loops above pass when they find nothing, so this makes sure that descriptions were really
  // checked.
  EXPECT_GE(models, 3);
}

// The backend is declared before the game because members are built in that order and the game's
// constructor is handed the backend. It also outlives the game on destruction.
class StartedGame : public ::testing::Test {
 protected:
  StartedGame() : g(backend, KB_BUILD_DIR) {}
  platform::HeadlessBackend backend;
  game::TGameform g;
};

TEST_F(StartedGame, StartsOnTheBuiltDataWithTwoDifferentModels) {
  ASSERT_TRUE(app::FormCreate(g, {}));
  ASSERT_GE(g.ModelList.size(), 3u);
  // The order counts as well as the names: models are picked by their index in this list, as the
  // next test does with index 2.
  EXPECT_EQ(g.ModelList[0], "grunt-grunt");
  EXPECT_EQ(g.ModelList[1], "soldier-soldier");
  EXPECT_EQ(g.ModelList[2], "soldier-soldier2");
  for (const char* name : {"pl1walk", "pl2walk"}) {
    platform::Picture* walk = g.images.Find(name);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->PatternWidth(), 40);
    EXPECT_EQ(walk->PatternCount(), 8) << name;
  }
  for (int n = 1; n <= 2; ++n)
    for (int d = 1; d <= 3; ++d) {
      platform::Picture* die = g.images.Find("pl" + std::to_string(n) + "die" + std::to_string(d));
      ASSERT_NE(die, nullptr);
      EXPECT_GE(die->PatternCount(), 8);
    }
  for (const char* sound : {"p1pain25", "p1die3", "p2pain100", "p2die1"})
    EXPECT_FALSE(g.snd.Find(sound)->Wave().empty()) << sound;
  // The two first models look different.
  EXPECT_NE(g.images.Find("pl1walk")->Source(), g.images.Find("pl2walk")->Source());
}

// Only player 1 changes model here. The equal waves rely on player 2 still having a model from the
// soldier folder since start-up, while the differing walk pictures show that the second
// description was really loaded.
TEST_F(StartedGame, SecondModelOfAFolderSharesTheFolderSounds) {
  ASSERT_TRUE(app::FormCreate(g, {}));
  ASSERT_TRUE(world::LoadModel(g, 1, 2));  // soldier-soldier2 as player 1
  EXPECT_EQ(g.images.Find("pl1walk")->PatternCount(), 8);
  EXPECT_EQ(g.snd.Find("p1pain50")->Wave(), g.snd.Find("p2pain50")->Wave());
  EXPECT_NE(g.images.Find("pl1walk")->Source(), g.images.Find("pl2walk")->Source());
}

}  // namespace
}  // namespace data_test
