// TGameform: the one game object.  It owns every long-lived object and all
// state; every subsystem works on the instance it is handed.  Nothing else
// is global.
//
// State is grouped by lifetime:
//  - the whole run: the platform services, settings, key assignments,
//    lists and the choices made from them, console, random generator;
//  - one match or replay (rebuilt by StartMatch / StartReplay): `world`
//    with the map, players and tables, and `combat` with the pools;
//  - one demo: `demo`.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/bot/bot.h"
#include "game/combat/combat_state.h"
#include "game/hooks.h"
#include "game/input_states.h"
#include "game/screen_state.h"
#include "game/settings.h"
#include "game/world/demo.h"
#include "game/world/map.h"
#include "game/world/models.h"
#include "game/world/player.h"
#include "game/world/random.h"
#include "game/world/random_tables.h"
#include "paths/paths.h"
#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "platform/surface.h"

namespace net {
struct NetState;  // network play's own state, defined and made in net/
}  // namespace net

namespace console {
struct EditState;  // the console page's input line and history, defined and made in console/
}  // namespace console

namespace app {
struct Screens;  // the menus' and match screens' own state, defined and made in app/
}  // namespace app

namespace game {

// GameState values: one bit per screen.
enum : uint16_t {
  gsMainMenu = 1,
  gsNewGame = 2,
  gsReplayMenu = 4,
  gsMatch = 8,
  gsStatistics = 16,
  gsOptions = 32,
  gsKeys = 64,
  gsConsole = 128,
  gsPlayer1Setup = 256,
  gsPlayer2Setup = 512,
  gsCredits = 1024,
  gsNetwork = 2048,  // the network screen
};

struct SpawnEffect {
  int32_t x = 0, y = 0;  // top-left of the 80x80 flash
  int32_t counter = 0;
};

// Everything of one match or replay that is not a combat pool.
struct WorldState {
  std::unique_ptr<world::Tmap> map;
  world::MapFloor floor;                       // the map's picture over its tiles, as last drawn
  std::unique_ptr<world::Tplayer> players[3];  // [1], [2]
  // Respawned objects waiting until the update that replaced them ends.
  std::vector<std::unique_ptr<world::Tplayer>> retired;
  world::RouteRecord routes;
  uint8_t SpawnTable[world::kTableLength] = {};
  uint8_t DeathAnimTable[world::kTableLength] = {};
  uint8_t SpreadTable[world::kTableLength] = {};
  int SpawnIndex = 0, DeathAnimIndex = 0, SpreadIndex = 0;
  int32_t Frags1 = 0, Frags2 = 0, Deaths1 = 0, Deaths2 = 0;
  uint8_t Gibbed1 = 0, Gibbed2 = 0;
  uint16_t EventFlags1 = 0, EventFlags2 = 0;
  SpawnEffect spawn_effect[3];
  int32_t CameraX = 0, CameraY = 0;
  // Where a network client draws player n instead (world::ShownPose); set
  // by network play every frame it differs, cleared at every start.
  std::optional<world::Pose> shown[3];

  world::Tplayer* Player(int n) const { return players[n].get(); }
  world::Tplayer* Other(int n) const { return players[3 - n].get(); }
  int32_t& Frags(int n) { return n == 1 ? Frags1 : Frags2; }
  int32_t& Deaths(int n) { return n == 1 ? Deaths1 : Deaths2; }
  uint8_t& Gibbed(int n) { return n == 1 ? Gibbed1 : Gibbed2; }
  uint16_t& EventFlags(int n) { return n == 1 ? EventFlags1 : EventFlags2; }
};

// The limits a host set for the streamed match it sends: network play
// writes them when the match starts and clears them when it stops, and
// they hold while that match (MatchSerial == serial) is replayed.
struct HostLimits {
  bool set = false;
  uint32_t serial = 0;
  int32_t frags = 0, minutes = 0;
};

// The console log keeps this many of its newest lines in memory (the page
// scrolls back through them); older ones wait in a temporary file until
// conlog.txt is written, so a long evening of network play, which adds
// lines on every connect and leave, holds no more than these.
constexpr size_t kKeptConsoleLines = 1000;

struct ConsoleState {
  // The newest lines of the log (Windows-1251), oldest first.
  std::vector<std::string> ConsoleLines;
  // Lines let go from memory, oldest first, each with CR LF, in an
  // anonymous temporary file (gone with the process); `spilled_lines`
  // counts them.
  std::shared_ptr<std::FILE> spill;
  uint64_t spilled_lines = 0;
  std::vector<std::string> ScriptLines;
  int exec_depth = 0;              // nesting of running scripts
  int64_t script_lines = 0;        // lines the running scripts have run so far
  bool scripts_abandoned = false;  // they ran too many lines: all of them stop
  // The start-up ran config.cfg; only then may the exit rewrite it (a
  // start-up that failed earlier would replace the user's settings with
  // the defaults).
  bool config_script_ran = false;

