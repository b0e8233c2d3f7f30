// Placeholders for the spine while it is written.
#include "app/frame_loop.h"
#include "app/gameform1.h"
#include "app/startup.h"

namespace app {
// Does nothing for the frame timer, match and window calls, while FormCreate reports success
// without loading anything. It and FormDestroy are also defined in app/startup.cpp, so one program
// cannot link both files.
void TimeTimer(TGameform&) {}
void MatchFrame(TGameform&) {}
bool FragLimitReached(TGameform&) { return false; }
bool TimeLimitReached(TGameform&) { return false; }
void EndMatch(TGameform&) {}
void FormKeyDown(TGameform&, int, int) {}
void SetCaption(TGameform&) {}
void FlipScreen(TGameform&) {}
bool FormCreate(TGameform&, const std::vector<std::string>&) { return true; }
void FormDestroy(TGameform&) {}
std::vector<std::string> ListFiles(const std::string&, const std::string&) { return {}; }
}  // namespace app
