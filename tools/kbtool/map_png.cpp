// Indexed PNG reading with libpng's classic API; writing is platform's.
#include "tools/kbtool/map_png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/file_access.h"
#include "platform/png_file.h"

namespace kbtool {

namespace {

// unique_ptr does not call its deleter for a null pointer, so fclose only ever gets an open file.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through longjmp; this keeps the message.
void OnPngError(png_structp png, png_const_charp message) {
  // This is the string DecodeInto hands to png_create_read_struct. The text is copied before the
  // jump, and the handler must not return, because libpng does not expect to go on after an error.
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}
// Replaces libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// The decoding itself; kept free of C++ objects with destructors between
// setjmp and the calls that may jump.
bool DecodeInto(std::FILE* f, world::MapImage* image, std::vector<png_bytep>* rows,
                std::string* message) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, message, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Later libpng errors land here with setjmp returning nonzero. png and info are not changed
  // after this point, so their values still hold after a jump; a local that is changed later must
  // not be read here.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    *message = "not an indexed (palette) PNG";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const png_uint_32 width = png_get_image_width(png, info),
                    height = png_get_image_height(png, info);
  // Checked before any pixel memory is sized. The height limit also keeps the row index inside the
  // 960 pointers the caller provides, so the two numbers must change together.
  if (width > 1280 || height > 960) {
    *message = "the picture is larger than 1280x960";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_packing(png);  // one byte per index whatever the bit depth
  // Has to follow png_set_packing: it applies the unpacking to the row layout, so a row takes
  // exactly width bytes, as the row pointers below assume.
  png_read_update_info(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  png_get_PLTE(png, info, &palette, &entries);
  // Entries past the file's own palette stay black: a 16 colour file fills 0 to 15 and leaves 16
  // to 255 zero.
  std::memset(image->palette, 0, sizeof image->palette);
  for (int k = 0; k < entries && k < 256; ++k) {
    image->palette[k][0] = palette[k].red;
    image->palette[k][1] = palette[k].green;
    image->palette[k][2] = palette[k].blue;
  }
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->indices.assign(static_cast<size_t>(width) * height, 0);
  // The rows point straight into indices, so that vector must not be resized until reading is
  // done.
  for (png_uint_32 y = 0; y < height; ++y)
    (*rows)[y] = &image->indices[static_cast<size_t>(y) * width];
  png_read_image(png, rows->data());
  // Reads on to the end of the file, so an error after the last row still fails the whole read.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool ReadIndexedPng(const std::string& path, world::MapImage* image, std::string* error) {
  std::string why;
  File f(platform::OpenRegularFile(path, &why));
  if (!f) return Fail(error, why);
  std::vector<png_bytep> rows(960);
  // Used when decoding fails without libpng giving a reason, for instance when its structures
  // cannot be allocated. On failure the image may already be partly filled.
  std::string message = "cannot decode the PNG";
  if (!DecodeInto(f.get(), image, &rows, &message)) return Fail(error, message);
  return true;
}

bool WriteIndexedPng(const std::string& path, const world::MapImage& image, std::string* error) {
  return platform::WriteIndexedPngFile(path, image.width, image.height, image.indices,
                                       image.palette, error);
}

}  // namespace kbtool
