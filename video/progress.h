// ProgressBar: how far an export has got, on the terminal.
//
// One line, redrawn in place on a terminal: a bar, frames done of all,
// the speed against real time and the time left.  When the output is not
// a terminal (a log, a test) only the last state is written, once.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace video {

class ProgressBar {
 public:
  ProgressBar(std::FILE* out, int64_t total_frames);
  void Update(int64_t frames_done);
  // The final line, with a line end.
  void Finish(int64_t frames_done);
  // The line for a state; seconds is the time spent so far.
  static std::string Line(int64_t done, int64_t total, double seconds);

 private:
  std::FILE* out_;
  int64_t total_;
  bool terminal_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace video
