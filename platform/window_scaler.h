// WindowScaler: the game's picture into a window's own pixels, for the SDL
// back end where no GPU draws it (and for tests, without a window).
//
// Each 5-6-5 pixel becomes a window pixel once, through a colour table
// that the back end fills from SDL's own conversion, so the colours are
// exactly those SDL's renderers showed.  The converted row is then widened
// to the target's width, nearest neighbour, and copied to every window row
// that shows it.  The source pixel under a window pixel follows SDL's
// software scaler: 16.16 steps of source size / target size, starting half
// a step in (at whole scales: window pixel i shows source pixel i / scale).
// Outside the target the window is black, as the renderers cleared it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/surface.h"

namespace platform {

// A window's pixels, 2 or 4 bytes each.
struct WindowPixels {
  void* pixels = nullptr;
  int pitch = 0;  // bytes from one row to the next
  int width = 0, height = 0;
  int bytes_per_pixel = 4;
};

class WindowScaler {
 public:
  // colors[p] is the window pixel of the 5-6-5 value p (65536 entries);
  // the window outside the target takes colors[0], black.
  void SetColors(std::vector<uint32_t> colors);
  bool HasColors() const { return colors_.size() == 65536; }

  // Draws the width x height picture into `target` (clipped to the window)
  // and the rest of the window black.  Does nothing without colours or for
  // a window of another pixel size than 2 or 4 bytes.
  void Draw(const Pixel16* pixels, int width, int height, const Rect& target,
            const WindowPixels& window);

 private:
  template <typename T>
  void DrawAs(const Pixel16* pixels, int width, int height, const Rect& target,
              const WindowPixels& window, std::vector<T>& row);

  std::vector<uint32_t> colors_;
  std::vector<uint16_t> row16_;  // one source row converted, 2-byte windows
  std::vector<uint32_t> row32_;  // the same for 4-byte windows
  std::vector<int> columns_;     // the source column of each drawn column
  std::vector<int> rows_;        // the source row of each drawn row
};

}  // namespace platform
