/*
 * Arranges painted frames on one sheet and turns float rasters into packed 8-bit colours, then
 * into picture records or file bytes. ToColors is the shared step: MakePicture, WriteBmp and
 * WriteJpeg go through it, while WritePng takes colours that are already packed and WritePngRgba
 * reads the raster itself to keep its alpha. Each writer builds its whole output in memory, passes
 * it on in one call and returns that call's result.
 */
#include "tools/gen/image_io.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/color.h"
#include "platform/file_access.h"
#include "platform/png_file.h"

namespace gen {
namespace {

// Adding 0.5 before the cast rounds to nearest, so 0.5 gives 128. The clamp comes last and catches
// overbright paint: 1.2 gives 306, then 255.
int Channel(float v) { return std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255); }

uint32_t Pack(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}

// Keeps painted pixels off the key colour even after the 16-bit reduction.
uint32_t AvoidKey(int r, int g, int b) {
  // Comparing after the reduction catches near-magenta shades as well as the exact key. Raising
  // green alone keeps the tint close to what was painted.
  if (platform::ToPixel16(Pack(r, g, b)) == platform::ToPixel16(kKeyColor)) g = 12;
  return Pack(r, g, b);
}

// Low byte first whatever the host's byte order: 0x1234 in 2 bytes becomes 34 12.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

Raster BuildSheet(int count, int columns, int pattern_w, int pattern_h, int skip,
                  const std::function<void(Raster&, int)>& draw) {
  // Rounds up so that a part-filled last row still gets its space: 11 frames in 10 columns make 2
  // rows. columns must not be 0.
  int rows = (count + columns - 1) / columns;
  Raster sheet(columns * (pattern_w + skip) - skip, rows * pattern_h);
  for (int k = 0; k < count; ++k) {
    // A separate raster per frame keeps a shape that overruns its cell out of the neighbouring
    // cells.
    Raster frame(pattern_w, pattern_h);
    draw(frame, k);
    // Frame 12 with 10 columns of 32 x 32 and no skip lands at (64, 32). The skip columns are
    // never written and keep the sheet's blank value.
    int x = (k % columns) * (pattern_w + skip), y = (k / columns) * pattern_h;
    for (int j = 0; j < pattern_h; ++j)
      for (int i = 0; i < pattern_w; ++i) sheet.At(x + i, y + j) = frame.At(i, j);
  }
  return sheet;
}

std::vector<uint32_t> ToColors(const Raster& r, bool keyed) {
  std::vector<uint32_t> out;
  out.reserve(static_cast<size_t>(r.Width()) * r.Height());
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      const Rgba& p = r.At(x, y);
      if (keyed) {
        // A hard cut-off: blending a soft edge with the key would leave a magenta fringe that no
        // longer matches it.
        out.push_back(p.a < 0.5f ? kKeyColor : AvoidKey(Channel(p.r), Channel(p.g), Channel(p.b)));
      } else {
        out.push_back(Pack(Channel(p.r * p.a), Channel(p.g * p.a), Channel(p.b * p.a)));
      }
    }
  return out;
}

platform::DxPicture MakePicture(const std::string& name, const Raster& sheet, int pattern_w,
                                int pattern_h, bool transparent) {
  platform::DxPicture p;
  p.name = name;
  p.width = sheet.Width();
  p.height = sheet.Height();
  p.pattern_width = pattern_w;
  p.pattern_height = pattern_h;
  p.transparent = transparent;
  // The key is recorded for opaque pictures too, but ToColors puts it in the pixels only when
  // transparent is set.
  p.transparent_color = kKeyColor;
  p.pixels = ToColors(sheet, transparent);
  return p;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return platform::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

bool WriteBmp(const std::string& path, const Raster& r) {
  std::vector<uint32_t> colors = ToColors(r, true);
  int w = r.Width(), h = r.Height();
  // BMP rows are padded to a multiple of 4 bytes: a width of 33 needs 99 bytes and takes 100.
  int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // Whole file size: 14 bytes of file header, 40 of info header, then the padded rows.
  PutLe(out, 54 + stride * h, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, w, 4);
  PutLe(out, h, 4);  // positive: rows stored bottom-up
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, stride * h, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = colors[y * w + x];
      out.push_back(static_cast<uint8_t>(c >> 16));  // blue, green, red
      out.push_back(static_cast<uint8_t>(c >> 8));
      out.push_back(static_cast<uint8_t>(c));
    }
    for (int pad = w * 3; pad < stride; ++pad) out.push_back(0);
  }
  return WriteFileBytes(path, out);
}

bool WriteJpeg(const std::string& path, const Raster& r, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error manager must be set before jpeg_create_compress, which can already report through
  // it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  // Encoded in memory, then written as a whole file.
  unsigned char* encoded = nullptr;
  unsigned long encoded_size = 0;
  // Starting from a null buffer, the library allocates and grows its own. Pointer and size are
  // final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &encoded, &encoded_size);
  cinfo.image_width = r.Width();
  cinfo.image_height = r.Height();
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
  // that is set after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint32_t> colors = ToColors(r, false);
  std::vector<uint8_t> row(r.Width() * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = cinfo.next_scanline;
    for (int x = 0; x < r.Width(); ++x) {
      uint32_t c = colors[y * r.Width() + x];
      row[3 * x] = c & 0xFF, row[3 * x + 1] = (c >> 8) & 0xFF, row[3 * x + 2] = (c >> 16) & 0xFF;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied out before the buffer is released below; destroying the compressor does not free it.
  const std::string bytes(reinterpret_cast<const char*>(encoded), encoded_size);
  jpeg_destroy_compress(&cinfo);
  std::free(encoded);
  return platform::WriteFileAtomically(path, bytes);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& colors) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  // Both lengths are checked: surplus colours are ignored, and missing ones leave black pixels.
  for (size_t i = 0; i < colors.size() && i * 3 + 2 < rgb.size(); ++i) {
    rgb[3 * i] = colors[i] & 0xFF;
    rgb[3 * i + 1] = (colors[i] >> 8) & 0xFF;
    rgb[3 * i + 2] = (colors[i] >> 16) & 0xFF;
  }
  return platform::WritePngFile(path, width, height, platform::PngColors::kRgb, rgb);
}

bool WritePngRgba(const std::string& path, const Raster& r) {
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(r.Width()) * r.Height() * 4);
  // Colour and alpha are rounded separately, without multiplying by alpha, so soft edges keep
  // their full colour.
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x) {
      const Rgba& c = r.At(x, y);
      for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(byte(v));
    }
  }
  return platform::WritePngFile(path, r.Width(), r.Height(), platform::PngColors::kRgba, rgba);
}

}  // namespace gen
