// kbtool run: the real game, headless, driven by an event script.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/event_loop.h"
#include "app/runner.h"
#include "paths/paths.h"
#include "platform/file_access.h"
#include "tools/kbtool/commands.h"

namespace kbtool {

namespace {

// An event script is typed by hand; a larger file is not one.
constexpr uint64_t kMaxEventScriptBytes = 16 << 20;

}  // namespace

int RunCommand(const std::vector<std::string>& args) {
  // Without --data the run finds its folders as the game does: portable
  // beside kbtool, or installed, reading the shipped data and writing the
  // settings and the log to the player's home folder.
  app::RunOptions options;
  options.base_dir = app::ExecutableDir();
  options.folders = paths::Locate(options.base_dir, {}, paths::CurrentEnvironment());
  std::string events_path;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool has_value = i + 1 < args.size();
    if (a == "--data" && has_value) {
      options.base_dir = args[++i];
      options.folders.reset();
    } else if (a == "--seed" && has_value) {
      options.seed = static_cast<uint32_t>(std::strtoul(args[++i].c_str(), nullptr, 10));
    } else if (a == "--frames" && has_value) {
      options.frames = std::strtoll(args[++i].c_str(), nullptr, 10);
    } else if (a == "--events" && has_value) {
      events_path = args[++i];
    } else if ((a == "--host" || a == "--connect" || a == "--spectate") && has_value) {
      options.net_mode = a.substr(2);
      options.net_target = args[++i];
    } else if (a == "--record" && has_value) {
      options.record_name = args[++i];
    } else {
      std::fprintf(stderr, "kbtool run: unexpected argument '%s'\n", a.c_str());
      return 2;
    }
  }
  if (events_path.empty()) {
    std::fprintf(stderr,
                 "usage: kbtool run [--data DIR] [--seed N] [--frames N] [--record NAME]\n"
                 "  [--host PORT | --connect ADDR:PORT | --spectate ADDR:PORT] --events FILE\n");
    return 2;
  }
  std::string text, error;
  if (!platform::ReadRegularFile(events_path, kMaxEventScriptBytes, &text, &error))
    return InputError(events_path, error);
  std::vector<app::RunEvent> events;
  if (!app::ParseRunScript(text, &events, &error)) {
    std::fprintf(stderr, "%s: %s\n", events_path.c_str(), error.c_str());
    return 2;
  }
  const int status = app::RunScript(options, events, std::cout, &error);
  // A bad script names the script; a game that did not start, its data.
  if (status != 0)
    std::fprintf(stderr, "%s: %s\n", status == 1 ? "kbtool run" : events_path.c_str(),
                 error.c_str());
  return status;
}

}  // namespace kbtool
