// Picture files whose headers lie about their size: refused before any
// allocation of the claimed size, the old image kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/picture.h"
#include "tests/platform/temp_dir.h"

namespace {

const std::string kFixtures = KB_SOURCE_DIR "/fuzz/regressions/picture/";

TEST(PictureLimits, HugeClaimedSizesAreRefusedAndTheOldImageKept) {
  struct Case {
    const char* file;
    const char* why;
  } cases[] = {
      {"huge_30000x30000.bmp", "154 bytes claiming 30000x30000"},
      {"top_down_int_min.bmp", "a height of -2^31 (top-down rows)"},
      {"os2_header_huge.bmp", "an OS/2 header claiming 30000x30000"},
      {"within_sides_too_many_pixels.bmp", "8192x8192: each side fits, the count does not"},
      {"huge_65000x65000_baseline.jpg", "a JPEG claiming 65000x65000"},
      {"huge_65000x65000_progressive.jpg", "a progressive JPEG claiming 65000x65000"},
  };
  for (const Case& c : cases) {
    platform::Picture picture;
    picture.SetImage(2, 3, std::vector<platform::ColorRef>(6, 0x123456));
    EXPECT_FALSE(picture.LoadFile(kFixtures + c.file)) << c.why;
    EXPECT_EQ(picture.Width(), 2) << c.why;
    EXPECT_EQ(picture.Height(), 3) << c.why;
    EXPECT_EQ(picture.Source(), std::vector<platform::ColorRef>(6, 0x123456)) << c.why;
  }
}

TEST(PictureLimits, TheSameFilesAtTheirRealSizeLoad) {
  for (const char* file : {"tiny.bmp", "tiny_baseline.jpg", "tiny_progressive.jpg"}) {
    platform::Picture picture;
    EXPECT_TRUE(picture.LoadFile(KB_SOURCE_DIR "/fuzz/corpus/picture/" + std::string(file)))
        << file;
    EXPECT_GT(picture.Width(), 0) << file;
  }
}

TEST(PictureLimits, TheLimitsAreGenerousButFinite) {
  EXPECT_TRUE(platform::PictureSizeFits(1280, 960));
  EXPECT_TRUE(platform::PictureSizeFits(8192, 2048));
  EXPECT_FALSE(platform::PictureSizeFits(8193, 1));
  EXPECT_FALSE(platform::PictureSizeFits(8192, 2049));
  EXPECT_FALSE(platform::PictureSizeFits(0, 10));
  EXPECT_FALSE(platform::PictureSizeFits(-5, -5));
  EXPECT_FALSE(platform::PictureSizeFits(INT64_C(1) << 40, 1));
}

// An uncompressed BMP whose pixels cannot all be in the file is refused
// before SDL allocates the surface its header claims.
TEST(PictureLimits, AnUncompressedBmpShorterThanItsPixelsIsRefused) {
  platform_test::TempDir dir;
  std::vector<uint8_t> bmp =
      platform_test::ReadBytes(KB_SOURCE_DIR "/fuzz/corpus/picture/tiny.bmp");
  ASSERT_EQ(bmp.size(), 70u);
  bmp.resize(62);  // a row and a half short
  platform_test::WriteBytes(dir.File("short.bmp"), bmp);
  platform::Picture picture;
  EXPECT_FALSE(picture.LoadFile(dir.File("short.bmp")));
}

}  // namespace
