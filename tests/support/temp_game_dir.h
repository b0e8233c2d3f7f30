// A throwaway game folder for tests: <tmp>/<prefix>_<pid>_<n>/baseru/ with
// the given subfolders, removed when the object goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace testing_support {

// Gives a test a private directory tree under the system's temporary path and moves whole files in
// and out of its baseru folder. The constructor creates the tree and the destructor deletes it;
// Write and Read both resolve names through Path, while Root is the folder above baseru.
class TempGameDir {
 public:
  explicit TempGameDir(const std::string& prefix = "kb_test",
                       std::initializer_list<const char*> subfolders = {}) {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A process that had the same pid and died before its destructor ran can have left this name
    // behind, and its files would show up here.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "baseru");
    for (const char* sub : subfolders) std::filesystem::create_directories(root_ / "baseru" / sub);
  }
  ~TempGameDir() {
    // With an error_code a failed removal does not throw, which inside a destructor would end the
    // process.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempGameDir(const TempGameDir&) = delete;
  TempGameDir& operator=(const TempGameDir&) = delete;

  std::string Root() const { return root_.string(); }
  std::string Path(const std::string& relative) const {
    return (root_ / "baseru" / relative).string();
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(Path(relative), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  std::filesystem::path root_;
};

}  // namespace testing_support
