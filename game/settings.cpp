// The setting rows, and the start values they give Settings.
//
// The rows stand in the order of the console's command table: commands
// are tested in that order for every line.
#include "game/settings.h"

#include <algorithm>
#include <type_traits>

#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/pictures.h"

namespace game {

namespace {

using platform::ColorRef;
using S = Settings;

// Accessors of numeric settings, whatever their width.
template <auto Member>
int32_t Get(TGameform& g) {
  // The member pointer is a template argument, so each instance is an ordinary function whose
  // address a row can hold. Every width is read as int32_t.
  return static_cast<int32_t>(g.settings.*Member);
}
// Stores by narrowing to the member's own type and checks nothing; the row's range has to be
// applied before the call.
template <auto Member>
void Put(TGameform& g, int32_t value) {
  using T = std::remove_reference_t<decltype(g.settings.*Member)>;
  g.settings.*Member = static_cast<T>(value);
}
template <auto Member>
void ResetNumber(Settings& s, const SettingRow& row) {
  using T = std::remove_reference_t<decltype(s.*Member)>;
  // The start value comes from the row, so one function per member serves whatever start the table
  // gives.
  s.*Member = static_cast<T>(row.start);
}
// The member pointer sits in the row itself here, so a single function serves all text rows;
// `s.*row.text` reads as s.*(row.text).
void ResetText(Settings& s, const SettingRow& row) { s.*row.text = row.start_text; }
void ResetColor(Settings& s, const SettingRow& row) { s.*row.color = row.start_color; }

// The bounds are template arguments because a row keeps a plain function pointer, which has no
// room for captured values. Fixed<1, 15> answers {1, 15} for any game.
template <int32_t Low, int32_t High>
SettingRange Fixed(TGameform&) {
  return {Low, High};
}

// A picture that is not loaded counts 0 patterns, which narrows the crosshair range to 0..0 and
// the background range to -1..-1. With 8 patterns they are 0..8 and -1..7.
int PatternCountOf(TGameform& g, PictureNumber number) {
  const platform::Picture* p = g.images.ByIndex(number);
  return p ? p->PatternCount() : 0;
}

// A crosshair value of N (the pattern count of "cross") draws none.
SettingRange CrossRange(TGameform& g) { return {0, std::min(PatternCountOf(g, kCrosshairs), 255)}; }
// -1 is the plain background colour; 0.. the patterns of the tile picture.
SettingRange BgRange(TGameform& g) { return {-1, PatternCountOf(g, kTiles) - 1}; }
bool HasMap(TGameform& g) { return g.world.map != nullptr; }
// Reads through the map without a test, as PutBg does, so HasMap must have answered true first.
int32_t GetBg(TGameform& g) { return g.world.map->BackgroundPattern; }
void PutBg(TGameform& g, int32_t value) {
  g.world.map->BackgroundPattern = static_cast<int16_t>(value);
}

void SwitchSoundDevice(TGameform& g) {
  // Runs after the new value is stored, so settings.sound already says which state the device
  // should go to.
  if (g.settings.sound) {
    g.backend.Audio().Start();
  } else {
    g.backend.Audio().Shutdown();
  }
}

// A row under construction; the table keeps only the SettingRow.
struct Row : SettingRow {
  // Like the setters below, it returns the row itself so that calls chain. Row adds no fields of
  // its own, so copying it into the table as a SettingRow loses nothing. `value` names a separate
  // Settings field holding the saved copy; without it the pointer stays null.
  Row& Saved(int line, int32_t Settings::*value = nullptr) {
    saved_line = line;
    saved = value;
    return *this;
  }
  Row& After(void (*hook)(TGameform&)) {
    after_set = hook;
    return *this;
  }
  Row& Present(bool (*presence)(TGameform&)) {
    present = presence;
    return *this;
  }
  Row& Silent() {
    answers = false;
    return *this;
  }
  Row& Help(const char* line) {
    help = line;
    return *this;
  }
};

Row Named(const char* name, SettingKind kind) {
  Row r;
  r.name = name;
  r.kind = kind;
  return r;
}
template <auto Member>
Row Number(const char* name, int32_t start, SettingRange (*range)(TGameform&)) {
  // One template argument picks the member for get, put and reset alike, so the three cannot drift
  // apart.
  Row r = Named(name, SettingKind::kNumber);
  r.get = Get<Member>;
  r.put = Put<Member>;
  r.start = start;
  r.reset = ResetNumber<Member>;
  r.range = range;
  return r;
}
template <auto Member>
Row OnOff(const char* name, int32_t start) {
  // Passes no range, so code reading `range` has to allow for null in on/off and model rows.
  Row r = Number<Member>(name, start, nullptr);
  r.kind = SettingKind::kOnOff;
  return r;
}
template <auto Member>
Row Model(const char* name, int player, int32_t start) {
  Row r = Number<Member>(name, start, nullptr);
  r.kind = SettingKind::kModel;
  r.player = player;
  return r;
}
Row Text(const char* name, std::string Settings::*text, const char* start) {
  // Text and colour rows reach their field through a member pointer and set neither get nor put,
  // so the kind must be checked before those are called.
  Row r = Named(name, SettingKind::kText);
  r.text = text;
  r.start_text = start;
  r.reset = ResetText;
  return r;
}
Row Color(const char* name, ColorRef Settings::*color, ColorRef start) {
  Row r = Named(name, SettingKind::kColor);
  r.color = color;
  r.start_color = start;
  r.reset = ResetColor;
  return r;
}
// The map's background pattern: no start value, there only with a map.
Row MapBackground(const char* name) {
  // No reset is set, which makes the Settings constructor pass this row over: the value belongs to
  // the map, not to Settings.
  Row r = Named(name, SettingKind::kNumber);
  r.get = GetBg;
  r.put = PutBg;
  r.range = BgRange;
  return r.Present(HasMap);
}

}  // namespace

const std::vector<SettingRow>& SettingRows() {
  // Built on the first call and kept until the program ends, so the reference stays valid. The
  // first call may come from a Settings constructor, before any picture or map exists; that works
  // because ranges are stored as functions and asked later.
  static const std::vector<SettingRow> rows = {
      MapBackground("bg").Help("узор фона карты (-1: цвет bgcolor)"),
      Text("p1name", &S::p1name, "KILLER").Saved(14).Help("имя игрока 1"),
      Text("p2name", &S::p2name, "ROLLER").Saved(15).Help("имя игрока 2"),
      // The limits set or answer the match value; config.cfg keeps the
      // menu's copy, which the console updates after every line.
      Number<&S::fraglimit>("fraglimit", 0, Fixed<0, 999>)
          .Saved(24, &S::MenuFragLimit)
          .Help("фрагов до конца матча (0: без предела)"),
      Number<&S::timelimit>("timelimit", 0, Fixed<0, 999>)
          .Saved(25, &S::MenuTimeLimit)
          .Help("минут до конца матча (0: без предела)"),
      OnOff<&S::gameinfo>("gameinfo", 1)
          .Saved(18)
          .Help("показывать жизнь, броню, фраги и патроны (1/0)"),
      Number<&S::p1cross>("p1cross", 0, CrossRange).Saved(19).Help("прицел игрока 1"),
      Number<&S::p2cross>("p2cross", 1, CrossRange).Saved(20).Help("прицел игрока 2"),
      OnOff<&S::showfps>("showfps", 1).Saved(21).Help("показывать кадры в секунду (1/0)"),
      Number<&S::msensitivity>("msensitivity", 10, Fixed<1, 15>)
          .Saved(22)
          .Help("чувствительность мыши, 1-15"),
      // The player 1 menu allows up to 15; the console keeps its own limit.
      Number<&S::ksensitivity>("ksensitivity", 0, Fixed<1, 10>)
          .Saved(23)
          .Help("шаг поворота с клавиатуры, 1-10"),
      OnOff<&S::sound>("sound", 1).After(SwitchSoundDevice).Help("звук (1/0)"),
      Model<&S::p1model>("p1model", 1, 0).Saved(16).Help("модель игрока 1"),
      Model<&S::p2model>("p2model", 2, 1).Saved(17).Help("модель игрока 2"),
      Color("bgcolor", &S::bgcolor, platform::MakeColor(143, 146, 192))
          .Saved(26)
          .Help("цвет фона, RRRGGGBBB"),
      OnOff<&S::p1bot>("p1bot", 0).Saved(13).Help("бот играет за игрока 1 (1/0)"),
      Number<&S::maxfps>("maxfps", kFrameMs, Fixed<0, 99999>)
          .Silent()
          .Help("мс между кадрами таймера"),
      Color("gameinfocolor", &S::gameinfocolor, platform::MakeColor(0, 0, 0))
          .Saved(27)
          .Help("цвет надписей, RRRGGGBBB"),
      Number<&S::cameratype>("cameratype", 0, Fixed<0, 1>)
          .Help("камера: 0 - левый верхний угол карты, 1 - за игроком 2"),
      OnOff<&S::sharedview>("sharedview", 0).Saved(28).Help("большие карты - в общем виде (1/0)"),
      OnOff<&S::hudshadow>("hudshadow", 0)
          .Saved(29)
          .Help("подложка под надписями матча, чтобы читались на любом фоне (1/0)"),
      Text("netaddress", &S::netaddress, "127.0.0.1").Saved(30).Help("адрес хоста в сетевом меню"),
      Number<&S::netport>("netport", 0, Fixed<0, 65535>)
          .Saved(31)
          .Help("порт в сетевом меню (0: обычный)"),
      OnOff<&S::matchclock>("matchclock", 0).Saved(32).Help("часы матча на экране (1/0)"),
  };
  return rows;
}

Settings::Settings() {
  // Start values go in without asking for a range, since the ranges need a TGameform and this
  // object may be a member of one still being built.
  for (const SettingRow& row : SettingRows()) {
    if (row.reset) row.reset(*this, row);
    // A separately saved copy starts equal to its setting: the fraglimit row's 0 goes to both
    // fraglimit and MenuFragLimit. `this->*row.saved` applies the row's member pointer to this
    // object.
    if (row.saved) this->*row.saved = row.start;
  }
}

}  // namespace game
