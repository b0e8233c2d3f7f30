// The generated picture and sound collections and the background texture,
// read back through the game's own loaders: every index, name and pattern
// layout the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/pictures.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "tests/data/built_data.h"

namespace data_test {
namespace {

struct PictureCase {
  game::PictureNumber number;
  const char* name;  // nullptr: any name
  int pattern_w, pattern_h;
  int min_patterns;  // the highest pattern the game draws, plus one
};

// Sizes are the drawn sizes of the game's sprite calls; counts follow from
// the pattern formulas (puffs 4 x kind + age div 4 with kinds 1..10 and ages
// 0..13; blood age div 6 + 4 x kind with kinds 1..3 and ages 0..24; rocket
// explosion counter div 2 below 18; grenade explosion age div 2 below 22;
// grenade (age mod 13) div ...; BFG ball counter div 3 below 30).
const PictureCase kPictures[] = {
    {game::kHeldWeapons, nullptr, 10, 23, 10},
    {game::kPuffs, nullptr, 9, 9, 44},
    {game::kGrenadeExplosion, nullptr, 41, 30, 11},
    {game::kShots, nullptr, 16, 16, 3},
    {game::kRocketExplosion, nullptr, 48, 48, 9},
    {game::kGrenade, nullptr, 18, 10, 13},
    {game::kItems, nullptr, 32, 32, 30},
    {game::kSmoke, nullptr, 0, 0, 5},
    {game::kCrosshairs, "cross", 0, 0, 6},
    {game::kMainMenu, nullptr, 0, 0, 1},
    {game::kMenuMarker, nullptr, 0, 0, 1},
    {game::kTiles, nullptr, 160, 160, 1},
    {game::kSpawnFlash, nullptr, 80, 80, 12},
    {game::kSpark, nullptr, 0, 0, 1},
    {game::kBfgBall, nullptr, 15, 22, 10},
    {game::kBlood, nullptr, 0, 0, 17},
    {game::kGibs, nullptr, 12, 12, 3},
};

class Collections : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(pictures_.Load((BuiltData() / "system/graph.dx").string(), &error)) << error;
    ASSERT_TRUE(sounds_.Load((BuiltData() / "system/snd.dx").string(), &error)) << error;
  }
  static platform::PictureList pictures_;
  static platform::SoundList sounds_;
};
platform::PictureList Collections::pictures_;
platform::SoundList Collections::sounds_;

TEST_F(Collections, PicturesHaveTheLayoutsTheGameDrawsWith) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE("picture " + std::to_string(c.number));
    platform::Picture* p = pictures_.ByIndex(c.number);
    ASSERT_NE(p, nullptr);
    if (c.name) {
      EXPECT_EQ(p->Name(), c.name);
    }
    if (c.pattern_w) {
      EXPECT_EQ(p->PatternWidth(), c.pattern_w);
      EXPECT_EQ(p->PatternHeight(), c.pattern_h);
    }
    EXPECT_GE(p->PatternCount(), c.min_patterns);
  }
}

TEST_F(Collections, NamedPicturesExistAndCrosshairsFitTheirBox) {
  platform::Picture* cross = pictures_.Find("cross");
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross, pictures_.ByIndex(game::kCrosshairs));
  // Drawn at the aim point minus 2 and inside the 12x12 preview box.
  EXPECT_LE(cross->PatternWidth(), 7);
  EXPECT_LE(cross->PatternHeight(), 7);
  platform::Picture* back = pictures_.Find("back");
  ASSERT_NE(back, nullptr);
  int index = -1;
  for (int i = 0; i < pictures_.Count(); ++i)
    if (pictures_.ByIndex(i) == back) index = i;
  EXPECT_GE(index, game::kNumberedPictures);
}

TEST_F(Collections, SpritesAreSeeThroughAroundTheArt) {
  // Corners of a shot, a puff and an item pattern show what lies beneath,
  // and every sprite still has some painted pixels.
  for (game::PictureNumber number :
       {game::kPuffs, game::kShots, game::kGrenade, game::kItems, game::kCrosshairs,
        game::kSpawnFlash, game::kBfgBall, game::kBlood, game::kGibs}) {
    SCOPED_TRACE("picture " + std::to_string(number));
    platform::Picture* p = pictures_.ByIndex(number);
    ASSERT_TRUE(p->Transparent());
    int x, y;
    ASSERT_TRUE(p->PatternOrigin(p->PatternCount() - 1, &x, &y));
    EXPECT_EQ(p->GetPixel(x, y), p->TransparentColor());
    int painted = 0;
    for (int i = 0; i < p->Width() * p->Height(); ++i)
      painted += p->Source()[i] != p->TransparentColor();
    EXPECT_GT(painted, p->Width() * p->Height() / 20);
  }
}

TEST_F(Collections, ExactlyTwentySixSoundsInTheGamesOrder) {
  static const char* const kNamed[] = {
      "noammo",  "expl",     "expl1",   "bounce",   "meat",     "respawn", "ammopu",  "armor5",
      "armor25", "armor100", "health5", "health10", "health25", "mhealth", "qdamage", "weappu"};
  ASSERT_EQ(sounds_.Count(), 26);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sounds_.ByIndex(10 + i)->Name(), kNamed[i]);
  for (int i = 0; i < 26; ++i) {
    SCOPED_TRACE("sound " + std::to_string(i));
    WaveInfo w = ParseWave(sounds_.ByIndex(i)->Wave());
    ASSERT_TRUE(w.valid);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.bits, 16);
    EXPECT_GT(w.samples.size(), 22050u / 40);  // at least a frame long
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Normalised near -1 dBFS: loud, never clipped.
    EXPECT_GT(peak, 26000);
    EXPECT_LT(peak, 32000);
  }
}

TEST_F(Collections, TextureReplacesTheTilePictureInWholeTiles) {
  platform::PictureList fresh;
  ASSERT_TRUE(fresh.Load((BuiltData() / "system/graph.dx").string()));
  platform::Picture* tiles = fresh.ByIndex(game::kTiles);
  ASSERT_TRUE(tiles->LoadFile((BuiltData() / "system/text.jpg").string()));
  EXPECT_EQ(tiles->Width() % 160, 0);
  EXPECT_EQ(tiles->Height() % 160, 0);
  EXPECT_EQ(tiles->PatternWidth(), 160);
  EXPECT_EQ(tiles->PatternCount(), (tiles->Width() / 160) * (tiles->Height() / 160));
  EXPECT_GE(tiles->PatternCount(), 6);
}

}  // namespace
}  // namespace data_test
