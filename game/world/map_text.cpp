// The map description text: tokenizer, parser and writer, and the .kmp
// assembly from a description and a picture.
#include "game/world/map_text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "platform/text_codec.h"

namespace world {

namespace {

// The quoted flag keeps "12" in quotes from passing as a number and a quoted word from passing as
// a statement name. An empty quoted text still makes a token.
struct Token {
  std::string text;  // a quoted token holds Windows-1251 bytes
  bool quoted = false;
};

// Thrown by the helpers and the parser, which do not have to know where they are in the text:
// ParseMapText catches it and puts the line number in front. It has no standard base class, so a
// handler must name this type.
class LineError {
 public:
  explicit LineError(std::string what) : what_(std::move(what)) {}
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

// Returns -1 for a character that is not a hex digit, which ReadQuoted uses to refuse a broken \x
// escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A run of UTF-8 text as Windows-1251; every character must exist there.
std::string ToCp1251(const std::string& utf8) {
  const std::string bytes = platform::Utf8ToCp1251(utf8);
  // Converting back and comparing finds any character that was dropped or replaced, whatever the
  // codec puts in its place.
  if (platform::Cp1251ToUtf8(bytes) != utf8)
    throw LineError("the title has a character that Windows-1251 does not have");
  return bytes;
}

// A quoted string starting at line[*pos] == '"'; leaves *pos after the
// closing quote.  Escapes: \" \\ and \xHH (one raw Windows-1251 byte).
std::string ReadQuoted(const std::string& line, size_t* pos) {
  // `run` collects plain UTF-8 text and `out` holds finished Windows-1251 bytes. They stay apart
  // because a raw \xHH byte must not go through the conversion.
  std::string out, run;
  size_t i = *pos + 1;
  for (;; ++i) {
    // Only one line is passed in, so a quoted text cannot run on into the next line.
    if (i >= line.size()) throw LineError("the closing quote is missing");
    const char c = line[i];
    if (c == '"') break;
    // Going byte by byte is enough for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so none can look like a quote or a backslash.
    if (c != '\\') {
      run += c;
      continue;
    }
    // The text before the escape is converted now, to keep the order: in "A\xC0" the A is
    // converted first and the byte 0xC0 is then added as it is.
    out += ToCp1251(run);
    run.clear();
    // A backslash at the very end of the line gives '\0' here, which matches no escape and ends in
    // the error below.
    const char e = i + 1 < line.size() ? line[i + 1] : '\0';
    if (e == '"' || e == '\\') {
      out += e;
      i += 1;
    } else if (e == 'x' && i + 3 < line.size() && HexDigit(line[i + 2]) >= 0 &&
               HexDigit(line[i + 3]) >= 0) {
      // \x41 gives 4 * 16 + 1 = 65. The length test in the condition has made sure that both
      // digits exist.
      out += static_cast<char>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3]));
      // Three steps here and one from the loop pass the four characters of \xHH.
      i += 3;
    } else {
      throw LineError("unknown escape in the quoted text (use \\\", \\\\ or \\xHH)");
    }
  }
  out += ToCp1251(run);
  *pos = i + 1;
  return out;
}

// Cuts a line at spaces and tabs and stops at a # outside quotes. A # inside quotes is kept, since
// ReadQuoted takes in the whole quoted text.
std::vector<Token> Tokenize(const std::string& line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // ReadQuoted moves i past the closing quote itself, so i is not advanced again here.
      tokens.push_back({ReadQuoted(line, &i), true});
    } else {
      // The current character is none of the stop characters, so the word has at least one
      // character and the outer loop moves on. A quote also ends a word, so title"x" gives two
      // tokens.
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '#' &&
             line[end] != '"')
        ++end;
      tokens.push_back({line.substr(i, end - i), false});
      i = end;
    }
  }
  return tokens;
}

