/*
 * Turns a text script into timed events and plays them against a game object on a headless back
 * end. ParseRunScript checks the shape of each event up front, so the code that applies it indexes
 * the words without checking again. RunScript then starts the game and, frame by frame, queues
 * input lines for the loop step and applies the other verbs at once, after dispatching the input
 * queued before them. One cursor walks the event list, which therefore has to be in frame order.
 * Failures travel as text in *error, with the return value giving the kind.
 */
#include "app/runner.h"

#include <cstdlib>
#include <sstream>

#include "app/frame_loop.h"
#include "app/loop_step.h"
#include "app/match_screen.h"
#include "app/screens.h"
#include "app/startup.h"
#include "console/interpreter.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/world/geometry.h"
#include "game/world/match_start.h"
#include "game/world/player.h"
#include "net/net.h"
#include "net/runner_support.h"

namespace app {

namespace {

constexpr int kVkShift = 16;

// Splits at any run of whitespace, tabs included, so a blank line gives an empty list and no word
// is ever empty.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Takes the word only when strtoll consumes it to the end: "12" and "-3" pass, "12px" does not. On
// false *value is left alone. A number beyond 64 bits is pinned to the nearest limit rather than
// refused.
bool ParseInt(const std::string& text, int64_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  *value = v;
  return true;
}

// The same whole-word rule with strtod, so "12.5" and "1e3" pass.
bool ParseNumber(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (*end != '\0') return false;
  *value = v;
  return true;
}

// Checks the shape of one event; the message says what is wrong.
std::string CheckEvent(const RunEvent& e) {
  const auto& w = e.words;
  // ParseRunScript refuses a line without a verb before it calls this, so w[0] exists.
  const std::string& verb = w[0];
  auto count_is = [&](size_t n) { return w.size() == n; };
  int64_t i = 0;
  double d = 0;
  if (verb == "key") {
    // The count is tested first in this and the other conditions, since w[1] and w[2] may only be
    // read once it holds.
    if (!count_is(3) || !ParseInt(w[1], &i) || i < 0 || i > 255 || (w[2] != "down" && w[2] != "up"))
      return "expected: key <vk 0..255> down|up";
  } else if (verb == "mouse") {
    if (w.size() >= 2 && w[1] == "move") {
      if (!count_is(4) || !ParseInt(w[2], &i) || !ParseInt(w[3], &i))
        return "expected: mouse move <dx> <dy>";
    } else if (!count_is(3) || (w[1] != "left" && w[1] != "right") ||
               (w[2] != "down" && w[2] != "up")) {
      return "expected: mouse left|right down|up";
    }
  } else if (verb == "focus") {
    if (!count_is(2) || (w[1] != "lost" && w[1] != "gained")) return "expected: focus lost|gained";
  } else if (verb == "console") {
    if (e.rest.empty()) return "expected: console <text>";
  } else if (verb == "start") {
    if (!count_is(2)) return "expected: start <map file name>";
  } else if (verb == "place") {
    if (!count_is(5) || !ParseInt(w[1], &i) || (i != 1 && i != 2) || !ParseNumber(w[2], &d) ||
        !ParseNumber(w[3], &d) || !ParseInt(w[4], &i))
      return "expected: place <1|2> <x> <y> <angle>";
  } else if (verb == "set") {
    // The field name is not judged here: SetPlayerField refuses an unknown one when the event is
    // applied, so that mistake shows up in RunScript and not in the parser.
    if (!count_is(4) || !ParseInt(w[1], &i) || (i != 1 && i != 2) || !ParseInt(w[3], &i))
      return "expected: set <1|2> <field> <value>";
  } else if (verb == "shot") {
    if (!count_is(2)) return "expected: shot <file.bmp>";
  } else if (verb != "dump" && verb != "quit") {
    return "unknown event '" + verb + "'";
  }
  // An empty message means the event is well formed.
  return "";
}

// False, with the player unchanged, for an unknown field or a weapon outside 0..9.
bool SetPlayerField(world::Tplayer& p, const std::string& field, int64_t value) {
  // Matches the prefix plus exactly one digit: "ammo7" gives k = 7, while "ammo" and "ammo10" fail
  // on length. This keeps k within 0..9, the ten slots that AppendPlayer prints.
  auto indexed = [&](const char* prefix, int* k) {
    const std::string pre(prefix);
    if (field.size() != pre.size() + 1 || field.compare(0, pre.size(), pre) != 0) return false;
    char c = field.back();
    if (c < '0' || c > '9') return false;
    *k = c - '0';
    return true;
  };
  int k = 0;
  if (field == "health") {
    p.Health = static_cast<int16_t>(value);
  } else if (field == "armor") {
    p.Armor = static_cast<int32_t>(value);
  } else if (field == "weapon") {
    if (value < 0 || value > 9) return false;
    p.CurrentWeapon = static_cast<uint8_t>(value);
  } else if (field == "quad") {
    p.QuadTimer = static_cast<int32_t>(value);
  } else if (indexed("ammo", &k)) {
    p.Ammo[k] = static_cast<int32_t>(value);
  } else if (indexed("owned", &k)) {
    p.OwnedWeapons[k] = value ? 1 : 0;
  } else {
    return false;
  }
  return true;
}

// A networked runner's pace: frames started more than 50 ms after their
// tick, and the worst lateness.
std::string ClockFields(const net::RunnerClock& clock) {
  // The leading comma lets DumpJson append the text straight after its last field.
  return ",\"late_frames\":" + std::to_string(clock.LateFrames()) +
         ",\"worst_late_ms\":" + std::to_string(clock.WorstLateness().count());
}

// Applies one event; false with *error for an event the game cannot take.
// Names as a JSON list.
std::string SoundList(const std::vector<std::string>& names) {
  // The list holds just "[" until the first name is in, so a size above 1 means a comma is due:
  // names a and b give ["a","b"].
  std::string list = "[";
  for (const std::string& name : names) list += (list.size() > 1 ? ",\"" : "\"") + name + "\"";
  return list + "]";
}

// Separates what goes through the event queue from what ApplyVerb does at once.
bool IsInputLine(const RunEvent& e) {
  return e.words[0] == "key" || e.words[0] == "mouse" || e.words[0] == "focus";
}

// An input line to the back end's queue, as a window delivers it: key
// down/up with Shift as held after the key, mouse buttons, mouse travel,
// focus.  The loop step dispatches it.  shift_held is the script's Shift.
void QueueInput(platform::HeadlessBackend& backend, const RunEvent& e, bool* shift_held) {
  using Type = platform::Event::Type;
  const auto& w = e.words;
  platform::Event event;
  if (w[0] == "key") {
    event.key = std::atoi(w[1].c_str());
    const bool down = w[2] == "down";
    // Updated before the flag is read below, so Shift's own key-down carries the flag and its
    // key-up does not. The state lives in RunScript and so holds over later lines and frames.
    if (event.key == kVkShift) *shift_held = down;
    event.type = down ? Type::KeyDown : Type::KeyUp;
    event.shift = *shift_held ? platform::kShiftFlag : 0;
  } else if (w[0] == "focus") {
    // Focus and travel have their own back end calls; returning here skips the PushEvent at the
    // end.
    return backend.PushFocus(w[1] == "gained");
  } else if (w[1] == "move") {
    return backend.PushMouseTravel(std::atoi(w[2].c_str()));
  } else {
    event.type = w[2] == "down" ? Type::MouseDown : Type::MouseUp;
    event.button = w[1] == "left" ? 1 : 2;
  }
  backend.PushEvent(event);
}

// Applies one of the runner's own verbs; false with *error for one the
// game cannot take.
bool ApplyVerb(TGameform& g, platform::HeadlessBackend& backend, const RunEvent& e,
               std::ostream& out, int64_t frame, const net::RunnerClock* clock,
               std::string* error) {
  const auto& w = e.words;
  const std::string& verb = w[0];
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(e.line) + ": " + what;
    return false;
  };
  if (verb == "console") {
    console::ExecuteLine(g, "]" + e.rest);
  } else if (verb == "start") {
    if (!StartMatchOnMap(g, w[1])) return fail("no map '" + w[1] + "' in the maps folder");
  } else if (verb == "place" || verb == "set") {
    world::Tplayer* p = g.world.Player(std::atoi(w[1].c_str()));
    // place and set need a player object, so a script has to start a match first.
    if (!p) return fail("no match has started");
    if (verb == "place") {
      p->x = std::strtod(w[2].c_str(), nullptr);
      p->y = std::strtod(w[3].c_str(), nullptr);
      // The previous position follows, rounded to whole units, so that it does not keep the place
      // the player was moved from.
      p->PrevX = world::Rnd(p->x);
      p->PrevY = world::Rnd(p->y);
      p->Angle = static_cast<int16_t>(std::atoi(w[4].c_str()));
    } else if (!SetPlayerField(*p, w[2], std::strtoll(w[3].c_str(), nullptr, 10))) {
      return fail("unknown field '" + w[2] + "'");
    }
  } else if (verb == "dump") {
    std::string extra = clock ? ClockFields(*clock) : std::string();
    if (net::IsHost(g)) extra += ",\"has_player2\":" + std::to_string(int(net::HasPlayer(g)));
    if (net::IsClient(g)) {
      // A network client's sounds since the last dump: its own shots sound
      // ahead of the host's frames.
      extra += ",\"sounds\":" + SoundList(backend.Recorder().Played());
      // Emptying the list makes the next dump report only the sounds played after this one.
      backend.Recorder().Played().clear();
    }
    out << DumpJson(g, frame, extra) << "\n";
  } else if (verb == "shot") {
    if (!SaveSurfaceBmp(g, w[1])) return fail("cannot write " + w[1]);
  } else if (verb == "quit") {
    g.RequestQuit();
  }
  return true;
}

// Byte-sized fields go through int() because a stream would print them as characters.
void AppendPlayer(std::ostringstream& json, const world::Tplayer& p) {
  json << "{\"x\":" << p.x << ",\"y\":" << p.y << ",\"angle\":" << p.Angle
       << ",\"health\":" << p.Health << ",\"armor\":" << p.Armor << ",\"alive\":" << int(p.Alive)
       << ",\"current_weapon\":" << int(p.CurrentWeapon) << ",\"ammo\":[";
  for (int k = 0; k < 10; ++k) json << (k ? "," : "") << p.Ammo[k];
  json << "],\"owned\":[";
  for (int k = 0; k < 10; ++k) json << (k ? "," : "") << int(p.OwnedWeapons[k]);
  json << "],\"quad_timer\":" << p.QuadTimer << ",\"fire_delay\":" << p.FireDelay
       << ",\"walking\":" << int(p.Walking) << "}";
}

}  // namespace

