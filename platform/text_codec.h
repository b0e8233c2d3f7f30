// Windows-1251, the code page of every text the game reads, writes or shows.
//
// Sources are UTF-8; game texts are kept as Windows-1251 bytes.  Use
// Cp1251("...") for Russian literals in code.
#pragma once

#include <string>

namespace platform {

std::string Utf8ToCp1251(const std::string& utf8);
std::string Cp1251ToUtf8(const std::string& cp1251);
inline std::string Cp1251(const char* utf8) { return Utf8ToCp1251(utf8); }

// A text that is either UTF-8 or Windows-1251 (a script the player
// wrote, a file name) as Windows-1251: valid UTF-8 with letters beyond
// ASCII is converted (a character Windows-1251 lacks becomes '?'); any
// other text is taken for Windows-1251 already and kept as it is.
std::string Utf8OrCp1251ToCp1251(const std::string& text);

// A file name as the game shows it.  Names on Linux are UTF-8 by custom,
// so a name is read as Utf8OrCp1251ToCp1251 reads a text (a name in
// Windows-1251 comes from files unpacked from a Windows archive).
std::string FileNameForDisplay(const std::string& name);

}  // namespace platform
