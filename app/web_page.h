// The game in a web page (the browser build only, under emscripten).
//
// main starts the game with RunGameInPage instead of RunGame: start-up runs
// at once and returns, then the browser calls one step per animation frame
// (requestAnimationFrame), which dispatches the events and runs the game's
// frame timer at its interval as the desktop loop does, without waiting in
// between.  web/page.js has mounted the home folder from the browser's
// IndexedDB before main; the page writes config.cfg and the console log
// when they change (the page is never closed as a program is) and stores
// the home folder after writes.
//
// The page's script calls the kb_* functions exported at the bottom of
// web_page.cpp: a dropped demo, the test's view of the game.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine;

// Starts the game and its frame loop in the page; returns at once with the
// start-up's status (the game then lives until the page goes).
int RunGameInPage(const CommandLine& line, const std::vector<std::string>& args);
// Offers a file the game has written (a screenshot) as a download.
void OfferDownload(const std::string& path);

}  // namespace app
