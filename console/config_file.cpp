// config.cfg and conlog.txt, written at shutdown.
//
// Both files are written next to their final place under a temporary name
// and renamed over the old file only when every byte is out, so a crash or
// a full disk leaves the previous file whole.
#include "console/config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "app/gameform1.h"
#include "console/commands.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "platform/text_codec.h"

namespace console {

namespace {

struct SavedBind {
  int state;
  const char* action;
};

// Lines 1..12 of the script, in the order it has always kept them.
constexpr SavedBind kSavedBinds[] = {
    {kP1Forward, "p1goforward"}, {kP1Back, "p1goback"},
    {kP1TurnLeft, "p1turnleft"}, {kP1TurnRight, "p1turnright"},
    {kP1Fire, "p1fire"},         {kP1ChangeWeapon, "p1changeweapon"},
    {kP2StepLeft, "p2stepleft"}, {kP2StepRight, "p2stepright"},
    {kP2Forward, "p2goforward"}, {kP2Back, "p2goback"},
    {kP1StepLeft, "p1stepleft"}, {kP1StepRight, "p1stepright"},
};

std::string SystemError() { return std::strerror(errno); }

// Pushes the file's bytes to the disk, where the platform allows it.
bool SyncToDisk(std::FILE* file) {
#if defined(__unix__) || defined(__APPLE__)
  return fsync(fileno(file)) == 0;
#else
  (void)file;
  return true;
#endif
}

bool WriteLines(std::FILE* file, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
    if (std::fwrite("\r\n", 1, 2, file) != 2) return false;
  }
  return std::fflush(file) == 0 && SyncToDisk(file);
}

void ReportFailure(app::TGameform& g, const std::string& path, const std::string& error) {
  std::cerr << "klatsboy: cannot write " << path << ": " << error << std::endl;
  g.AddConsoleLine(platform::Cp1251("Не удалось записать ") + path + ": " + error);
}

// One file where the player's files go (the home folder is made on the
// first write); a failure is reported and the rest goes on.
void SaveLines(app::TGameform& g, const std::string& relative,
               const std::vector<std::string>& lines) {
  const std::string path = g.WritePath(relative);
  std::string error;
  if (!paths::PrepareWrite(g.folders, path, &error) || !WriteTextFile(path, lines, &error))
    ReportFailure(g, path, error);
}

}  // namespace

std::vector<std::string> BuildConfigScript(app::TGameform& g) {
  std::vector<std::string> lines;
  for (const SavedBind& bind : kSavedBinds) {
    lines.push_back("bind " + KeyName(g.KeyAssignment[bind.state][0]) + " " + bind.action);
  }
  for (std::string& line : SavedSettingLines(g)) lines.push_back(std::move(line));
  return lines;
}

bool WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                   std::string* error) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    if (error) *error = SystemError();
    return false;
  }
  bool written = WriteLines(file, lines);
  std::string why = written ? std::string() : SystemError();
  if (std::fclose(file) != 0 && written) {
    written = false;
    why = SystemError();
  }
  std::error_code code;
  if (written) {
    std::filesystem::rename(temporary, path, code);
    if (code) {
      written = false;
      why = code.message();
    }
  }
  if (!written) {
    std::filesystem::remove(temporary, code);
    if (error) *error = why;
  }
  return written;
}

void SaveConfigAndLog(app::TGameform& g) {
  ExecuteLine(g, "astoprecord");
  g.console.ScriptLines = BuildConfigScript(g);
  SaveLines(g, "config.cfg", g.console.ScriptLines);
  SaveLines(g, "conlog.txt", g.console.ConsoleLines);
}

}  // namespace console
