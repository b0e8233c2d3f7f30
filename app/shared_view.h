// The shared view (camera type 3, F9): one view that follows the midpoint
// of the two players, or two side-by-side halves when they are too far
// apart to share the screen.
//
// The match frame draws the whole world once, at camera offset (0, 0), as
// if onto a map-sized picture: BeginSharedView makes the back surface stand
// for the world, keeping only the view rectangles, each in its place on the
// screen (Surface::ShowWindows), and EndSharedView makes it the screen again
// and draws a thin divider between halves.  Every camera therefore runs the
// same drawing code, and the world is moved and drawn exactly once a frame:
// the random choices of the drawing (smoke) do not depend on where the
// players stand.  The drawers draw only where the views look, straight onto
// the screen: the frame costs what a screen costs, not what the map does.
// The HUD and the full-screen texts are drawn afterwards, on the screen.
#pragma once

#include "app/screens.h"

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

// Player positions are the top-left corners of their 40x40 boxes.  `split`
// is whether the previous frame was split: joining again needs a little
// more room than splitting, so the screen does not flicker at the limit.
SharedViews ComputeSharedViews(double x1, double y1, double x2, double y2, int map_width,
                               int map_height, bool split);

// Camera step of the match frame for camera type 3: chooses the views and
// makes the back surface stand for the world, keeping only the views.
void BeginSharedView(TGameform& g);
// After the world and its effects: the screen again, and the divider.  Does
// nothing unless BeginSharedView ran.
void EndSharedView(TGameform& g);
// The map behind the statistics and console screens, in the current view.
void DrawMapBackdrop(TGameform& g);

}  // namespace app
