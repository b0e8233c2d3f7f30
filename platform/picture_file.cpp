// Picture::LoadFile: BMP (through SDL, every common bit depth) and JPEG
// (through libjpeg), told apart by their first bytes, not by the name.
#include <SDL.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/picture.h"

namespace platform {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<ColorRef> pixels;
};

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, Image* image) {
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
    const uint8_t* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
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
  if (!ReadWholeFile(path, &bytes) || bytes.size() < 4) return false;
  Image image;
  bool ok = false;
  if (bytes[0] == 'B' && bytes[1] == 'M') {
    ok = DecodeBmp(bytes, &image);
  } else if (bytes[0] == 0xFF && bytes[1] == 0xD8) {
    ok = DecodeJpeg(bytes, &image);
  }
  if (!ok || image.width <= 0 || image.height <= 0) return false;
  SetImage(image.width, image.height, std::move(image.pixels));
  return true;
}

}  // namespace platform
