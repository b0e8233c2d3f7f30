// The software blitter: sprites onto the back surface.
//
// All three skip the picture's transparent pixels (when the picture is
// transparent), clip to the surface's visible parts, and draw nothing for
// a pattern outside 0..PatternCount-1.
#pragma once

#include "platform/picture.h"
#include "platform/surface.h"

namespace platform {

// Pattern with its top-left corner at (x, y), unscaled.
void DrawSprite(Surface& surface, const Picture& picture, int x, int y, int pattern);

// Pattern scaled to width x height, its point (cx * width, cy * height) put
// on (x, y) and rotated about it; 256 units a turn, clockwise, 0 upright.
void DrawSpriteRotated(Surface& surface, const Picture& picture, int x, int y, int width,
                       int height, int pattern, double cx, double cy, int angle);

// As DrawSpriteRotated, mixing opacity/255 of the sprite over the surface:
// 255 or more is opaque, 0 or less draws nothing.
void DrawSpriteRotatedBlend(Surface& surface, const Picture& picture, int x, int y, int width,
                            int height, int pattern, double cx, double cy, int angle, int opacity);

// Every pixel of `source` (a whole surface, as if it were an opaque
// picture) with its top-left corner at (x, y).
void DrawSurface(Surface& surface, const Surface& source, int x, int y);

}  // namespace platform