// Accepts an optional minus and decimal digits, and then checks low..high, both included. The
// caller picks bounds that fit the type it casts to, so those casts lose nothing.
long long ParseNumber(const Token& token, const char* what, long long low, long long high) {
  const std::string& s = token.text;
  // Twelve characters have room for -2147483648, which takes eleven, and are too few to overflow
  // strtoll, so errno need not be looked at.
  bool ok = !token.quoted && !s.empty() && s.size() <= 12;
  size_t digits_from = (ok && s[0] == '-') ? 1 : 0;
  // Refuses a lone minus sign, where no digit follows.
  ok = ok && digits_from < s.size();
  // strtoll alone would accept leading spaces and a plus sign and would stop quietly at the first
  // bad character, so each character is checked beforehand.
  for (size_t k = digits_from; ok && k < s.size(); ++k) ok = s[k] >= '0' && s[k] <= '9';
  if (!ok) throw LineError(std::string(what) + " must be a whole number, not \"" + s + "\"");
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (v < low || v > high)
    throw LineError(std::string(what) + " " + s + " is outside " + std::to_string(low) + ".." +
                    std::to_string(high));
  return v;
}

// The full range of int32_t. Coordinates outside the picture are accepted here; the map checker is
// what reports them.
constexpr long long kMinCoord = -2147483647LL - 1, kMaxCoord = 2147483647LL;

// The parser's state across lines.
class TextParser {
 public:
  explicit TextParser(MapText* map) : map_(map) {}

  // Takes one line's tokens, of which there must be at least one. `line` counts from 1, since the
  // parser stores it and uses 0 for "not given yet".
  void Statement(const std::vector<Token>& t, int line) {
    // A quoted first token becomes an empty word, matches no statement and ends in the error
    // below.
    const std::string& word = t[0].quoted ? std::string() : t[0].text;
    if (word == "title") {
      Expect(t, 2, "title \"text\"");
      if (!t[1].quoted) throw LineError("the title must be in double quotes");
      // The limit counts Windows-1251 bytes, because the token is already converted: 200 Cyrillic
      // letters take 400 bytes in UTF-8 but pass as 200. The .kmp header keeps the length in one
      // byte.
      if (t[1].text.size() > 255) throw LineError("the title is longer than 255 bytes");
      Once(&title_line_, line, "title");
      map_->title = t[1].text;
    } else if (word == "empty") {
      Expect(t, 2, "empty <palette index>");
      Once(&empty_line_, line, "empty");
      map_->empty_index = static_cast<uint8_t>(ParseNumber(t[1], "the empty index", 0, 255));
    } else if (word == "background") {
      Expect(t, 2, "background <pattern>");
      Once(&background_line_, line, "background");
      map_->background = static_cast<uint8_t>(ParseNumber(t[1], "the background pattern", 0, 255));
    } else if (word == "item") {
      Item(t);
    } else if (word == "spawn") {
      Spawn(t, line);
    } else if (word == "route") {
      RoutePoint(t);
    } else if (word == "unused") {
      UnusedPoint(t, line);
    } else {
      throw LineError("unknown statement \"" + t[0].text +
                      "\" (expected title, empty, background, item, spawn, route or unused)");
    }
  }

  // Checks that need the whole text.
  void Finish() {
    // Only the spawn points are required. Without a title, empty or background line, the map keeps
    // what a fresh MapText holds, and a map without items or routes is accepted too.
    for (int s = 0; s < kSpawnPoints; ++s)
      if (spawn_lines_[s] == 0)
        throw LineError("end of file: spawn point " + std::to_string(s + 1) +
                        " is missing; give all ten");
  }

 private:
  static void Expect(const std::vector<Token>& t, size_t count, const char* form) {
    if (t.size() != count) throw LineError(std::string("expected: ") + form);
  }
  // `seen` holds the line where the statement was first given, or 0. The stored line goes into the
  // message about a second one.
  static void Once(int* seen, int line, const char* what) {
    if (*seen)
      throw LineError(std::string(what) + " is already given on line " + std::to_string(*seen));
    *seen = line;
  }

