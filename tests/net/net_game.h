// Helpers of the network tests: game folders for separate processes,
// kbtool processes with their output in files, and the dump lines.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_game_dir.h"

extern char** environ;

namespace net_test {

namespace fs = std::filesystem;

// A game folder linking the built data; maps/ is a real folder holding
// the built maps named in `maps`, so a test can leave one out or put a
// different file under its name.
class NetGameDir : public testing_support::TempGameDir {
 public:
  explicit NetGameDir(const std::vector<std::string>& maps)
      : TempGameDir("kb_net", {"system", "demos", "maps"}) {
    const fs::path built = fs::path(KB_BUILD_DIR) / "baseru";
    fs::create_directory_symlink(built / "models", Path("models"));
    for (const auto& entry : fs::directory_iterator(built / "system"))
      fs::create_symlink(entry.path(), Path("system/" + entry.path().filename().string()));
    for (const std::string& map : maps)
      fs::create_symlink(built / "maps" / map, Path("maps/" + map));
    fs::copy_file(fs::path(KB_SOURCE_DIR) / "baseru" / "config.cfg", Path("config.cfg"));
  }
  static std::string BuiltMap(const std::string& name) {
    std::ifstream in(fs::path(KB_BUILD_DIR) / "baseru" / "maps" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// A kbtool process; its stdout and stderr go to files.
class Tool {
 public:
  Tool(const std::vector<std::string>& args, const std::string& out_path)
      : Tool(std::string(KB_BUILD_DIR) + "/kbtool", args, out_path) {}
  // Any other program, by its path.
  Tool(const std::string& program, const std::vector<std::string>& args,
       const std::string& out_path)
      : out_path_(out_path) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (out_path + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Tool() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  // The exit status, or -1 after killing it at the deadline.
  int Wait(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && !done_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        done_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        done_ = true;
        status_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }
  void Kill() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      done_ = true;
      status_ = -1;
    }
  }
  pid_t Pid() const { return pid_; }
  // Whether it has ended, without waiting.
  bool Finished() {
    int status = 0;
    if (pid_ > 0 && !done_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      done_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return done_ || pid_ <= 0;
  }
  std::vector<std::string> Lines() const {
    std::ifstream in(out_path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Errors() const {
    std::ifstream in(out_path_ + ".err");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string out_path_;
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = -1;
};

// A port of this process's own: each test file takes a base apart from the
// others', and each process `per_process` ports from it, so that test
// processes ctest runs side by side never share one.
inline uint16_t ProcessPort(int base, int per_process, int offset) {
  return static_cast<uint16_t>(base + (getpid() % 2000) * per_process + offset);
}

// The process's resident memory in KB, or -1.
inline long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A number field of a dump line, found by its path: "frags1", "p2.x".
inline double Field(const std::string& json, const std::string& path) {
  std::string scope = json;
  std::string name = path;
  const size_t dot = path.find('.');
  if (dot != std::string::npos) {
    const size_t at = json.find("\"" + path.substr(0, dot) + "\":{");
    if (at == std::string::npos) return -1e9;
    scope = json.substr(at);
    name = path.substr(dot + 1);
  }
  std::smatch m;
  if (!std::regex_search(scope, m, std::regex("\"" + name + "\":(-?[0-9.e+-]+)"))) return -1e9;
  return std::stod(m[1]);
}

// The outcome every side must agree on.
inline std::map<std::string, double> Outcome(const std::string& json) {
  std::map<std::string, double> out;
  for (const char* f : {"frags1", "frags2", "deaths1", "deaths2", "p1.x", "p1.y", "p1.angle",
                        "p2.x", "p2.y", "p2.angle"})
    out[f] = Field(json, f);
  return out;
}

}  // namespace net_test
