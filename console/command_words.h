// Cutting a console line into the words the commands read.
//
// Used by the interpreter and its command table only.  A line is cut at
// single spaces (two spaces in a row enclose an empty word); the first
// character is the prompt position and is never part of a word.  Words are
// plain byte strings: any byte, NUL included, is kept as it is.
#pragma once

#include <string>

namespace console {

struct CommandWords {
  std::string first;       // the command, lowered
  std::string second;      // the argument, lowered
  std::string third;       // lowered
  std::string raw_second;  // the argument as passed in (names keep their case)
};

// Only A..Z are lowered (or a..z raised); every other byte stays.
std::string LowerAscii(std::string text);
std::string UpperAscii(std::string text);

// The three words of a line; words past the third are ignored.
CommandWords CutWords(const std::string& line);

// The first word, then the second and third when not empty, joined by
// single spaces: the echo and the history entry of the line.
std::string NormalizedText(const CommandWords& words);

}  // namespace console
