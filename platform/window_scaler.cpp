/*
 * Draw checks its input and picks the 2-byte or 4-byte version of DrawAs, which clips the target
 * to the window and works out which source column and row each drawn pixel shows. It then walks
 * the window from top to bottom, converting a source row through the colour table and widening it
 * straight into the window, or copying the window row above when that shows the same source row.
 * The index tables and row buffers are members reused between calls, so one scaler must not draw
 * from two threads at once. SetColors has to come first.
 */
#include "platform/window_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// The source index under each of `count` target positions from `first`:
// SDL's nearest-neighbour rule, 16.16 steps from half a step in.
void SourceIndexes(int source, int target, int first, int count, std::vector<int>& out) {
  // The target must not be 0 and the source must stay below 65536 for the shift to fit. For 320 to
  // 640 the step is 32768: positions 0 and 1 land at 16384 and 49152, both source 0, and position
  // 2 at 81920, source 1.
  const uint32_t step = (static_cast<uint32_t>(source) << 16) / static_cast<uint32_t>(target);
  out.resize(count);
  for (int i = 0; i < count; ++i) {
    const uint32_t position = step / 2 + static_cast<uint32_t>(first + i) * step;
    out[i] = std::min(static_cast<int>(position >> 16), source - 1);
  }
}

// The whole scale k when column i shows source column i / k throughout,
// else 0.
int WholeScale(const std::vector<int>& columns, int source) {
  if (columns.empty() || columns.size() % source != 0) return 0;
  const int k = static_cast<int>(columns.size()) / source;
  // A matching size alone is not enough: the step is rounded down, so each column is checked
  // before the faster path may replace the table.
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] != static_cast<int>(i) / k) return 0;
  return k;
}

// K is a template parameter so that the inner loop has a length known at compile time.
template <typename T, int K>
void WidenBy(const T* in, int count, T* out) {
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < K; ++k) out[i * K + k] = in[i];
}

template <typename T>
void Gather(const T* in, const std::vector<int>& columns, T* out) {
  const int count = static_cast<int>(columns.size());
  for (int i = 0; i < count; ++i) out[i] = in[columns[i]];
}

// One converted source row across the drawn columns.
template <typename T>
void Widen(const T* in, int source_width, const std::vector<int>& columns, int whole, T* out) {
  switch (whole) {
    case 1:
      std::memcpy(out, in, sizeof(T) * source_width);
      break;
    case 2:
      WidenBy<T, 2>(in, source_width, out);
      break;
    case 3:
      WidenBy<T, 3>(in, source_width, out);
      break;
    case 4:
      WidenBy<T, 4>(in, source_width, out);
      break;
    // Takes 0, meaning no whole scale, and whole scales above 4; the column table is right for
    // both.
    default:
      Gather(in, columns, out);
      break;
  }
}

template <typename T>
T* RowOf(const WindowPixels& window, int y) {
  // The pitch counts bytes and may include padding, so the offset is applied before the cast to T.
  return reinterpret_cast<T*>(static_cast<uint8_t*>(window.pixels) +
                              static_cast<std::ptrdiff_t>(y) * window.pitch);
}

template <typename T>
void FillBlack(T* out, int count, T black) {
  std::fill(out, out + count, black);
}

}  // namespace

void WindowScaler::SetColors(std::vector<uint32_t> colors) { colors_ = std::move(colors); }

void WindowScaler::Draw(const Pixel16* pixels, int width, int height, const Rect& target,
                        const WindowPixels& window) {
  // A full table of 65536 entries makes every 16-bit pixel a valid index, and positive sizes keep
  // WholeScale from dividing by zero.
  if (!HasColors() || !window.pixels || width <= 0 || height <= 0) return;
  if (window.bytes_per_pixel == 2) DrawAs(pixels, width, height, target, window, row16_);
  if (window.bytes_per_pixel == 4) DrawAs(pixels, width, height, target, window, row32_);
}

template <typename T>
void WindowScaler::DrawAs(const Pixel16* pixels, int width, int height, const Rect& target,
                          const WindowPixels& window, std::vector<T>& row) {
  const T black = static_cast<T>(colors_[0]);
  const int left = std::clamp(target.left, 0, window.width);
  // Using left as the lower bound keeps right from falling below it. A target from 700 to 900 in a
  // window 640 wide gives 640 for both, an empty span.
  const int right = std::clamp(target.right, left, window.width);
  const int top = std::clamp(target.top, 0, window.height);
  const int bottom = std::clamp(target.bottom, top, window.height);
  if (right > left && bottom > top) {
    SourceIndexes(width, target.right - target.left, left - target.left, right - left, columns_);
    SourceIndexes(height, target.bottom - target.top, top - target.top, bottom - top, rows_);
  }
  // WidenBy writes width * whole pixels, which fits the drawn span only when no column is clipped
  // away.
  const bool whole_row = left == target.left && right == target.right;
  const int whole = whole_row ? WholeScale(columns_, width) : 0;
  row.resize(width);

  for (int y = 0; y < window.height; ++y) {
    T* out = RowOf<T>(window, y);
    // With an empty span the index tables were not refilled, so they must not be read; the row is
    // black throughout.
    if (y < top || y >= bottom || right == left) {
      FillBlack(out, window.width, black);
      continue;
    }
    FillBlack(out, left, black);
    FillBlack(out + right, window.width - right, black);
    const int source_row = rows_[y - top];
    // y > top keeps the index from going below 0, and the row above is already finished because
    // rows are drawn downwards.
    if (y > top && rows_[y - top - 1] == source_row) {  // the row above shows the same
      std::memcpy(out + left, RowOf<T>(window, y - 1) + left, sizeof(T) * (right - left));
      continue;
    }
    const Pixel16* in = pixels + static_cast<std::ptrdiff_t>(source_row) * width;
    for (int x = 0; x < width; ++x) row[x] = static_cast<T>(colors_[in[x]]);
    Widen(row.data(), width, columns_, whole, out + left);
  }
}

}  // namespace platform
