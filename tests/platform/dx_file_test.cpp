// The .dx files: round trips, and rejection of damaged data without
// reading past the buffer.
#include "platform/dx_file.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/picture.h"
#include "platform/sound.h"
#include "tests/platform/temp_dir.h"

namespace platform_test {
namespace {

using platform::DxPicture;
using platform::DxSound;

std::vector<DxPicture> SamplePictures() {
  DxPicture a;
  a.name = "cross";
  a.width = 3;
  a.height = 2;
  a.pattern_width = 1;
  a.pattern_height = 2;
  a.skip_width = 0;
  a.skip_height = 0;
  a.transparent = true;
  a.transparent_color = 0xFF00FF;
  a.pixels = {0x000000, 0xFFFFFF, 0x123456, 0xFF00FF, 0x00FF00, 0xABCDEF};
  DxPicture b;
  b.name = "\xEA\xEB";
  b.width = 2;
  b.height = 1;
  b.pattern_width = 2;
  b.pattern_height = 1;
  b.skip_width = 1;
  b.skip_height = 3;
  b.transparent = false;
  b.transparent_color = 0x010203;
  b.pixels = {0x7F7F7F, 0x808080};
  return {a, b};
}

void ExpectSame(const DxPicture& a, const DxPicture& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.pattern_width, b.pattern_width);
  EXPECT_EQ(a.pattern_height, b.pattern_height);
  EXPECT_EQ(a.skip_width, b.skip_width);
  EXPECT_EQ(a.skip_height, b.skip_height);
  EXPECT_EQ(a.transparent, b.transparent);
  EXPECT_EQ(a.transparent_color, b.transparent_color);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(DxFile, PicturesRoundTrip) {
  TempDir dir;
  const std::vector<DxPicture> written = SamplePictures();
  ASSERT_TRUE(platform::WritePictureFile(dir.File("graph.dx"), written));
  std::vector<DxPicture> read;
  std::string error;
  ASSERT_TRUE(platform::ReadPictureFile(dir.File("graph.dx"), &read, &error)) << error;
  ASSERT_EQ(read.size(), 2u);
  for (size_t i = 0; i < read.size(); ++i) ExpectSame(read[i], written[i]);
}

TEST(DxFile, PictureListLoadsTheRecords) {
  TempDir dir;
  ASSERT_TRUE(platform::WritePictureFile(dir.File("graph.dx"), SamplePictures()));
  platform::PictureList list;
  list.Add("old");
  ASSERT_TRUE(list.Load(dir.File("graph.dx")));
  ASSERT_EQ(list.Count(), 2);
  platform::Picture* cross = list.Find("cross");
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->PatternCount(), 3);
  EXPECT_TRUE(cross->Restored());
  EXPECT_EQ(cross->Mask()[3], 1);
  EXPECT_EQ(list.ByIndex(1)->SkipHeight(), 3);
  EXPECT_FALSE(list.ByIndex(1)->Transparent());

