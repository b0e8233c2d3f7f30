// Placeholders so the tree links while the world subsystem is written.
// Each definition here is removed when its real one lands.
#include "app/gameform1.h"
#include "world/collision.h"
#include "world/demo.h"
#include "world/items.h"
#include "world/map.h"
#include "world/match_start.h"
#include "world/models.h"
#include "world/player.h"

namespace world {
// The grid starts at -1 on both axes, so kWallColumns * kWallStride cells are enough for every
// point that InsideGrid in collision.cpp accepts.
Tmap::Tmap() : Walls(kWallColumns * kWallStride, 0) {}
// Always fails. The message is written only when the caller passes a non-null error.
bool Tmap::Load(app::TGameform&, std::string* error) { if (error) *error = "not built"; return false; }
void Tmap::Draw(app::TGameform&) {}
// Fails without writing to any output, so callers must not read them after false.
bool ParseKmp(const std::vector<uint8_t>&, Tmap*, RouteRecord*, std::string*, std::vector<platform::ColorRef>*, std::string*) { return false; }
// The mask keeps the row within 0..255, so 256 reads row 0 and -1 reads row 255.
platform::ColorRef PaletteColor(const Tmap& m, int e) { return platform::MakeColor(m.Palette[e & 255][0], m.Palette[e & 255][1], m.Palette[e & 255][2]); }
platform::Pixel16 ColorToPixel16(platform::ColorRef c) { return platform::ToPixel16(c); }
std::string ReadMapTitle(const std::string&) { return ""; }
bool IsWall(const Tmap&, int, int) { return false; }
bool IsBlocked(const Tmap&, int, int) { return false; }
void ResolveWallCollision(app::TGameform&, Tplayer&) {}
void ResolvePlayerOverlap(app::TGameform&, Tplayer&) {}
bool IsOnScreen(const app::TGameform&, double, double) { return true; }
// The cast keeps the low 16 bits of the angle, so 40000 is stored as -25536.
Tplayer::Tplayer(app::TGameform&, double px, double py, int angle, int number) : Number(number), x(px), y(py), Angle(static_cast<int16_t>(angle)) {}
void Tplayer::Turn(int) {}
void Tplayer::Update(app::TGameform&) {}
void Tplayer::Draw(app::TGameform&) {}
SpawnPoint ChooseSpawnPoint(app::TGameform&, const Tplayer&) { return {}; }
void ScrMouseDown(app::TGameform&, int) {}
void ScrMouseUp(app::TGameform&, int) {}
void RunPickups(app::TGameform&, Tplayer&) {}
void ListModels(app::TGameform&) {}
bool LoadModel(app::TGameform&, int, int) { return false; }
// Both output strings keep whatever the caller had in them.
void SplitModelEntry(const std::string&, std::string*, std::string*) {}
void StartMatch(app::TGameform&) {}
void ResetWorld(app::TGameform&) {}
void PlaceStartingPlayers(app::TGameform&) {}
// Ignores the fields but returns the full kDemoHeaderSize zero bytes, so the length is still that
// of a header.
std::string EncodeDemoHeader(const DemoHeader&) { return std::string(kDemoHeaderSize, '\0'); }
bool DecodeDemoHeader(const uint8_t*, size_t, DemoHeader*) { return false; }
// The buffer is left untouched, so its bytes are whatever the caller put there.
void EncodeDemoRecord(const DemoRecord&, uint8_t*) {}
DemoRecord DecodeDemoRecord(const uint8_t*) { return {}; }
void ListDemos(app::TGameform&) {}
// False here also means the header was not filled in.
bool ReadSelectedDemoHeader(app::TGameform&, DemoHeader*) { return false; }
void CreateDemoFile(app::TGameform&) {}
void StopRecording(app::TGameform&) {}
void StartReplay(app::TGameform&) {}
void ReadDemoFrame(app::TGameform&) {}
void ApplyReplayControls(app::TGameform&) {}
void ApplyReplayFiring(app::TGameform&) {}
void WriteDemoFrame(app::TGameform&) {}
void CloseDemoFile(app::TGameform&) {}
}  // namespace world
