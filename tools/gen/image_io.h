// Turning rasters into the files the game reads: .dx picture records,
// 24-bit BMP files (model pictures), JPEG (the background texture), and PNG
// previews for looking at the art.  Every file is written whole through
// platform/file_access.h (PNG through platform/png_file.h): a temporary
// file renamed over the name, so a failed write leaves no part of it.
//
// Every sprite uses one see-through key colour, magenta; a painted pixel
// that would land on the key's 16-bit value is nudged off it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dx_file.h"
#include "tools/gen/raster.h"

namespace gen {

constexpr int kKeyRed = 255, kKeyGreen = 0, kKeyBlue = 255;
// 0x00BBGGRR, as the game stores colours.
constexpr uint32_t kKeyColor = 0xFF00FF;

// Frames laid out row by row, `columns` to a row, each pattern_w x
// pattern_h with `skip` key-colour pixels between columns (none after the
// last column).  draw(frame, k) paints frame k into a blank raster.
Raster BuildSheet(int count, int columns, int pattern_w, int pattern_h, int skip,
                  const std::function<void(Raster&, int)>& draw);

// Colour values (0x00BBGGRR) of a raster: alpha below one half becomes the
// key colour when keyed, else is composited over black.
std::vector<uint32_t> ToColors(const Raster& r, bool keyed);

platform::DxPicture MakePicture(const std::string& name, const Raster& sheet, int pattern_w,
                                int pattern_h, bool transparent = true);

bool WriteBmp(const std::string& path, const Raster& r);
bool WriteJpeg(const std::string& path, const Raster& r, int quality);
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& colors);
// A raster with its alpha (icons).
bool WritePngRgba(const std::string& path, const Raster& r);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace gen
