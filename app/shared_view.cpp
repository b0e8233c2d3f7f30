#include "app/shared_view.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/screens.h"
#include "game/gameform.h"
#include "game/world/geometry.h"
#include "game/world/map.h"
#include "game/world/player.h"

namespace app {
namespace {

constexpr int kW = platform::kScreenWidth, kH = platform::kScreenHeight;
constexpr int kHalfW = kW / 2;
constexpr int kBoxHalf = 20;  // a player's centre is this far from its corner
// Room kept between a player's centre and the screen edge: the body and
// the crosshair ahead of it.  Joining needs more room than splitting.
constexpr int kSplitMargin = 80;
constexpr int kJoinMargin = 110;
constexpr platform::Pixel16 kDividerPixel = 0x2104;  // dark grey

int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

// The view of width x height around the map point (cx, cy), kept inside
// the world.
View ViewAround(int cx, int cy, int width, int height, int world_w, int world_h,
                platform::Rect screen) {
  View v;
  v.screen = screen;
  v.map_x = Clamp(cx - width / 2, 0, world_w - width);
  v.map_y = Clamp(cy - height / 2, 0, world_h - height);
  return v;
}

// The part of the world a view shows.
platform::Rect MapRectOf(const View& v) {
  return {v.map_x, v.map_y, v.map_x + v.screen.right - v.screen.left,
          v.map_y + v.screen.bottom - v.screen.top};
}

}  // namespace

SharedViews ComputeSharedViews(double x1, double y1, double x2, double y2, int map_width,
                               int map_height, bool split) {
  // A map smaller than the screen is drawn on a screen-sized picture.
  const int world_w = std::max(map_width, kW), world_h = std::max(map_height, kH);
  const int cx1 = world::Rnd(x1) + kBoxHalf, cy1 = world::Rnd(y1) + kBoxHalf;
  const int cx2 = world::Rnd(x2) + kBoxHalf, cy2 = world::Rnd(y2) + kBoxHalf;
  const int margin = split ? kJoinMargin : kSplitMargin;
  const bool whole_map = world_w == kW && world_h == kH;
  const bool fit = std::abs(cx1 - cx2) <= kW - 2 * margin && std::abs(cy1 - cy2) <= kH - 2 * margin;
  SharedViews out;
  if (whole_map || fit) {
    out.count = 1;
    out.views[0] =
        ViewAround((cx1 + cx2) / 2, (cy1 + cy2) / 2, kW, kH, world_w, world_h, {0, 0, kW, kH});
    return out;
  }
  out.count = 2;
  out.views[0] = ViewAround(cx1, cy1, kHalfW, kH, world_w, world_h, {0, 0, kHalfW, kH});
  out.views[1] = ViewAround(cx2, cy2, kHalfW, kH, world_w, world_h, {kHalfW, 0, kW, kH});
  return out;
}

void BeginSharedView(TGameform& g) {
  g.world.CameraX = g.world.CameraY = 0;
  const world::Tmap* map = g.world.map.get();
  const world::Tplayer* p1 = g.world.Player(1);
  const world::Tplayer* p2 = g.world.Player(2);
  app::SharedViewState& s = ScreensOf(g).shared_view;
  if (!map || !p1 || !p2 || s.drawing) return;
  const world::Pose shown1 = world::ShownPose(g, *p1), shown2 = world::ShownPose(g, *p2);
  s.views = ComputeSharedViews(shown1.x, shown1.y, shown2.x, shown2.y, map->Width, map->Height,
                               s.views.count == 2);
  // A back surface without pixels (a replay's silent frames) stays: those
  // frames draw nothing, in this camera as in the others.
  if (g.surface.Width() == 0 || g.surface.Height() == 0) return;
  // The world is drawn where the views look, straight into their places on
  // the screen.
  std::vector<platform::Surface::Window> windows;
  for (int i = 0; i < s.views.count; ++i) {
    const View& v = s.views.views[i];
    windows.push_back({MapRectOf(v), v.screen.left, v.screen.top});
  }
  g.surface.ShowWindows(std::max(map->Width, kW), std::max(map->Height, kH), windows);
  s.drawing = true;
}

void EndSharedView(TGameform& g) {
  app::SharedViewState& s = ScreensOf(g).shared_view;
  if (!s.drawing) return;
  g.surface.ShowAll();
  s.drawing = false;
  if (s.views.count == 2) g.surface.FillRect({kHalfW - 1, 0, kHalfW + 1, kH}, kDividerPixel);
}

void DrawMapBackdrop(TGameform& g) {
  world::Tmap* map = g.world.map.get();
  if (!map) return;
  if (g.settings.cameratype != game::kSharedViewCamera) {
    map->Draw(g);
    return;
  }
  BeginSharedView(g);
  map->Draw(g);
  EndSharedView(g);
}

}  // namespace app
