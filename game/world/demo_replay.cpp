// Demos frame by frame: the replay start, reading and applying the
// recorded frames, and writing the frames of a recording.
//
// A demo holds no input, only each player's state after every frame, plus
// the three random tables of the match start.  The replay puts the tables
// back and re-simulates everything around the players (shots, explosions,
// pick-ups), which is why a replay repeats the match.
#include <algorithm>
#include <memory>

#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/geometry.h"
#include "game/world/match_start.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"

namespace world {

namespace {

constexpr uint16_t kEventBits = 0xF000;
constexpr uint16_t kXBits = 0x0FFF;
constexpr uint16_t kYBits = 0x7FFF;
constexpr size_t kModelLineMax = 59;

// The replay stops at the end of its file: the statistics screen, and the
// file is closed so that nothing more is read.  The frame still runs on the
// last records, but their events were applied once already: shooting or
// scoring them again would end the replay on a different score than the
// recorded match.
void EndReplayAtFileEnd(game::TGameform& g) {
  CloseDemoFile(g);
  g.world.EventFlags1 = 0;
  g.world.EventFlags2 = 0;
  g.MatchActive = 0;
  g.GameState = game::gsStatistics;
}

void ReplayFailed(game::TGameform& g, const std::string& reason_cp1251) {
  g.Report(reason_cp1251);
  EndReplayAtFileEnd(g);
}

// A failure at the start, for the player to see.  A silent restart leaves
// the console as it was, so only the notice tells.
void TellStartFailure(game::TGameform& g, bool silent, const std::string& reason_cp1251) {
  if (silent) {
    g.ShowNotice(reason_cp1251);
  } else {
    g.Report(reason_cp1251);
  }
}

// The start's console lines; a silent restart leaves no trace of them.
void RunStartLine(game::TGameform& g, bool silent, const std::string& line) {
  if (silent) {
    g.RunConsoleLineQuietly(line);
  } else {
    g.RunConsoleLine(line);
  }
}

// Not a replay after all: back to the main menu with nothing open.
void RefuseReplay(game::TGameform& g) {
  CloseDemoFile(g);
  g.Replaying = 0;
  g.GameState = game::gsMainMenu;
  g.menu.MapIndex = 0;
}

// Step 5 of the replay start: the header and the three tables.
bool ReadHeaderAndTables(game::TGameform& g, const std::string& demo) {
  const std::string path = DemoPath(g, demo);
  g.demo.file = path.empty() ? nullptr : platform::OpenRegularFile(path);
  if (!g.demo.file) return false;
  uint8_t data[kDemoHeaderSize + kDemoTablesSize];
  if (std::fread(data, 1, sizeof data, g.demo.file) != sizeof data) return false;
  DecodeDemoHeader(data, kDemoHeaderSize, &g.demo.header);
  StoreRandomTables(g.world, data + kDemoHeaderSize);
  return true;
}

// The last MapList entry equal to the recorded map, or -1.
int FindRecordedMap(const game::TGameform& g) {
  const std::vector<std::string>& maps = g.menu.MapList;
  for (int i = static_cast<int>(maps.size()) - 1; i >= 0; --i)
    if (maps[i] == g.demo.header.map) return i;
  return -1;
}

void LoadRecordedModel(game::TGameform& g, bool silent, int number, const std::string& model) {
  std::string line = (number == 1 ? "]p1model " : "]p2model ") + model;
  if (line.size() > kModelLineMax) line.resize(kModelLineMax);
  RunStartLine(g, silent, line);
}

// A replayed position stays on the map, where every live frame leaves a
// player; only a damaged file could say otherwise.
double ClampToMap(double v, int32_t extent) {
  if (extent < 40) return v;
  return std::clamp(v, 0.0, static_cast<double>(extent - 40));
}

void TakeRecord(game::TGameform& g, int n) {
  Tplayer* p = g.world.Player(n);
  if (!p) return;
  const DemoRecord& r = g.demo.records[n];
  p->Walking = (g.world.EventFlags(n) & kEventWalking) ? 1 : 0;
  p->x = r.x;
  p->y = r.y;
  if (g.world.map) {
    p->x = ClampToMap(p->x, g.world.map->Width);
    p->y = ClampToMap(p->y, g.world.map->Height);
  }
  if (r.weapon < 10) p->CurrentWeapon = r.weapon;  // other values index nothing
  const int angle = r.angle + (g.demo.angle_high[n] ? 256 : 0);
  p->Angle = static_cast<int16_t>(angle % 360);
}

// Player n's record from its live state and event word E (bit 15 added
// for walking).
DemoRecord BuildRecord(game::TGameform& g, int n) {
  DemoRecord r = g.demo.records[n];
  const Tplayer* p = g.world.Player(n);
  if (!p) return r;
  uint16_t events = g.world.EventFlags(n) & kEventBits;
  if (p->Walking == 1) events |= kEventWalking;
  r.x = static_cast<uint16_t>((Rnd(p->x) & kXBits) | events);
  r.y = static_cast<uint16_t>(Rnd(p->y) & kYBits);
  int angle = p->Angle;
  if (angle / 256 == 1) {
    r.y |= kAngleHigh;
    angle -= 256;
  }
  r.angle = static_cast<uint8_t>(angle & 0xFF);
  r.weapon = p->CurrentWeapon;
  return r;
}

}  // namespace

namespace {

// Steps 1 to 4 of the replay start, shared by demo files and streams.
void PrepareReplay(game::TGameform& g, bool silent) {
  g.world.SpawnIndex = g.world.DeathAnimIndex = g.world.SpreadIndex = 0;
  g.GameState = game::gsMatch;
  g.Replaying = 1;
  RunStartLine(g, silent, "astoprecord");
  CloseDemoFile(g);  // an earlier replay's file
  ResetWorld(g);
  g.demo.RecordingName.clear();
  if (!silent) {
    g.menu.RecordDemoName.clear();
    g.settings.timelimit = g.settings.MenuTimeLimit;
    g.settings.fraglimit = g.settings.MenuFragLimit;
  }
  g.demo.frames_read = 0;
  g.demo.angle_high[1] = g.demo.angle_high[2] = false;
  ++g.MatchSerial;
}

// Steps 6 to 9, once the header and the tables are in place.
void BeginReplay(game::TGameform& g, bool silent) {
  const int map_index = FindRecordedMap(g);
  if (map_index < 0) {
    g.ShowNotice(platform::Cp1251("Нет карты демо: ") + g.demo.header.map);
    RefuseReplay(g);
    return;
  }
  g.menu.MapIndex = map_index;

  g.MatchActive = 1;
  g.MatchFrames = 0;
  auto map = std::make_unique<Tmap>();
  std::string error;
  if (!map->Load(g, &error)) {
    TellStartFailure(g, silent, error);
    g.MatchActive = 0;
    RefuseReplay(g);
    return;
  }
  // A replay keeps the camera it finds, unless the shared view is the
  // player's choice for big maps.
  if (StartCamera(g, *map) == game::kSharedViewCamera)
    g.settings.cameratype = game::kSharedViewCamera;
  g.world.map = std::move(map);
  g.world.Frags1 = g.world.Frags2 = 0;

  LoadRecordedModel(g, silent, 1, g.demo.header.p1model);
  LoadRecordedModel(g, silent, 2, g.demo.header.p2model);
  PlaceStartingPlayers(g);
  if (!silent) g.PlaySound("respawn");
}

}  // namespace

void StartReplay(game::TGameform& g, const ReplayStart& start) {
  PrepareReplay(g, start.silent);
  g.demo.header = DemoHeader();
  if (!ReadHeaderAndTables(g, start.demo)) {
    TellStartFailure(g, start.silent,
                     platform::Cp1251("Демо повреждено или не читается: ") + start.demo);
    EndReplayAtFileEnd(g);
    return;
  }
  BeginReplay(g, start.silent);
}

void StartStreamReplay(game::TGameform& g, const DemoHeader& header,
                       const uint8_t tables[kDemoTablesSize]) {
  PrepareReplay(g, /*silent=*/false);
  g.demo.header = header;
  StoreRandomTables(g.world, tables);
  BeginReplay(g, /*silent=*/false);
}

void ReadDemoFrame(game::TGameform& g) {
  if (!g.demo.file) {
    EndReplayAtFileEnd(g);
    return;
  }
  uint8_t frame[kDemoFrameSize];
  const size_t got = std::fread(frame, 1, sizeof frame, g.demo.file);
  if (got == 0 && !std::ferror(g.demo.file)) {
    EndReplayAtFileEnd(g);  // the rest of this frame runs on the last records
    return;
  }
  if (got < sizeof frame) {
    ReplayFailed(g, platform::Cp1251("Демо обрывается посреди кадра"));
    return;
  }
  TakeDemoFrame(g, frame);
}

void TakeDemoFrame(game::TGameform& g, const uint8_t frame[kDemoFrameSize]) {
  for (int n = 1; n <= 2; ++n) {
    DemoRecord r = DecodeDemoRecord(frame + (n - 1) * kDemoRecordSize);
    g.world.EventFlags(n) = r.x;  // only the high four bits are ever tested
    r.x &= kXBits;
    g.demo.angle_high[n] = (r.y & kAngleHigh) != 0;
    r.y &= kYBits;
    g.demo.records[n] = r;
  }
  ++g.demo.frames_read;
}

void ApplyReplayControls(game::TGameform& g) {
  if (g.demo.frames_read == 0) return;  // a demo without frames moves nobody
  TakeRecord(g, 1);
  if (g.demo.header.bot == 1 && (g.world.EventFlags1 & kEventFired)) combat::FirePlayer1(g);
  combat::CheckDeaths(g);
  TakeRecord(g, 2);
}

void ApplyReplayFiring(game::TGameform& g) {
  if (g.demo.frames_read == 0) return;
  if ((g.world.EventFlags1 & kEventFired) && g.demo.header.bot == 0) combat::FirePlayer1(g);
  if (g.world.EventFlags2 & kEventFired) combat::FirePlayer2(g);
  for (int n = 1; n <= 2; ++n) {
    if (Tplayer* p = g.world.Player(n)) {
      p->Health = g.demo.records[n].health;
      p->Armor = g.demo.records[n].armor;
    }
  }
  combat::CheckDeaths(g);
  for (int n = 1; n <= 2; ++n) {
    const uint16_t events = g.world.EventFlags(n);
    if (events & kEventFragGained) g.world.Frags(n) += 1;
    if (events & kEventFragLost) g.world.Frags(n) -= 1;
  }
}

void BuildDemoFrame(game::TGameform& g, uint8_t frame[kDemoFrameSize]) {
  for (int n = 1; n <= 2; ++n) {
    g.demo.records[n] = BuildRecord(g, n);
    EncodeDemoRecord(g.demo.records[n], frame + (n - 1) * kDemoRecordSize);
  }
  g.world.EventFlags1 = g.world.EventFlags2 = 0;
  g.demo.records[1].health = g.demo.records[2].health = 100;
}

// Each frame is flushed, so a crash leaves every whole frame on disk.
void AppendDemoFrame(game::TGameform& g, const uint8_t frame[kDemoFrameSize]) {
  if (g.demo.RecordingName.empty() || !g.demo.file) return;
  const bool ok = std::fwrite(frame, 1, kDemoFrameSize, g.demo.file) == kDemoFrameSize &&
                  std::fflush(g.demo.file) == 0;
  if (!ok) {
    const std::string name = g.demo.RecordingName;
    StopRecording(g);
    g.Report(platform::Cp1251("Ошибка записи демо: ") + name + ".kdm");
  }
}

void WriteDemoFrame(game::TGameform& g) {
  if (g.demo.RecordingName.empty() || !g.demo.file) return;
  uint8_t frame[kDemoFrameSize];
  BuildDemoFrame(g, frame);
  AppendDemoFrame(g, frame);
}

}  // namespace world
