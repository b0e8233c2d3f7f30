/*
 * Builds the game object and resolves relative file names for reading and writing through its
 * folders.
 */
#include "game/gameform.h"

namespace game {

// Members initialise in declaration order, so base_dir holds its string before folders reads it.
TGameform::TGameform(platform::Backend& backend_in, std::string base_dir_in)
    : backend(backend_in),
      base_dir(std::move(base_dir_in)),
      folders(paths::Portable(base_dir)),
      canvas(surface),
      snd(&backend_in.Audio()) {}

std::string TGameform::DataPath(const std::string& relative) const {
  return paths::ReadPath(folders, relative);
}

std::string TGameform::WritePath(const std::string& relative) const {
  return paths::WritePath(folders, relative);
}

}  // namespace game
