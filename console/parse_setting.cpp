// ParseSetting: the forgiving number reader of every numeric setting.  It
// never fails: any byte that is not a digit counts as a 0 digit in its
// place, and the result is clamped to the setting's range.
#include <cstdint>
#include <string>

#include "console/interpreter.h"

namespace console {

namespace {

// Past this many characters a text reads as 0, unclamped; 18 digits cannot
// overflow the 64-bit sum.
constexpr size_t kMaxDigits = 18;

int64_t DigitValue(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

}  // namespace

int32_t ParseSetting(const std::string& text, int32_t low, int32_t high) {
  if (text.size() > kMaxDigits) return 0;
  int64_t value = 0;
  for (char c : text) value = value * 10 + DigitValue(c);
  if (text.size() >= 2 && text[0] == '-') value = -value;
  if (value < low) value = low;
  if (value > high) value = high;
  return static_cast<int32_t>(value);
}

}  // namespace console
