/*
 * Keeps a match's frames in the order they were appended, with the applied input and session of
 * each, in little memory. Append gathers entries in an open block and, once it is full, deflates
 * it into packed_ and starts the next. Read fetches entries through Block, which returns the open
 * block or inflates a packed one into a cache of one block, so reading in order inflates a block
 * once. The cache changes even in const calls, so simultaneous readers would disturb each other.
 */
#include "net/frame_history.h"

#include <zlib.h>

#include <algorithm>

namespace net {

namespace {

// The size of an entry as flattened, not in memory: the frame, 4 bytes of applied input and 2 of
// session.
constexpr size_t kEntryBytes = kFrameBytes + 4 + 2;

// Each field of a block together (all frames, then the applied inputs,
// then the sessions): like bytes stand beside like and deflate well.
std::string Flatten(const std::vector<HistoryEntry>& block) {
  std::string raw;
  raw.reserve(block.size() * kEntryBytes);
  for (const HistoryEntry& e : block) raw.append(e.frame.begin(), e.frame.end());
  for (const HistoryEntry& e : block)
    for (int shift = 0; shift < 32; shift += 8)
      raw.push_back(static_cast<char>(e.applied >> shift));
  for (const HistoryEntry& e : block)
    for (int shift = 0; shift < 16; shift += 8)
      raw.push_back(static_cast<char>(e.session >> shift));
  return raw;
}

// The count must be the one Flatten was given, since it places the sections: for 10 entries the
// sessions begin 40 bytes after the applied inputs.
std::vector<HistoryEntry> Unflatten(const std::string& raw, size_t count) {
  std::vector<HistoryEntry> block(count);
  const auto* b = reinterpret_cast<const uint8_t*>(raw.data());
  for (size_t i = 0; i < count; ++i)
    std::copy_n(b + i * kFrameBytes, kFrameBytes, block[i].frame.begin());
  const uint8_t* applied = b + count * kFrameBytes;
  const uint8_t* session = applied + count * 4;
  for (size_t i = 0; i < count; ++i) {
    // The top byte is widened to unsigned before its shift, as a value of 128 or more would not
    // fit a signed int.
    block[i].applied = applied[4 * i] | applied[4 * i + 1] << 8 | applied[4 * i + 2] << 16 |
                       static_cast<uint32_t>(applied[4 * i + 3]) << 24;
    block[i].session = static_cast<uint16_t>(session[2 * i] | session[2 * i + 1] << 8);
  }
  return block;
}

}  // namespace

void FrameHistory::Clear() {
  packed_.clear();
  open_.clear();
  // Marks the cache as holding no block; otherwise block 0 of the next match would be answered
  // with the old one.
  cached_ = UINT32_MAX;
  cache_.clear();
}

void FrameHistory::Append(const HistoryEntry& entry) {
  open_.push_back(entry);
  if (open_.size() < kBlockFrames) return;
  const std::string raw = Flatten(open_);
  // The worst-case size goes in, and compress2 replaces it with the real length, to which the
  // string is then cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_SPEED) != Z_OK) {
    packed = raw;  // cannot happen with a bound-sized buffer; kept plain then
    size = static_cast<uLongf>(raw.size());
  }
  packed.resize(size);
  packed.shrink_to_fit();
  packed_.push_back(std::move(packed));
  open_.clear();
}

// Takes a block number up to packed_.size(), which means the open block. The reference lasts until
// another packed block is asked for or the history changes.
const std::vector<HistoryEntry>& FrameHistory::Block(uint32_t block) const {
  if (block == packed_.size()) return open_;
  if (cached_ != block) {
    const std::string& packed = packed_[block];
    std::string raw(kBlockFrames * kEntryBytes, '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    // A length equal to the flattened size marks a block that was kept plain.
    if (packed.size() == raw.size())
      raw = packed;
    else
      uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
    cache_ = Unflatten(raw, kBlockFrames);
    cached_ = block;
  }
  return cache_;
}

// Replaces what out held. Past the end of the history it gives fewer entries than asked, or none.
void FrameHistory::Read(uint32_t first, uint32_t count, std::vector<HistoryEntry>* out) const {
  out->clear();
  for (uint32_t i = first; i < first + count && i < size(); ++i)
    out->push_back(Block(i / kBlockFrames)[i % kBlockFrames]);
}

// Counts capacity rather than size, because a cleared open block keeps its memory.
size_t FrameHistory::Bytes() const {
  size_t bytes = open_.capacity() * sizeof(HistoryEntry) + cache_.capacity() * sizeof(HistoryEntry);
  for (const std::string& p : packed_) bytes += p.capacity() + sizeof(std::string);
  return bytes;
}

}  // namespace net
