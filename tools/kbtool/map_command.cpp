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
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/kbtool/commands.h"
#include "tools/kbtool/map_png.h"
#include "world/map_check.h"
#include "world/map_text.h"

namespace kbtool {

namespace {

constexpr int kBadInput = 1, kUsage = 2;

int Usage() {
  std::fprintf(stderr,
               "usage: kbtool map build <picture.png> <map.txt> -o <out.kmp>\n"
               "       kbtool map export <in.kmp> -o <dir>\n"
               "       kbtool map check <in.kmp>\n");
  return kUsage;
}

int Error(const std::string& message) {
  std::fprintf(stderr, "kbtool map: %s\n", message.c_str());
  return kBadInput;
}

bool ReadWholeFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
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
  if (!ReadIndexedPng(png_path, &image, &error)) return Error(error);
  std::string text;
  if (!ReadWholeFile(text_path, &text)) return Error("cannot read " + text_path);
  world::MapText map;
  if (!world::ParseMapText(text, &map, &error)) return Error(text_path + ": " + error);
  std::vector<uint8_t> file;
  if (!world::EncodeKmp(map, image, &file, &error)) return Error(png_path + ": " + error);
  if (!WriteWholeFile(out_path, file.data(), file.size())) return Error("cannot write " + out_path);
  PrintProblems(world::CheckMapFile(file), out_path, "warning: ");
  return 0;
}

int Check(const std::string& kmp_path) {
  std::string bytes;
  if (!ReadWholeFile(kmp_path, &bytes)) return Error("cannot read " + kmp_path);
  const std::vector<world::MapProblem> problems =
      world::CheckMapFile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  PrintProblems(problems, kmp_path, "");
  return problems.empty() ? 0 : kBadInput;
}

int Export(const std::string& kmp_path, const std::string& dir) {
  std::string bytes;
  if (!ReadWholeFile(kmp_path, &bytes)) return Error("cannot read " + kmp_path);
  const std::vector<uint8_t> file(bytes.begin(), bytes.end());
  world::MapText map;
  world::MapImage image;
  std::string error;
  if (!world::DecodeKmp(file, &map, &image, &error)) return Error(kmp_path + ": " + error);
  const std::string base = dir + "/" + StemOf(kmp_path);
  if (!WriteIndexedPng(base + ".png", image, &error)) return Error(error);
  const std::string text = world::WriteMapText(map);
  if (!WriteWholeFile(base + ".txt", text.data(), text.size()))
    return Error("cannot write " + base + ".txt");
  return 0;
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
