// The folder rules: where the base and home folders are, where a file is
// read from and written to, and the merged lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/temp_game_dir.h"
#include "paths/paths.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder, removed afterwards; paths in it by relative name.
class Scratch : public testing_support::TempGameDir {
 public:
  Scratch() : TempGameDir("kb_paths") {}
  // Joins by plain text, so an empty name would give the root with a trailing slash rather than an
  // empty string.
  std::string operator()(const std::string& relative) const { return Root() + "/" + relative; }
  void Folder(const std::string& relative) const { fs::create_directories((*this)(relative)); }
  // Parent folders are made first because ofstream creates none. The temporary stream closes at
  // the end of the statement, so the file is complete on disk before the next call.
  void File(const std::string& relative, const std::string& bytes = "x") const {
    fs::create_directories(fs::path((*this)(relative)).parent_path());
    std::ofstream((*this)(relative), std::ios::binary) << bytes;
  }
};

// "" stays empty; anything else is a path under the scratch folder.
std::string Under(const Scratch& s, const std::string& relative) {
  // An empty request means the option was not given. Passing it through the scratch folder would
  // turn it into a real path and change the case being tested.
  return relative.empty() ? "" : s(relative);
}

// One row is a folder layout, the inputs to paths::Locate and the three folders it must answer
// with.
struct LocateCase {
  const char* name;
  std::vector<const char*> folders;  // made under the scratch folder
  const char* exe_dir;
  const char* base_request;   // --basedir, "" for none
  const char* home_request;   // --homedir
  const char* xdg_data_home;  // "/" prefix: under the scratch folder; else as is
  const char* home_env;
  // Expected, under the scratch folder ("" = empty).
  const char* base;
  const char* home;
  const char* screenshots;
};
// gtest finds this by argument-dependent lookup and prints the case name on failure instead of the
// struct's raw bytes.
void PrintTo(const LocateCase& c, std::ostream* os) { *os << c.name; }

// "/user" becomes the scratch root plus "/user", so no case touches the real home. "relative/data"
// passes unchanged, since the rule for relative values can only be tested with one that is still
// relative, and "" stays unset.
std::string EnvValue(const Scratch& s, const std::string& value) {
  if (value.empty() || value.front() != '/') return value;
  return s(value.substr(1));
}

class Locate : public ::testing::TestWithParam<LocateCase> {};

TEST_P(Locate, FindsTheFolders) {
  const LocateCase& c = GetParam();
  Scratch s;
  // The folders must exist before Locate runs: whether baseru lies beside the executable decides
  // between the portable and the installed answer.
  for (const char* folder : c.folders) s.Folder(folder);
  const paths::Request request{Under(s, c.base_request), Under(s, c.home_request)};
  const paths::Environment env{EnvValue(s, c.xdg_data_home), EnvValue(s, c.home_env)};
  const paths::Folders found = paths::Locate(s(c.exe_dir), request, env);
  // Normalised on both sides, so a base spelt usr/bin/../share/klatsboy/baseru would equal
  // usr/share/klatsboy/baseru. Home and screenshots are compared as exact strings.
  EXPECT_EQ(fs::path(found.base).lexically_normal(), fs::path(s(c.base)).lexically_normal());
  EXPECT_EQ(found.home, Under(s, c.home));
  EXPECT_EQ(found.screenshots, s(c.screenshots));
  // With a home folder nothing is ever written under the base folder.
  if (!found.home.empty()) {
    for (const char* file : {"config.cfg", "conlog.txt", "demos/x.kdm", "maps/m.kmp"}) {
      const std::string written = paths::WritePath(found, file);
      // rfind from position 0 can match only at the start, which makes this a prefix test. The
      // added slash keeps a sibling such as "mine2" from passing for "mine".
      EXPECT_EQ(written.rfind(found.home + "/", 0), 0u) << written;
    }
  } else {
    EXPECT_EQ(paths::WritePath(found, "config.cfg"), found.base + "/config.cfg");
  }
}

