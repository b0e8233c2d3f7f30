// The command table, the small actions it names and the console's side of
// the settings: setting, answering and saving the values game/settings.h
// declares.
//
// Commands are tested in the table's order for every line and none stops
// the others; the order matters where a step runs for every line (the
// menu copies of the limits follow the match values after each line).
#include "console/commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "console/interpreter.h"
#include "console/keys.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/models.h"
#include "platform/text_codec.h"

namespace console {

namespace {

using game::SettingKind;
using game::SettingRow;
using game::TGameform;

enum class Kind {
  kSetting,    // a setting row: sets (argument given) or answers (none)
  kAction,     // does something; never answers
  kEveryLine,  // runs for every line, whatever its first word
};

using Action = CommandAction;

struct Command {
  const char* name = "";
  const char* help = "";  // kAction; a setting's is its row's
  Kind kind = Kind::kAction;
  const SettingRow* setting = nullptr;  // kSetting
  Action act = nullptr;                 // kAction, kEveryLine
};

Command Setting(const SettingRow& row) {
  Command c;
  c.name = row.name;
  c.kind = Kind::kSetting;
  c.setting = &row;
  return c;
}
Command Act(const char* name, const char* help, Action act) {
  Command c;
  c.name = name;
  c.help = help;
  c.act = act;
  return c;
}
Command EveryLine(Action act) {
  Command c = Act("", "", act);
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

const std::vector<Command>& Commands();

// The commands of the floors above, in the order they were registered;
// start-up registers them before any line runs, but several games of one
// process (the tests) may register from their own threads.
std::mutex registered_mutex;
std::vector<Command>& Registered() {
  static std::vector<Command> commands;
  return commands;
}

// The whole table: the console's own commands, then the registered ones.
// A copy, so that a command may run lines (exec) while another game
// registers.
std::vector<Command> AllCommands() {
  std::vector<Command> all = Commands();
  std::lock_guard<std::mutex> lock(registered_mutex);
  all.insert(all.end(), Registered().begin(), Registered().end());
  return all;
}

const char* HelpOf(const Command& c) { return c.setting ? c.setting->help : c.help; }

void Help(TGameform& g, const CommandWords&) {
  for (const Command& c : AllCommands())
    if (c.kind != Kind::kEveryLine)
      g.AddConsoleLine(std::string(c.name) + " - " + platform::Cp1251(HelpOf(c)));
}

// The setting rows keep their own order; the actions stand between them
// where they always have.
const std::vector<Command>& Commands() {
  static const std::vector<Command> table = [] {
    std::vector<Command> t;
    const std::vector<SettingRow>& rows = game::SettingRows();
    size_t next = 0;
    // The rows from the next one through the one named `last`; null: the
    // rest.
    auto settings_through = [&](const char* last) {
      while (next < rows.size()) {
        const SettingRow& row = rows[next++];
        t.push_back(Setting(row));
        if (last && std::strcmp(row.name, last) == 0) return;
      }
      if (last) throw std::logic_error(std::string("no setting row ") + last);
    };
    t.push_back(Act("quit", "выйти из игры", Quit));
    // The limit commands set or answer the match value; after every line
    // the menu copy follows it, whatever the line was.
    settings_through("fraglimit");
    t.push_back(EveryLine(CopyFragLimit));
    settings_through("timelimit");
    t.push_back(EveryLine(CopyTimeLimit));
    settings_through("ksensitivity");
    t.push_back(Act("giveall", "всё оружие, патроны, жизнь и броню игроку 1 или 2", GiveAll));
    t.push_back(Act("exec", "выполнить скрипт из файла", Exec));
    settings_through("sound");
    t.push_back(Act("bind", "назначить клавише команду: bind КЛАВИША КОМАНДА", BindKey));
    settings_through("p1bot");
    t.push_back(Act("stoprecord", "остановить запись реплэя", StopRecord));
    settings_through(nullptr);
    t.push_back(Act("help", "этот список", Help));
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
std::string ValueText(TGameform& g, const SettingRow& row, bool for_script) {
  switch (row.kind) {
    case SettingKind::kNumber:
    case SettingKind::kOnOff:
      return std::to_string(for_script && row.saved ? g.settings.*row.saved : row.get(g));
    case SettingKind::kText:
      return g.settings.*row.text;
    case SettingKind::kColor:
      return ColorDigits(g.settings.*row.color);
    case SettingKind::kModel:
      return ModelEntry(g, row.get(g));
  }
  return std::string();
}

std::string QueryAnswer(TGameform& g, const SettingRow& row) {
  if (row.kind == SettingKind::kModel) return ValueText(g, row, false);  // the bare entry
  return std::string(row.name) + "=" + ValueText(g, row, false);
}

void SetModel(TGameform& g, const SettingRow& row, const std::string& name) {
  // Every entry of that name loads, so the last one wins.  A broken one
  // keeps the previous model, and the setting keeps naming it.
  for (size_t i = 0; i < g.ModelList.size(); ++i) {
    if (!SameTextIgnoringCase(g.ModelList[i], name)) continue;
    if (world::LoadModel(g, row.player, static_cast<int>(i))) row.put(g, static_cast<int32_t>(i));
  }
}

void SetColor(TGameform& g, const SettingRow& row, const std::string& digits) {
  if (digits.size() < 9) return;
  const int red = ParseSetting(digits.substr(0, 3), 0, 255);
  const int green = ParseSetting(digits.substr(3, 3), 0, 255);
  const int blue = ParseSetting(digits.substr(6, 3), 0, 255);
  g.settings.*row.color = platform::MakeColor(red, green, blue);
}

void SetValue(TGameform& g, const SettingRow& row, const CommandWords& w) {
  switch (row.kind) {
    case SettingKind::kNumber: {
      const game::SettingRange r = row.range(g);
      row.put(g, ParseSetting(w.second, r.low, r.high));
      break;
    }
    case SettingKind::kOnOff:
      if (w.second != "1" && w.second != "0") return;
      row.put(g, w.second == "1" ? 1 : 0);
      break;
    case SettingKind::kText:
      g.settings.*row.text = w.raw_second;
      break;
    case SettingKind::kColor:
      SetColor(g, row, w.second);
      break;
    case SettingKind::kModel:
      SetModel(g, row, w.second);
      return;
  }
  if (row.after_set) row.after_set(g);
}

void RunSetting(TGameform& g, const SettingRow& row, const CommandWords& w) {
  if (row.present && !row.present(g)) return;
  if (!w.second.empty()) {
    SetValue(g, row, w);
  } else if (row.answers) {
    g.AddConsoleLine(QueryAnswer(g, row));
  }
}

void RunCommand(TGameform& g, const Command& c, const CommandWords& w) {
  if (c.kind != Kind::kEveryLine && w.first != c.name) return;
  if (c.kind == Kind::kSetting) {
    RunSetting(g, *c.setting, w);
  } else {
    c.act(g, w);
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
  for (const Command& c : AllCommands()) RunCommand(g, c, words);
}

void RegisterCommand(const char* name, const char* help, CommandAction act) {
  std::lock_guard<std::mutex> lock(registered_mutex);
  for (const Command& c : Registered())
    if (std::strcmp(c.name, name) == 0) return;
  Registered().push_back(Act(name, help, act));
}

std::vector<CommandHelp> CommandList() {
  std::vector<CommandHelp> list;
  for (const Command& c : AllCommands())
    if (c.kind != Kind::kEveryLine)
      list.push_back({c.name, HelpOf(c), c.kind == Kind::kSetting || c.act != nullptr});
  return list;
}

std::vector<std::string> SavedSettingLines(TGameform& g) {
  std::vector<const SettingRow*> saved;
  for (const SettingRow& row : game::SettingRows()) {
    if (row.saved_line > 0) saved.push_back(&row);
  }
  std::sort(saved.begin(), saved.end(),
            [](const SettingRow* a, const SettingRow* b) { return a->saved_line < b->saved_line; });
  std::vector<std::string> lines;
  for (const SettingRow* row : saved)
    lines.push_back(std::string(row->name) + " " + OneLine(ValueText(g, *row, true)));
  return lines;
}

}  // namespace console
