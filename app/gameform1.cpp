/*
 * Ties the form to its back end, canvas and sound, and builds paths below baseru/, adding a slash
 * to base_dir when needed.
 */
#include "app/gameform1.h"

namespace app {

TGameform::TGameform(platform::Backend& backend_in, std::string base_dir_in)
    : backend(backend_in),
      base_dir(std::move(base_dir_in)),
      canvas(surface),
      snd(&backend_in.Audio()) {}

std::string TGameform::DataPath(const std::string& relative) const {
  std::string path = base_dir;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + "baseru/" + relative;
}

}  // namespace app
