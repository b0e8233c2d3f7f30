// config.cfg and conlog.txt, written at shutdown.
//
// Both files are written through platform::WriteFileAtomically: a crash,
// a full disk or a link planted beside them leaves the previous file whole
// and every file outside the folder untouched.
#include "console/config_file.h"

#include <iostream>

#include "console/commands.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "game/gameform.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"

namespace console {

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void ReportFailure(game::TGameform& g, const std::string& path, const std::string& error) {
  std::cerr << "klatsboy: cannot write " << path << ": " << error << std::endl;
  g.AddConsoleLine(platform::Cp1251("Не удалось записать ") + path + ": " + error);
}

// One file where the player's files go (the home folder is made on the
// first write); a failure is reported and the rest goes on.
void SaveText(game::TGameform& g, const std::string& relative, const std::string& text) {
  const std::string path = g.WritePath(relative);
  std::string error;
  if (!paths::PrepareWrite(g.folders, path, &error) ||
      !platform::WriteFileAtomically(path, text, &error))
    ReportFailure(g, path, error);
}

}  // namespace

std::vector<std::string> BuildConfigScript(game::TGameform& g) {
  std::vector<std::string> lines = SavedBindLines(g);
  for (std::string& line : SavedSettingLines(g)) lines.push_back(std::move(line));
  return lines;
}

bool WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                   std::string* error) {
  return platform::WriteFileAtomically(path, Joined(lines), error);
}

void SaveConfigAndLog(game::TGameform& g) {
  ExecuteLine(g, "astoprecord");
  SaveSettingsAndLog(g);
}

void SaveSettingsAndLog(game::TGameform& g) {
  g.console.ScriptLines = BuildConfigScript(g);
  // Only a start-up that ran config.cfg may replace it: one that failed
  // earlier holds the defaults, not the user's settings.
  if (g.console.config_script_ran) SaveText(g, "config.cfg", Joined(g.console.ScriptLines));
  // The log's older lines wait in its spill file; the file gets them all.
  SaveText(g, "conlog.txt", g.console.SpilledText() + Joined(g.console.ConsoleLines));
}

}  // namespace console
