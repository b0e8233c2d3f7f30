#include "console/command_words.h"

#include <cstddef>

namespace console {

namespace {

// The text from `start` up to the next space (or the end); `next` is then
// the position after that space, or npos when the text ended.
std::string WordAt(const std::string& text, size_t start, size_t* next) {
  if (start == std::string::npos || start > text.size()) {
    *next = std::string::npos;
    return std::string();
  }
  const size_t space = text.find(' ', start);
  if (space == std::string::npos) {
    *next = std::string::npos;
    return text.substr(start);
  }
  *next = space + 1;
  return text.substr(start, space - start);
}

struct Words3 {
  std::string first, second, third;
};

Words3 ThreeWords(const std::string& line) {
  Words3 words;
  size_t next = 0;
  words.first = WordAt(line, 1, &next);
  words.second = WordAt(line, next, &next);
  words.third = WordAt(line, next, &next);
  return words;
}

}  // namespace

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

CommandWords CutWords(const std::string& line) {
  // Lowering keeps every byte in place, so the raw words sit where the
  // lowered ones do.
  const Words3 lowered = ThreeWords(LowerAscii(line));
  CommandWords words;
  words.first = lowered.first;
  words.second = lowered.second;
  words.third = lowered.third;
  words.raw_second = ThreeWords(line).second;
  return words;
}

std::string NormalizedText(const CommandWords& words) {
  std::string text = words.first;
  if (!words.second.empty()) text += " " + words.second;
  if (!words.third.empty()) text += " " + words.third;
  return text;
}

}  // namespace console
