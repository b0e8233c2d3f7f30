/*
 * Builds a game object into a playable state, and saves and closes it at the end. FormCreate runs
 * the steps in a fixed order: hooks and display, lists and console, the data files, the player
 * models, and last the configuration script. Each loader returns false after writing a console
 * line and asking the game to quit, so the first failure ends the chain. StartUpFailure later
 * reads those same console lines back as the reasons.
 */
#include "app/startup.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/screens.h"
#include "console/config_file.h"
#include "console/edit_state.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "game/gameform.h"
#include "game/pictures.h"
#include "game/world/demo.h"
#include "game/world/models.h"
#include "net/commands.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAboutCredit = "команда Клацбой";

// Changes only A to Z; other bytes, such as Cyrillic letters in CP1251 or UTF-8, pass through as
// they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

uint32_t ClockSeed() {
  return static_cast<uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// With keep_seed set the generator is left alone, so a seed chosen beforehand survives both calls
// in FormCreate.
void SeedFromClock(TGameform& g) {
  if (!g.keep_seed) g.rng.Seed(ClockSeed());
}

// "dd.mm.yyyy  hh:mm:ss", the short date and the long time.
std::string StartDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The result is 20 characters (10 for the date, 2 spaces, 8 for the time), well within the
  // buffer.
  char text[64];
  std::strftime(text, sizeof(text), "%d.%m.%Y  %H:%M:%S", &local);
  return text;
}

// A missing required file: its message, and the game is asked to quit.
bool Missing(TGameform& g, const char* file) {
  g.AddConsoleLine(platform::Cp1251("Нет такого файла: ") + file + platform::Cp1251(". Выход."));
  g.RequestQuit();
  // Always false, so a loader can report and fail in a single return statement.
  return false;
}

// A required file that is there but cannot be read.
bool Broken(TGameform& g, const char* file, const std::string& reason) {
  g.AddConsoleLine(platform::Cp1251("Файл повреждён: ") + file + " (" + reason + ")" +
                   platform::Cp1251(". Выход."));
  g.RequestQuit();
  return false;
}

bool LoadPictureCollection(TGameform& g) {
  std::string path = g.DataPath("system/graph.dx");
  if (!platform::IsRegularFile(path)) return Missing(g, "graph.dx");
  std::string error;
  if (!g.images.Load(path, &error)) return Broken(g, "graph.dx", error);
  // The palette is built from the loaded pictures, so this has to follow Load.
  g.backend.SetPalette(g.images.BuildPalette());
  return true;
}

// The background texture replaces the tile picture; its pattern size (the
// tile) stays as the collection gave it.
bool LoadBackgroundTexture(TGameform& g) {
  std::string path = g.DataPath("system/text.jpg");
  if (!platform::IsRegularFile(path)) return Missing(g, "text.jpg");
  platform::Picture* tiles = g.images.ByIndex(game::kTiles);
  // Blames graph.dx, not text.jpg, because the picture to be replaced comes from the collection.
  if (!tiles) return Broken(g, "graph.dx", "no picture " + std::to_string(game::kTiles));
  if (!tiles->LoadFile(path)) return Broken(g, "text.jpg", "cannot decode");
  tiles->Restore();
  return true;
}

bool LoadSoundCollection(TGameform& g) {
  std::string path = g.DataPath("system/snd.dx");
  if (!platform::IsRegularFile(path)) return Missing(g, "snd.dx");
  std::string error;
  if (!g.snd.Load(path, &error)) return Broken(g, "snd.dx", error);
  return true;
}

// Player `number` wears ModelList entry `preferred`, or else the first
// entry that loads (with one model both players wear it).  Without any,
// the players would be invisible: the game names the folder and quits.
bool LoadStartModel(TGameform& g, int number, int preferred) {
  const int count = static_cast<int>(g.ModelList.size());
  bool loaded = preferred < count && world::LoadModel(g, number, preferred);
  // The preferred entry has already been tried and is skipped. With one model, player 2 prefers
  // entry 1, 1 < 1 fails, and the loop gives it entry 0.
  for (int k = 0; k < count && !loaded; ++k)
    loaded = k != preferred && world::LoadModel(g, number, k);
  if (!loaded) {
    const std::string folder = g.DataPath("models");
    g.AddConsoleLine((count == 0
                          ? platform::Cp1251("Нет моделей игроков в папке ")
                          : platform::Cp1251("Нет ни одной исправной модели игрока в папке ")) +
                     folder + platform::Cp1251(". Выход."));
    g.RequestQuit();
    return false;
  }
  (number == 1 ? g.settings.p1model : g.settings.p2model) = g.models[number].index;
  return true;
}

