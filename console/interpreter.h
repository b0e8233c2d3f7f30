// The command interpreter: the one entry for every console command.
#pragma once

#include <cstdint>
#include <string>

namespace app { class TGameform; }

namespace console {

// Executes one line; its first character is the prompt position and is
// skipped whatever it is.
void ExecuteLine(app::TGameform& g, const std::string& line);
// The number reader of every numeric setting.
int32_t ParseSetting(const std::string& text, int32_t low, int32_t high);

}  // namespace console
