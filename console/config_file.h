// The configuration script and the console log written at shutdown.
//
// FormDestroy calls SaveConfigAndLog once; the next start reads the script
// back with "]exec config".  Both files are Windows-1251 text with CR LF.
#pragma once

#include <string>
#include <vector>

namespace game {
class TGameform;
}

namespace console {

// The lines of config.cfg for the current settings and keys: the 27 the
// script has always kept, then the settings added since (sharedview, hudshadow,
// the network screen's netaddress and netport, matchclock).
std::vector<std::string> BuildConfigScript(game::TGameform& g);
// Writes lines with CR LF to path through the temporary file
// "<path>.tmp", renamed into place once it is complete; on any failure
// returns false with the reason in *error, removes the temporary file and
// leaves the old file as it was.
bool WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                   std::string* error);
// FormDestroy's steps: stoprecord, config.cfg (only after the start-up ran
// it), conlog.txt (every line of the log, those it no longer keeps in
// memory too).  A failed write is reported on standard error and in
// the log.
void SaveConfigAndLog(game::TGameform& g);
// The same without stopping a recording: the web page, which is never shut
// down as a program is, saves both whenever they change.
void SaveSettingsAndLog(game::TGameform& g);

}  // namespace console