  std::string error;
  EXPECT_FALSE(list.Load(dir.File("missing.dx"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(list.Count(), 2) << "a failed load keeps the collection";
}

TEST(DxFile, SoundsRoundTripAndFillTheList) {
  TempDir dir;
  const std::vector<DxSound> written = {{"expl", MakeWave({1, 2, 3})}, {"noammo", MakeWave({})}};
  ASSERT_TRUE(platform::WriteSoundFile(dir.File("snd.dx"), written));
  std::vector<DxSound> read;
  std::string error;
  ASSERT_TRUE(platform::ReadSoundFile(dir.File("snd.dx"), &read, &error)) << error;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "expl");
  EXPECT_EQ(read[0].wave, written[0].wave);
  EXPECT_EQ(read[1].wave, written[1].wave);

  platform::RecordingAudioDevice device;
  platform::SoundList sounds(&device);
  ASSERT_TRUE(sounds.Load(dir.File("snd.dx")));
  ASSERT_EQ(sounds.Count(), 2);
  EXPECT_EQ(sounds.ByIndex(1)->Name(), "noammo");
  EXPECT_EQ(sounds.Find("expl")->Wave(), written[0].wave);
  sounds.Play("expl");
  sounds.Play("nothing");
  EXPECT_EQ(device.Played(), std::vector<std::string>{"expl"});
  // The two kinds are not mixed up.
  std::vector<DxPicture> pictures;
  EXPECT_FALSE(platform::ReadPictureFile(dir.File("snd.dx"), &pictures, &error));
}

TEST(DxFile, EveryTruncationIsRejected) {
  TempDir dir;
  ASSERT_TRUE(platform::WritePictureFile(dir.File("graph.dx"), SamplePictures()));
  ASSERT_TRUE(platform::WriteSoundFile(dir.File("snd.dx"), {{"a", MakeWave({9, 9})}}));
  const std::vector<uint8_t> pictures = ReadBytes(dir.File("graph.dx"));
  const std::vector<uint8_t> sounds = ReadBytes(dir.File("snd.dx"));
  for (size_t n = 0; n < pictures.size(); ++n) {
    // A copy of exactly n bytes, so a read past it is caught by ASan.
    std::vector<uint8_t> cut(pictures.begin(), pictures.begin() + n);
    std::vector<DxPicture> out;
    std::string error;
    EXPECT_FALSE(platform::ParsePictureData(cut.data(), n, &out, &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
  for (size_t n = 0; n < sounds.size(); ++n) {
    std::vector<uint8_t> cut(sounds.begin(), sounds.begin() + n);
    std::vector<DxSound> out;
    std::string error;
    EXPECT_FALSE(platform::ParseSoundData(cut.data(), n, &out, &error)) << n;
  }
  std::vector<uint8_t> longer = pictures;
  longer.push_back(0);
  std::vector<DxPicture> out;
  std::string error;
  EXPECT_FALSE(platform::ParsePictureData(longer.data(), longer.size(), &out, &error));
  EXPECT_NE(error.find("trailing"), std::string::npos) << error;
}

TEST(DxFile, InconsistentFieldsAreRejected) {
  TempDir dir;
  ASSERT_TRUE(platform::WritePictureFile(dir.File("graph.dx"), SamplePictures()));
  const std::vector<uint8_t> good = ReadBytes(dir.File("graph.dx"));
  // Offsets in the first record: header 16, name length 16..19, name
  // 20..24, width 25, height 29, ..., transparency flag 49, colour 50.
  struct Patch {
    size_t at;
    std::vector<uint8_t> bytes;
    const char* why;
  } patches[] = {
      {0, {'X'}, "magic"},
      {4, {2}, "version"},
      {8, {2}, "kind"},
      {12, {0xFF, 0xFF, 0xFF, 0x7F}, "huge count"},
      {16, {0xFF, 0xFF, 0, 0}, "huge name"},
      {25, {0xFF, 0xFF, 0xFF, 0xFF}, "negative width"},
      {29, {0x00, 0x00, 0x01, 0x00}, "height beyond the data"},
      {49, {7}, "transparency flag"},
      {53, {1}, "colour above 24 bits"},
  };
  for (const Patch& p : patches) {
    std::vector<uint8_t> bad = good;
    std::copy(p.bytes.begin(), p.bytes.end(), bad.begin() + p.at);
    std::vector<DxPicture> out;
    std::string error;
    EXPECT_FALSE(platform::ParsePictureData(bad.data(), bad.size(), &out, &error)) << p.why;
    EXPECT_TRUE(out.empty()) << p.why;
  }
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> noise(rng() % 64);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
    std::vector<DxPicture> out;
    std::vector<DxSound> sounds;
    std::string error;
    EXPECT_FALSE(platform::ParsePictureData(noise.data(), noise.size(), &out, &error));
    EXPECT_FALSE(platform::ParseSoundData(noise.data(), noise.size(), &sounds, &error));
  }
  std::vector<DxPicture> out;
  std::string error;
  EXPECT_FALSE(platform::ParsePictureData(nullptr, 0, &out, &error));
}

TEST(DxFile, WriterRefusesInconsistentPictures) {
  TempDir dir;
  std::vector<DxPicture> bad = SamplePictures();
  bad[0].pixels.pop_back();
  EXPECT_FALSE(platform::WritePictureFile(dir.File("bad.dx"), bad));
}

}  // namespace
}  // namespace platform_test
