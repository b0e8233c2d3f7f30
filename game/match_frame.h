// One match frame, every step in its order: the replay's read, the
// counters, the limits, the countdowns, the controls (commands), the
// camera, the map, gibs, death animations, projectiles, rail trails,
// firing, the players' update, effects, HUD, the demo and stream frame,
// texts and the present.
//
// Called once per timer tick of a match by the front end (app/frame_loop:
// TimeTimer, a replay's jumps and fast play) and by headless tests.  The
// game runs the steps; what it draws at its places it asks of a
// MatchScreen, which the front end implements (NoDrawScreen draws
// nothing).  Network play's parts of the frame (a streamed frame read, the
// client's prediction, the host's player 2 from the link, the frame
// streamed) are calls up through game::Hooks that net/ installs.
#pragma once

#include <cstdint>

#include "game/controls.h"

namespace game {

class TGameform;

// The draws of a match frame, each called at its step.
class MatchScreen {
 public:
  virtual ~MatchScreen() = default;
  // 6: the camera follows the players.
  virtual void UpdateCamera(TGameform& g) = 0;
  // 9: the dying players.
  virtual void DrawDeathAnimations(TGameform& g) = 0;
  // 11: the rail trails (the canvas released around them).
  virtual void DrawRailTrails(TGameform& g) = 0;
  // 14: explosions, puffs, blood, flashes, crosshairs; the end of the
  // shared view; the split view's names.
  virtual void DrawEffects(TGameform& g) = 0;
  // 15, with gameinfo on.
  virtual void DrawHud(TGameform& g) = 0;
  // 17: the full-screen texts and the notice.
  virtual void DrawTexts(TGameform& g) = 0;
  // 18: the frame shown (a replay's jumps and fast play skip some).
  virtual void Present(TGameform& g) = 0;
};

// Draws nothing: headless drivers and tests.
class NoDrawScreen final : public MatchScreen {
 public:
  void UpdateCamera(TGameform&) override {}
  void DrawDeathAnimations(TGameform&) override {}
  void DrawRailTrails(TGameform&) override {}
  void DrawEffects(TGameform&) override {}
  void DrawHud(TGameform&) override {}
  void DrawTexts(TGameform&) override {}
  void Present(TGameform&) override {}
};

// One match frame.  A live match takes its commands from the local devices
// (and, on a host, player 2's from the link); `fed`, when given, replaces
// both instead (the bot still drives player 1 when it is on).  Nothing
// without a map and both players.
void RunMatchFrame(TGameform& g, MatchScreen& screen, const FrameCommands* fed = nullptr);

// The limits that end the match being played or shown: the host's in a
// streamed match (network play writes them into TGameform::host_limits),
// else the settings'.
int32_t FragLimit(const TGameform& g);
int32_t TimeLimit(const TGameform& g);
// Each returns whether it ended the match.
bool FragLimitReached(TGameform& g);
bool TimeLimitReached(TGameform& g);
// Ends the match: the recording stops (its file closed) while the match is
// still active, then the statistics screen takes over.
void EndMatch(TGameform& g);

}  // namespace game
