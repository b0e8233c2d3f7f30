// The PNG writer: every kind of picture reads back pixel for pixel, an
// indexed one keeps its whole palette, and the file is made the safe way
// (links and FIFOs replaced, a folder refused, a cut-off write removed).
#include "platform/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/hang_guard.h"

namespace {

namespace fs = std::filesystem;
using platform_test::TempDir;

enum class Kind { kRgb, kRgba, kIndexed };

struct Picture {
  Kind kind = Kind::kRgb;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // 3, 4 or 1 bytes a pixel
  uint8_t palette[256][3] = {};
};

int BytesAPixel(Kind kind) { return kind == Kind::kRgba ? 4 : kind == Kind::kRgb ? 3 : 1; }

// Noise, so that nothing compresses away and every channel value occurs.
Picture Noise(Kind kind, int width, int height, uint32_t seed) {
  Picture p;
  p.kind = kind;
  p.width = width;
  p.height = height;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<uint8_t>(seed >> 24);
  };
  p.pixels.resize(static_cast<size_t>(width) * height * BytesAPixel(kind));
  for (uint8_t& b : p.pixels) b = next();
  for (auto& entry : p.palette)
    for (uint8_t& c : entry) c = next();
  return p;
}

bool Write(const std::string& path, const Picture& p, std::string* error) {
  switch (p.kind) {
    case Kind::kRgb:
      return platform::WritePngFile(path, p.width, p.height, platform::PngColors::kRgb, p.pixels,
                                    error);
    case Kind::kRgba:
      return platform::WritePngFile(path, p.width, p.height, platform::PngColors::kRgba, p.pixels,
                                    error);
    case Kind::kIndexed:
      return platform::WriteIndexedPngFile(path, p.width, p.height, p.pixels, p.palette, error);
  }
  return false;
}

// What a viewer shows: red, green, blue, alpha for each pixel.
std::vector<uint8_t> Shown(const Picture& p) {
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < static_cast<size_t>(p.width) * p.height; ++i) {
    const uint8_t* c =
        p.kind == Kind::kIndexed ? p.palette[p.pixels[i]] : &p.pixels[i * BytesAPixel(p.kind)];
    rgba.insert(rgba.end(), {c[0], c[1], c[2], p.kind == Kind::kRgba ? c[3] : uint8_t{255}});
  }
  return rgba;
}

// libpng's own reader, as any viewer would read the file.
std::vector<uint8_t> ReadRgba(const std::string& path, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return rgba;
}

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

TEST(PngFile, EveryKindReadsBackPixelForPixel) {
  struct Case {
    const char* name;
    Kind kind;
    int width, height;
  } const cases[] = {
      {"rgb", Kind::kRgb, 37, 21},           {"rgba", Kind::kRgba, 16, 16},
      {"indexed", Kind::kIndexed, 64, 9},    {"one_pixel", Kind::kRgb, 1, 1},
      {"one_column", Kind::kIndexed, 1, 50},
  };
  TempDir dir;
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const Picture p = Noise(c.kind, c.width, c.height, seed++);
    const std::string path = dir.File(std::string(c.name) + ".png");
    std::string error;
    ASSERT_TRUE(Write(path, p, &error)) << c.name << ": " << error;
    int width = 0, height = 0;
    const std::vector<uint8_t> read = ReadRgba(path, &width, &height);
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_EQ(height, c.height) << c.name;
    EXPECT_TRUE(read == Shown(p)) << c.name;
  }
}

// The map tool reads indices back, and a map's palette entries that no
// pixel uses yet are the colours of its next edit.
TEST(PngFile, AnIndexedPictureKeepsItsWholePaletteAtEightBits) {
  TempDir dir;
  Picture p = Noise(Kind::kIndexed, 8, 4, 7);
  for (uint8_t& index : p.pixels) index &= 3;  // only four entries in use
  ASSERT_TRUE(Write(dir.File("map.png"), p, nullptr));
  const std::vector<uint8_t> bytes = platform_test::ReadBytes(dir.File("map.png"));
  ASSERT_GT(bytes.size(), 41u + 768u);
  EXPECT_EQ(bytes[24], 8) << "bit depth";
  EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_PALETTE);
  // The chunk after IHDR (8 signature bytes + 25 of IHDR) is the palette.
  EXPECT_EQ(std::string(bytes.begin() + 37, bytes.begin() + 41), "PLTE");
  ASSERT_EQ(BigEndian32(bytes, 33), 768u);
  EXPECT_TRUE(std::equal(bytes.begin() + 41, bytes.begin() + 41 + 768, &p.palette[0][0]));
}

