// kbtool demo: look into a .kdm file, or replay it headless to its end.
//
//   kbtool demo info <file>               header fields and frame count
//   kbtool demo run <file> [--data DIR]   {"frames":N,"frags1":..,...}
//   kbtool demo video ...                 a video or PNG frames (demo_video.cpp)
//
// The run's line is the replay's outcome (world/demo_outcome.h); the
// regression tests compare it with tests/demo/expected/<demo>.json.
//
// The replay is the game's own (tool_replay.h).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/demo_outcome.h"
#include "platform/backend.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"
#include "tools/kbtool/commands.h"
#include "tools/kbtool/tool_replay.h"

namespace kbtool {

namespace {

namespace fs = std::filesystem;

constexpr int64_t kDemoStart = world::kDemoHeaderSize + world::kDemoTablesSize;
constexpr int64_t kFrameSize = 2 * world::kDemoRecordSize;

std::string Utf8(const std::string& cp1251) { return platform::Cp1251ToUtf8(cp1251); }

// Only the header is read; the frames are counted from the file's size.
int Info(const std::string& path) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  std::string error;
  if (!platform::ReadRegularFilePrefix(path, kDemoStart, &bytes, &error, &size))
    return InputError(path, error);
  world::DemoHeader header;
  if (!world::DecodeDemoHeader(bytes.data(), bytes.size(), &header) ||
      static_cast<int64_t>(bytes.size()) < kDemoStart) {
    return InputError(path, "shorter than its header and tables (" + std::to_string(size) +
                                " bytes of " + std::to_string(kDemoStart) + ")");
  }
  const int64_t body = static_cast<int64_t>(size) - kDemoStart;
  std::printf("magic: %.3s\nversion: %d\n", reinterpret_cast<const char*>(bytes.data()), bytes[3]);
  std::printf("map: %s\n", Utf8(header.map).c_str());
  std::printf("p1name: %s\np2name: %s\n", Utf8(header.p1name).c_str(), Utf8(header.p2name).c_str());
  std::printf("p1model: %s\np2model: %s\n", Utf8(header.p1model).c_str(),
              Utf8(header.p2model).c_str());
  std::printf("p1bot: %d\n", header.bot);
  std::printf("frames: %lld\n", static_cast<long long>(body / kFrameSize));
  if (body % kFrameSize != 0)
    std::printf("ends inside a frame: %lld bytes after the last whole frame\n",
                static_cast<long long>(body % kFrameSize));
  return 0;
}

int Run(const std::string& path, const std::string& base_dir) {
  ToolReplay replay(base_dir);
  if (!replay.Start(path)) {
    replay.ReportConsole();
    return 1;
  }
  // Each match frame reads one demo frame; the bound only guards a frame
  // loop that stopped reading.
  const int64_t bound = replay.FileFrames() + 2;
  world::DemoOutcome outcome;
  for (int64_t i = 0; replay.Running() && i < bound; ++i) {
    replay.Step(false);  // the outcome is the match's, not its pictures
    outcome.AddFrame(replay.g);
  }
  replay.ReportConsole();
  std::cout << outcome.Json(replay.g) << std::endl;
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: kbtool demo info <file> | demo run <file> [--data DIR]\n"
               "       kbtool demo video <file> -o <out.mp4|out.webm> [--data DIR] [--scale N]\n"
               "                         [--from SECONDS] [--to SECONDS] [--png DIR]\n");
  return 2;
}

}  // namespace

int DemoCommand(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "info") return Info(args[1]);
  if (args.size() >= 2 && args[0] == "run") {
    std::string base_dir = DefaultDataDir();
    for (size_t i = 2; i < args.size(); ++i) {
      if (args[i] == "--data" && i + 1 < args.size())
        base_dir = args[++i];
      else
        return Usage();
    }
    return Run(args[1], base_dir);
  }
  if (args.size() >= 2 && args[0] == "video") {
    const int status = VideoCommand({args.begin() + 1, args.end()});
    return status == 2 ? Usage() : status;
  }
  return Usage();
}

}  // namespace kbtool
