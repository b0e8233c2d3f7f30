// A throwaway game folder for tests: baseru/ with links to the generated
// data of the build, minus whatever a test leaves out.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "../support/temp_game_dir.h"

namespace testing_support {

namespace fs = std::filesystem;

class TestDataDir : public TempGameDir {
 public:
  // Links every entry of the built baseru/ (and of baseru/system/) except
  // the names in `leave_out` (paths relative to baseru/).
  explicit TestDataDir(const std::set<std::string>& leave_out = {})
      : TempGameDir("kb_app_test", {"system", "demos"}) {
    const fs::path root(Root());
    const fs::path built = fs::path(KB_BUILD_DIR) / "baseru";
    for (const auto& entry : fs::directory_iterator(built)) {
      std::string name = entry.path().filename().string();
      if (name == "system" || name == "demos" || name == "config.cfg" || name == "conlog.txt")
        continue;
      if (!leave_out.count(name))
        fs::create_directory_symlink(entry.path(), root / "baseru" / name);
    }
    for (const auto& entry : fs::directory_iterator(built / "system")) {
      std::string name = "system/" + entry.path().filename().string();
      if (!leave_out.count(name)) fs::create_symlink(entry.path(), root / "baseru" / name);
    }
    // The shipped default, not the build's copy, which playing has changed.
    const fs::path shipped = fs::path(KB_SOURCE_DIR) / "baseru" / "config.cfg";
    if (!leave_out.count("config.cfg")) fs::copy_file(shipped, root / "baseru" / "config.cfg");
  }
};

}  // namespace testing_support
