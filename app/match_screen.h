// The match screen: camera, controls, death animations, trails, effects,
// crosshairs, HUD, full-screen texts and the in-match keys.
#pragma once

#include <cstdint>
#include <string>

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

void UpdateCamera(TGameform& g);
void DrawDeathAnimations(TGameform& g);
void DrawRailTrails(TGameform& g);
// Explosions, puffs, blood, spawn flashes, crosshairs.
void DrawEffects(TGameform& g);
void DrawHud(TGameform& g);
// In a split shared view, each player's name at the top of his half.
void DrawSplitNames(TGameform& g);
void DrawFullScreenTexts(TGameform& g);
// "время: M: SS", the caption's clock with the seconds padded.
std::string MatchClockText(uint64_t match_frames);
// With matchclock 1, the match clock at the top of the screen.
void DrawMatchClock(TGameform& g);
// The keys of every state (camera, F4, F5); true when the key was one.
bool HandleGlobalKey(TGameform& g, int key);
// Keys while GameState is gsMatch.
void HandleMatchKey(TGameform& g, int key);
// F5: the back surface as a 640x480 BMP; returns the file name written.
std::string TakeScreenshot(TGameform& g);
// F5 as the player presses it: the screenshot, and a notice of its name or
// of the failure.
void ScreenshotWithNotice(TGameform& g);
bool SaveSurfaceBmp(TGameform& g, const std::string& path);

}  // namespace app
