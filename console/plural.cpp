/*
 * Formats a count for display: digits, a space, then PluralForm's noun re-encoded for the game.
 */
#include "console/plural.h"

#include "platform/text_codec.h"

namespace console {

std::string Count(int64_t n, const char* one, const char* few, const char* many) {
  return std::to_string(n) + " " + platform::Cp1251(PluralForm(n, one, few, many));
}

}  // namespace console
