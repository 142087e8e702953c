// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdx/PdxBank.h"

#include <algorithm>

#include "lzx/Lzx.h"

namespace hibiki::mdx {
namespace {
// Decodes a PDX sample bank: a table of big-endian offset and length pairs, followed by the sample
// data. Load replaces the whole bank, unpacking an LZX body first, and normalises each entry
// against the file size. Sample can therefore cut its span from the stored bytes with only an
// index check. An empty slot keeps its place in the table with length 0.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
         uint32_t{b[at + 3]};
}
}  // namespace

void PdxBank::Clear() {
  bytes_.clear();
  entries_.clear();
}

bool PdxBank::Load(std::vector<uint8_t> bytes) {
  Clear();
  if (lzx::IsLzx(bytes, 0)) {
    std::vector<uint8_t> unpacked;
    if (lzx::Unpack(bytes, 0, kMaxUnpackedBytes, unpacked) != lzx::LzxResult::Ok) return false;
    bytes = std::move(unpacked);
  }
  if (bytes.size() < 8) return false;
  bytes_ = std::move(bytes);
  // The table runs up to the lowest data offset; at least one bank of 96 entries
  // is assumed, and extended banks add further blocks of 96.
  size_t tableEnd = bytes_.size();
  for (size_t at = 0; at + 8 <= bytes_.size() && at < tableEnd; at += 8) {
    const uint32_t off = Be32(bytes_, at);
    const uint32_t len = Be32(bytes_, at + 4);
    // Empty entries and offsets that point back into the table read so far must not shorten it.
    if (len != 0 && off >= at + 8) tableEnd = std::min<size_t>(tableEnd, off);
  }
  size_t count = std::min<size_t>(tableEnd / 8, bytes_.size() / 8);
  // Beyond 96 entries only whole banks count: 200 becomes 192, while a short table of 40 stays 40.
  count = std::max<size_t>(std::min<size_t>(count, kEntriesPerBank),
                           count / kEntriesPerBank * kEntriesPerBank);
  count = std::min<size_t>(count, bytes_.size() / 8);
  entries_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    Entry e{Be32(bytes_, i * 8), Be32(bytes_, i * 8 + 4)};
    if (e.length == 0 || e.offset >= bytes_.size()) {
      e = {};
    } else {
      e.length = static_cast<uint32_t>(std::min<size_t>(e.length, bytes_.size() - e.offset));
    }
    entries_[i] = e;
  }
  return true;
}

int PdxBank::UsedSamples() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return e.length != 0; }));
}

std::span<const uint8_t> PdxBank::Sample(int index) const {
  if (index < 0 || index >= EntryCount()) return {};
  const Entry& e = entries_[static_cast<size_t>(index)];
  if (e.length == 0) return {};
  // The span points into bytes_, so it is valid only until the next Load or Clear.
  return std::span<const uint8_t>(bytes_).subspan(e.offset, e.length);
}

}  // namespace hibiki::mdx
