// The command table and the small actions it names.
//
// Commands are tested in the table's order for every line and none stops
// the others; the order matters where a step runs for every line (the
// menu copies of the limits follow the match values after each line).
#include "console/commands.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "game/gameform.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "game/world/demo.h"
#include "game/world/models.h"

namespace console {

namespace {

using game::TGameform;
using platform::ColorRef;

enum class Kind {
  kNumber,     // ParseSetting into a range
  kOnOff,      // "1" or "0"; anything else changes nothing
  kText,       // one word, case kept
  kColor,      // nine digits RRRGGGBBB
  kModel,      // a ModelList entry, loaded by name
  kAction,     // does something; never answers
  kEveryLine,  // runs for every line, whatever its first word
};

struct Range {
  int32_t low, high;
};

using Getter = int32_t (*)(TGameform&);
using Putter = void (*)(TGameform&, int32_t);
using RangeOf = Range (*)(TGameform&);
using Action = void (*)(TGameform&, const CommandWords&);
using Hook = void (*)(TGameform&);
using Presence = bool (*)(TGameform&);

struct Command {
  const char* name = "";
  Kind kind = Kind::kAction;
  Getter get = nullptr;
  Putter put = nullptr;
  RangeOf range = nullptr;
  std::string game::Settings::*text = nullptr;
  ColorRef game::Settings::*color = nullptr;
  int player = 0;              // kModel: 1 or 2
  Action act = nullptr;        // kAction, kEveryLine
  Hook after_set = nullptr;    // runs after a successful set
  Presence present = nullptr;  // the value exists now; null: always
  bool answers = true;         // has a query form
  int saved_line = 0;          // line of config.cfg; 0: not saved
  Getter saved = nullptr;      // value saved, when not the one set

