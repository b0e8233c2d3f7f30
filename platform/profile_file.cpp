// ProfileFile and StrToInt: the Windows rules, kept exactly, since model
// files written for the game rely on them.
#include "platform/profile_file.h"

namespace platform {

namespace {

// Line feed is not listed because the constructor has already split the text there.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string Trimmed(const std::string& text, size_t begin, size_t end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds only A to Z; other bytes must match exactly.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (LowerAscii(a[k]) != LowerAscii(b[k])) return false;
  return true;
}

// Strips one matching pair only, so "'a'" in double quotes keeps its single quotes, and a lone
// quote stays.
std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

ProfileFile::ProfileFile(const std::string& text) {
  Section* current = nullptr;  // keys before the first section belong to none
  size_t start = 0;
  // The last line sets start to size + 1, which ends the loop; a CR LF pair just yields an extra
  // empty line, skipped below.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text, start, end);
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    // The last bracket closes the name: "[a]b] x" opens section "a]b" and drops the rest. With no
    // bracket, the line is read as a key.
    const size_t close = line.rfind(']');
    if (line[0] == '[' && close != std::string::npos && close > 0) {
      sections_.push_back({line.substr(1, close - 1), {}});
      current = &sections_.back();
      continue;
    }
    if (!current) continue;
    // Splits at the first sign, so "a=b=c" gives key "a" and value "b=c".
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
      current->keys.emplace_back(line, "");
    else
      current->keys.emplace_back(Trimmed(line, 0, equals), Trimmed(line, equals + 1, line.size()));
  }
}

bool ProfileFile::Read(const std::string& section, const std::string& key,
                       std::string* value) const {
  for (const Section& s : sections_) {
    if (!EqualNoCase(s.name, section)) continue;
    for (const auto& entry : s.keys) {
      // The first of duplicate keys wins; on failure *value is left untouched.
      if (EqualNoCase(entry.first, key)) {
        *value = Unquoted(entry.second);
        return true;
      }
    }
    return false;  // only the first section of a name is looked at
  }
  return false;
}

bool StrToInt(const std::string& text, int32_t* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Nothing but spaces, a sign or a prefix, such as "-" or "$", is no number.
  if (i == text.size()) return false;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit =
        hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Checked after each digit, so the next multiplication by 16 cannot overflow 64 bits.
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  // Decimals must fit the signed range, while hex may fill all 32 bits: "$FFFFFFFF" becomes -1.
  if (!hex && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
  // Negating unsigned avoids signed overflow for "-2147483648", where 0 - 0x80000000 wraps to
  // 0x80000000.
  const uint32_t bits = static_cast<uint32_t>(magnitude);
  *value = static_cast<int32_t>(negative ? 0u - bits : bits);
  return true;
}

}  // namespace platform
