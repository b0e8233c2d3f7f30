// A throwaway game folder for tests: baseru/ with links to the generated
// data of the build, minus whatever a test leaves out.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace testing_support {

namespace fs = std::filesystem;

class TestDataDir {
 public:
  // Links every entry of the built baseru/ (and of baseru/system/) except
  // the names in `leave_out` (paths relative to baseru/).
  explicit TestDataDir(const std::set<std::string>& leave_out = {}) {
    static int counter = 0;
    root_ = fs::temp_directory_path() /
            ("kb_app_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "baseru" / "system");
    fs::create_directories(root_ / "baseru" / "demos");
    const fs::path built = fs::path(KB_BUILD_DIR) / "baseru";
    for (const auto& entry : fs::directory_iterator(built)) {
      std::string name = entry.path().filename().string();
      if (name == "system" || name == "demos" || name == "config.cfg" || name == "conlog.txt") continue;
      if (!leave_out.count(name)) fs::create_directory_symlink(entry.path(), root_ / "baseru" / name);
    }
    for (const auto& entry : fs::directory_iterator(built / "system")) {
      std::string name = "system/" + entry.path().filename().string();
      if (!leave_out.count(name)) fs::create_symlink(entry.path(), root_ / "baseru" / name);
    }
    if (!leave_out.count("config.cfg") && fs::exists(built / "config.cfg"))
      fs::copy_file(built / "config.cfg", root_ / "baseru" / "config.cfg");
  }
  ~TestDataDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Root() const { return root_.string(); }
  std::string Path(const std::string& relative) const { return (root_ / "baseru" / relative).string(); }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& relative, const std::string& content) const {
    std::ofstream(Path(relative), std::ios::binary) << content;
  }

 private:
  fs::path root_;
};

}  // namespace testing_support
