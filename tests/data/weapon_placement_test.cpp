// The weapon offsets of every model put the gun in the right hand, muzzle
// forward, at every facing: body and weapon are composed exactly as the
// player draw step does (body centred and turned about its centre, weapon
// anchored walkx - weapx, walky - weapy from the centre and turned about its
// pivot), and the weapon's pixels are measured in the body's own frame.
//
// With KB_PREVIEW_DIR set, the compositions are also written there as PNG.
#include <gtest/gtest.h>
#include <ini.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/draw.h"
#include "platform/picture.h"
#include "platform/surface.h"
#include "tests/data/built_data.h"

namespace data_test {
namespace {

// One .kmd with its walk strip. The frame size and weapon offsets are in pixels, but weapx1 and
// weapy1 are tenths: DrawPlayer divides them by 10, so 5 becomes 0.5, the same pivot value the
// body uses for its centre.
struct Model {
  std::string entry;
  platform::Picture walk;
  int walkx = 0, walky = 0, weapx = 0, weapy = 0, weapx1 = 0, weapy1 = 0;
};

// Fills m from one .kmd, taking keys from whatever section they stand in. False means the walk
// picture did not load; a missing number is not reported that way, since std::stoi throws on the
// empty string. The entry name joins folder and file stem, so soldier2.kmd in soldier gives
// "soldier-soldier2".
bool LoadModelFiles(const fs::path& kmd, Model* m) {
  std::map<std::string, std::string> keys;
  ini_parse(
      kmd.string().c_str(),
      [](void* user, const char*, const char* name, const char* value) {
        (*static_cast<std::map<std::string, std::string>*>(user))[name] = value;
        return 1;
      },
      &keys);
  m->entry = kmd.parent_path().filename().string() + "-" + kmd.stem().string();
  m->walkx = std::stoi(keys["walkx"]), m->walky = std::stoi(keys["walky"]);
  m->weapx = std::stoi(keys["weapx"]), m->weapy = std::stoi(keys["weapy"]);
  // The sign of weapy1 is dropped, so -5 and 5 both give a pivot of 0.5.
  m->weapx1 = std::stoi(keys["weapx1"]), m->weapy1 = std::abs(std::stoi(keys["weapy1"]));
  if (!m->walk.LoadFile((kmd.parent_path() / keys["walkbmp"]).string())) return false;
  m->walk.SetPatternSize(m->walkx, m->walky);
  // Frames in the strip are one pixel apart; without this skip each later frame would be cut one
  // pixel further off.
  m->walk.SetSkip(1, 0);
  const std::string& t = keys["transparentcolor"];
  m->walk.SetTransparent(true);
  m->walk.SetTransparentColor(platform::MakeColor(
      std::stoi(t.substr(0, 3)), std::stoi(t.substr(3, 3)), std::stoi(t.substr(6, 3))));
  m->walk.Restore();
  return true;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Rnd(double v) { return static_cast<int>(std::nearbyint(v)); }

// Draws the player at (x, y) facing `angle` degrees, as the game does.
void DrawPlayer(platform::Surface& s, const Model& m, const platform::Picture& weapons, int x,
                int y, int angle, int weapon) {
  // Body and weapon scale degrees by slightly different factors, 0.7 and 0.71. At 90 degrees the
  // body is turned by 63 and the weapon by 64, so the factors must not be merged if the picture is
  // to stay the same.
  platform::DrawSpriteRotated(s, m.walk, x, y, m.walkx, m.walky, 0, 0.5, 0.5, Rnd(angle * 0.7));
  if (weapon >= 0)
    platform::DrawSpriteRotated(s, weapons, x + m.walkx - m.weapx, y + m.walky - m.weapy, 10, 23,
                                weapon, m.weapx1 / 10.0, m.weapy1 / 10.0, Rnd(angle * 0.71));
}

// Unpacks the 16-bit pixels row by row from the top into red, green, blue bytes, the order that
// PNG_FORMAT_RGB names. Rows are packed without padding, hence the stride of three bytes per
// pixel.
void SavePng(const std::string& path, const platform::Surface& s) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      platform::ColorRef c = platform::FromPixel16(s.PixelAt(x, y));
      rgb.insert(rgb.end(), {static_cast<uint8_t>(platform::RedOf(c)),
                             static_cast<uint8_t>(platform::GreenOf(c)),
                             static_cast<uint8_t>(platform::BlueOf(c))});
    }
  // libpng's simplified interface needs the structure zeroed and its version set before the write
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = s.Width();
  image.height = s.Height();
  image.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), s.Width() * 3, nullptr);
}

class WeaponPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(graph_.Load((BuiltData() / "system/graph.dx").string()));
    for (const auto& folder : fs::directory_iterator(BuiltData() / "models"))
      for (const auto& e : fs::directory_iterator(folder.path()))
        if (e.path().extension() == ".kmd") {
          // The model is filled in its final slot. The pointer to it is used only during the call,
          // because the next emplace_back may move the elements.
          models_.emplace_back();
          ASSERT_TRUE(LoadModelFiles(e.path(), &models_.back())) << e.path();
        }
    ASSERT_GE(models_.size(), 3u);
  }
  platform::PictureList graph_;
  std::vector<Model> models_;
};

TEST_F(WeaponPlacement, GunSitsInTheRightHandMuzzleForwardAtEveryFacing) {
  const platform::Pixel16 ground = platform::ToPixel16(platform::MakeColor(90, 90, 96));
  for (const Model& m : models_)
    for (int angle : {0, 45, 90, 180, 270, 315})
      for (int weapon = 0; weapon < 10; ++weapon) {
        SCOPED_TRACE(m.entry + " angle " + std::to_string(angle) + " weapon " +
                     std::to_string(weapon));
        // Two surfaces get the same ground and body, and only one gets the weapon, so the pixels
        // that differ are the weapon's. Weapon pixels that equal the colour beneath them are not
        // counted.
        platform::Surface body(100, 100), both(100, 100);
        body.Fill(ground);
        both.Fill(ground);
        DrawPlayer(body, m, *graph_.ByIndex(0), 50, 50, angle, -1);
        DrawPlayer(both, m, *graph_.ByIndex(0), 50, 50, angle, weapon);
        // Weapon pixels in the player's frame: forward along the facing,
        // right across it.
        double a = angle * M_PI / 180, fx = std::sin(a), fy = -std::cos(a);
        // The start values lie beyond any distance on a 100 by 100 surface, about 70 at most from
        // the centre, so the first differing pixel replaces both.
        double most_forward = -99, most_back = 99, right_sum = 0;
        int count = 0;
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x) {
            if (body.PixelAt(x, y) == both.PixelAt(x, y)) continue;
            // Half a pixel is added to measure from pixel centres. At angle 0, pixel (55, 40) has
            // dx 5.5 and dy -9.5, which gives forward 9.5 and right 5.5.
            double dx = x + 0.5 - 50, dy = y + 0.5 - 50;
            double forward = dx * fx + dy * fy, right = dx * -fy + dy * fx;
            most_forward = std::max(most_forward, forward);
            most_back = std::min(most_back, forward);
            right_sum += right;
            ++count;
          }
        // Also keeps the mean below from dividing by zero when the weapon left no trace.
        ASSERT_GT(count, 10);
        EXPECT_GT(most_forward, 9.0) << "the muzzle points ahead of the body";
        EXPECT_GT(most_back, -9.0) << "the gun does not reach behind the back";
        double right = right_sum / count;
        EXPECT_GT(right, 1.5) << "the gun is held on the right";
        EXPECT_LT(right, 9.0);
      }
}

TEST_F(WeaponPlacement, PreviewOfEveryModelAndWeapon) {
  const char* dir = std::getenv("KB_PREVIEW_DIR");
  if (!dir) GTEST_SKIP() << "set KB_PREVIEW_DIR to write the composition";
  // Cells are 60 pixels square: ten weapons across and two rows per model, the upper facing 0 and
  // the lower turned 35 degrees more per weapon, up to 315. The lower row of model 1 is centred at
  // y = 30 + 60 * 3 = 210.
  platform::Surface s(10 * 60, static_cast<int>(models_.size()) * 2 * 60);
  s.Fill(platform::ToPixel16(platform::MakeColor(110, 104, 92)));
  for (size_t i = 0; i < models_.size(); ++i)
    for (int w = 0; w < 10; ++w)
      for (int row = 0; row < 2; ++row)
        DrawPlayer(s, models_[i], *graph_.ByIndex(0), 30 + 60 * w,
                   30 + 60 * (static_cast<int>(i) * 2 + row), row ? 35 * w : 0, w);
  SavePng(std::string(dir) + "/compose.png", s);
}

}  // namespace
}  // namespace data_test
