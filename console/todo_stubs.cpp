// Placeholders so the tree links while the console subsystem is written.
// Each definition here is removed when its real one lands.
#include "app/gameform1.h"
#include "console/config_file.h"
#include "console/console.h"
#include "console/interpreter.h"
#include "console/keys.h"

namespace console {
void TypeKey(int, int, std::string&) {}
void HandleConsoleKey(app::TGameform&, int, int) {}
void DrawConsole(app::TGameform&) {}
void ExecuteLine(app::TGameform&, const std::string&) {}
int32_t ParseSetting(const std::string&, int32_t low, int32_t) { return low; }
std::string KeyName(int) { return ""; }
int KeyCodeByName(const std::string&) { return 0; }
void Bind(app::TGameform&, const std::string&, const std::string&) {}
void SetDefaultKeys(app::TGameform&) {}
std::vector<std::string> BuildConfigScript(app::TGameform&) { return {}; }
bool WriteTextFile(const std::string&, const std::vector<std::string>&, std::string*) { return false; }
void SaveConfigAndLog(app::TGameform&) {}
}  // namespace console