  void Item(const std::vector<Token>& t) {
    Expect(t, 4, "item <column 0..63> <row 0..47> <kind 1..255>");
    const int i = static_cast<int>(ParseNumber(t[1], "the column", 0, kItemColumns - 1));
    const int j = static_cast<int>(ParseNumber(t[2], "the row", 0, kItemRows - 1));
    // Kind 0 is refused because it marks an empty cell, and the test for a second item in the same
    // cell depends on that. Kinds above 29 are accepted although they have no name.
    const int kind = static_cast<int>(ParseNumber(t[3], "the kind", 1, 255));
    if (map_->items[i][j])
      throw LineError("cell " + t[1].text + " " + t[2].text + " already holds an item");
    map_->items[i][j] = static_cast<uint8_t>(kind);
  }

  // Spawn points may come in any order, as each line carries its own number. Finish finds the ones
  // still missing.
  void Spawn(const std::vector<Token>& t, int line) {
    Expect(t, 4, "spawn <number 1..10> <x> <y>");
    const int n = static_cast<int>(ParseNumber(t[1], "the spawn number", 1, kSpawnPoints));
    int* seen = &spawn_lines_[n - 1];
    if (*seen)
      throw LineError("spawn point " + t[1].text + " is already given on line " +
                      std::to_string(*seen));
    *seen = line;
    map_->spawns[n - 1].x = static_cast<int32_t>(ParseNumber(t[2], "x", kMinCoord, kMaxCoord));
    map_->spawns[n - 1].y = static_cast<int32_t>(ParseNumber(t[3], "y", kMinCoord, kMaxCoord));
  }

  // Adds the next point to its route, so the order of the lines is the order of the waypoints.
  // Lines of different routes may be mixed.
  void RoutePoint(const std::vector<Token>& t) {
    Expect(t, 4, "route <route 1..7> <x> <y>");
    const int r = static_cast<int>(ParseNumber(t[1], "the route", 1, kRoutes)) - 1;
    const int32_t x = static_cast<int32_t>(ParseNumber(t[2], "x", kMinCoord, kMaxCoord));
    const int32_t y = static_cast<int32_t>(ParseNumber(t[3], "y", kMinCoord, kMaxCoord));
    uint8_t& length = map_->routes.RouteLength[r];
    // The length is a byte and also the index of the next record. One more point would write past
    // RoutePoints and wrap the length to 0.
    if (length == kRoutePoints) throw LineError("route " + t[1].text + " already has 255 points");
    // A route that grows must not overwrite a record set by an unused line. With three points so
    // far, the next one needs record 4, which must still be free.
    if (int seen = unused_lines_[r][length])
      throw LineError("point " + std::to_string(length + 1) + " of route " + t[1].text +
                      " is already given by the unused line " + std::to_string(seen));
    map_->routes.RoutePoints[length].x[r] = x;
    map_->routes.RoutePoints[length].y[r] = y;
    ++length;
  }

  // Sets a record beyond the end of a route without changing the route's length. This lets
  // leftover coordinates of a .kmp file survive being written as text and read back.
  void UnusedPoint(const std::vector<Token>& t, int line) {
    Expect(t, 5, "unused <route 1..7> <record 1..255> <x> <y>");
    const int r = static_cast<int>(ParseNumber(t[1], "the route", 1, kRoutes)) - 1;
    const int p = static_cast<int>(ParseNumber(t[2], "the record", 1, kRoutePoints)) - 1;
    // p counts from 0, so p below the length means a record that a route line has filled.
    // RoutePoint makes the opposite check, so a clash is found whichever line comes first.
    if (p < map_->routes.RouteLength[r])
      throw LineError("record " + t[2].text + " of route " + t[1].text +
                      " is a route point already");
    int* seen = &unused_lines_[r][p];
    if (*seen)
      throw LineError("record " + t[2].text + " of route " + t[1].text +
                      " is already given on line " + std::to_string(*seen));
    *seen = line;
    map_->routes.RoutePoints[p].x[r] =
        static_cast<int32_t>(ParseNumber(t[3], "x", kMinCoord, kMaxCoord));
    map_->routes.RoutePoints[p].y[r] =
        static_cast<int32_t>(ParseNumber(t[4], "y", kMinCoord, kMaxCoord));
  }

