// The configuration script and the console log written at shutdown.
#pragma once

#include <string>
#include <vector>

namespace app { class TGameform; }

namespace console {

// The 27 lines of config.cfg for the current settings and keys.
std::vector<std::string> BuildConfigScript(app::TGameform& g);
// Writes lines with CR LF to path through a temporary file renamed into
// place; false (old file kept) on any failure.
bool WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                   std::string* error);
// FormDestroy's steps: stoprecord, config.cfg, conlog.txt.  A failed write
// is reported on standard error and in the log.
void SaveConfigAndLog(app::TGameform& g);

}  // namespace console
