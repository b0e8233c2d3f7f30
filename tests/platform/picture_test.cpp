// Pictures: pattern layout, the drawable copy and its see-through mask,
// loading BMP and JPEG files, the collection and its palette.
#include "platform/picture.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <vector>

#include "tests/platform/sprite_fixture.h"
#include "tests/platform/temp_dir.h"

namespace platform_test {
namespace {

using platform::Picture;

// One image size with its pattern size and gaps, and the pattern count they must give. Along each
// side the expected counts follow (size + gap) / (pattern + gap), rounded down: the last pattern
// needs no gap after it. For 327 wide, 328 / 41 = 8; for 326, 327 / 41 is just under 8, so 7.
struct Layout {
  int width, height, pattern_width, pattern_height, skip_width, skip_height;
  int count;
};

TEST(PictureLayout, CountsFramesWithGapsAndTheCutLastGap) {
  const Layout cases[] = {
      {327, 40, 40, 40, 1, 0, 8},  // eight frames, the last gap cut off
      {328, 40, 40, 40, 1, 0, 8},  // eight frames with every gap
      {320, 40, 40, 40, 1, 0, 7},  // the eighth frame is one pixel short
      {326, 40, 40, 40, 1, 0, 7},
      {327, 81, 40, 40, 1, 0, 16},  // two rows; the spare pixel row is ignored
      {160, 120, 40, 40, 0, 0, 12},
      {100, 50, 0, 0, 0, 0, 1},   // size 0: the whole image
      {30, 30, 40, 40, 0, 0, 0},  // frame larger than the image
      {0, 0, 0, 0, 0, 0, 0},
      {23, 23, 10, 10, 3, 3, 4},  // 10+3+10: exact fit both ways
  };
  for (const Layout& c : cases) {
    Picture p;
    // The image comes first: NewImage resets the pattern size, so the opposite order would count
    // one whole-image pattern.
    p.NewImage(c.width, c.height);
    p.SetPatternSize(c.pattern_width, c.pattern_height);
    p.SetSkip(c.skip_width, c.skip_height);
    EXPECT_EQ(p.PatternCount(), c.count) << c.width << "x" << c.height << " / " << c.pattern_width;
  }
}

TEST(PictureLayout, OriginsGoRowByRow) {
  Picture p;
  p.NewImage(327, 81);
  p.SetPatternSize(40, 40);
  p.SetSkip(1, 2);
  // Down the side, (81 + 2) / 42 gives one row, so the count is the eight columns alone.
  ASSERT_EQ(p.PatternCount(), 8);  // 81 = 40 + 2 + 39: one row only
  int x = -1, y = -1;
  ASSERT_TRUE(p.PatternOrigin(7, &x, &y));
  // Pattern 7 is the last of the row: 7 * (40 + 1) = 287.
  EXPECT_EQ(x, 287);
  EXPECT_EQ(y, 0);
  p.SetSkip(1, 1);
  // With a gap of 1 the second row just fits, (81 + 1) / 41 = 2. Pattern 9 is then row 1, column
  // 1, which starts at 41 both ways.
  ASSERT_EQ(p.PatternCount(), 16);
  ASSERT_TRUE(p.PatternOrigin(9, &x, &y));
  EXPECT_EQ(x, 41);
  EXPECT_EQ(y, 41);
  // Valid numbers run from 0 to 15, so the count itself is already out of range.
  EXPECT_FALSE(p.PatternOrigin(16, &x, &y));
  EXPECT_FALSE(p.PatternOrigin(-1, &x, &y));
}

TEST(PictureLayout, NewImageResetsThePatternToTheWholeImage) {
  Picture p;
  // Set before NewImage on purpose: this 10x10 size must not survive it. LoadFile differs and
  // keeps the pattern size.
  p.SetPatternSize(10, 10);
  p.NewImage(64, 48);
  EXPECT_EQ(p.PatternWidth(), 64);
  EXPECT_EQ(p.PatternHeight(), 48);
  EXPECT_EQ(p.PatternCount(), 1);
}

TEST(PictureRestore, BuildsPixelsAndMaskComparingIn565) {
  Picture p;
  const platform::ColorRef key = MakeColor(255, 0, 255);
  // In 5-6-5 the second pixel rounds down to the key: 250 >> 3 = 31, 2 >> 2 = 0, 251 >> 3 = 31. In
  // the third, green 8 >> 2 = 2, so it stays drawn.
  p.SetImage(4, 1, {key, MakeColor(250, 2, 251), MakeColor(255, 8, 255), MakeColor(255, 0, 0)});
  p.SetTransparentColor(key);
  p.Restore();
  ASSERT_TRUE(p.Restored());
  EXPECT_EQ(p.Drawable()[3], 0xF800);
  // Same 5-6-5 value as the key: see-through; green 8 differs in 5-6-5.
  EXPECT_EQ(p.Mask(), (std::vector<uint8_t>{1, 1, 0, 0}));
  // The mask must follow changes to transparency and key without another call to Restore.
  p.SetTransparent(false);
  EXPECT_EQ(p.Mask(), (std::vector<uint8_t>{0, 0, 0, 0}));
  p.SetTransparent(true);
  p.SetTransparentColor(MakeColor(255, 0, 0));
  EXPECT_EQ(p.Mask(), (std::vector<uint8_t>{0, 0, 0, 1}));
}

// The ink box of every pattern: the smallest rectangle holding its drawn
// pixels.  Patterns of 4x3 with a one-column gap; '.' is see-through.
TEST(PictureInk, BoxesHoldEveryDrawnPixelOfEachPattern) {
  Picture p;
  // The image is 19 wide: four patterns of 4 and three gap columns marked '|'. A gap pixel that
  // leaked into a pattern would widen its box.
  FillPicture(&p, {
                      "....|.A..|....|BBBB",
                      "....|....|..C.|BBBB",
                      "....|..D.|....|BBBB",
                  });
  p.SetPatternSize(4, 3);
  p.SetSkip(1, 0);
  ASSERT_EQ(p.PatternCount(), 4);
  struct Case {
    int pattern;
    // Measured from the pattern's own corner, with right and bottom one past the last drawn pixel.
    // In pattern 1, A at (1,0) and D at (2,2) give {1, 0, 3, 3}.
    Picture::Box box;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}},  // nothing drawn: empty
      {1, {1, 0, 3, 3}},  // two pixels, rows 0 and 2
      {2, {2, 1, 3, 2}},  // one pixel
      {3, {0, 0, 4, 3}},  // full
      {4, {0, 0, 4, 3}},  // out of range: the whole pattern
      {-1, {0, 0, 4, 3}},
  };
  for (const Case& c : cases) {
    const Picture::Box b = p.InkBox(c.pattern);
    // Joined into vectors so that a failure prints all four edges.
    EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom}),
              std::vector<int>({c.box.left, c.box.top, c.box.right, c.box.bottom}))
        << "pattern " << c.pattern;
  }
  // The boxes follow a new layout and a new key at once.
  p.SetPatternSize(9, 3);
  p.SetSkip(1, 0);
  Picture::Box b = p.InkBox(0);
  // Pattern 0 now covers columns 0 to 8. The '|' column sets the left edge at 4, and D in column 7
  // sets the right edge at 8.
  EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom}), std::vector<int>({4, 0, 8, 3}))
      << "the gap column at 4 is drawn";
  // Moving the key to B turns the results round: the blank pattern 0 becomes full and pattern 3
  // becomes empty.
  p.SetTransparentColor(ColorOfChar('B'));
  p.SetPatternSize(4, 3);
  b = p.InkBox(0);
  EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom}), std::vector<int>({0, 0, 4, 3}))
      << "the '.' and '|' pixels are drawn now";
  b = p.InkBox(3);
  // An empty box is known by its equal edges; where it lies is not checked.
  EXPECT_EQ(b.left, b.right) << "all of it is see-through now";
  // With transparency off the key no longer counts, so the B pixels are drawn again.
  p.SetTransparent(false);
  b = p.InkBox(3);
  EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom}), std::vector<int>({0, 0, 4, 3}));
}

