// ExecuteLine and exec: the echo, the history, the command table, and the
// scripts that feed lines back through the same entry.
#include "console/interpreter.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/gameform1.h"
#include "console/command_words.h"
#include "console/commands.h"
#include "platform/text_codec.h"

namespace console {

namespace {

// Scripts live in baseru/ itself; a name that could reach elsewhere is
// treated like a missing file.
bool IsPlainScriptName(const std::string& name) {
  return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
         name.find("..") == std::string::npos;
}

bool ReadRegularFile(const std::string& path, std::string* text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void ReportTooDeep(app::TGameform& g, const std::string& name) {
  g.AddConsoleLine(
      "exec " + name + ": " + platform::Cp1251("слишком глубокая вложенность скриптов (больше ") +
      std::to_string(kMaxScriptDepth) + platform::Cp1251("), выполнение скриптов остановлено"));
}

}  // namespace

void ExecuteLine(app::TGameform& g, const std::string& line) {
  const CommandWords words = CutWords(line);
  const std::string text = NormalizedText(words);
  app::ConsoleState& console = g.console;
  console.ConsoleLines.push_back("]" + text);
  console.CommandHistory.push_back(text);
  console.HistoryIndex = static_cast<int>(console.CommandHistory.size()) - 1;
  RunCommands(g, words);
  console.InputLine = "]";
}

std::vector<std::string> SplitScriptLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

void RunScript(app::TGameform& g, const std::string& name) {
  if (!IsPlainScriptName(name)) return;
  std::string text;
  if (!ReadRegularFile(g.DataPath(name + ".cfg"), &text)) return;
  app::ConsoleState& console = g.console;
  if (console.exec_depth >= kMaxScriptDepth) {
    // A script that runs itself would otherwise grow without end (and one
    // that runs itself twice, exponentially): stop the whole chain.
    ReportTooDeep(g, name);
    console.scripts_abandoned = true;
    return;
  }
  // The lines are copied first, so an inner exec cannot disturb them and
  // the script continues with its own next line afterwards.
  const std::vector<std::string> lines = SplitScriptLines(text);
  ++console.exec_depth;
  for (const std::string& line : lines) {
    if (console.scripts_abandoned) break;
    ExecuteLine(g, "]" + line);
  }
  --console.exec_depth;
  if (console.exec_depth == 0) console.scripts_abandoned = false;
}

}  // namespace console
