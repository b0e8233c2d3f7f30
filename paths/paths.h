// Where the game's files live: the base folder with the shipped data and
// the home folder with everything the player writes.
//
// Called at start-up (Locate) to fix the folders for the whole run, then by
// every file access of the game: ReadPath and the List functions for
// reading, WritePath and PrepareWrite for writing.  Nothing here keeps
// state; the folders live in the game object.
//
// The rules:
//  - Portable (a baseru/ folder beside the executable, as in the build
//    folder): the game reads and writes there; no home folder.
//  - Installed (the executable in <prefix>/bin, the data in
//    <prefix>/share/klatsboy/baseru), or a base folder given with
//    --basedir: the base folder is only read, never written (whatever its
//    permissions, root included); everything written goes to the home
//    folder, $XDG_DATA_HOME/klatsboy or ~/.local/share/klatsboy, created
//    with its parents on the first write.  --homedir names the home folder
//    in either mode.
//  - A file is read from the home folder when it is there, else from the
//    base folder; lists hold the names of both, the home folder's file
//    winning on an equal name.
#pragma once

#include <string>
#include <vector>

namespace paths {

struct Folders {
  std::string base;         // the shipped data (a baseru folder)
  std::string home;         // the player's files; empty: the base takes them
  std::string screenshots;  // where screenshots go
};

// What the command line asked for; empty means "find it".
struct Request {
  std::string base_dir;
  std::string home_dir;
};

// The environment the home folder is found from (a parameter for tests).
struct Environment {
  std::string xdg_data_home;
  std::string home;
};
Environment CurrentEnvironment();

// $XDG_DATA_HOME/klatsboy when that is an absolute path, else
// $HOME/.local/share/klatsboy; empty when neither is known.
std::string DefaultHomeFolder(const Environment& env);

// The folders of a run of the executable in exe_dir.
Folders Locate(const std::string& exe_dir, const Request& request, const Environment& env);
// The portable folders of a game folder that holds baseru/ (tests, tools).
Folders Portable(const std::string& game_dir);

// The folders a file is looked for in, home first.
std::vector<std::string> ReadRoots(const Folders& folders);
// <root>/<relative> of the first root holding it (any kind of entry), else
// the base folder's path, which the caller finds missing.
std::string ReadPath(const Folders& folders, const std::string& relative);
// Where a file of that relative name is written: never the base folder
// when there is a home folder.
std::string WritePath(const Folders& folders, const std::string& relative);
// Creates the parent folders of a path about to be written (a WritePath or
// a file in the screenshot folder): the home folder with its parents, but
// never a missing portable base folder.  False with the reason when they
// cannot be made (a file in the way, no permission, no base folder).
bool PrepareWrite(const Folders& folders, const std::string& path, std::string* error);

// Names of the regular files <root>/<folder>/*.<extension> (extension
// compared without regard to case) over both roots, sorted, each once.
std::vector<std::string> ListFiles(const Folders& folders, const std::string& folder,
                                   const std::string& extension);
// Names of the folders in <root>/<folder> over both roots, sorted, each once.
std::vector<std::string> ListFolders(const Folders& folders, const std::string& folder);

}  // namespace paths
