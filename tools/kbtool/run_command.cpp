// kbtool run: the real game, headless, driven by an event script.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/event_loop.h"
#include "app/runner.h"
#include "tools/kbtool/commands.h"

namespace kbtool {

namespace {

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args) {
  app::RunOptions options;
  options.base_dir = app::ExecutableDir();
  std::string events_path;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool has_value = i + 1 < args.size();
    if (a == "--data" && has_value) {
      options.base_dir = args[++i];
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
    std::fprintf(stderr, "usage: kbtool run [--data DIR] [--seed N] [--frames N] [--record NAME]\n"
                 "  [--host PORT | --connect ADDR:PORT | --spectate ADDR:PORT] --events FILE\n");
    return 2;
  }
  std::string text;
  if (!ReadFile(events_path, &text)) {
    std::fprintf(stderr, "kbtool run: cannot read %s\n", events_path.c_str());
    return 2;
  }
  std::vector<app::RunEvent> events;
  std::string error;
  if (!app::ParseRunScript(text, &events, &error)) {
    std::fprintf(stderr, "%s: %s\n", events_path.c_str(), error.c_str());
    return 2;
  }
  int status = app::RunScript(options, events, std::cout, &error);
  if (status != 0) std::fprintf(stderr, "%s: %s\n", events_path.c_str(), error.c_str());
  return status;
}

}  // namespace kbtool
