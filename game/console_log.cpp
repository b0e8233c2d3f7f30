// The console log's bound: the oldest lines leave memory for a temporary
// file, from which conlog.txt is written whole.
#include "game/gameform.h"

namespace game {

namespace {

// Lines are let go in batches, so the vector is not shifted on every line.
constexpr size_t kSpillBatch = 250;

std::shared_ptr<std::FILE> OpenSpill() {
  // An anonymous file: nothing is left behind, whatever way the game ends.
  std::FILE* file = std::tmpfile();
  if (!file) return nullptr;
  return std::shared_ptr<std::FILE>(file, [](std::FILE* f) { std::fclose(f); });
}

}  // namespace

void ConsoleState::AddLine(std::string line_cp1251) {
  ConsoleLines.push_back(std::move(line_cp1251));
  if (ConsoleLines.size() < kKeptConsoleLines + kSpillBatch) return;
  if (!spill) spill = OpenSpill();
  // Without a temporary file the lines stay in memory: the log loses none.
  if (!spill) return;
  const size_t let_go = ConsoleLines.size() - kKeptConsoleLines;
  std::string text;
  for (size_t i = 0; i < let_go; ++i) text += ConsoleLines[i] + "\r\n";
  if (std::fwrite(text.data(), 1, text.size(), spill.get()) != text.size()) return;
  ConsoleLines.erase(ConsoleLines.begin(), ConsoleLines.begin() + static_cast<ptrdiff_t>(let_go));
  spilled_lines += let_go;
}

std::string ConsoleState::SpilledText() const {
  std::string text;
  if (!spill) return text;
  std::FILE* file = spill.get();
  std::fflush(file);
  std::rewind(file);
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fseek(file, 0, SEEK_END);
  return text;
}

}  // namespace game