bool StartMatchOnMap(TGameform& g, const std::string& map_name) {
  // The name must match a MapList entry exactly; its index is what StartMatch takes. Without a
  // match nothing in the game is changed.
  for (size_t i = 0; i < g.menu.MapList.size(); ++i) {
    if (g.menu.MapList[i] == map_name) {
      ScreensOf(g).menus.MenuItem = 1;
      g.GameState = game::gsMatch;
      world::StartMatch(g, static_cast<int>(i));
      return true;
    }
  }
  return false;
}

// Events are appended to *events as they pass, so after a failure those from the earlier lines are
// still in it.
bool ParseRunScript(const std::string& text, std::vector<RunEvent>* events, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  int64_t last_frame = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so messages give the line's place in the script text.
    ++number;
    // getline leaves the carriage return of a CRLF line end, which would otherwise stay in the
    // console text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    RunEvent e;
    e.line = number;
    if (!ParseInt(words[0], &e.frame) || e.frame < 0) {
      *error =
          "line " + std::to_string(number) + ": expected a frame number, got '" + words[0] + "'";
      return false;
    }
    // Equal frames are fine and keep script order. A step back must be refused: RunScript's cursor
    // waits for an exact frame match, so an event for frame 3 after one for frame 5 would never
    // match and would hold up the rest.
    if (e.frame < last_frame) {
      *error = "line " + std::to_string(number) + ": frame " + std::to_string(e.frame) +
               " comes before frame " + std::to_string(last_frame);
      return false;
    }
    if (words.size() < 2) {
      *error = "line " + std::to_string(number) + ": expected an event after the frame number";
      return false;
    }
    last_frame = e.frame;
    e.words.assign(words.begin() + 1, words.end());
    // The console text is everything after the verb, spaces kept.
    size_t verb_at = line.find(e.words[0], line.find(words[0]) + words[0].size());
    // In "7 console give  all" the verb is found at 2, the search goes on from 9 and the rest
    // starts at 10: "give  all", with both spaces. When nothing follows the verb, rest stays empty
    // and CheckEvent refuses a console line.
    size_t rest_at = line.find_first_not_of(' ', verb_at + e.words[0].size());
    if (rest_at != std::string::npos) e.rest = line.substr(rest_at);
    std::string problem = CheckEvent(e);
    if (!problem.empty()) {
      *error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
    events->push_back(std::move(e));
  }
  return true;
}

