// Windows-1251 <-> UTF-8 through iconv.
//
// Bytes that have no counterpart in the target encoding become '?', so a
// conversion never fails and never drops the rest of the text.
#include "platform/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

// Length of the UTF-8 sequence that starts with lead byte c (1 for a stray
// continuation byte, so the bad byte alone is skipped).
size_t Utf8SequenceLength(unsigned char c) {
  if (c >= 0xF8) return 1;  // never a lead byte
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Convert(const std::string& text, const char* to, const char* from, bool from_utf8) {
  // ASCII reads the same in both: no converter for it (the HUD's texts).
  if (IsAscii(text)) return text;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out;
  out.reserve(text.size() * 2);
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char buffer[512];
  while (in_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof(buffer);
    size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, dst - buffer);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or a truncated sequence at the end (EINVAL): replace and go on.
    // From UTF-8, the bad lead byte goes with its continuation bytes only.
    const size_t length = from_utf8 ? Utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
    size_t skip = 1;
    while (skip < length && skip < in_left &&
           (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) {
      ++skip;
    }
    out.push_back('?');
    in += skip;
    in_left -= skip;
  }
  iconv_close(cd);
  return out;
}

bool IsValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = Utf8SequenceLength(lead);
    if ((lead >= 0x80 && lead < 0xC2) || lead >= 0xF5 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

std::string Utf8OrCp1251ToCp1251(const std::string& text) {
  return !IsAscii(text) && IsValidUtf8(text) ? Utf8ToCp1251(text) : text;
}

std::string FileNameForDisplay(const std::string& name) { return Utf8OrCp1251ToCp1251(name); }

std::string Utf8ToCp1251(const std::string& utf8) { return Convert(utf8, "CP1251", "UTF-8", true); }

std::string Cp1251ToUtf8(const std::string& cp1251) {
  return Convert(cp1251, "UTF-8", "CP1251", false);
}

}  // namespace platform
