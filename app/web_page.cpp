#include "app/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/event_loop.h"
#include "app/frame_loop.h"
#include "app/loop_step.h"
#include "app/menu_common.h"
#include "app/screens.h"
#include "app/startup.h"
#include "console/config_file.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "platform/backend.h"

namespace app {

namespace {

// How often the settings and the console log are compared with what was
// last saved (game frames).
constexpr int kSaveCheckFrames = game::kFramesPerSecond;

double NowMsPrecise() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The SDL back end with the time its Present takes (the picture into the
// canvas) counted apart from the frame that drew it.
class TimedPresent : public platform::Backend {
 public:
  explicit TimedPresent(std::unique_ptr<Backend> sdl) : sdl_(std::move(sdl)) {}
  bool InitDisplay(bool full, int bits) override { return sdl_->InitDisplay(full, bits); }
  void FinalizeDisplay() override { sdl_->FinalizeDisplay(); }
  void SetPalette(const std::vector<uint32_t>& palette) override { sdl_->SetPalette(palette); }
  void Present(const platform::Surface& surface) override {
    const double start = NowMsPrecise();
    sdl_->Present(surface);
    present_ms += NowMsPrecise() - start;
  }
  void SetCaption(const std::string& caption) override { sdl_->SetCaption(caption); }
  bool PollEvent(platform::Event* event) override { return sdl_->PollEvent(event); }
  bool KeyDown(int vk) const override { return sdl_->KeyDown(vk); }
  bool JoystickState(int state) const override { return sdl_->JoystickState(state); }
  platform::PadState Pad(int slot) const override { return sdl_->Pad(slot); }
  int TakeMouseOffsetX() override { return sdl_->TakeMouseOffsetX(); }
  void CaptureMouse(bool on) override { sdl_->CaptureMouse(on); }
  bool Active() const override { return sdl_->Active(); }
  uint64_t NowMs() const override { return sdl_->NowMs(); }
  void WaitUntil(uint64_t ms) override { sdl_->WaitUntil(ms); }
  platform::AudioDevice& Audio() override { return sdl_->Audio(); }

  double present_ms = 0;

 private:
  std::unique_ptr<Backend> sdl_;
};

struct Page {
  std::unique_ptr<TimedPresent> backend;
  std::unique_ptr<TGameform> game;
  FramePace pace{FramePace::Kind::kPage, 0};
  StepHooks hooks;  // PageHooks
  int frames_since_check = 0;
  std::vector<std::string> saved_config;
  uint64_t saved_log_lines = 0;
  // Wall time the timer's frames took, for the page's own measurement.
  uint64_t timed_frames = 0;
  double timed_ms = 0;
  double frame_start_ms = 0;
};

Page* page = nullptr;

void StoreHomeFolder() {
  EM_ASM({ Module.kbStoreHome(); });
}

// config.cfg and conlog.txt as a closing game writes them, but whenever
// they have changed, since a page is closed without notice.
void SaveWhatChanged(Page& p) {
  TGameform& g = *p.game;
  std::vector<std::string> config = console::BuildConfigScript(g);
  if (config == p.saved_config && g.console.TotalLines() == p.saved_log_lines) return;
  console::SaveSettingsAndLog(g);
  p.saved_config = std::move(config);
  p.saved_log_lines = g.console.TotalLines();
  StoreHomeFolder();
}

// Around each timer frame: its wall time, and now and then a save.
StepHooks PageHooks(Page& p) {
  return {[&p] { p.frame_start_ms = NowMsPrecise(); },
          [&p] {
            p.timed_ms += NowMsPrecise() - p.frame_start_ms;
            ++p.timed_frames;
            if (++p.frames_since_check >= kSaveCheckFrames) {
              p.frames_since_check = 0;
              SaveWhatChanged(p);
            }
          }};
}

void Quit(Page& p) {
  emscripten_cancel_main_loop();
  FormDestroy(*p.game);
  StoreHomeFolder();
  EM_ASM({ Module.kbGameEnded(); });
}

// One animation frame of the browser: the loop step every driver runs,
// paced as a page (app/loop_step.h).
void AnimationFrame() {
  Page& p = *page;
  LoopStep(*p.game, p.pace, p.hooks);
  if (p.game->quit_requested) Quit(p);
}

}  // namespace

int RunGameInPage(const CommandLine& line, const std::vector<std::string>& args) {
  auto sdl = platform::MakeSdlBackend(1);  // the page scales the canvas
  if (!sdl) {
    std::fprintf(stderr, "klatsboy: cannot open a window\n");
    return 1;
  }
  auto backend = std::make_unique<TimedPresent>(std::move(sdl));
  auto game = std::make_unique<TGameform>(*backend, "/");
  game->folders =
      paths::Locate(game->base_dir, {line.base_dir, line.home_dir}, paths::CurrentEnvironment());
  if (!StartUp(*game, args)) {
    PrintStartUpFailure(*game);
    FormDestroy(*game);
    StoreHomeFolder();
    return 1;
  }
  page = new Page;  // lives as long as the page
  page->backend = std::move(backend);
  page->game = std::move(game);
  page->pace = FramePace(FramePace::Kind::kPage, page->game->backend.NowMs());
  page->hooks = PageHooks(*page);
  page->saved_config = console::BuildConfigScript(*page->game);
  page->saved_log_lines = page->game->console.TotalLines();
  emscripten_set_main_loop(AnimationFrame, 0, false);
  return 0;
}

void OfferDownload(const std::string& path) {
  StoreHomeFolder();
  EM_ASM({ Module.kbOfferDownload(UTF8ToString($0)); }, path.c_str());
}

}  // namespace app

// Called by the page's script.
extern "C" {

// Plays demos/<name> of the home folder, where the page has put a file
// dropped on it.  Only from the menus: a match or the console is left as
// it is.  Returns whether the replay started.
EMSCRIPTEN_KEEPALIVE int kb_play_demo(const char* name) {
  if (!app::page) return 0;
  game::TGameform& g = *app::page->game;
  if (g.GameState == game::gsMatch || g.GameState == game::gsConsole) return 0;
  world::ListDemos(g);
  const auto found = std::find(g.menu.DemoList.begin(), g.menu.DemoList.end(), name);
  if (found == g.menu.DemoList.end()) return 0;
  g.menu.DemoIndex = static_cast<int>(found - g.menu.DemoList.begin());
  app::menu::ReadSelectedDemo(g);
  g.Replaying = 1;
  app::ScreensOf(g).menus.MenuItem = 1;
  world::StartReplay(g, {*found});
  return g.GameState == game::gsMatch;
}

// The game as the page's test sees it: state, match frames, and the timer's
// frames with the milliseconds they took, of which presenting, as JSON.
EMSCRIPTEN_KEEPALIVE const char* kb_status() {
  static std::string json;
  if (!app::page) return "{}";
  const app::Page& p = *app::page;
  const game::TGameform& g = *p.game;
  json = "{\"state\":" + std::to_string(g.GameState) +
         ",\"matchFrames\":" + std::to_string(g.MatchFrames) +
         ",\"timerFrames\":" + std::to_string(p.timed_frames) +
         ",\"timerMs\":" + std::to_string(p.timed_ms) +
         ",\"presentMs\":" + std::to_string(p.backend->present_ms) + "}";
  return json.c_str();
}

// Writes what has changed now (the page is being hidden or closed).
EMSCRIPTEN_KEEPALIVE void kb_save_now() {
  if (app::page) app::SaveWhatChanged(*app::page);
}

}  // extern "C"