std::string DumpJson(TGameform& g, int64_t frame, const std::string& extra_fields) {
  std::ostringstream json;
  // The default of 6 digits would shorten a coordinate such as 1234.5678 to 1234.57.
  json.precision(10);
  json << "{\"frame\":" << frame << ",\"game_state\":" << g.GameState
       << ",\"match_frames\":" << g.MatchFrames << ",\"match_active\":" << int(g.MatchActive)
       << ",\"replaying\":" << int(g.Replaying)
       << ",\"menu_item\":" << int(ScreensOf(g).menus.MenuItem)
       << ",\"waiting_for_key\":" << int(ScreensOf(g).menus.WaitingForKey)
       << ",\"frags1\":" << g.world.Frags1 << ",\"frags2\":" << g.world.Frags2
       << ",\"deaths1\":" << g.world.Deaths1 << ",\"deaths2\":" << g.world.Deaths2
       << ",\"camera_type\":" << int(g.settings.cameratype);
  for (int n = 1; n <= 2; ++n) {
    // A player who does not exist is left out, so readers must allow for a missing p1 or p2.
    if (const world::Tplayer* p = g.world.Player(n)) {
      json << ",\"p" << n << "\":";
      AppendPlayer(json, *p);
    }
    // Where a network client draws him, when that is not where he is.
    if (const auto& shown = g.world.shown[n]) {
      json << ",\"shown" << n << "\":{\"x\":" << shown->x << ",\"y\":" << shown->y
           << ",\"angle\":" << shown->angle << ",\"weapon\":" << int(shown->weapon) << "}";
    }
  }
  if (const auto prediction = net::OwnPrediction(g)) {
    json << ",\"prediction\":{\"checked\":" << prediction->checked
         << ",\"mispredicted\":" << prediction->mispredicted
         << ",\"snapped\":" << prediction->snapped
         << ",\"largest_eased\":" << prediction->largest_eased << "}";
  }
  json << extra_fields << "}";
  return json.str();
}

