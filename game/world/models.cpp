// Player models: the model list and the .kmd loader.
//
// A load is all or nothing for the description and the four pictures:
// everything is read into temporaries and only committed to the player's
// record and pictures when every key converted and every picture loaded.
// The wave files are loaded afterwards, one by one, as the game always did:
// a missing one is reported and the game asked to close.
#include "game/world/models.h"

#include <cstdlib>
#include <vector>

#include "game/gameform.h"
#include "platform/file_access.h"
#include "platform/picture.h"
#include "platform/profile_file.h"
#include "platform/text_codec.h"

namespace world {
namespace {

constexpr size_t kMaxPictureName = 77;
// A description is a few hundred bytes; a larger file is not one.
constexpr uint64_t kMaxDescriptionBytes = 1 << 20;

constexpr const char* kWaveFiles[7] = {"pain25_1.wav",  "pain50_1.wav", "pain75_1.wav",
                                       "pain100_1.wav", "death1.wav",   "death2.wav",
                                       "death3.wav"};
constexpr const char* kSoundSuffixes[7] = {"pain25", "pain50", "pain75", "pain100",
                                           "die1",   "die2",   "die3"};

// The folder models/<folder_name> that holds the description (the home
// folder's first; its pictures and sounds go with it), and the
// description's path in *kmd; empty when neither has it.
std::string ModelFolder(const game::TGameform& g, const std::string& folder_name,
                        const std::string& kmd_name, std::string* kmd) {
  for (const std::string& root : paths::ReadRoots(g.folders)) {
    const std::string folder = root + "/models/" + folder_name;
    *kmd = platform::FindRegularFileNoCase(folder, kmd_name);
    if (!kmd->empty()) return folder;
  }
  return "";
}

// The description of a model: section "main" of a .kmd, read by the
// Windows profile reader's rules; the first fault ends the reading.
class DescriptionReader {
 public:
  explicit DescriptionReader(const std::string& text) : file_(text) {}

  bool ok() const { return fault_.empty(); }
  const std::string& fault() const { return fault_; }

  // Stored in one byte, like the game's record.
  uint8_t Byte(const char* key, bool absolute = false) {
    int32_t v = 0;
    if (!Whole(key, &v)) return 0;
    if (absolute && v < 0) v = -v;
    return static_cast<uint8_t>(v & 0xFF);
  }

  std::string PictureName(const char* key) {
    std::string name;
    if (!Text(key, &name)) return "";
    if (name.size() > kMaxPictureName) name.resize(kMaxPictureName);
    return name;
  }

