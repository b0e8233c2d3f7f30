// The .dx collection files: reading and writing the raw records.
//
// Layout (all numbers little-endian; docs/dx-format.md has the details):
//   "KBDX", u32 version 1, u32 kind (1 pictures, 2 sounds), u32 count,
//   then count records.
// Every read is bounds-checked: truncated or inconsistent data gives an
// error text and no partial result.
#include "platform/dx_file.h"

#include <algorithm>

#include "platform/file_access.h"

namespace platform {
namespace {

// Turns collections of pictures and sounds into flat byte records and back. Writing builds the
// whole file in memory with Writer, refuses names and sizes out of range, and hands the bytes to
// WriteFileAtomically only at the end. Reading loads the file under a size cap, then ParseRecords
// walks it with one Reader: header, records, end check. After its first failure Reader answers
// later reads with zeros or empty strings, so the record functions run straight through and the
// outcome is judged once, in Finish.
constexpr char kMagic[4] = {'K', 'B', 'D', 'X'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kPictureKind = 1;
constexpr uint32_t kSoundKind = 2;
constexpr uint32_t kMaxName = 255;
constexpr int32_t kMaxSide = 16384;
// The smallest possible records, to refuse absurd counts before reserving.
constexpr size_t kMinPictureRecord = 4 + 6 * 4 + 1 + 4;
// An empty name and an empty wave leave just their two length fields, 8 bytes. Both minimums must
// follow the record layout: one set too high would make Header refuse valid files.
constexpr size_t kMinSoundRecord = 4 + 4;

class Writer {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U32(uint32_t v) {
    // Shifting out the low byte first fixes the order whatever the machine's own: 513 (0x0201)
    // goes out as 01 02 00 00.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Bytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void Name(const std::string& name) {
    U32(static_cast<uint32_t>(name.size()));
    Bytes(name.data(), name.size());
  }
  void Header(uint32_t kind, size_t count) {
    Bytes(kMagic, 4);
    U32(kVersion);
    U32(kind);
    U32(static_cast<uint32_t>(count));
  }
  // The reason for a failed write is not passed on; callers see only false.
  bool Save(const std::string& path) const {
    return WriteFileAtomically(path, std::string(bytes_.begin(), bytes_.end()));
  }

 private:
  std::vector<uint8_t> bytes_;
};

// A cursor over untrusted bytes: every read checks the remaining length
// and the first failure is kept as the error.
class Reader {
 public:
  // A null pointer counts as empty input whatever the size says, so the first read fails as
  // truncated.
  Reader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

  // Take keeps pos_ at or below size_, so this subtraction cannot wrap.
  size_t Left() const { return size_ - pos_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(const std::string& why) {
    // For a short read the position is where the missing field starts; for a bad value it is just
    // past it, so a wrong magic is reported at byte 4.
    if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
  }

  bool Take(size_t n, const uint8_t** out) {
    if (Failed()) return false;
    // Comparing with what is left, rather than pos_ + n with size_, keeps a huge length read from
    // the file from overflowing a sum.
    if (n > Left()) {
      Fail("truncated data");
      return false;
    }
    *out = data_ + pos_;
    pos_ += n;
    return true;
  }
  uint32_t U32() {
    const uint8_t* p;
    if (!Take(4, &p)) return 0;
    // The top byte is widened to unsigned first: as a plain int, a value of 128 or more shifted by
    // 24 would not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  uint8_t U8() {
    const uint8_t* p;
    return Take(1, &p) ? *p : 0;
  }
  // A signed size that must lie in 0..max.
  int Size(int32_t max, const char* what) {
    // Values from 0x80000000 up turn negative here and are refused: 0xFFFFFFFF reads as -1.
    const int32_t v = static_cast<int32_t>(U32());
    if (!Failed() && (v < 0 || v > max)) Fail(std::string("bad ") + what);
    return Failed() ? 0 : v;
  }
  std::string Name() {
    const uint32_t length = U32();
    if (!Failed() && length > kMaxName) Fail("name too long");
    const uint8_t* p;
    // Once the name is found too long, Take refuses without looking at the length, so p is never
    // used unset.
    if (!Take(length, &p)) return std::string();
    return std::string(reinterpret_cast<const char*>(p), length);
  }
  // Magic, version and kind; returns the record count, checked against
  // what the remaining bytes could hold.
  size_t Header(uint32_t kind, size_t min_record) {
    const uint8_t* magic;
    if (!Take(4, &magic)) return 0;
    if (!std::equal(magic, magic + 4, kMagic)) {
      Fail("not a .dx file");
      return 0;
    }
    if (U32() != kVersion && !Failed()) Fail("unknown version");
    if (U32() != kind && !Failed())
      Fail(kind == kPictureKind ? "not a picture file" : "not a sound file");
    const uint32_t count = U32();
    // Dividing avoids the overflow that count * min_record could have. With 80 bytes left and 8
    // per sound, a count of 10 passes and 11 fails.
    if (!Failed() && count > Left() / min_record) Fail("record count larger than the file");
    return Failed() ? 0 : count;
  }
  void ExpectEnd() {
    if (!Failed() && Left() != 0) Fail("trailing data");
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  std::string error_;
};

bool ReadBytes(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  return ReadRegularFile(path, kMaxCollectionBytes, bytes, error);
}

bool Finish(Reader& reader, std::string* error) {
  // Must come before the result is read, since leftover bytes are themselves a failure.
  reader.ExpectEnd();
  if (reader.Failed() && error) *error = reader.Error();
  return !reader.Failed();
}

DxPicture ReadPicture(Reader& in) {
  DxPicture p;
  p.name = in.Name();
  p.width = in.Size(kMaxSide, "width");
  p.height = in.Size(kMaxSide, "height");
  p.pattern_width = in.Size(kMaxSide, "pattern width");
  p.pattern_height = in.Size(kMaxSide, "pattern height");
  p.skip_width = in.Size(kMaxSide, "skip width");
  p.skip_height = in.Size(kMaxSide, "skip height");
  const uint8_t transparent = in.U8();
  if (transparent > 1 && !in.Failed()) in.Fail("bad transparency flag");
  p.transparent = transparent == 1;
  p.transparent_color = in.U32();
  if (!in.Failed() && p.transparent_color > 0xFFFFFF) in.Fail("bad transparent colour");
  // Both sides are at most 16384, so even the byte count below peaks at 805306368 and fits a
  // 32-bit size_t.
  const size_t count = static_cast<size_t>(p.width) * p.height;
  const uint8_t* rgb;
  if (!in.Take(count * 3, &rgb)) return p;
  // The vector grows only after Take has shown that the bytes exist, so big sizes in a short file
  // cost no memory.
  p.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // Red is stored first and lands in the low byte: 10 20 30 in hex becomes 0x302010.
    p.pixels[i] = rgb[3 * i] | (rgb[3 * i + 1] << 8) | (rgb[3 * i + 2] << 16);
  }
  return p;
}

DxSound ReadSound(Reader& in) {
  DxSound s;
  s.name = in.Name();
  const uint32_t size = in.U32();
  const uint8_t* wave;
  // The wave length has no limit of its own; the bytes left in the input bound it.
  if (!in.Take(size, &wave)) return s;
  s.wave.assign(wave, wave + size);
  return s;
}

// The records of a whole collection; *records changes only when every one
// of them was read and nothing is left over.
template <class Record>
bool ParseRecords(const uint8_t* data, size_t size, uint32_t kind, size_t min_record,
                  Record (*read)(Reader&), std::vector<Record>* records, std::string* error) {
  Reader in(data, size);
  const size_t count = in.Header(kind, min_record);
  std::vector<Record> result;
  // The count is bounded by Header, and is 0 after a failed one, so this cannot ask for more
  // records than the input could hold.
  result.reserve(count);
  for (size_t i = 0; i < count && !in.Failed(); ++i) result.push_back(read(in));
  if (!Finish(in, error)) return false;
  *records = std::move(result);
  return true;
}

}  // namespace

bool WritePictureFile(const std::string& path, const std::vector<DxPicture>& pictures) {
  Writer out;
  out.Header(kPictureKind, pictures.size());
  for (const DxPicture& p : pictures) {
    const size_t count = static_cast<size_t>(p.width) * p.height;
    // Nothing has reached the disk yet, so a refused picture leaves an existing file alone.
    // Negative sides make count wrap, but the sign checks come before it is compared.
    if (p.name.size() > kMaxName || p.width < 0 || p.height < 0 || p.width > kMaxSide ||
        p.height > kMaxSide || p.pixels.size() != count) {
      return false;
    }
    out.Name(p.name);
    for (int v :
         {p.width, p.height, p.pattern_width, p.pattern_height, p.skip_width, p.skip_height}) {
      if (v < 0 || v > kMaxSide) return false;
      out.I32(v);
    }
    out.U8(p.transparent ? 1 : 0);
    // The reader refuses colours above 0xFFFFFF, so the top byte is dropped to keep the file
    // readable.
    out.U32(p.transparent_color & 0xFFFFFF);
    for (uint32_t c : p.pixels) {
      const uint8_t rgb[3] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                              static_cast<uint8_t>(c >> 16)};
      out.Bytes(rgb, 3);
    }
  }
  return out.Save(path);
}

bool ParsePictureData(const uint8_t* data, size_t size, std::vector<DxPicture>* pictures,
                      std::string* error) {
  return ParseRecords(data, size, kPictureKind, kMinPictureRecord, ReadPicture, pictures, error);
}

bool ReadPictureFile(const std::string& path, std::vector<DxPicture>* pictures,
                     std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(path, &bytes, error)) return false;
  return ParsePictureData(bytes.data(), bytes.size(), pictures, error);
}

bool WriteSoundFile(const std::string& path, const std::vector<DxSound>& sounds) {
  Writer out;
  out.Header(kSoundKind, sounds.size());
  for (const DxSound& s : sounds) {
    if (s.name.size() > kMaxName || s.wave.size() > 0xFFFFFFFFu) return false;
    out.Name(s.name);
    out.U32(static_cast<uint32_t>(s.wave.size()));
    out.Bytes(s.wave.data(), s.wave.size());
  }
  return out.Save(path);
}

bool ParseSoundData(const uint8_t* data, size_t size, std::vector<DxSound>* sounds,
                    std::string* error) {
  return ParseRecords(data, size, kSoundKind, kMinSoundRecord, ReadSound, sounds, error);
}

bool ReadSoundFile(const std::string& path, std::vector<DxSound>* sounds, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(path, &bytes, error)) return false;
  return ParseSoundData(bytes.data(), bytes.size(), sounds, error);
}

}  // namespace platform
