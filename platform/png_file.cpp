// PNG files: encoded in memory with libpng, written through the file-access
// helper.
#include "platform/png_file.h"

#include <png.h>

#include "platform/file_access.h"

namespace platform {

namespace {

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

bool SizeFits(int width, int height, size_t bytes_a_pixel, size_t have) {
  return width > 0 && height > 0 &&
         have == static_cast<size_t>(width) * static_cast<size_t>(height) * bytes_a_pixel;
}

// libpng's simplified writer; it adds the sRGB chunk.
bool EncodeColors(int width, int height, PngColors colors, const std::vector<uint8_t>& pixels,
                  std::string* bytes, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = colors == PngColors::kRgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Room for the worst case, so that the picture is encoded once.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  bytes->resize(size);
  const bool encoded =
      png_image_write_to_memory(&image, &(*bytes)[0], &size, 0, pixels.data(), 0, nullptr) != 0;
  if (!encoded) Fail(error, image.message[0] ? image.message : "cannot encode the PNG");
  png_image_free(&image);
  bytes->resize(encoded ? size : 0);
  return encoded;
}

// libpng reports errors through longjmp; this keeps the message.
void OnPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

// The classic writer, for the palette; kept free of C++ objects with
// destructors between setjmp and the calls that may jump.
bool EncodeIndexedRows(int width, int height, png_bytepp rows, const uint8_t (&palette)[256][3],
                       std::string* bytes, std::string* message) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, message, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, bytes, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color entries[256];
  for (int k = 0; k < 256; ++k) entries[k] = {palette[k][0], palette[k][1], palette[k][2]};
  png_set_PLTE(png, info, entries, 256);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, PngColors colors,
                  const std::vector<uint8_t>& pixels, std::string* error) {
  if (!SizeFits(width, height, colors == PngColors::kRgba ? 4 : 3, pixels.size()))
    return Fail(error, "bad picture size");
  std::string bytes;
  return EncodeColors(width, height, colors, pixels, &bytes, error) &&
         WriteFileAtomically(path, bytes, error);
}

bool WriteIndexedPngFile(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& indices, const uint8_t (&palette)[256][3],
                         std::string* error) {
  if (!SizeFits(width, height, 1, indices.size())) return Fail(error, "bad picture size");
  // libpng only reads the rows; its prototype just lacks the const.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  auto* base = const_cast<png_bytep>(indices.data());
  for (int y = 0; y < height; ++y) rows[y] = base + static_cast<size_t>(y) * width;
  std::string bytes, message = "cannot encode the PNG";
  if (!EncodeIndexedRows(width, height, rows.data(), palette, &bytes, &message))
    return Fail(error, message);
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace platform