TEST(PictureRestore, PixelsPaintedOneByOneShowAfterRestore) {
  Picture p;
  p.NewImage(3, 2);
  p.SetPixel(2, 1, MakeColor(255, 255, 255));
  p.SetPixel(5, 5, MakeColor(255, 255, 255));  // outside: ignored
  EXPECT_EQ(p.GetPixel(2, 1), MakeColor(255, 255, 255));
  // Reading outside the image gives 0, just as writing there does nothing.
  EXPECT_EQ(p.GetPixel(-1, 0), 0u);
  EXPECT_FALSE(p.Restored());
  p.Restore();
  // Pixel (2,1) of a 3-wide image is at index 1 * 3 + 2 = 5; white is 0xFFFF in 5-6-5.
  EXPECT_EQ(p.Drawable()[5], 0xFFFF);
}

// A zeroed BMP file with its file and info headers filled in; the pixel
// rows (bottom-up, `row` bytes each) start at `offset`.
std::vector<uint8_t> BmpWithHeaders(int w, int h, int bits, uint32_t offset, int row,
                                    uint32_t colors) {
  const uint32_t size = offset + row * h;
  std::vector<uint8_t> b(size, 0);
  auto put32 = [&](int at, uint32_t v) {
    // BMP numbers are little-endian: the lowest byte goes first.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, offset);
  put32(14, 40);
  put32(18, w);
  // A positive height marks the rows as bottom-up, which the flipped row index in both makers
  // relies on.
  put32(22, h);
  b[26] = 1;
  b[28] = static_cast<uint8_t>(bits);
  put32(34, row * h);
  put32(46, colors);
  return b;
}

// A bottom-up 24-bit BMP of the given colours (row by row, top first).
std::vector<uint8_t> MakeBmp24(int w, int h, const std::vector<platform::ColorRef>& px) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes, stored as 12.
  const int row = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b = BmpWithHeaders(w, h, 24, 54, row, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const platform::ColorRef c = px[y * w + x];
      // Flips the rows: with h = 2, the top row y = 0 goes to file row 1, 12 bytes after the start
      // of the pixels.
      uint8_t* d = &b[54 + (h - 1 - y) * row + 3 * x];
      // BMP stores blue first.
      d[0] = platform::BlueOf(c);
      d[1] = platform::GreenOf(c);
      d[2] = platform::RedOf(c);
    }
  }
  return b;
}

