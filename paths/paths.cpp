#include "paths/paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/file_access.h"

namespace paths {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameFolder = "klatsboy";
constexpr const char* kDataFolder = "baseru";

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string Join(const std::string& root, const std::string& relative) {
  return (fs::path(root) / relative).string();
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The names that `list` gives for <root>/<folder> over every read root
// and `keep` accepts, sorted, each once (the home folder's entry stands for
// both; only the name is returned).
std::vector<std::string> MergedNames(
    const Folders& folders, const std::string& folder,
    std::vector<std::string> (*list)(const std::string&),
    const std::function<bool(const std::string&)>& keep = [](const std::string&) { return true; }) {
  std::set<std::string> names;
  for (const std::string& root : ReadRoots(folders))
    for (std::string& name : list(Join(root, folder)))
      if (keep(name)) names.insert(std::move(name));
  return {names.begin(), names.end()};
}

}  // namespace

Environment CurrentEnvironment() { return {EnvOrEmpty("XDG_DATA_HOME"), EnvOrEmpty("HOME")}; }

std::string DefaultHomeFolder(const Environment& env) {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (!env.xdg_data_home.empty() && env.xdg_data_home.front() == '/')
    return Join(env.xdg_data_home, kGameFolder);
  if (!env.home.empty()) return Join(env.home, std::string(".local/share/") + kGameFolder);
  return "";
}

Folders Portable(const std::string& game_dir) {
  Folders folders;
  folders.base = Join(game_dir, kDataFolder);
  folders.screenshots = game_dir;
  return folders;
}

Folders Locate(const std::string& exe_dir, const Request& request, const Environment& env) {
  const fs::path beside = fs::path(exe_dir) / kDataFolder;
  const fs::path installed = fs::path(exe_dir).parent_path() / "share" / kGameFolder / kDataFolder;
  Folders folders = Portable(exe_dir);
  bool read_only_base = false;
  if (!request.base_dir.empty()) {
    folders.base = request.base_dir;
    read_only_base = true;
  } else if (!IsFolder(beside) && IsFolder(installed)) {
    folders.base = installed.string();
    read_only_base = true;
  }
  if (!request.home_dir.empty()) {
    folders.home = request.home_dir;
  } else if (read_only_base) {
    folders.home = DefaultHomeFolder(env);
  }
  if (!folders.home.empty()) folders.screenshots = Join(folders.home, "screenshots");
  return folders;
}

std::vector<std::string> ReadRoots(const Folders& folders) {
  std::vector<std::string> roots;
  if (!folders.home.empty()) roots.push_back(folders.home);
  roots.push_back(folders.base);
  return roots;
}

std::string ReadPath(const Folders& folders, const std::string& relative) {
  for (const std::string& root : ReadRoots(folders)) {
    const std::string path = Join(root, relative);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return path;
  }
  return Join(folders.base, relative);
}

std::string WritePath(const Folders& folders, const std::string& relative) {
  return Join(folders.home.empty() ? folders.base : folders.home, relative);
}

bool PrepareWrite(const Folders& folders, const std::string& path, std::string* error) {
  const fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  if (folders.home.empty() && !IsFolder(folders.base)) {
    // Without its data the portable game writes nothing: creating the
    // folder would only leave litter beside wherever the executable is.
    if (error) *error = "no data folder " + folders.base;
    return false;
  }
  const bool new_home = !folders.home.empty() && !fs::exists(fs::symlink_status(folders.home, ec));
  std::error_code made;
  fs::create_directories(parent, made);
  // The player's own folder is private, as the XDG rules ask.
  if (new_home && !made) fs::permissions(folders.home, fs::perms::owner_all, ec);
  // create_directories reports success for a symlink to a folder and fails
  // for a file in the way; check what is there now either way, and give
  // the reason the folder could not be made (a read-only disk).
  if (!fs::is_directory(parent, ec)) {
    if (error) *error = (made ? made.message() : "not a folder: " + parent.string());
    return false;
  }
  return true;
}

std::vector<std::string> ListFiles(const Folders& folders, const std::string& folder,
                                   const std::string& extension) {
  const std::string suffix = "." + LowerAscii(extension);
  // Regular files only: a FIFO or device named like data is never listed.
  return MergedNames(folders, folder, platform::RegularFilesIn, [&](const std::string& name) {
    return LowerAscii(fs::path(name).extension().string()) == suffix;
  });
}

std::vector<std::string> ListFolders(const Folders& folders, const std::string& folder) {
  return MergedNames(folders, folder, platform::FoldersIn);
}

}  // namespace paths