// Columns: made folders; exe_dir; --basedir, --homedir; XDG_DATA_HOME,
// HOME; then the expected base, home and screenshot folders.
INSTANTIATE_TEST_SUITE_P(
    Rules, Locate,
    ::testing::Values(
        // clang-format off
        LocateCase{"Portable", {"game/baseru"}, "game", "", "", "", "/user",
                   "game/baseru", "", "game"},
        LocateCase{"InstalledFreshHome", {"usr/bin", "usr/share/klatsboy/baseru"}, "usr/bin", "", "", "", "/user",
                   "usr/share/klatsboy/baseru", "user/.local/share/klatsboy", "user/.local/share/klatsboy/screenshots"},
        LocateCase{"InstalledXdgDataHome", {"usr/bin", "usr/share/klatsboy/baseru"}, "usr/bin", "", "", "/xdg", "/user",
                   "usr/share/klatsboy/baseru", "xdg/klatsboy", "xdg/klatsboy/screenshots"},
        LocateCase{"InstalledRelativeXdgIgnored", {"usr/bin", "usr/share/klatsboy/baseru"}, "usr/bin", "", "", "relative/data", "/user",
                   "usr/share/klatsboy/baseru", "user/.local/share/klatsboy", "user/.local/share/klatsboy/screenshots"},
        LocateCase{"BesideWinsOverInstalled", {"usr/bin/baseru", "usr/share/klatsboy/baseru"}, "usr/bin", "", "", "", "/user",
                   "usr/bin/baseru", "", "usr/bin"},
        LocateCase{"BaseDirIsReadOnly", {"game/baseru", "data"}, "game", "data", "", "", "/user",
                   "data", "user/.local/share/klatsboy", "user/.local/share/klatsboy/screenshots"},
        LocateCase{"HomeDirWhenPortable", {"game/baseru"}, "game", "", "mine", "", "/user",
                   "game/baseru", "mine", "mine/screenshots"},
        LocateCase{"HomeDirWhenInstalled", {"usr/bin", "usr/share/klatsboy/baseru"}, "usr/bin", "", "mine", "/xdg", "/user",
                   "usr/share/klatsboy/baseru", "mine", "mine/screenshots"},
        // No data anywhere: the portable place, whose missing files start-up reports.
        LocateCase{"NoDataAnywhere", {"usr/bin"}, "usr/bin", "", "", "", "/user",
                   "usr/bin/baseru", "", "usr/bin"}),
    // clang-format on
    [](const ::testing::TestParamInfo<LocateCase>& info) { return std::string(info.param.name); });

TEST(DefaultHomeFolder, NoneWithoutHomeOrXdg) {
  EXPECT_EQ(paths::DefaultHomeFolder({"", ""}), "");
  // A relative XDG value is ignored, and with HOME empty there is nothing to fall back on, so the
  // result is empty rather than a path relative to the working directory.
  EXPECT_EQ(paths::DefaultHomeFolder({"data", ""}), "");
}

// Home and base with overlapping files.
class ShadowedFiles : public ::testing::Test {
 protected:
  // The files cover each merge case: arena.kmp lies in both folders, canyon.kmp only in the base,
  // own.KMP only in the home, and notes.txt has the wrong extension.
  ShadowedFiles() {
    s.File("base/config.cfg", "base config");
    s.File("base/maps/arena.kmp", "base arena");
    s.File("base/maps/canyon.kmp");
    s.File("base/maps/notes.txt");
    s.File("base/demos/b.kdm");
    // Written after b.kdm yet expected before it, and its upper-case extension must still match
    // "kdm".
    s.File("base/demos/a.KDM");
    // Holds ".kdm" but does not end in it, so matching by substring would wrongly list it.
    s.File("base/demos/d.kdm.bak");
    s.File("home/maps/arena.kmp", "home arena");
    s.File("home/maps/own.KMP");
    s.Folder("home/maps/folder.kmp");  // not a file: never listed
    s.File("home/models/guy/guy.kmd");
    s.File("base/models/grunt/grunt.kmd");
    // The guy folder is in both roots and must be listed once.
    s.File("base/models/guy/guy.kmd");
    s.File("base/models/stray.kmd");  // a file, not a model folder
    folders.base = s("base");
    folders.home = s("home");
  }
  Scratch s;
  paths::Folders folders;
};

TEST_F(ShadowedFiles, HomeFileIsReadFirst) {
  EXPECT_EQ(paths::ReadPath(folders, "maps/arena.kmp"), s("home/maps/arena.kmp"));
  EXPECT_EQ(paths::ReadPath(folders, "maps/canyon.kmp"), s("base/maps/canyon.kmp"));
  // A first start with a fresh home reads the shipped script.
  EXPECT_EQ(paths::ReadPath(folders, "config.cfg"), s("base/config.cfg"));
  // Missing everywhere: the base path, so the caller finds it missing.
  EXPECT_EQ(paths::ReadPath(folders, "maps/none.kmp"), s("base/maps/none.kmp"));
  // Home comes before base, the same precedence ReadPath follows.
  EXPECT_EQ(paths::ReadRoots(folders), (std::vector<std::string>{s("home"), s("base")}));
}