  // Nine digits RRRGGGBBB: each group of three characters is converted on
  // its own, as the game always did.
  platform::ColorRef Color(const char* key) {
    std::string text;
    if (!Text(key, &text)) return 0;
    int32_t rgb[3] = {};
    for (int k = 0; k < 3 && ok(); ++k) {
      const std::string group = text.size() > 3u * k ? text.substr(3 * k, 3) : "";
      if (!platform::StrToInt(group, &rgb[k]))
        Fail(std::string(key) + " = " + text + platform::Cp1251(": не цвет RRRGGGBBB"));
    }
    return platform::MakeColor(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
  }

 private:
  bool Text(const char* key, std::string* out) {
    if (!ok()) return false;
    if (file_.Read("main", key, out)) return true;
    Fail(platform::Cp1251("нет ключа ") + key);
    return false;
  }
  bool Whole(const char* key, int32_t* out) {
    std::string text;
    if (!Text(key, &text)) return false;
    if (platform::StrToInt(text, out)) return true;
    Fail(std::string(key) + " = " + text + platform::Cp1251(": не целое число"));
    return false;
  }
  void Fail(const std::string& fault) {
    if (fault_.empty()) fault_ = fault;
  }

  platform::ProfileFile file_;
  std::string fault_;
};

ModelRecord ReadRecord(DescriptionReader& in) {
  ModelRecord r;
  r.walkx = in.Byte("walkx");
  r.walky = in.Byte("walky");
  r.die1x = in.Byte("die1x");
  r.die1y = in.Byte("die1y");
  r.die2x = in.Byte("die2x");
  r.die2y = in.Byte("die2y");
  r.die3x = in.Byte("die3x");
  r.die3y = in.Byte("die3y");
  r.weapx = in.Byte("weapx");
  r.weapy = in.Byte("weapy");
  r.weapx1 = in.Byte("weapx1");
  r.weapy1 = in.Byte("weapy1", /*absolute=*/true);
  r.walkbmp = in.PictureName("walkbmp");
  r.die1bmp = in.PictureName("die1bmp");
  r.die2bmp = in.PictureName("die2bmp");
  r.die3bmp = in.PictureName("die3bmp");
  r.transparent = in.Color("transparentcolor");
  return r;
}

// The four pictures of a model: walk, then deaths 1..3.
struct PictureSlot {
  std::string target;  // "pl1walk", "pl1die1", ...
  std::string file;
  int width, height;
};

std::vector<PictureSlot> PictureSlots(int number, const ModelRecord& r) {
  const std::string p = "pl" + std::to_string(number);
  return {{p + "walk", r.walkbmp, r.walkx, r.walky},
          {p + "die1", r.die1bmp, r.die1x, r.die1y},
          {p + "die2", r.die2bmp, r.die2x, r.die2y},
          {p + "die3", r.die3bmp, r.die3x, r.die3y}};
}

bool LoadPictureInto(const std::string& folder, const std::string& file, platform::Picture* out,
                     std::string* fault) {
  if (!platform::IsNameInsideFolder(file, /*subfolders=*/true)) {
    *fault = platform::Cp1251("недопустимое имя рисунка ") + file;
    return false;
  }
  const std::string path = platform::FindRegularFileNoCase(folder, file);
  if (path.empty()) {
    *fault = platform::Cp1251("нет такого файла ") + file;
    return false;
  }
  if (!out->LoadFile(path)) {
    *fault = platform::Cp1251("не читается рисунок ") + file;
    return false;
  }
  return true;
}

void CommitPicture(platform::Picture& target, const platform::Picture& loaded, int width,
                   int height, platform::ColorRef transparent) {
  target.SetImage(loaded.Width(), loaded.Height(), loaded.Source());
  target.SetPatternSize(width, height);
  target.SetTransparentColor(transparent);
  target.Restore();
}

void LoadWaves(game::TGameform& g, int number, const std::string& folder) {
  const std::string prefix = "p" + std::to_string(number);
  for (int k = 0; k < 7; ++k) {
    const std::string path = platform::FindRegularFileNoCase(folder, kWaveFiles[k]);
    if (path.empty()) {
      g.AddConsoleLine(platform::Cp1251(" Нет такого файла: ") + kWaveFiles[k]);
      g.RequestQuit();
      continue;
    }
    platform::Sound* sound = g.snd.Find(prefix + kSoundSuffixes[k]);
    if (sound && !sound->LoadFile(path))
      g.AddConsoleLine(platform::Cp1251(" Не читается файл: ") + kWaveFiles[k]);
  }
  g.snd.Restore();
}

}  // namespace

void SplitModelEntry(const std::string& entry, std::string* folder, std::string* name) {
  const size_t dash = entry.find('-');
  if (dash == std::string::npos) {
    *folder = "";
    *name = entry;
    return;
  }
  *folder = entry.substr(0, dash);
  const size_t next = entry.find('-', dash + 1);
  *name = entry.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
}

void ListModels(game::TGameform& g) {
  g.ModelList.clear();
  for (const std::string& folder : paths::ListFolders(g.folders, "models")) {
    for (const std::string& file : paths::ListFiles(g.folders, "models/" + folder, "kmd"))
      g.ModelList.push_back(folder + "-" + file.substr(0, file.find('.')));
  }
}

bool LoadModel(game::TGameform& g, int number, int index) {
  if (number != 1 && number != 2) return false;
  if (index < 0 || index >= static_cast<int>(g.ModelList.size())) return false;

  std::string folder_name, model_name;
  SplitModelEntry(g.ModelList[index], &folder_name, &model_name);
  const std::string shown = "models/" + folder_name + "/" + model_name + ".kmd";
  auto report = [&](const std::string& fault) {
    g.AddConsoleLine(shown + ": " + fault);
    return false;
  };
  if (!platform::IsNameInsideFolder(folder_name, false) ||
      !platform::IsNameInsideFolder(model_name, false))
    return report(platform::Cp1251("недопустимое имя модели"));

  std::string kmd;
  const std::string folder = ModelFolder(g, folder_name, model_name + ".kmd", &kmd);
  std::string text;
  if (kmd.empty() || !platform::ReadRegularFile(kmd, kMaxDescriptionBytes, &text))
    return report(platform::Cp1251("нет такого файла"));

  DescriptionReader reader(text);
  ModelRecord record = ReadRecord(reader);
  if (!reader.ok()) return report(reader.fault());

  const std::vector<PictureSlot> slots = PictureSlots(number, record);
  std::vector<platform::Picture> loaded(slots.size());
  for (size_t k = 0; k < slots.size(); ++k) {
    std::string fault;
    if (!LoadPictureInto(folder, slots[k].file, &loaded[k], &fault)) return report(fault);
    if (!g.images.Find(slots[k].target))
      return report(platform::Cp1251("нет рисунка ") + slots[k].target);
  }

  record.index = index;
  g.models[number] = record;
  for (size_t k = 0; k < slots.size(); ++k)
    CommitPicture(*g.images.Find(slots[k].target), loaded[k], slots[k].width, slots[k].height,
                  record.transparent);
  LoadWaves(g, number, folder);
  return true;
}

}  // namespace world
