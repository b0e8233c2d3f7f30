// The kbtool subcommands; each gets the arguments after its name and
// returns the exit status (2 for a usage error).
#pragma once

#include <string>
#include <vector>

namespace kbtool {

int RunCommand(const std::vector<std::string>& args);    // run_command.cpp
int MapCommand(const std::vector<std::string>& args);    // map_command.cpp
int DemoCommand(const std::vector<std::string>& args);   // demo_command.cpp
int VideoCommand(const std::vector<std::string>& args);  // demo_video.cpp, "demo video"
int SheetCommand(const std::vector<std::string>& args);  // dx_commands.cpp
int DxCommand(const std::vector<std::string>& args);     // dx_commands.cpp
int SoakCommand(const std::vector<std::string>& args);   // soak_command.cpp

// A bad input file: "kbtool: <file>: <reason>" on standard error; returns
// the exit status 1.
int InputError(const std::string& file, const std::string& reason);

// The folder holding baseru/ that the replaying commands (demo run, demo
// video) and the soak read by default: beside kbtool in a build or
// portable folder, else the installed <prefix>/share/klatsboy.  They never
// write there.  (run finds its folders as the game does, home included.)
std::string DefaultDataDir();

}  // namespace kbtool
