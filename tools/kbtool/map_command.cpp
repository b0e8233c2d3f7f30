// kbtool map: builds a .kmp from an indexed PNG and a text description, and
// exports a .kmp back to the two sources.
//
//   kbtool map build <picture.png> <map.txt> -o <out.kmp>
//   kbtool map export <in.kmp> -o <dir>     (writes <dir>/<name>.png, .txt)
//   kbtool map check <in.kmp>               (prints every problem)
//
// Exit status 0 on success, 1 for bad input (or a problem found by check),
// 2 for a usage error.  build writes the map even when the checker finds
// problems; it prints them as warnings.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/world/map.h"
#include "game/world/map_check.h"
#include "game/world/map_text.h"
#include "platform/file_access.h"
#include "tools/kbtool/commands.h"
#include "tools/kbtool/map_png.h"

namespace kbtool {

namespace {

constexpr int kUsage = 2;
// The largest .kmp: every block and a 1280x960 picture.
constexpr uint64_t kMaxKmpBytes = world::kKmpHeaderSize + world::kKmpPlacementSize +
                                  world::kKmpRouteSize + world::kKmpPaletteSize + 1280 * 960;
// A map description is a page of text.
constexpr uint64_t kMaxMapTextBytes = 1 << 20;

int Usage() {
  std::fprintf(stderr,
               "usage: kbtool map build <picture.png> <map.txt> -o <out.kmp>\n"
               "       kbtool map export <in.kmp> -o <dir>\n"
               "       kbtool map check <in.kmp>\n");
  return kUsage;
}

int Write(const std::string& path, const std::string& bytes) {
  std::string error;
  if (!platform::WriteFileAtomically(path, bytes, &error)) return InputError(path, error);
  return 0;
}

// Splits "<a> <b> -o <out>" style arguments: positional ones and the -o value.
bool SplitArgs(const std::vector<std::string>& args, size_t positional,
               std::vector<std::string>* inputs, std::string* output) {
  for (size_t k = 1; k < args.size(); ++k) {
    if (args[k] == "-o") {
      if (k + 1 >= args.size() || !output->empty()) return false;
      *output = args[++k];
    } else {
      inputs->push_back(args[k]);
    }
  }
  return inputs->size() == positional && !output->empty();
}

// "dir/name.kmp" -> "name".
std::string StemOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// One line a problem: "<file>: <prefix><what>".
void PrintProblems(const std::vector<world::MapProblem>& problems, const std::string& path,
                   const char* prefix) {
  for (const world::MapProblem& p : problems)
    std::fprintf(stderr, "kbtool map: %s: %s%s\n", path.c_str(), prefix, p.what.c_str());
}

int Build(const std::string& png_path, const std::string& text_path, const std::string& out_path) {
  world::MapImage image;
  std::string error;
  if (!ReadIndexedPng(png_path, &image, &error)) return InputError(png_path, error);
  std::string text;
  if (!platform::ReadRegularFile(text_path, kMaxMapTextBytes, &text, &error))
    return InputError(text_path, error);
  world::MapText map;
  if (!world::ParseMapText(text, &map, &error)) return InputError(text_path, error);
  std::vector<uint8_t> file;
  if (!world::EncodeKmp(map, image, &file, &error)) return InputError(png_path, error);
  if (const int status = Write(out_path, std::string(file.begin(), file.end()))) return status;
  PrintProblems(world::CheckMapFile(file), out_path, "warning: ");
  return 0;
}

int Check(const std::string& kmp_path) {
  std::vector<uint8_t> file;
  std::string error;
  if (!platform::ReadRegularFile(kmp_path, kMaxKmpBytes, &file, &error))
    return InputError(kmp_path, error);
  const std::vector<world::MapProblem> problems = world::CheckMapFile(file);
  PrintProblems(problems, kmp_path, "");
  return problems.empty() ? 0 : 1;
}

int Export(const std::string& kmp_path, const std::string& dir) {
  std::vector<uint8_t> file;
  std::string error;
  if (!platform::ReadRegularFile(kmp_path, kMaxKmpBytes, &file, &error))
    return InputError(kmp_path, error);
  world::MapText map;
  world::MapImage image;
  if (!world::DecodeKmp(file, &map, &image, &error)) return InputError(kmp_path, error);
  // The folder is made as the user named it, as other tools' -o does.
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  if (made) return InputError(dir, made.message());
  const std::string base = dir + "/" + StemOf(kmp_path);
  if (!WriteIndexedPng(base + ".png", image, &error)) return InputError(base + ".png", error);
  return Write(base + ".txt", world::WriteMapText(map));
}

}  // namespace

int MapCommand(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  std::vector<std::string> inputs;
  std::string output;
  if (args[0] == "build") {
    if (!SplitArgs(args, 2, &inputs, &output)) return Usage();
    return Build(inputs[0], inputs[1], output);
  }
  if (args[0] == "export") {
    if (!SplitArgs(args, 1, &inputs, &output)) return Usage();
    return Export(inputs[0], output);
  }
  if (args[0] == "check") {
    if (args.size() != 2) return Usage();
    return Check(args[1]);
  }
  return Usage();
}

}  // namespace kbtool
