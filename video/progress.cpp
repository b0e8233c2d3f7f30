// ProgressBar: the line and its redraws.
#include "video/progress.h"

#include <unistd.h>

#include <algorithm>

#include "video/sound_track.h"

namespace video {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

std::string Clock(double seconds) {
  // Rounds to the nearest second before splitting, so 59.6 gives 1:00 and not 0:60.
  const int64_t whole = static_cast<int64_t>(seconds + 0.5);
  const int64_t s = whole % 60;
  return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, int64_t total_frames)
    : out_(out), total_(std::max<int64_t>(total_frames, 1)), terminal_(isatty(fileno(out)) != 0) {}

std::string ProgressBar::Line(int64_t done, int64_t total, double seconds) {
  // A total of at least 1 keeps the division below defined, and the clamp keeps filled between 0
  // and kBarWidth.
  total = std::max<int64_t>(total, 1);
  done = std::clamp<int64_t>(done, 0, total);
  // Integer division rounds down, so the bar is full only when all frames are done.
  const int filled = static_cast<int>(kBarWidth * done / total);
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                     std::to_string(done) + "/" + std::to_string(total) + " frames";
  if (seconds > 0 && done > 0) {
    const double speed = done / seconds / kFramesPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "  %.1fx real time", speed);
    line += text;
    // Assumes the rest runs at the average pace so far: 400 of 1000 frames in 2 seconds leave 600
    // * 2 / 400 = 3 seconds.
    line += "  " + Clock((total - done) * seconds / done) + " left";
  }
  return line;
}

void ProgressBar::Update(int64_t frames_done) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_draw_ < kRedrawEvery) return;
  last_draw_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // The return goes back to the line's start, and the escape erases what a longer earlier line
  // left behind.
  std::fprintf(out_, "\r%s\033[K", Line(frames_done, total_, seconds).c_str());
  std::fflush(out_);
}

// Skips the redraw interval, so the last state is shown even right after an Update.
void ProgressBar::Finish(int64_t frames_done) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::fprintf(out_, "%s%s\n", terminal_ ? "\r\033[K" : "",
               Line(frames_done, total_, seconds).c_str());
  std::fflush(out_);
}

}  // namespace video
