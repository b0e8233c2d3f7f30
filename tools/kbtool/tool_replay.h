// ToolReplay: a demo replayed by a kbtool command, with the game's own
// start-up, StartReplay and frame handler and no window.
//
// The demo file may lie anywhere: the replay reads the data folder and
// never writes into it (an installed one is read-only); a demo outside its
// demos/ is reached through a private home folder removed afterwards.
// The limits of the configuration are switched off, so that the replay
// always runs to the end of its file.  Messages go to stderr.
#pragma once

#include <cstdint>
#include <string>

#include "game/gameform.h"
#include "platform/backend.h"

namespace kbtool {

class ToolReplay {
 public:
  explicit ToolReplay(const std::string& base_dir);
  ~ToolReplay();
  ToolReplay(const ToolReplay&) = delete;
  ToolReplay& operator=(const ToolReplay&) = delete;

  // Starts the game and the replay of the demo at path, its sounds going
  // to `sound` when given; false (with a message) when either cannot start.
  bool Start(const std::string& path, platform::AudioDevice* sound = nullptr);
  // The replay still runs frames.
  bool Running() const;
  // One timer event (one frame at the replay's normal speed).  A frame not
  // `drawn` runs onto an empty screen, as a replay's jump does: the same
  // frame, random draws and all, without a pixel written.
  void Step(bool drawn = true);
  // What the replay said on the console since it started (a damaged file,
  // a bad map), without the echoes of its own command lines, to stderr.
  void ReportConsole() const;
  // Frames of the demo file (a bound for loops over the replay).
  int64_t FileFrames() const { return file_frames_; }

  platform::HeadlessBackend backend;
  game::TGameform g;

 private:
  bool PlaceDemo(const std::string& path, std::string* entry);

  std::string scratch_home_;
  uint64_t console_start_ = 0;
  int64_t file_frames_ = 0;
};

}  // namespace kbtool