// Sounds 26..39, filled by the model loader.
void AppendModelSounds(TGameform& g) {
  for (const char* player : {"p1", "p2"}) {
    // Two players with seven sounds each make 14 entries, 26 to 39. The numbers follow from the
    // order of adding, so keep both lists in order and run this after snd.dx is loaded.
    for (const char* sound : {"pain25", "pain50", "pain75", "pain100", "die1", "die2", "die3"})
      g.snd.Add(std::string(player) + sound);
  }
}

// The eight model pictures: transparent, a one-pixel gap after each frame.
void AppendModelPictures(TGameform& g) {
  for (const char* player : {"pl1", "pl2"}) {
    for (const char* picture : {"walk", "die1", "die2", "die3"}) {
      platform::Picture& p = g.images.Add(std::string(player) + picture);
      p.SetTransparent(true);
      p.SetSkip(1, 0);
    }
  }
}

}  // namespace

bool FormCreate(TGameform& g, const std::vector<std::string>& args) {
  InstallScreens(g);
  console::InstallHooks(g);
  net::InstallHooks(g);
  // Must come before InitDisplay, which takes the colour depth. Case does not matter: "BIT8" works
  // too.
  for (const std::string& arg : args)
    if (Lower(arg) == "bit8") g.bits_per_pixel = 8;
  g.backend.InitDisplay(g.menu.FullScreen != 0, g.bits_per_pixel);

  g.GameState = game::gsMainMenu;
  ScreensOf(g).menus.MenuItem = 1;
  SeedFromClock(g);
  ScreensOf(g).menus.ShowAdLine = g.Random(7) == 3 ? 1 : 0;

  g.menu.MapList = paths::ListFiles(g.folders, "maps", "kmp");
  // An empty name keeps MapIndex 0 a valid index when no maps are found.
  if (g.menu.MapList.empty()) g.menu.MapList.push_back("");
  g.menu.MapIndex = 0;
  world::ListDemos(g);

  g.AddConsoleLine(platform::Cp1251("КЛАЦБОЙ, v0.03beta") + "    " +
                   platform::Cp1251(kAboutCredit));
  g.AddConsoleLine(StartDateTime());
  console::EditOf(g).CommandHistory.assign(1, " ");
  console::SetDefaultKeys(g);

  // The order matters: the background texture goes into a picture that graph.dx supplies.
  if (!LoadPictureCollection(g) || !LoadBackgroundTexture(g) || !LoadSoundCollection(g))
    return false;
  AppendModelSounds(g);
  world::ListModels(g);
  AppendModelPictures(g);
  SeedFromClock(g);

  // Needs ModelList and the sound and picture entries added above, which the model loader fills.
  if (!LoadStartModel(g, 1, 0) || !LoadStartModel(g, 2, 1)) return false;
  // Runs after SetDefaultKeys and the loading, so what the script sets replaces the defaults.
  console::ExecuteLine(g, "]exec config");
  // Set only here, so after any earlier failure it stays unset and the player's config.cfg is not
  // overwritten.
  g.console.config_script_ran = true;
  return true;
}

// Also called after a failed start-up, so it has to cope with a game that is only partly loaded.
void FormDestroy(TGameform& g) {
  console::SaveConfigAndLog(g);
  world::CloseDemoFile(g);
}

bool StartUp(TGameform& g, const std::vector<std::string>& args) {
  // The flag is already set when FormCreate succeeds, so a quit command in the script still gives
  // true.
  return FormCreate(g, args) && (!g.quit_requested || g.console.config_script_ran);
}

std::vector<std::string> StartUpFailure(const TGameform& g) {
  std::vector<std::string> reasons;
  const std::vector<std::string>& lines = g.console.ConsoleLines;
  // Starts past the title and the date. The empty check must come before lines[i][0] is read.
  for (size_t i = 2; i < lines.size(); ++i)
    if (!lines[i].empty() && lines[i][0] != ']')
      reasons.push_back(platform::Cp1251ToUtf8(lines[i]));
  return reasons;
}

}  // namespace app
