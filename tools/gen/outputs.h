// The files kbgen writes under baseru/: the picture and sound collections,
// the background texture and the player model folders.  Each returns false
// and fills *error when a file cannot be written.  When preview_dir is not
// empty, PNG copies of every picture go there for looking at the art.
#pragma once

#include <string>

namespace gen {

bool WriteGraph(const std::string& path, const std::string& preview_dir, std::string* error);
bool WriteTexture(const std::string& path, const std::string& preview_dir, std::string* error);
bool WriteSounds(const std::string& path, std::string* error);
bool WriteModels(const std::string& models_dir, const std::string& preview_dir, std::string* error);
// The desktop icon at every size: <dir>/hicolor/<n>x<n>/apps/klatsboy.png.
bool WriteIcons(const std::string& dir, std::string* error);

}  // namespace gen