int RunScript(const RunOptions& options, const std::vector<RunEvent>& events, std::ostream& out,
              std::string* error, const std::function<void(TGameform&)>& on_frame) {
  platform::HeadlessBackend backend;
  TGameform g(backend, options.base_dir);
  if (options.folders) g.folders = *options.folders;
  // Seeded before StartUp, so the seed is already in place when the start-up code runs.
  g.rng.Seed(options.seed);
  g.keep_seed = true;
  if (!StartUp(g, options.args)) {
    *error = "the game did not start with the data in " + g.folders.base;
    for (const std::string& reason : StartUpFailure(g)) *error += "\n  " + reason;
    FormDestroy(g);  // the reason goes to conlog.txt too, as the game leaves it
    return 1;
  }
  if (!options.record_name.empty()) g.menu.RecordDemoName = options.record_name;
  std::unique_ptr<net::RunnerClock> clock;
  if (!options.net_mode.empty()) {
    clock = net::StartForRunner(g, options.net_mode, options.net_target, error);
    if (!clock) {
      FormDestroy(g);
      // A status of its own for network play that could not be started; StartForRunner is given
      // error for the reason.
      return 3;
    }
  }

  int64_t end = options.frames;
  // One past the last event's frame, so that frame still runs: a last event at 12 gives end = 13,
  // frames 0..12. Without events no frame runs.
  if (end < 0) end = events.empty() ? 0 : events.back().frame + 1;
  size_t next = 0;
  int status = 0;
  bool shift_held = false;
  FramePace pace(FramePace::Kind::kEveryStep, backend.NowMs());
  StepHooks hooks;
  if (on_frame) hooks.after_frame = [&] { on_frame(g); };
  for (int64_t frame = 0; frame < end && !g.quit_requested; ++frame) {
    // Only a networked run has a clock. Leaving here keeps status 0, so a host that goes away is a
    // normal end.
    if (clock && !clock->WaitForFrame(g, frame)) break;  // the host has gone
    for (; next < events.size() && events[next].frame == frame; ++next) {
      const RunEvent& e = events[next];
      if (IsInputLine(e)) {
        QueueInput(backend, e, &shift_held);
        // The event stays queued until the next verb dispatches it or, with no verb left in this
        // frame, until the loop step does.
        continue;
      }
      // The input lines before a verb reach the game before it.
      DispatchPendingEvents(g);
      // The input just dispatched may have ended the game; the verb after it is then dropped.
      if (g.quit_requested) break;
      if (!ApplyVerb(g, backend, e, out, frame, clock.get(), error)) {
        status = 2;
        break;
      }
      if (g.quit_requested) break;
    }
    // The breaks above leave only the event loop; this one ends the run before another frame is
    // stepped.
    if (status != 0 || g.quit_requested) break;
    // The back end's time moves by one frame length per step, so game time follows the frame count
    // and not the speed of the machine.
    backend.AdvanceTime(game::kFrameMs);
    LoopStep(g, pace, hooks);
  }
  // The early returns above call FormDestroy as well; a new way out after StartUp has to do the
  // same.
  FormDestroy(g);
  return status;
}

}  // namespace app