  // Not owned: the caller's map is filled directly while the lines are read.
  MapText* map_;
  int title_line_ = 0, empty_line_ = 0, background_line_ = 0;
  int spawn_lines_[kSpawnPoints] = {};
  int unused_lines_[kRoutes][kRoutePoints] = {};
};

// The title as quoted UTF-8; bytes with no safe UTF-8 form become \xHH.
std::string QuoteTitle(const std::string& cp1251) {
  std::string out = "\"";
  // Read as unsigned char, so bytes from 0x80 up do not turn negative; the comparisons and the
  // index into kHex rely on this.
  for (unsigned char c : cp1251) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      const std::string one(1, static_cast<char>(c));
      const std::string utf8 = c >= 0x80 ? platform::Cp1251ToUtf8(one) : std::string();
      // A byte is written as a character only if it converts to UTF-8 and back to the same byte.
      // Control characters never get here with a conversion, so a line break in a title becomes
      // \x0A and cannot split the title line.
      if (!utf8.empty() && utf8 != one && platform::Utf8ToCp1251(utf8) == one) {
        out += utf8;
      } else {
        static const char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  }
  return out + "\"";
}

// Low byte first: 1280 is 0x0500 and is stored as 00 05.
void PutU16(uint8_t* p, int v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void PutI32(uint8_t* p, int32_t v) {
  // Shifting the unsigned value gives the two's complement bytes for negative numbers as well: -2
  // becomes FE FF FF FF.
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>((u >> (8 * k)) & 0xFF);
}

}  // namespace

bool ParseMapText(const std::string& text, MapText* map, std::string* error) {
  *map = MapText();
  // The map was reset just before, so nothing from an earlier parse remains. After a failure it
  // holds whatever was read up to the bad line and should not be used.
  TextParser parser(map);
  int line_number = 0;
  size_t start = 0;
  try {
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // The last line may lack its line break. Then start ends up one past the size of the text,
      // which also ends the loop.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      ++line_number;
      // Drops the carriage return of a CRLF line end, which would otherwise stick to the last word
      // and make a number invalid.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A UTF-8 byte order mark is accepted at the start of the text only; left in place, it would
      // become part of the first word.
      if (line_number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
      const std::vector<Token> tokens = Tokenize(line);
      if (!tokens.empty()) parser.Statement(tokens, line_number);
    }
    ++line_number;
    parser.Finish();
  } catch (const LineError& e) {
    if (error) *error = "line " + std::to_string(line_number) + ": " + e.what();
    return false;
  }
  return true;
}

