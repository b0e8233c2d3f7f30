// ExecuteLine and exec: the echo, the history, the command table, and the
// scripts that feed lines back through the same entry.
#include "console/interpreter.h"

#include <algorithm>

#include "console/command_words.h"
#include "console/commands.h"
#include "console/edit_state.h"
#include "console/plural.h"
#include "game/gameform.h"
#include "paths/paths.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"

namespace console {

namespace {

// A script is typed by hand: a few kilobytes.  A larger file is not one.
constexpr uint64_t kMaxScriptBytes = 4 << 20;
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

void ReportTooDeep(game::TGameform& g, const std::string& name) {
  g.AddConsoleLine("exec " + name + ": " +
                   platform::Cp1251("слишком глубокая вложенность скриптов (больше ") +
                   std::to_string(kMaxScriptDepth) + platform::Cp1251("), скрипт не выполнен"));
}

void ReportTooLong(game::TGameform& g, const std::string& name) {
  g.AddConsoleLine("exec " + name + ": " + platform::Cp1251("скрипты выполнили больше ") +
                   Count(kMaxScriptLines, "строки", "строк", "строк") +
                   platform::Cp1251(", выполнение скриптов остановлено"));
}

}  // namespace

void ExecuteLine(game::TGameform& g, const std::string& line) {
  const CommandWords words = CutWords(line);
  const std::string text = NormalizedText(words);
  g.console.AddLine("]" + text);
  EditState& edit = EditOf(g);
  edit.CommandHistory.push_back(text);
  edit.HistoryIndex = static_cast<int>(edit.CommandHistory.size()) - 1;
  RunCommands(g, words);
  EditOf(g).InputLine = "]";
}

void ExecuteLineQuietly(game::TGameform& g, const std::string& line) {
  const uint64_t shown = g.console.TotalLines();
  RunCommands(g, CutWords(line));
  // The lines it added are the newest; counted, not indexed, since the log
  // may have let older lines go meanwhile.
  std::vector<std::string>& lines = g.console.ConsoleLines;
  const uint64_t added = g.console.TotalLines() - shown;
  lines.resize(lines.size() - std::min<uint64_t>(added, lines.size()));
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

void RunScript(game::TGameform& g, const std::string& name) {
  // Scripts live in baseru/ itself; a name that could reach elsewhere is
  // treated like a missing file.
  if (!platform::IsNameInsideFolder(name, /*subfolders=*/false)) return;
  std::string path;
  for (const std::string& root : paths::ReadRoots(g.folders))
    if (path.empty()) path = platform::FindRegularFileNoCase(root, name + ".cfg");
  std::string text;
  if (path.empty() || !platform::ReadRegularFile(path, kMaxScriptBytes, &text)) return;
  game::ConsoleState& console = g.console;
  if (console.exec_depth >= kMaxScriptDepth) {
    ReportTooDeep(g, name);
    return;
  }
  // Editors save UTF-8 today; the game's texts are Windows-1251, the
  // script's own form before.  The whole file is judged at once, so a
  // Windows-1251 script never passes for UTF-8 line by line; a byte-order
  // mark only says the file is UTF-8.
  if (text.rfind(kUtf8Mark, 0) == 0) text.erase(0, sizeof kUtf8Mark - 1);
  // The lines are copied first, so an inner exec cannot disturb them and
  // the script continues with its own next line afterwards.
  const std::vector<std::string> lines = SplitScriptLines(platform::Utf8OrCp1251ToCp1251(text));
  ++console.exec_depth;
  for (const std::string& line : lines) {
    if (console.scripts_abandoned) break;
    if (++console.script_lines > kMaxScriptLines) {
      ReportTooLong(g, name);
      console.scripts_abandoned = true;
      break;
    }
    ExecuteLine(g, "]" + line);
  }
  --console.exec_depth;
  if (console.exec_depth == 0) {
    console.scripts_abandoned = false;
    console.script_lines = 0;
  }
}

void InstallHooks(game::TGameform& g) {
  g.hooks.run_console_line = ExecuteLine;
  g.hooks.run_console_line_quietly = ExecuteLineQuietly;
}

}  // namespace console
