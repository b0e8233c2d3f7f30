// A number before a Russian noun: "1 кадр", "2 кадра", "5 кадров",
// "21 кадр", "11 кадров".  Every text that puts a count before a noun (the
// console's lines, network play's status) says it through Count, so the
// noun always agrees with the number.
#pragma once

#include <cstdint>
#include <string>

namespace console {

// The noun's form for n: one (1, 21, 101...), few (2-4, 22-24...) or many
// (0, 5-20, 11-14, 25...); the forms are UTF-8 literals.
inline const char* PluralForm(int64_t n, const char* one, const char* few, const char* many) {
  const int64_t last_two = (n < 0 ? -n : n) % 100, last = last_two % 10;
  if (last_two >= 11 && last_two <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

// "<n> <noun>" in Windows-1251, as the game keeps its texts.
std::string Count(int64_t n, const char* one, const char* few, const char* many);

}  // namespace console