TEST_F(ShadowedFiles, ListsMergeBothFoldersOnce) {
  // The extension matches in either case, but names come back spelt as on disk.
  EXPECT_EQ(paths::ListFiles(folders, "maps", "kmp"),
            (std::vector<std::string>{"arena.kmp", "canyon.kmp", "own.KMP"}));
  EXPECT_EQ(paths::ListFiles(folders, "demos", "kdm"),
            (std::vector<std::string>{"a.KDM", "b.kdm"}));
  EXPECT_EQ(paths::ListFolders(folders, "models"), (std::vector<std::string>{"grunt", "guy"}));
  // A folder absent from both roots gives an empty list, not an error.
  EXPECT_TRUE(paths::ListFiles(folders, "no-such-folder", "kdm").empty());
}

TEST_F(ShadowedFiles, PortableListsOnlyTheBase) {
  // Only the name is cleared; the home files stay on disk. So own.KMP leaves the list and
  // arena.kmp is read from the base purely because home is empty.
  folders.home.clear();
  EXPECT_EQ(paths::ListFiles(folders, "maps", "kmp"),
            (std::vector<std::string>{"arena.kmp", "canyon.kmp"}));
  EXPECT_EQ(paths::ReadPath(folders, "maps/arena.kmp"), s("base/maps/arena.kmp"));
}

// What a player's home folder can look like on the first write.
struct WriteCase {
  const char* name;
  // "missing" has no branch in the test: nothing is made, so the whole chain of parents has to be
  // created.
  const char* setup;  // "missing", "file", "symlink", "dangling", "readonly-base"
  bool writable;
  // A part of the system's error text, looked for only when writable is false.
  const char* reason;  // why not: the error of making the folder
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class FirstWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FirstWrite, MakesTheFoldersOrSaysWhy) {
  const WriteCase& c = GetParam();
  Scratch s;
  s.Folder("base");
  const std::string setup = c.setup;
  // A regular file where a parent folder should be, so nothing can be made beneath it.
  if (setup == "file") s.File("user/.local", "in the way");
  // The home is a link to a real folder, so demos must be created through it.
  if (setup == "symlink") {
    s.Folder("elsewhere");
    s.Folder("user/.local/share");
    fs::create_directory_symlink(s("elsewhere"), s("user/.local/share/klatsboy"));
  }
  // The link's target does not exist, yet its name is taken, so making the folder fails with "File
  // exists".
  if (setup == "dangling") {
    s.Folder("user/.local/share");
    fs::create_directory_symlink(s("gone"), s("user/.local/share/klatsboy"));
  }
  // Without write permission nothing can be added to the base, so a write to home must not depend
  // on it. Read and execute stay on because is_empty lists the folder at the end.
  if (setup == "readonly-base")
    fs::permissions(s("base"), fs::perms::owner_read | fs::perms::owner_exec);
  const paths::Folders folders{s("base"), s("user/.local/share/klatsboy"), ""};
  // The path is the same in all five setups; trouble on disk shows up only in PrepareWrite.
  const std::string path = paths::WritePath(folders, "demos/new.kdm");
  EXPECT_EQ(path, s("user/.local/share/klatsboy/demos/new.kdm"));
  std::string error;
  EXPECT_EQ(paths::PrepareWrite(folders, path, &error), c.writable) << error;
  if (c.writable) {
    EXPECT_TRUE(fs::is_directory(s("user/.local/share/klatsboy/demos")));
  } else {
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_empty(s("base"))) << "nothing is made in the base folder";
}

INSTANTIATE_TEST_SUITE_P(
    Home, FirstWrite,
    ::testing::Values(WriteCase{"MissingParentFolders", "missing", true, ""},
                      WriteCase{"SymlinkToAFolder", "symlink", true, ""},
                      WriteCase{"ReadOnlyBase", "readonly-base", true, ""},
                      WriteCase{"FileInTheWay", "file", false, "Not a directory"},
                      WriteCase{"DanglingSymlink", "dangling", false, "File exists"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(PortableWrite, MakesSubfoldersOfTheBaseButNeverTheBaseItself) {
  Scratch s;
  paths::Folders folders = paths::Portable(s("game"));
  const std::string demo = paths::WritePath(folders, "demos/new.kdm");
  EXPECT_EQ(demo, s("game/baseru/demos/new.kdm"));
  std::string error;
  // A missing base means missing data, so PrepareWrite refuses instead of creating an empty baseru
  // on the way to demos.
  EXPECT_FALSE(paths::PrepareWrite(folders, demo, &error));
  EXPECT_NE(error.find("no data folder"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(s("game"))) << "no litter where the data is missing";

  // Once the base exists, the same folders and path succeed, so its existence is checked at each
  // PrepareWrite and not fixed by Portable.
  s.Folder("game/baseru");
  EXPECT_TRUE(paths::PrepareWrite(folders, demo, &error)) << error;
  EXPECT_TRUE(fs::is_directory(s("game/baseru/demos")));
}

}  // namespace