  Command& Saved(int line, Getter value = nullptr) {
    saved_line = line;
    saved = value;
    return *this;
  }
  Command& After(Hook hook) {
    after_set = hook;
    return *this;
  }
  Command& Present(Presence presence) {
    present = presence;
    return *this;
  }
  Command& Silent() {
    answers = false;
    return *this;
  }
};

// Accessors of numeric settings, whatever their width.
template <auto Field>
int32_t Get(TGameform& g) {
  return static_cast<int32_t>(g.settings.*Field);
}
template <auto Field>
void Put(TGameform& g, int32_t value) {
  using T = std::remove_reference_t<decltype(g.settings.*Field)>;
  g.settings.*Field = static_cast<T>(value);
}
template <int32_t Low, int32_t High>
Range Fixed(TGameform&) {
  return {Low, High};
}

int PatternCountOf(TGameform& g, int picture) {
  const platform::Picture* p = g.images.ByIndex(picture);
  return p ? p->PatternCount() : 0;
}

// A crosshair value of N (the pattern count of "cross") draws none.
Range CrossRange(TGameform& g) { return {0, std::min(PatternCountOf(g, 8), 255)}; }
// -1 is the plain background colour; 0.. the patterns of the tile picture.
Range BgRange(TGameform& g) { return {-1, PatternCountOf(g, 11) - 1}; }
bool HasMap(TGameform& g) { return g.world.map != nullptr; }
int32_t GetBg(TGameform& g) { return g.world.map->BackgroundPattern; }
void PutBg(TGameform& g, int32_t value) {
  g.world.map->BackgroundPattern = static_cast<int16_t>(value);
}

Command Named(const char* name, Kind kind) {
  Command c;
  c.name = name;
  c.kind = kind;
  return c;
}
Command Number(const char* name, Getter get, Putter put, RangeOf range) {
  Command c = Named(name, Kind::kNumber);
  c.get = get;
  c.put = put;
  c.range = range;
  return c;
}
Command OnOff(const char* name, Getter get, Putter put) {
  Command c = Number(name, get, put, nullptr);
  c.kind = Kind::kOnOff;
  return c;
}
Command Text(const char* name, std::string game::Settings::*text) {
  Command c = Named(name, Kind::kText);
  c.text = text;
  return c;
}
Command Color(const char* name, ColorRef game::Settings::*color) {
  Command c = Named(name, Kind::kColor);
  c.color = color;
  return c;
}
Command Model(const char* name, int player, Getter get, Putter put) {
  Command c = Named(name, Kind::kModel);
  c.player = player;
  c.get = get;
  c.put = put;
  return c;
}
Command Act(const char* name, Action act) {
  Command c = Named(name, Kind::kAction);
  c.act = act;
  c.answers = false;
  return c;
}
Command EveryLine(Action act) {
  Command c = Act("", act);
  c.kind = Kind::kEveryLine;
  return c;
}

// --- actions ---

void Quit(TGameform& g, const CommandWords&) { g.RequestQuit(); }

void GiveAll(TGameform& g, const CommandWords& w) {
  const int number = w.second == "1" ? 1 : w.second == "2" ? 2 : 0;
  if (number == 0) return;
  world::Tplayer* p = g.world.Player(number);
  if (!p) return;  // no match has started yet
  std::fill(std::begin(p->OwnedWeapons), std::end(p->OwnedWeapons), 1);
  std::fill(std::begin(p->Ammo), std::end(p->Ammo), 999);
  p->Health = 100;
  p->Armor = 100;
}

void Exec(TGameform& g, const CommandWords& w) {
  if (!w.second.empty()) RunScript(g, w.second);
}

void BindKey(TGameform& g, const CommandWords& w) { Bind(g, w.second, w.third); }

void StopRecord(TGameform& g, const CommandWords&) {
  if (g.MatchActive && !g.demo.RecordingName.empty()) world::StopRecording(g);
}

void CopyFragLimit(TGameform& g, const CommandWords&) {
  g.settings.MenuFragLimit = g.settings.fraglimit;
}
void CopyTimeLimit(TGameform& g, const CommandWords&) {
  g.settings.MenuTimeLimit = g.settings.timelimit;
}

void SwitchSoundDevice(TGameform& g) {
  if (g.settings.sound) {
    g.backend.Audio().Start();
  } else {
    g.backend.Audio().Shutdown();
  }
}

// Network play lies above the console; its commands arrive through the
// hook it installs.
void Network(TGameform& g, const CommandWords& w) {
  if (g.hooks.network_command) g.hooks.network_command(g, w.first, w.second, w.raw_second);
}

const std::vector<Command>& Commands() {
  using S = game::Settings;
  static const std::vector<Command> table = [] {
    std::vector<Command> t;
    t.push_back(Act("quit", Quit));
    t.push_back(Number("bg", GetBg, PutBg, BgRange).Present(HasMap));
    t.push_back(Text("p1name", &S::p1name).Saved(14));
    t.push_back(Text("p2name", &S::p2name).Saved(15));
    // The limit commands set or answer the match value; after every line
    // the menu copy follows it, whatever the line was.
    t.push_back(Number("fraglimit", Get<&S::fraglimit>, Put<&S::fraglimit>, Fixed<0, 999>)
                    .Saved(24, Get<&S::MenuFragLimit>));
    t.push_back(EveryLine(CopyFragLimit));
    t.push_back(Number("timelimit", Get<&S::timelimit>, Put<&S::timelimit>, Fixed<0, 999>)
                    .Saved(25, Get<&S::MenuTimeLimit>));
    t.push_back(EveryLine(CopyTimeLimit));
    t.push_back(OnOff("gameinfo", Get<&S::gameinfo>, Put<&S::gameinfo>).Saved(18));
    t.push_back(Number("p1cross", Get<&S::p1cross>, Put<&S::p1cross>, CrossRange).Saved(19));
    t.push_back(Number("p2cross", Get<&S::p2cross>, Put<&S::p2cross>, CrossRange).Saved(20));
    t.push_back(OnOff("showfps", Get<&S::showfps>, Put<&S::showfps>).Saved(21));
    t.push_back(Number("msensitivity", Get<&S::msensitivity>, Put<&S::msensitivity>, Fixed<1, 15>)
                    .Saved(22));
    // The player 1 menu allows up to 15; the console keeps its own limit.
    t.push_back(Number("ksensitivity", Get<&S::ksensitivity>, Put<&S::ksensitivity>, Fixed<1, 10>)
                    .Saved(23));
    t.push_back(Act("giveall", GiveAll));
    t.push_back(Act("exec", Exec));
    t.push_back(OnOff("sound", Get<&S::sound>, Put<&S::sound>).After(SwitchSoundDevice));
    t.push_back(Act("bind", BindKey));
    t.push_back(Model("p1model", 1, Get<&S::p1model>, Put<&S::p1model>).Saved(16));
    t.push_back(Model("p2model", 2, Get<&S::p2model>, Put<&S::p2model>).Saved(17));
    t.push_back(Color("bgcolor", &S::bgcolor).Saved(26));
    t.push_back(OnOff("p1bot", Get<&S::p1bot>, Put<&S::p1bot>).Saved(13));
    t.push_back(Act("stoprecord", StopRecord));
    t.push_back(Number("maxfps", Get<&S::maxfps>, Put<&S::maxfps>, Fixed<0, 99999>).Silent());
    t.push_back(Color("gameinfocolor", &S::gameinfocolor).Saved(27));
    t.push_back(Number("cameratype", Get<&S::cameratype>, Put<&S::cameratype>, Fixed<0, 1>));
    t.push_back(OnOff("sharedview", Get<&S::sharedview>, Put<&S::sharedview>).Saved(28));
    for (const char* name : {"host", "connect", "spectate", "disconnect", "netstatus", "netlist"})
      t.push_back(Act(name, Network));
    return t;
  }();
  return table;
}

// --- values ---

// Cyrillic letters of Windows-1251 fold too, as the game's own
// case-insensitive compare does.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 0x20);
  if (c == 0xA8) return 0xB8;  // Ё
  return c;
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string ModelEntry(TGameform& g, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(g.ModelList.size())) return std::string();
  return g.ModelList[index];
}

// The value as queries answer it and the script saves it.
std::string ValueText(TGameform& g, const Command& c, bool for_script) {
  switch (c.kind) {
    case Kind::kNumber:
    case Kind::kOnOff:
      return std::to_string(for_script && c.saved ? c.saved(g) : c.get(g));
    case Kind::kText:
      return g.settings.*c.text;
    case Kind::kColor:
      return ColorDigits(g.settings.*c.color);
    case Kind::kModel:
      return ModelEntry(g, c.get(g));
    default:
      return std::string();
  }
}

std::string QueryAnswer(TGameform& g, const Command& c) {
  if (c.kind == Kind::kModel) return ValueText(g, c, false);  // the bare entry
  return std::string(c.name) + "=" + ValueText(g, c, false);
}

void SetModel(TGameform& g, const Command& c, const std::string& name) {
  // Every entry of that name loads, so the last one wins.  A broken one
  // keeps the previous model, and the setting keeps naming it.
  for (size_t i = 0; i < g.ModelList.size(); ++i) {
    if (!SameTextIgnoringCase(g.ModelList[i], name)) continue;
    if (world::LoadModel(g, c.player, static_cast<int>(i))) c.put(g, static_cast<int32_t>(i));
  }
}

void SetColor(TGameform& g, const Command& c, const std::string& digits) {
  if (digits.size() < 9) return;
  const int red = ParseSetting(digits.substr(0, 3), 0, 255);
  const int green = ParseSetting(digits.substr(3, 3), 0, 255);
  const int blue = ParseSetting(digits.substr(6, 3), 0, 255);
  g.settings.*c.color = platform::MakeColor(red, green, blue);
}

void SetValue(TGameform& g, const Command& c, const CommandWords& w) {
  switch (c.kind) {
    case Kind::kNumber: {
      const Range r = c.range(g);
      c.put(g, ParseSetting(w.second, r.low, r.high));
      break;
    }
    case Kind::kOnOff:
      if (w.second != "1" && w.second != "0") return;
      c.put(g, w.second == "1" ? 1 : 0);
      break;
    case Kind::kText:
      g.settings.*c.text = w.raw_second;
      break;
    case Kind::kColor:
      SetColor(g, c, w.second);
      break;
    case Kind::kModel:
      SetModel(g, c, w.second);
      return;
    default:
      return;
  }
  if (c.after_set) c.after_set(g);
}

void RunCommand(TGameform& g, const Command& c, const CommandWords& w) {
  if (c.kind == Kind::kEveryLine) {
    c.act(g, w);
    return;
  }
  if (w.first != c.name) return;
  if (c.kind == Kind::kAction) {
    c.act(g, w);
    return;
  }
  if (c.present && !c.present(g)) return;
  if (!w.second.empty()) {
    SetValue(g, c, w);
  } else if (c.answers) {
    g.AddConsoleLine(QueryAnswer(g, c));
  }
}

// A saved value that held a line break would split into two script lines
// and run the second as a command; the break and what follows are dropped.
std::string OneLine(const std::string& text) {
  const size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

std::string ColorDigits(uint32_t color) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d%03d%03d", platform::RedOf(color),
                platform::GreenOf(color), platform::BlueOf(color));
  return digits;
}

void RunCommands(TGameform& g, const CommandWords& words) {
  for (const Command& c : Commands()) RunCommand(g, c, words);
}

std::vector<std::string> SavedSettingLines(TGameform& g) {
  std::vector<const Command*> saved;
  for (const Command& c : Commands()) {
    if (c.saved_line > 0) saved.push_back(&c);
  }
  std::sort(saved.begin(), saved.end(),
            [](const Command* a, const Command* b) { return a->saved_line < b->saved_line; });
  std::vector<std::string> lines;
  for (const Command* c : saved)
    lines.push_back(std::string(c->name) + " " + OneLine(ValueText(g, *c, true)));
  return lines;
}

}  // namespace console
