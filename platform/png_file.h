// PNG files: the one writer of the project's PNG pictures, called by the
// tools only (kbtool's video frames, picture sheets and map sources, the
// map generator, kbgen's art previews and desktop icons), never by the
// game while it runs.  Changes nothing but the file at the path.
//
// A picture is encoded whole in memory and then written like every whole
// file (platform/file_access.h): to a fresh temporary file beside the name,
// created exclusively and renamed over the name once every byte is on the
// disk.  So a link or FIFO at the name is replaced, never written through,
// a folder there is refused, and a write cut off (a full disk) leaves no
// part of the picture behind and whatever had the name whole.
//
// The bytes are libpng's and must stay as they are: the generated data,
// the committed map sources and the tests compare them.  Colour pictures
// are 8 bits a channel with an sRGB chunk (libpng's simplified writer);
// indexed pictures are 8 bits a pixel and always carry the full 256-entry
// palette, so entries no pixel uses survive a round trip.
//
// Reasons are short English texts ("bad picture size", strerror(...)).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class PngColors { kRgb, kRgba };

// pixels: row by row without padding, 3 bytes a pixel (red, green, blue)
// for kRgb, 4 for kRgba (alpha last, not premultiplied).
bool WritePngFile(const std::string& path, int width, int height, PngColors colors,
                  const std::vector<uint8_t>& pixels, std::string* error = nullptr);

// indices: row by row, one palette index a pixel; palette: red, green, blue.
bool WriteIndexedPngFile(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& indices, const uint8_t (&palette)[256][3],
                         std::string* error = nullptr);

}  // namespace platform
