// A profile (INI) file read by the rules of the Windows profile reader,
// which the game's model files (.kmd) are written for and by hand:
// - lines end at LF or CR; spaces and tabs around a line, a key and a value
//   do not count, so an indented line is an ordinary key;
// - "[name]" starts a section; a line starting with ';' is a comment;
// - "key=value" splits at the first '='; a line without one is a key with
//   an empty value;
// - section and key names ignore ASCII letter case; of two sections, or two
//   keys in one section, with equal names the first wins;
// - a value wrapped in a pair of double (or single) quotes loses them.
// Unlike common INI libraries there are no continuation lines, no ':'
// separator, no '#' comments and no comments after a value.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class ProfileFile {
 public:
  explicit ProfileFile(const std::string& text);

  // GetPrivateProfileString: false when the section or the key is missing.
  bool Read(const std::string& section, const std::string& key, std::string* value) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  std::vector<Section> sections_;
};

// StrToInt of the Windows toolkit: leading spaces, an optional sign, then
// decimal digits, or hexadecimal ones after "$", "x" or "0x"; nothing may
// follow.  Eight hexadecimal digits wrap into the negative numbers
// ("$FFFFFFFF" is -1); a decimal number must fit 32 bits.
bool StrToInt(const std::string& text, int32_t* value);

}  // namespace platform
