// Showing a frame without a GPU: the game's window scaler filling an
// XRGB8888 window (the X server's usual format) of the sizes players meet.
// The whole windowed cost, with the window system, is measured by
// bench/windowed_present.sh.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/testing/sdl_window_reference.h"
#include "platform/window_scaler.h"

namespace {

using platform::Rect;

struct Window {
  int width, height;
  Rect target;
};
constexpr Window k1x{640, 480, {0, 0, 640, 480}};
constexpr Window k2x{1280, 960, {0, 0, 1280, 960}};
constexpr Window kFullScreen{1280, 1024, {0, 32, 1280, 992}};
constexpr Window kResized{1000, 800, {0, 25, 1000, 775}};

std::vector<platform::Pixel16> Frame() {
  std::vector<platform::Pixel16> pixels(platform::kScreenWidth * platform::kScreenHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<platform::Pixel16>(i * 40503u);
  return pixels;
}

void BM_WindowScaler(benchmark::State& state, Window w) {
  const std::vector<platform::Pixel16> frame = Frame();
  platform::WindowScaler scaler;
  scaler.SetColors(platform::SdlScalerColors(platform::WindowFormat::kXrgb8888));
  platform::WindowPicture window =
      platform::MakeWindowPicture(platform::WindowFormat::kXrgb8888, w.width, w.height);
  for (auto _ : state) {
    scaler.Draw(frame.data(), platform::kScreenWidth, platform::kScreenHeight, w.target,
                window.pixels);
    benchmark::DoNotOptimize(window.bytes.data());
  }
}

BENCHMARK_CAPTURE(BM_WindowScaler, 1x, k1x)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowScaler, 2x, k2x)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowScaler, full_screen_1280x1024, kFullScreen)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowScaler, window_1000x800, kResized)->Unit(benchmark::kMicrosecond);

}  // namespace