// A bottom-up 8-bit BMP with a four-colour palette; px are palette indexes.
std::vector<uint8_t> MakeBmp8(int w, int h, const std::vector<platform::ColorRef>& palette,
                              const std::vector<uint8_t>& px) {
  const int row = (w + 3) & ~3;
  const uint32_t colors = static_cast<uint32_t>(palette.size());
  // The palette sits between headers and pixels, 4 bytes an entry: four colours put the pixels at
  // 54 + 16 = 70. The fourth byte stays 0.
  const uint32_t offset = 54 + 4 * colors;
  std::vector<uint8_t> b = BmpWithHeaders(w, h, 8, offset, row, colors);
  for (size_t i = 0; i < palette.size(); ++i) {
    b[54 + 4 * i] = platform::BlueOf(palette[i]);
    b[54 + 4 * i + 1] = platform::GreenOf(palette[i]);
    b[54 + 4 * i + 2] = platform::RedOf(palette[i]);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b[offset + (h - 1 - y) * row + x] = px[y * w + x];
  }
  return b;
}

// Encodes a picture of one solid colour with libjpeg into memory and returns the bytes.
std::vector<uint8_t> MakeJpeg(int w, int h, platform::ColorRef color) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  // Given a null buffer, libjpeg allocates and grows one itself; it belongs to the caller and is
  // freed below.
  jpeg_mem_dest(&info, &out, &out_size);
  info.image_width = w;
  info.image_height = h;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space, so that is set first; the quality comes after, or the defaults would
  // overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> line;
  for (int x = 0; x < w; ++x) {
    line.push_back(platform::RedOf(color));
    line.push_back(platform::GreenOf(color));
    line.push_back(platform::BlueOf(color));
  }
  // jpeg_write_scanlines advances next_scanline, which ends the loop. Each row is the same line.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {line.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // Only after jpeg_finish_compress are the pointer and size final. Copy before the buffer is
  // freed; jpeg_destroy_compress does not free it.
  std::vector<uint8_t> bytes(out, out + out_size);
  jpeg_destroy_compress(&info);
  free(out);
  return bytes;
}

