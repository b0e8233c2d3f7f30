// Demo files: the .kdm layout, the demo list, and the file's life while
// recording (create, stop, close).  The frame-by-frame parts live in
// demo_replay.cpp.
#include "game/world/demo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "game/gameform.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"

namespace world {

namespace {

// Each text field is a length byte followed by its room, so the next field starts at offset + 1 +
// max: 4 + 1 + 150 = 155 for player 1's name, 155 + 1 + 21 = 177 for player 2's. The bot byte at
// 301 is the last one used; bytes 302 to 335 stay zero.
constexpr int kMapField = 4, kMapMax = 150;
constexpr int kP1NameField = 155, kP2NameField = 177, kNameMax = 21;
constexpr int kP1ModelField = 199, kP2ModelField = 250, kModelMax = 50;
constexpr int kBotField = 301;

// A record: x, y, angle, weapon, health, armor and a spare byte.
constexpr int kRecordX = 0, kRecordY = 2, kRecordAngle = 4, kRecordWeapon = 5, kRecordHealth = 6,
              kRecordArmor = 8, kRecordSpare = 9;

// Writes into a buffer already sized to the whole header. Text longer than the field is cut
// without notice, and because replace swaps equal counts the string keeps its size and the later
// offsets hold.
void PutText(std::string& out, int offset, const std::string& text, int max_length) {
  const size_t length = std::min(text.size(), static_cast<size_t>(max_length));
  out[offset] = static_cast<char>(length);
  out.replace(offset + 1, length, text, 0, length);
}

// A length byte above the field's room is cut to the room: a damaged file
// never reads past its field.
std::string GetText(const uint8_t* data, int offset, int max_length) {
  const int length = std::min<int>(data[offset], max_length);
  return std::string(reinterpret_cast<const char*>(data + offset + 1), length);
}

// Low byte first whatever the machine's byte order: 0x1234 is stored as 34 12.
void PutUint16(uint8_t* out, uint16_t v) {
  out[0] = static_cast<uint8_t>(v & 0xFF);
  out[1] = static_cast<uint8_t>(v >> 8);
}

uint16_t GetUint16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

// Returns a reference, so the fallback must outlive the result; callers pass a static string, not
// a temporary.
const std::string& EntryOr(const std::vector<std::string>& list, int index,
                           const std::string& fallback) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : fallback;
}

}  // namespace

std::string EncodeDemoHeader(const DemoHeader& header) {
  std::string out(kDemoHeaderSize, '\0');
  out.replace(0, 3, "KDM");
  out[3] = 1;
  PutText(out, kMapField, header.map, kMapMax);
  PutText(out, kP1NameField, header.p1name, kNameMax);
  PutText(out, kP2NameField, header.p2name, kNameMax);
  PutText(out, kP1ModelField, header.p1model, kModelMax);
  PutText(out, kP2ModelField, header.p2model, kModelMax);
  out[kBotField] = static_cast<char>(header.bot);
  return out;
}

// Magic and version are written but not checked: old demos stay playable.
bool DecodeDemoHeader(const uint8_t* data, size_t size, DemoHeader* header) {
  // A short buffer leaves *header untouched. This one test covers all the fixed offsets read
  // below.
  if (size < static_cast<size_t>(kDemoHeaderSize)) return false;
  header->map = GetText(data, kMapField, kMapMax);
  header->p1name = GetText(data, kP1NameField, kNameMax);
  header->p2name = GetText(data, kP2NameField, kNameMax);
  header->p1model = GetText(data, kP1ModelField, kModelMax);
  header->p2model = GetText(data, kP2ModelField, kModelMax);
  header->bot = data[kBotField];
  return true;
}

void EncodeDemoRecord(const DemoRecord& record, uint8_t out[kDemoRecordSize]) {
  PutUint16(out + kRecordX, record.x);
  PutUint16(out + kRecordY, record.y);
  out[kRecordAngle] = record.angle;
  out[kRecordWeapon] = record.weapon;
  // Health can be negative and is stored as two's complement: -51 becomes the bytes CD FF, and the
  // cast in DecodeDemoRecord brings -51 back.
  PutUint16(out + kRecordHealth, static_cast<uint16_t>(record.health));
  out[kRecordArmor] = record.armor;
  out[kRecordSpare] = 0;
}

DemoRecord DecodeDemoRecord(const uint8_t in[kDemoRecordSize]) {
  DemoRecord record;
  record.x = GetUint16(in + kRecordX);
  record.y = GetUint16(in + kRecordY);
  record.angle = in[kRecordAngle];
  record.weapon = in[kRecordWeapon];
  record.health = static_cast<int16_t>(GetUint16(in + kRecordHealth));
  record.armor = in[kRecordArmor];
  return record;
}

// The spare byte is tested in the raw bytes because DemoRecord does not carry it. With the high
// bit set an angle byte of 103 means 359 and passes, while 104 means 360 and fails; without the
// bit every byte value passes. Position, health and armor are not tested.
bool IsLiveDemoRecord(const uint8_t in[kDemoRecordSize]) {
  const DemoRecord r = DecodeDemoRecord(in);
  const int angle = r.angle + ((r.y & kAngleHigh) != 0 ? 256 : 0);
  return r.weapon < kRecordWeapons && angle < 360 && in[kRecordSpare] == 0;
}

