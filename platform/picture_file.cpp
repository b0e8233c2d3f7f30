// Picture::LoadFile: BMP (through SDL, every common bit depth) and JPEG
// (through libjpeg), told apart by their first bytes, not by the name.
//
// Both formats state their size in the header, and a few bytes may claim
// a picture of gigabytes: the claimed size is checked against the limits
// before anything is allocated, and every size product is 64-bit.
#include <SDL.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "platform/file_access.h"
#include "platform/picture.h"

namespace platform {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<ColorRef> pixels;
};

// The largest file a picture within the limits can take: 32 bits a pixel,
// plus room for headers and a palette.
constexpr uint64_t kMaxPictureFileBytes = kMaxPicturePixels * 4 + (1 << 20);

uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return Le16(b, at) | (Le16(b, at + 2) << 16);
}

// Refuses a BMP whose header claims a picture beyond the limits, or an
// uncompressed one whose pixels cannot all be in the file, before SDL
// allocates a surface of the claimed size.
bool BmpHeaderFits(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 26) return false;
  const uint32_t info_size = Le32(bytes, 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (info_size == 12) {  // the old OS/2 header: 16-bit sizes
    width = static_cast<int16_t>(Le16(bytes, 18));
    height = static_cast<int16_t>(Le16(bytes, 20));
    bits = Le16(bytes, 24);
  } else {
    if (bytes.size() < 34) return false;
    width = static_cast<int32_t>(Le32(bytes, 18));
    height = static_cast<int32_t>(Le32(bytes, 22));  // negative: rows top-down
    bits = Le16(bytes, 28);
    compression = Le32(bytes, 30);
  }
  if (!PictureSizeFits(width, std::llabs(height))) return false;
  const bool uncompressed = compression == 0 || compression == 3;  // BI_RGB, BI_BITFIELDS
  if (!uncompressed || bits == 0 || bits > 32) return true;
  const uint64_t row = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t pixels_at = Le32(bytes, 10);
  return pixels_at + row * static_cast<uint64_t>(std::llabs(height)) <= bytes.size();
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, Image* image) {
  if (!BmpHeaderFits(bytes)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
  if (!loaded) return false;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) return false;
  image->width = rgb->w;
  image->height = rgb->h;
  image->pixels.resize(static_cast<size_t>(rgb->w) * rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    const uint8_t* row =
        static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
    for (int x = 0; x < rgb->w; ++x) {
      image->pixels[static_cast<size_t>(y) * rgb->w + x] =
          MakeColor(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
  }
  SDL_FreeSurface(rgb);
  return true;
}

// libjpeg reports fatal errors through error_exit, which must not return;
// it jumps back to DecodeJpeg, the one setjmp in the project.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegSilence(j_common_ptr) {}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, Image* image) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.output_message = JpegSilence;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Progressive pictures are buffered whole by libjpeg at the start: the
  // claimed size must fit before it is allowed to allocate.
  if (!PictureSizeFits(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // The row buffer comes from libjpeg's pool, so a jump leaks nothing;
  // the image lives in the caller's frame, untouched by the jump.
  JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(width) * 3, 1);
  image->pixels.resize(static_cast<size_t>(width) * height);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, rows, 1);
    const JSAMPLE* row = rows[0];
    for (int x = 0; x < width; ++x) {
      image->pixels[static_cast<size_t>(y) * width + x] =
          MakeColor(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  image->width = width;
  image->height = height;
  return true;
}

}  // namespace

bool Picture::LoadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, kMaxPictureFileBytes, &bytes) || bytes.size() < 4) return false;
  Image image;
  bool ok = false;
  if (bytes[0] == 'B' && bytes[1] == 'M') {
    ok = DecodeBmp(bytes, &image);
  } else if (bytes[0] == 0xFF && bytes[1] == 0xD8) {
    ok = DecodeJpeg(bytes, &image);
  }
  if (!ok || !PictureSizeFits(image.width, image.height)) return false;
  SetImage(image.width, image.height, std::move(image.pixels));
  return true;
}

}  // namespace platform