TEST(PictureLoadFile, ReadsBmpAndJpegAndRejectsOthers) {
  TempDir dir;
  const std::vector<platform::ColorRef> colours = {
      MakeColor(255, 0, 0), MakeColor(0, 255, 0),   MakeColor(0, 0, 255),
      MakeColor(1, 2, 3),   MakeColor(250, 128, 7), MakeColor(255, 255, 255)};
  WriteBytes(dir.File("a.bmp"), MakeBmp24(3, 2, colours));
  Picture p;
  p.SetPatternSize(1, 1);
  ASSERT_TRUE(p.LoadFile(dir.File("a.bmp")));
  EXPECT_EQ(p.Width(), 3);
  EXPECT_EQ(p.Height(), 2);
  EXPECT_EQ(p.Source(), colours);
  EXPECT_EQ(p.PatternCount(), 6) << "loading keeps the pattern size";

  const std::vector<platform::ColorRef> palette = {MakeColor(255, 0, 255), MakeColor(10, 20, 30),
                                                   MakeColor(200, 100, 0), MakeColor(0, 0, 0)};
  // Five pixels a row leave 3 padding bytes in the file, which must not show up as pixels.
  WriteBytes(dir.File("p8.bmp"), MakeBmp8(5, 2, palette, {0, 1, 2, 3, 0, 3, 3, 2, 1, 0}));
  ASSERT_TRUE(p.LoadFile(dir.File("p8.bmp")));
  EXPECT_EQ(p.Width(), 5);
  EXPECT_EQ(p.Source(), (std::vector<platform::ColorRef>{
                            palette[0], palette[1], palette[2], palette[3], palette[0], palette[3],
                            palette[3], palette[2], palette[1], palette[0]}));

  // A JPEG under a .bmp name: the content decides.
  WriteBytes(dir.File("b.bmp"), MakeJpeg(16, 8, MakeColor(200, 100, 50)));
  ASSERT_TRUE(p.LoadFile(dir.File("b.bmp")));
  EXPECT_EQ(p.Width(), 16);
  EXPECT_EQ(p.Height(), 8);
  // JPEG is lossy, so each channel may be off by up to 4.
  EXPECT_NEAR(platform::RedOf(p.GetPixel(5, 5)), 200, 4);
  EXPECT_NEAR(platform::GreenOf(p.GetPixel(5, 5)), 100, 4);
  EXPECT_NEAR(platform::BlueOf(p.GetPixel(5, 5)), 50, 4);

  std::vector<uint8_t> broken = MakeJpeg(16, 8, 0);
  broken.resize(broken.size() / 3);
  WriteBytes(dir.File("broken.jpg"), broken);
  WriteBytes(dir.File("text.bmp"), {'h', 'e', 'l', 'l', 'o'});
  std::vector<uint8_t> short_bmp = MakeBmp24(3, 2, colours);
  // Cut inside the 54 bytes of headers, before any pixel.
  short_bmp.resize(40);
  WriteBytes(dir.File("short.bmp"), short_bmp);
  for (const char* name : {"broken.jpg", "text.bmp", "short.bmp", "missing.bmp"}) {
    EXPECT_FALSE(p.LoadFile(dir.File(name))) << name;
    // 16 is the width of the JPEG loaded last. One Picture serves all four names, so each failed
    // load must leave it alone.
    EXPECT_EQ(p.Width(), 16) << name << " changed the picture";
  }
}

TEST(PictureList, AddFindByIndex) {
  platform::PictureList list;
  list.Add("back");
  list.Add("cross");
  EXPECT_EQ(list.Count(), 2);
  // Indexes follow the order of adding, and both lookups give the same object, not a copy.
  EXPECT_EQ(list.Find("cross"), list.ByIndex(1));
  EXPECT_EQ(list.Find("nothing"), nullptr);
  EXPECT_EQ(list.ByIndex(2), nullptr);
  EXPECT_EQ(list.ByIndex(-1), nullptr);
}

TEST(PictureList, PaletteHoldsThePicturesMainColours) {
  platform::PictureList list;
  Picture& p = list.Add("a");
  p.SetImage(4, 1,
             {MakeColor(17, 130, 200), MakeColor(17, 130, 200), MakeColor(90, 40, 10),
              MakeColor(0, 0, 0)});
  const std::vector<platform::ColorRef> palette = list.BuildPalette();
  // The palette has 256 entries even though the picture holds three colours.
  ASSERT_EQ(palette.size(), 256u);
  auto has = [&](platform::ColorRef c) {
    return std::find(palette.begin(), palette.end(), c) != palette.end();
  };
  EXPECT_TRUE(has(MakeColor(17, 130, 200)));
  // One pixel is enough for a colour to get in, and unrounded. White must be there although no
  // pixel uses it.
  EXPECT_TRUE(has(MakeColor(90, 40, 10)));
  EXPECT_TRUE(has(MakeColor(255, 255, 255)));
}

}  // namespace
}  // namespace platform_test