bool IsSafeDemoName(const std::string& name) {
  if (!platform::IsNameInsideFolder(name, /*subfolders=*/false)) return false;
  // The loop variable is unsigned because bytes from 0x80 up, such as Cyrillic letters in CP1251,
  // would be negative as signed chars and fall below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

void ListDemos(game::TGameform& g) {
  std::vector<std::string> names = paths::ListFiles(g.folders, "demos", "kdm");
  // With no demos the list holds one blank entry, which keeps DemoIndex 0 inside it.
  if (names.empty()) names.push_back("");
  g.menu.DemoList = std::move(names);
  g.menu.DemoIndex = 0;
}

std::string DemoPath(const game::TGameform& g, const std::string& name) {
  if (!IsSafeDemoName(name)) return "";
  return g.DataPath("demos/" + name);
}

std::string SelectedDemoPath(const game::TGameform& g) {
  static const std::string kNone;
  return DemoPath(g, EntryOr(g.menu.DemoList, g.menu.DemoIndex, kNone));
}

bool ReadSelectedDemoHeader(game::TGameform& g, DemoHeader* header) {
  const std::string path = SelectedDemoPath(g);
  if (path.empty()) return false;
  std::FILE* file = platform::OpenRegularFile(path);
  if (!file) return false;
  uint8_t data[kDemoHeaderSize];
  // A short file only gives a smaller count here; DecodeDemoHeader then refuses it.
  const size_t got = std::fread(data, 1, sizeof data, file);
  std::fclose(file);
  return DecodeDemoHeader(data, got, header);
}

std::FILE* CreateDemoWithHead(game::TGameform& g, const std::string& name, const DemoHeader& header,
                              const uint8_t* spawn, const uint8_t* death_anim,
                              const uint8_t* spread) {
  const std::string path = g.WritePath("demos/" + name + ".kdm");
  std::FILE* file =
      paths::PrepareWrite(g.folders, path, nullptr) ? platform::CreateFileReplacing(path) : nullptr;
  if (!file) {
    g.Report(platform::Cp1251("Не удалось создать демо: ") + name + ".kdm");
    return nullptr;
  }
  const std::string bytes = EncodeDemoHeader(header);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The tables follow the header in this order, and after one failed write the rest are skipped.
  for (const uint8_t* table : {spawn, death_anim, spread})
    ok = ok && std::fwrite(table, 1, kTableLength, file) == static_cast<size_t>(kTableLength);
  ok = ok && std::fflush(file) == 0;  // a full disk shows at once
  if (!ok) {
    std::fclose(file);
    g.Report(platform::Cp1251("Ошибка записи демо: ") + name + ".kdm");
    return nullptr;
  }
  // The caller now owns the file, positioned just past the tables where the first frame goes.
  return file;
}

// A refused or failed recording leaves the match running without one.
void CreateDemoFile(game::TGameform& g) {
  // A copy, since RecordingName is cleared below before the name is used in the notice.
  const std::string name = g.demo.RecordingName;
  if (!IsSafeDemoName(name)) {
    g.demo.RecordingName.clear();
    g.menu.RecordDemoName.clear();
    g.Report(platform::Cp1251("Недопустимое имя демо: ") + name);
    return;
  }
  // DemoState holds a single file pointer, so a file still open has to be closed before the
  // pointer is overwritten.
  CloseDemoFile(g);
  static const std::string kNone;
  DemoHeader header;
  header.map = EntryOr(g.menu.MapList, g.menu.MapIndex, kNone);
  header.p1name = g.settings.p1name;
  header.p2name = g.settings.p2name;
  header.p1model = EntryOr(g.ModelList, g.settings.p1model, kNone);
  header.p2model = EntryOr(g.ModelList, g.settings.p2model, kNone);
  header.bot = g.settings.p1bot ? 1 : 0;
  g.demo.file = CreateDemoWithHead(g, name, header, g.world.SpawnTable, g.world.DeathAnimTable,
                                   g.world.SpreadTable);
  // RecordingName must be empty whenever nothing is being recorded, so a failed creation clears
  // it.
  if (!g.demo.file) g.demo.RecordingName.clear();
}

void StopRecording(game::TGameform& g) {
  // The open file may belong to a replay, so it is closed only when a name shows that a recording
  // is running. The test has to come before the name is cleared.
  if (!g.demo.RecordingName.empty()) CloseDemoFile(g);
  g.demo.RecordingName.clear();
  g.menu.RecordDemoName.clear();
}

void CloseDemoFile(game::TGameform& g) {
  if (g.demo.file) std::fclose(g.demo.file);
  // The null makes a second call harmless and keeps ~DemoState from closing the same file twice.
  g.demo.file = nullptr;
}

DemoState::~DemoState() {
  if (file) std::fclose(file);
}

}  // namespace world
