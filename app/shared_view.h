// The shared view (camera type 3, F9): one view that follows the midpoint
// of the two players, or two side-by-side halves when they are too far
// apart to share the screen.
//
// The match frame draws the whole world once, at camera offset (0, 0), into
// a map-sized picture (BeginSharedView swaps it in as the back surface),
// and EndSharedView copies the view rectangles onto the screen with a thin
// divider between halves.  Every camera therefore runs the same drawing
// code, and the world is moved and drawn exactly once a frame: the random
// choices of the drawing (smoke) do not depend on where the players stand.
// The HUD and the full-screen texts are drawn afterwards, on the screen.
#pragma once

#include "platform/surface.h"

namespace app {

class TGameform;

// What the screen shows of the map: the screen rectangle filled and the map
// point at its top-left corner.
struct View {
  platform::Rect screen;
  int map_x = 0, map_y = 0;
};

struct SharedViews {
  int count = 1;  // 1: one view; 2: left half player 1, right half player 2
  View views[2];
};

// Player positions are the top-left corners of their 40x40 boxes.  `split`
// is whether the previous frame was split: joining again needs a little
// more room than splitting, so the screen does not flicker at the limit.
SharedViews ComputeSharedViews(double x1, double y1, double x2, double y2, int map_width,
                               int map_height, bool split);

struct SharedViewState {
  platform::Surface world{0, 0};  // the whole map, drawn at offset (0, 0)
  SharedViews views;
  bool drawing = false;  // the world picture is the back surface now
};

// Camera step of the match frame for camera type 3: chooses the views and
// makes the world picture the back surface.
void BeginSharedView(TGameform& g);
// After the world and its effects: the views onto the screen.  Does
// nothing unless BeginSharedView ran.
void EndSharedView(TGameform& g);
// The map behind the statistics and console screens, in the current view.
void DrawMapBackdrop(TGameform& g);

}  // namespace app