TEST(PngFile, RefusesPixelsThatDoNotFillThePicture) {
  TempDir dir;
  const Picture p = Noise(Kind::kRgb, 4, 4, 3);
  struct Case {
    const char* name;
    Kind kind;
    int width, height;
  } const cases[] = {
      {"zero_width", Kind::kRgb, 0, 4}, {"negative", Kind::kRgb, -4, -4},
      {"too_few", Kind::kRgb, 5, 4},    {"too_many", Kind::kRgb, 3, 4},
      {"as_rgba", Kind::kRgba, 4, 4},   {"as_indexed", Kind::kIndexed, 4, 4},
  };
  for (const Case& c : cases) {
    Picture wrong = p;
    wrong.kind = c.kind;
    wrong.width = c.width;
    wrong.height = c.height;
    std::string error;
    EXPECT_FALSE(Write(dir.File("x.png"), wrong, &error)) << c.name;
    EXPECT_EQ(error, "bad picture size") << c.name;
  }
  EXPECT_TRUE(platform::RegularFilesIn(dir.File("")).empty());
}

TEST(PngFile, ReplacesLinksAndFifosAndRefusesAFolder) {
  testing_support::HangGuard guard;
  TempDir dir, outside;
  platform_test::WriteBytes(outside.File("victim"), {'o', 'l', 'd'});
  fs::create_symlink(outside.File("victim"), dir.File("link.png"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0644), 0);
  fs::create_directories(dir.File("folder.png/inner"));
  const Picture p = Noise(Kind::kRgb, 5, 5, 11);
  int width = 0, height = 0;
  for (const char* name : {"link.png", "fifo.png"}) {
    std::string error;
    ASSERT_TRUE(Write(dir.File(name), p, &error)) << name << ": " << error;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File(name)))) << name;
    EXPECT_TRUE(ReadRgba(dir.File(name), &width, &height) == Shown(p)) << name;
  }
  EXPECT_EQ(platform_test::ReadBytes(outside.File("victim")),
            (std::vector<uint8_t>{'o', 'l', 'd'}));

  std::string error;
  EXPECT_FALSE(Write(dir.File("folder.png"), p, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir.File("folder.png/inner")));
  EXPECT_FALSE(Write(dir.File("nowhere/x.png"), p, &error));
  EXPECT_EQ(platform::RegularFilesIn(dir.File("")),
            (std::vector<std::string>{"fifo.png", "link.png"}));
}

// Files may grow no larger than a few bytes, as on a full disk: the write
// fails, the old picture stays whole and no part of the new one is left.
class SmallFileLimit {
 public:
  explicit SmallFileLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);  // write fails with EFBIG instead
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~SmallFileLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST(PngFile, AWriteCutOffLeavesTheOldPictureAndNoPartOfTheNew) {
  TempDir dir;
  const Picture old = Noise(Kind::kRgb, 2, 2, 5), big = Noise(Kind::kRgba, 64, 64, 6);
  ASSERT_TRUE(Write(dir.File("frame.png"), old, nullptr));
  const std::vector<uint8_t> old_bytes = platform_test::ReadBytes(dir.File("frame.png"));
  for (Kind kind : {Kind::kRgba, Kind::kIndexed}) {
    Picture p = big;
    p.kind = kind;
    if (kind == Kind::kIndexed) p.pixels.resize(64 * 64);
    std::string error;
    {
      SmallFileLimit limit(old_bytes.size() + 100);
      EXPECT_FALSE(Write(dir.File("frame.png"), p, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(platform::RegularFilesIn(dir.File("")), (std::vector<std::string>{"frame.png"}));
    EXPECT_EQ(platform_test::ReadBytes(dir.File("frame.png")), old_bytes);
  }
}

}  // namespace