// Writes a text that ParseMapText reads back, including all ten spawn points, which it demands.
std::string WriteMapText(const MapText& map) {
  std::ostringstream out;
  // The bytes are turned into int because a stream prints a uint8_t as a character, not as a
  // number.
  out << "# Map description for `kbtool map build` (see docs/maps.md).\n"
      << "title " << QuoteTitle(map.title) << "\n"
      << "empty " << int(map.empty_index) << "       # palette index of open floor\n"
      << "background " << int(map.background) << "  # pattern of the background texture\n"
      << "\n# item <column 0..63> <row 0..47> <kind>: cell (c, r) covers x 20c..20c+19\n";
  for (int i = 0; i < kItemColumns; ++i)
    for (int j = 0; j < kItemRows; ++j)
      if (int kind = map.items[i][j]) {
        out << "item " << i << " " << j << " " << kind;
        // A kind without a name is written with its number alone. ItemKindName gives an empty text
        // for it, not null, so looking at its first character is fine.
        if (*ItemKindName(kind)) out << "  # " << ItemKindName(kind);
        out << "\n";
      }
  out << "\n# spawn <1..10> <x> <y>: top-left corner of the 40x40 player box\n";
  for (int s = 0; s < kSpawnPoints; ++s)
    out << "spawn " << s + 1 << " " << map.spawns[s].x << " " << map.spawns[s].y << "\n";
  out << "\n# route <1..7> <x> <y>: the next waypoint of the bot's route, in order\n";
  for (int r = 0; r < kRoutes; ++r) {
    for (int p = 0; p < map.routes.RouteLength[r]; ++p)
      out << "route " << r + 1 << " " << map.routes.RoutePoints[p].x[r] << " "
          << map.routes.RoutePoints[p].y[r] << "\n";
    // Records past the end of the route are written only when they are not (0, 0). A skipped one
    // still comes back right, because a fresh route record starts with zeros.
    for (int p = map.routes.RouteLength[r]; p < kRoutePoints; ++p) {
      const int32_t x = map.routes.RoutePoints[p].x[r], y = map.routes.RoutePoints[p].y[r];
      if (x || y) out << "unused " << r + 1 << " " << p + 1 << " " << x << " " << y << "\n";
    }
    if (map.routes.RouteLength[r]) out << "\n";
  }
  return out.str();
}

bool EncodeKmp(const MapText& map, const MapImage& image, std::vector<uint8_t>* file,
               std::string* error) {
  // The width fixes how many bytes each pixel column takes in the file, whatever the height of the
  // picture: 480 for 640 wide, 960 for 1280 wide. 0 marks a width that is not supported.
  const int column = image.width == 640 ? 480 : image.width == 1280 ? 960 : 0;
  if (column == 0 || image.height < 1 || image.height > column ||
      image.indices.size() != static_cast<size_t>(image.width) * image.height) {
    if (error) *error = "the picture must be 640 wide (height 1..480) or 1280 wide (height 1..960)";
    return false;
  }
  // The length must fit the single byte f[4]. The longest title fills bytes 5..259 and so ends
  // before the width at byte 288.
  if (map.title.size() > 255) {
    if (error) *error = "the title is longer than 255 bytes";
    return false;
  }
  // The blocks follow each other without gaps: routes at 3452, palette at 17740, pixels at 18508.
  // A 640 wide map is therefore 18508 + 640 * 480 = 325708 bytes long.
  const size_t routes_at = kKmpHeaderSize + kKmpPlacementSize;
  const size_t palette_at = routes_at + kKmpRouteSize;
  const size_t pixels_at = palette_at + kKmpPaletteSize;
  // Zero fills the whole file first, so the bytes that are not set below, such as the rest of the
  // title field and the rows under a low picture, hold 0. The output is touched only after the
  // input checks have passed.
  file->assign(pixels_at + static_cast<size_t>(image.width) * column, 0);
  uint8_t* f = file->data();
  std::memcpy(f, "KMP", 3);
  f[3] = 2;
  f[4] = static_cast<uint8_t>(map.title.size());
  std::memcpy(f + 5, map.title.data(), map.title.size());
  PutU16(f + 288, image.width);
  PutU16(f + 290, image.height);
  uint8_t* placement = f + kKmpHeaderSize;
  // Items are one byte each, column by column: cell (2, 5) goes to 48 * 2 + 5 = 101. The 64 * 48
  // cells end at 3072, where the spawn points begin.
  for (int i = 0; i < kItemColumns; ++i)
    for (int j = 0; j < kItemRows; ++j) placement[kItemRows * i + j] = map.items[i][j];
  for (int s = 0; s < kSpawnPoints; ++s) {
    // Eight bytes for each spawn, x and then y. The tenth takes 3144..3151, right before the empty
    // index at 3152.
    PutI32(placement + 3072 + 8 * s, map.spawns[s].x);
    PutI32(placement + 3072 + 8 * s + 4, map.spawns[s].y);
  }
  placement[3152] = map.empty_index;
  placement[3153] = map.background;
  uint8_t* routes = f + routes_at;
  std::memcpy(routes, map.routes.RouteLength, kRoutes);
  // A record is 56 bytes: the x of all seven routes, then the y of all seven. For p = 1 and r = 2,
  // x is at 8 + 56 + 8 = 72 and y at 8 + 56 + 36 = 100. The block starts with seven lengths and
  // one byte left 0.
  for (int p = 0; p < kRoutePoints; ++p)
    for (int r = 0; r < kRoutes; ++r) {
      PutI32(routes + 8 + 56 * p + 4 * r, map.routes.RoutePoints[p].x[r]);
      PutI32(routes + 8 + 56 * p + 4 * (kRoutes + r), map.routes.RoutePoints[p].y[r]);
    }
  std::memcpy(f + palette_at, image.palette, kKmpPaletteSize);
  // Turns the picture's rows into the file's columns. In a 640 wide map pixel (3, 2) is read from
  // 2 * 640 + 3 = 1283 and written 3 * 480 + 2 = 1442 bytes into the pixels. The step is `column`,
  // not the height, so low pictures keep their place.
  for (int x = 0; x < image.width; ++x)
    for (int y = 0; y < image.height; ++y)
      f[pixels_at + static_cast<size_t>(x) * column + y] =
          image.indices[static_cast<size_t>(y) * image.width + x];
  return true;
}