  // Appends a line to the log and lets the oldest go to the spill file
  // once the log holds well past kKeptConsoleLines.
  void AddLine(std::string line_cp1251);
  // Every line the log ever took, spilled ones included.
  uint64_t TotalLines() const { return spilled_lines + ConsoleLines.size(); }
  // The spilled lines as conlog.txt keeps them (CR LF after each).
  std::string SpilledText() const;
};

// The lists the menus choose from and what a match or replay starts from:
// the selected map and demo, the demo to record, the display mode.  The
// menus' own state (cursor, titles shown) is app's (app/screens.h).
struct MenuState {
  uint8_t FullScreen = 0;
  std::vector<std::string> MapList;
  int MapIndex = 0;
  std::vector<std::string> DemoList;
  int DemoIndex = 0;
  std::string RecordDemoName;
  // Games found on the local network: "address:port" and the line shown;
  // the address queried (the last one `netlist` was given).
  std::vector<std::string> NetLanAddresses, NetLanLines;
  std::string NetBroadcast = "255.255.255.255";
};

class TGameform {
 public:
  // base_dir holds baseru/; the back end is borrowed and outlives the form.
  TGameform(platform::Backend& backend, std::string base_dir);

  // The file <relative> (with '/' separators) to read: the home folder's
  // when it has one, else the base folder's.
  std::string DataPath(const std::string& relative) const;
  // Where <relative> is written (paths/paths.h has the rules).
  std::string WritePath(const std::string& relative) const;
  // Ask the event loop to end (the window closes).
  void RequestQuit() { quit_requested = true; }
  void AddConsoleLine(const std::string& line_cp1251) { console.AddLine(line_cp1251); }
  // A failure the player should see: the console line, and the same line
  // as the on-screen notice.
  void Report(const std::string& line_cp1251) {
    AddConsoleLine(line_cp1251);
    ShowNotice(line_cp1251);
  }
  // The on-screen notice alone, through the screens' hook (nothing without
  // one).
  void ShowNotice(const std::string& line_cp1251) {
    if (hooks.show_notice) hooks.show_notice(*this, line_cp1251);
  }
  void PlaySound(const std::string& name) { snd.Play(name); }
  // A console line run through the console's hook (nothing without one).
  void RunConsoleLine(const std::string& line) {
    if (hooks.run_console_line) hooks.run_console_line(*this, line);
  }
  void RunConsoleLineQuietly(const std::string& line) {
    if (hooks.run_console_line_quietly) hooks.run_console_line_quietly(*this, line);
  }
  int Random(int n) { return rng.Random(n); }

  platform::Backend& backend;
  std::string base_dir;
  paths::Folders folders;  // portable in base_dir unless start-up says otherwise
  platform::Surface surface;
  platform::Canvas canvas;
  platform::PictureList images;
  platform::SoundList snd;
  world::Rng rng;

  game::Settings settings;
  uint8_t InputStates[kInputStates] = {};
  uint16_t KeyAssignment[kInputStates][kKeySlots] = {};
  // The left mouse button (or controller 2's trigger) held: player 2's
  // fire in the local devices' command.
  uint8_t MouseFire = 0;

  uint16_t GameState = gsMainMenu;
  uint8_t MatchActive = 0;
  uint8_t Replaying = 0;
  uint64_t MatchFrames = 0;
  uint32_t MatchSerial = 0;  // counts match and replay starts
  HostLimits host_limits;
  int FrameRate = 0;
  int bits_per_pixel = 16;
  bool quit_requested = false;
  // The headless runner fixes the generator's seed; start-up then keeps it
  // instead of seeding from the clock.
  bool keep_seed = false;
  // FrameRate: frames counted over windows of at least 1000 ms.
  int frames_in_window = 0;
  uint64_t window_start_ms = 0;

  std::vector<std::string> ModelList;
  world::ModelRecord models[3];  // [1], [2]

  ConsoleState console;
  MenuState menu;
  WorldState world;
  combat::CombatState combat;
  bot::BotState bot;
  world::DemoState demo;
  // Network play, when on.  A shared_ptr carries the deleter that net/
  // gave it, so the game needs neither the type nor ENet to destroy it.
  std::shared_ptr<net::NetState> net;
  // The screens' own state (menus, replay controls, pause, notices, the
  // shared view), made by app/ at start-up; the game reaches it only
  // through hooks.
  std::shared_ptr<app::Screens> screens;
  // The console page's input line and command history, which the console
  // interpreter writes (console/edit_state.h).
  std::shared_ptr<console::EditState> console_edit;
  // Couch play: the two controllers.
  PadPlayState pads;
  // Calls up to the console and network play, installed by them.
  Hooks hooks;
};

}  // namespace game
