// The drawing primitives on the sizes the game uses, each beside SDL's own
// software routine doing the same work: Draw/<what>/game and
// Draw/<what>/sdl.  main.cpp prints the SDL/game ratio of each pair.
//
// Both sides draw the same picture into a 640x480 RGB565 target: the
// game's back surface, or an SDL surface (SDL_BlitSurface with a colour
// key; SDL_RenderCopyEx and SDL_RenderFillRect on a software renderer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/scenes.h"
#include "game/pictures.h"
#include "platform/draw.h"
#include "platform/testing/sdl_reference.h"

namespace {

// The game's pictures, with "back" holding the 1280x960 fortress map.
game::TGameform& Game() {
  static std::unique_ptr<kbscene::Game> game = kbscene::StartGame(KB_BUILD_DIR, "fortress.kmp", 1);
  return game->g;
}

const platform::Picture* PictureNamed(const char* name) { return Game().images.Find(name); }

struct Sprite {
  const char* picture;
  int x, y, pattern;
};
// The map at a camera-1 offset, a background tile, an item.
constexpr Sprite kBack{"back", -317, -241, 0};
constexpr Sprite kTile{"tiles", 243, 171, 0};
constexpr Sprite kItem{"items", 301, 207, 5};

void GameSprite(benchmark::State& state, Sprite s) {
  const platform::Picture* picture = PictureNamed(s.picture);
  if (!picture) return state.SkipWithError("no such picture");
  platform::Surface surface;
  for (auto _ : state) {
    platform::DrawSprite(surface, *picture, s.x, s.y, s.pattern);
    benchmark::ClobberMemory();
  }
}

void SdlSprite(benchmark::State& state, Sprite s, bool rle) {
  const platform::Picture* picture = PictureNamed(s.picture);
  if (!picture) return state.SkipWithError("no such picture");
  platform::SdlReference sdl(*picture, rle);
  if (!sdl.Ok()) return state.SkipWithError("SDL set-up failed");
  for (auto _ : state) {
    sdl.Blit(s.x, s.y, s.pattern);
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(GameSprite, Draw_Sprite_back_1280x960_game, kBack)
    ->Name("Draw/Sprite_back_1280x960/game");
BENCHMARK_CAPTURE(SdlSprite, Draw_Sprite_back_1280x960_sdl, kBack, false)
    ->Name("Draw/Sprite_back_1280x960/sdl");
BENCHMARK_CAPTURE(SdlSprite, Draw_Sprite_back_1280x960_sdl_rle, kBack, true)
    ->Name("Draw/Sprite_back_1280x960/sdl_rle");
BENCHMARK_CAPTURE(GameSprite, Draw_Sprite_tile_160x160_game, kTile)
    ->Name("Draw/Sprite_tile_160x160/game");
BENCHMARK_CAPTURE(SdlSprite, Draw_Sprite_tile_160x160_sdl, kTile, false)
    ->Name("Draw/Sprite_tile_160x160/sdl");
BENCHMARK_CAPTURE(GameSprite, Draw_Sprite_item_32x32_game, kItem)
    ->Name("Draw/Sprite_item_32x32/game");
BENCHMARK_CAPTURE(SdlSprite, Draw_Sprite_item_32x32_sdl, kItem, false)
    ->Name("Draw/Sprite_item_32x32/sdl");
BENCHMARK_CAPTURE(SdlSprite, Draw_Sprite_item_32x32_sdl_rle, kItem, true)
    ->Name("Draw/Sprite_item_32x32/sdl_rle");

// The rocket explosion, 48x48, at an angle that is not a quarter turn
// (the angle walks so that every call turns it differently).
void GameRotated(benchmark::State& state, int opacity) {
  const platform::Picture* picture = Game().images.ByIndex(game::kRocketExplosion);
  if (!picture) return state.SkipWithError("no explosion picture");
  platform::Surface surface;
  int angle = 0;
  for (auto _ : state) {
    angle = (angle + 37) % 256;
    if (opacity >= 255)
      platform::DrawSpriteRotated(surface, *picture, 320, 240, 48, 48, 3, 0.5, 0.5, angle | 1);
    else
      platform::DrawSpriteRotatedBlend(surface, *picture, 320, 240, 48, 48, 3, 0.5, 0.5, angle | 1,
                                       opacity);
    benchmark::ClobberMemory();
  }
}

void SdlRotated(benchmark::State& state, int opacity) {
  const platform::Picture* picture = Game().images.ByIndex(game::kRocketExplosion);
  if (!picture) return state.SkipWithError("no explosion picture");
  platform::SdlReference sdl(*picture);
  if (!sdl.Ok()) return state.SkipWithError("SDL set-up failed");
  int angle = 0;
  for (auto _ : state) {
    angle = (angle + 37) % 256;
    sdl.RenderRotated(320, 240, 48, 48, 3, 0.5, 0.5, angle | 1, opacity);
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(GameRotated, Draw_Rotated_explosion_48x48_game, 255)
    ->Name("Draw/Rotated_explosion_48x48/game");
BENCHMARK_CAPTURE(SdlRotated, Draw_Rotated_explosion_48x48_sdl, 255)
    ->Name("Draw/Rotated_explosion_48x48/sdl");
BENCHMARK_CAPTURE(GameRotated, Draw_RotatedBlend_explosion_48x48_game, 150)
    ->Name("Draw/RotatedBlend_explosion_48x48/game");
BENCHMARK_CAPTURE(SdlRotated, Draw_RotatedBlend_explosion_48x48_sdl, 150)
    ->Name("Draw/RotatedBlend_explosion_48x48/sdl");

// The statistics screen's box: 300x210 at 128/255.
constexpr platform::Rect kStatsBox{170, 135, 470, 345};
constexpr platform::ColorRef kBoxColor = platform::MakeColor(0, 0, 0);

void GameFillBlend(benchmark::State& state) {
  platform::Surface surface;
  surface.Fill(0x7BEF);
  for (auto _ : state) {
    surface.FillRectBlend(kStatsBox, kBoxColor, 128);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(GameFillBlend)->Name("Draw/FillRectBlend_300x210/game");

void SdlFillBlend(benchmark::State& state) {
  const platform::Picture* picture = Game().images.ByIndex(game::kRocketExplosion);
  if (!picture) return state.SkipWithError("no picture");
  platform::SdlReference sdl(*picture);
  if (!sdl.Ok()) return state.SkipWithError("SDL set-up failed");
  for (auto _ : state) {
    sdl.FillRectBlend(kStatsBox, kBoxColor, 128);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SdlFillBlend)->Name("Draw/FillRectBlend_300x210/sdl");

// One HUD line, as DrawHud writes it: courier new 7, cached after the first
// call on both sides.
void GameHudText(benchmark::State& state) {
  platform::Surface surface;
  platform::Canvas canvas(surface);
  canvas.SetFont("courier new ", 7, platform::MakeColor(0, 0, 0), false);
  canvas.SetBrush(platform::MakeColor(255, 255, 255), true);
  for (auto _ : state) {
    canvas.TextOut(590, 13, "armor: 100");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(GameHudText)->Name("Draw/HudText_line/game");

void SdlHudText(benchmark::State& state) {
  const platform::Picture* picture = Game().images.ByIndex(game::kRocketExplosion);
  if (!picture) return state.SkipWithError("no picture");
  platform::SdlReference sdl(*picture);
  if (!sdl.PrepareText("armor: 100", 7, platform::MakeColor(0, 0, 0)))
    return state.SkipWithError("SDL_ttf set-up failed");
  for (auto _ : state) {
    sdl.BlitText(590, 13);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SdlHudText)->Name("Draw/HudText_line/sdl");

}  // namespace
