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

}  // namespace platform