bool DecodeKmp(const std::vector<uint8_t>& file, MapText* map, MapImage* image,
               std::string* error) {
  auto parsed = std::make_unique<Tmap>();
  *map = MapText();
  // The routes and the title are parsed straight into *map; the rest is copied from the Tmap
  // below. On failure the reason comes from ParseKmp and *image is left as it was.
  if (!ParseKmp(file, parsed.get(), &map->routes, &map->title, nullptr, error)) return false;
  for (int i = 0; i < kItemColumns; ++i)
    for (int j = 0; j < kItemRows; ++j)
      map->items[i][j] = static_cast<uint8_t>(parsed->Items[i][j].Kind);
  for (int s = 0; s < kSpawnPoints; ++s) map->spawns[s] = parsed->SpawnPoints[s];
  map->empty_index = parsed->EmptyIndex;
  map->background = static_cast<uint8_t>(parsed->MapBackgroundPattern);
  image->width = parsed->Width;
  image->height = parsed->Height;
  std::memcpy(image->palette, parsed->Palette, sizeof image->palette);
  // Only the visible width and height are kept, row by row, which is the layout that EncodeKmp
  // expects.
  image->indices.resize(static_cast<size_t>(image->width) * image->height);
  // Walls is stored by columns with a spare border, so WallIndex is needed to find a pixel: (0, 0)
  // is at 971 + 1 = 972, not at 0.
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      image->indices[static_cast<size_t>(y) * image->width + x] =
          parsed->Walls[Tmap::WallIndex(x, y)];
  return true;
}

// The position in the table is the kind's number, so a new name must go at the end. The checker
// keeps its own limits for takeable kinds and decorations, and these have to agree with this
// table.
const char* ItemKindName(int kind) {
  static const char* const kNames[] = {"",
                                       "shotgun",
                                       "super shotgun",
                                       "machine gun",
                                       "chaingun",
                                       "grenade launcher",
                                       "rocket launcher",
                                       "hb gun",
                                       "railgun",
                                       "BFG",
                                       "shells",
                                       "bullets",
                                       "grenades",
                                       "rockets",
                                       "cells",
                                       "slugs",
                                       "armour shard",
                                       "light armour",
                                       "medium armour",
                                       "heavy armour",
                                       "health bonus",
                                       "small health",
                                       "large health",
                                       "mega health",
                                       "quad damage",
                                       "decoration",
                                       "decoration",
                                       "decoration",
                                       "decoration",
                                       "ammunition for all"};
  // Any number outside 1..29 gives an empty text, so callers may pass a kind straight from a map.
  // The result points to static text and is not to be freed.
  if (kind < 1 || kind >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return "";
  return kNames[kind];
}

}  // namespace world
