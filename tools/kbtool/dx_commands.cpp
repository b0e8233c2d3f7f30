// kbtool sheet <graph.dx> <out.png> [--scale N]: a contact sheet of every
// picture of a collection, drawn through the game's own loader and blitter:
// each picture under a caption (index, name, sizes, pattern count), its
// patterns in a grid, each on a checkerboard inside a border with its
// number above it.
//
// kbtool dx list <file>: what a .dx collection holds: for pictures the
// name, image size, pattern size and pattern count; for sounds the name and
// byte size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/draw.h"
#include "platform/dx_file.h"
#include "platform/file_access.h"
#include "platform/picture.h"
#include "platform/png_file.h"
#include "platform/surface.h"
#include "tools/kbtool/commands.h"
#include "video/frame_pixels.h"

namespace kbtool {
namespace {

// Sizes in pixels. The sheet's width is fixed and its height grows with the contents, so these
// values decide how many patterns fit in a row.
constexpr int kSheetWidth = 1280;
constexpr int kMargin = 8;
constexpr int kCaptionHeight = 18;
constexpr int kLabelHeight = 11;

// The point is inside the border and below the number, so drawing code can use it directly and
// step outwards for both.
struct Placement {
  int x, y;  // top-left of the pattern's drawn area
};

// Where every pattern of one picture goes, and the height the block takes.
int LayOut(const platform::Picture& p, int scale, int top, std::vector<Placement>* cells) {
  // A cell is the scaled pattern plus one border pixel on each side, with the label strip on top.
  // A 16x16 pattern at scale 2 gives a cell 34 wide and 45 high.
  int cw = p.PatternWidth() * scale + 2, ch = p.PatternHeight() * scale + 2 + kLabelHeight;
  int x = kMargin, y = top + kCaptionHeight;
  for (int k = 0; k < p.PatternCount(); ++k) {
    // Wraps when the cell would cross the right margin. The second test keeps a pattern wider than
    // the sheet on the row it starts, instead of leaving an empty row above it. With 34 pixel
    // cells and a gap of 4, 33 fit in a row.
    if (x + cw > kSheetWidth - kMargin && x > kMargin) x = kMargin, y += ch + 4;
    cells->push_back({x + 1, y + kLabelHeight + 1});
    x += cw + 4;
  }
  // The height includes a bottom margin, so the next block can start right at the sum. One row of
  // 45 pixel cells takes 18 + 45 + 8 = 71; a picture without patterns takes 26, its caption and
  // margin.
  return (p.PatternCount() > 0 ? y + ch : y) + kMargin - top;
}

// Fills the area with 4 pixel squares, so that parts a pattern leaves undrawn show up. The squares
// at the right and bottom edges are cut to w and h, since anything beyond would run over the
// border.
void Checker(platform::Surface& s, int x, int y, int w, int h) {
  const platform::Pixel16 a = platform::ToPixel16(platform::MakeColor(70, 70, 76));
  const platform::Pixel16 b = platform::ToPixel16(platform::MakeColor(96, 96, 104));
  for (int j = 0; j < h; j += 4)
    for (int i = 0; i < w; i += 4)
      s.FillRect({x + i, y + j, x + std::min(i + 4, w), y + std::min(j + 4, h)},
                 ((i + j) / 4) % 2 ? a : b);
}

// Draws the frame one pixel outside the given area, in the 2 pixels LayOut adds to each cell. The
// top and bottom strips include the corners; the side strips fill the gap between them.
void Border(platform::Surface& s, int x, int y, int w, int h, platform::Pixel16 c) {
  s.FillRect({x - 1, y - 1, x + w + 1, y}, c);
  s.FillRect({x - 1, y + h, x + w + 1, y + h + 1}, c);
  s.FillRect({x - 1, y, x, y + h}, c);
  s.FillRect({x + w, y, x + w + 1, y + h}, c);
}

// Works in two passes, because the surface needs its full height before anything can be drawn:
// first every block is laid out, then the patterns and the text are drawn at the stored places.
int Sheet(const std::string& in, const std::string& out, int scale) {
  platform::PictureList list;
  std::string error;
  if (!list.Load(in, &error)) return InputError(in, error);
  std::vector<std::vector<Placement>> cells(list.Count());
  std::vector<int> tops(list.Count());
  int height = kMargin;
  for (int i = 0; i < list.Count(); ++i) {
    tops[i] = height;
    height += LayOut(*list.ByIndex(i), scale, height, &cells[i]);
  }
  platform::Surface surface(kSheetWidth, height);
  surface.Fill(platform::ToPixel16(platform::MakeColor(24, 24, 28)));
  const platform::Pixel16 border = platform::ToPixel16(platform::MakeColor(200, 200, 90));
  for (int i = 0; i < list.Count(); ++i) {
    const platform::Picture& p = *list.ByIndex(i);
    int w = p.PatternWidth() * scale, h = p.PatternHeight() * scale;
    for (int k = 0; k < static_cast<int>(cells[i].size()); ++k) {
      const Placement& c = cells[i][k];
      Checker(surface, c.x, c.y, w, h);
      Border(surface, c.x, c.y, w, h, border);
      // The width and height are already scaled, so the enlarging happens in this draw call, over
      // the checkerboard.
      platform::DrawSpriteRotated(surface, p, c.x, c.y, w, h, k, 0.0, 0.0, 0);
    }
  }
  platform::Canvas canvas(surface);
  canvas.SetBrush(0, true);
  for (int i = 0; i < list.Count(); ++i) {
    const platform::Picture& p = *list.ByIndex(i);
    char caption[200];
    // A caption that does not fit is cut at 199 characters.
    std::snprintf(caption, sizeof caption, "%d \"%s\"  image %dx%d  pattern %dx%d  count %d%s", i,
                  p.Name().c_str(), p.Width(), p.Height(), p.PatternWidth(), p.PatternHeight(),
                  p.PatternCount(), p.Transparent() ? "  keyed" : "");
    canvas.SetFont("courier new ", 9, platform::MakeColor(255, 255, 255), true);
    canvas.TextOut(kMargin, tops[i] + 2, caption);
    canvas.SetFont("courier new ", 6, platform::MakeColor(180, 200, 140), false);
    for (int k = 0; k < static_cast<int>(cells[i].size()); ++k)
      canvas.TextOut(cells[i][k].x, cells[i][k].y - kLabelHeight, std::to_string(k));
  }
  // The canvas is released once all text is out, before the pixels are read back for the PNG.
  canvas.Release();
  std::string why;
  const video::RgbImage sheet = video::SurfaceRgb(surface);
  if (!platform::WritePngFile(out, sheet.width, sheet.height, platform::PngColors::kRgb, sheet.rgb,
                              &why))
    return InputError(out, why);
  return 0;
}

// The file's kind is found by trying: it is parsed as pictures first, then as sounds. Only when
// both fail is it an error, and the message then gives both reasons.
int List(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!platform::ReadRegularFile(path, platform::kMaxCollectionBytes, &bytes, &error))
    return InputError(path, error);
  std::vector<platform::DxPicture> pictures;
  std::string picture_error, sound_error;
  if (platform::ParsePictureData(bytes.data(), bytes.size(), &pictures, &picture_error)) {
    std::printf("%s: %zu pictures\n", path.c_str(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
      // Goes through a Picture, as the sheet does, so the printed pattern count is the one the
      // drawing code works with.
      platform::Picture p(pictures[i].name);
      p.SetImage(pictures[i].width, pictures[i].height, pictures[i].pixels);
      p.SetPatternSize(pictures[i].pattern_width, pictures[i].pattern_height);
      p.SetSkip(pictures[i].skip_width, pictures[i].skip_height);
      std::printf("%3zu %-12s image %4dx%-4d pattern %3dx%-3d count %d\n", i, p.Name().c_str(),
                  p.Width(), p.Height(), p.PatternWidth(), p.PatternHeight(), p.PatternCount());
    }
    return 0;
  }
  std::vector<platform::DxSound> sounds;
  if (platform::ParseSoundData(bytes.data(), bytes.size(), &sounds, &sound_error)) {
    std::printf("%s: %zu sounds\n", path.c_str(), sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i)
      std::printf("%3zu %-12s %zu bytes\n", i, sounds[i].name.c_str(), sounds[i].wave.size());
    return 0;
  }
  return InputError(path, "not a picture collection (" + picture_error +
                              ") nor a sound collection (" + sound_error + ")");
}

}  // namespace

int SheetCommand(const std::vector<std::string>& args) {
  int scale = 2;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    // A --scale with nothing after it counts as a file name, which makes the file count wrong and
    // brings up the usage text. Numbers are clamped to 1..8, so 12 becomes 8, and text that is no
    // number reads as 0 and becomes 1.
    if (args[i] == "--scale" && i + 1 < args.size()) {
      scale = std::clamp(std::atoi(args[++i].c_str()), 1, 8);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "usage: kbtool sheet <graph.dx> <out.png> [--scale N]\n");
    return 2;
  }
  return Sheet(files[0], files[1], scale);
}

int DxCommand(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0] != "list") {
    std::fprintf(stderr, "usage: kbtool dx list <file>\n");
    return 2;
  }
  return List(args[1]);
}

}  // namespace kbtool
