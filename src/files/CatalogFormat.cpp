// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CatalogFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace hibiki {

// Turns the bytes of the catalog's index and data files into records and blocks, and back. Reading
// goes through TByteReader, whose reads check the bytes left before they move the position, so a
// parser can stop at the first read that fails. The encoders build on AppendInt and AppendStr,
// which write the same layout. An index is read up to its first torn record and keeps what came
// before, while a block is taken whole or refused, except that unusable gain slots are merely
// ignored.
bool TByteReader::ReadInt(int32_t& value) {
  if (pos_ > size_ || size_ - pos_ < 4) return false;
  const uint8_t* p = data_ + pos_;
  value =
      static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
  pos_ += 4;
  return true;
}

bool TByteReader::ReadStr(std::string& text) {
  if (pos_ >= size_) return false;
  const size_t n = data_[pos_];
  // The length byte itself takes one of the bytes left, and the test above keeps the subtraction
  // from wrapping. With 5 bytes left, a length of 4 fits and a length of 5 is refused.
  if (size_ - pos_ - 1 < n) return false;
  text.assign(reinterpret_cast<const char*>(data_ + pos_ + 1), n);
  pos_ += 1 + n;
  return true;
}

void AppendInt(std::vector<uint8_t>& out, int32_t value) {
  // Shifting an unsigned copy gives negative values their two's complement bytes: -2 is written as
  // FE FF FF FF.
  const auto v = static_cast<uint32_t>(value);
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 24));
}

bool AppendStr(std::vector<uint8_t>& out, const std::string& text) {
  if (text.size() > kMaxCatalogString) return false;
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  return true;
}

size_t HeaderSize(const char* header) { return 1 + std::strlen(header); }

bool HasHeader(const uint8_t* data, size_t size, const char* header) {
  const size_t n = std::strlen(header);
  // The size is tested first, so data[0] is not touched when the buffer is empty.
  return size >= n + 1 && data[0] == n && std::memcmp(data + 1, header, n) == 0;
}

std::vector<uint8_t> EncodeHeader(const char* header) {
  std::vector<uint8_t> out;
  AppendStr(out, header);
  return out;
}

bool IsTornHeader(const uint8_t* data, size_t size, const char* header) {
  const std::vector<uint8_t> full = EncodeHeader(header);
  // An empty file counts as torn, and testing for it first keeps memcmp away from a pointer that
  // may be null. A complete header is not torn, whatever follows it.
  return size < full.size() && (size == 0 || std::memcmp(data, full.data(), size) == 0);
}

TIndexContents ParseIndex(const uint8_t* data, size_t size) {
  TIndexContents result;
  if (!HasHeader(data, size, kCatalogIndexHeader)) return result;
  result.HeaderOk = true;
  TByteReader in(data, size);
  std::string header;
  in.ReadStr(header);
  result.WholeLength = in.Position();
  // Offsets are 32-bit in memory and on disk; an index beyond that is read up to it.
  while (!in.AtEnd() && in.Position() <= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    TCatalogIndex item;
    item.IndexOffset = static_cast<int32_t>(in.Position());
    // A torn record may already have moved the reader, but WholeLength still marks the end of the
    // last whole one. A record with a 3-byte folder takes 4 + 4 + 4 = 12 bytes.
    if (!in.ReadInt(item.Key) || !in.ReadInt(item.DataOffset) || !in.ReadStr(item.Folder)) break;
    result.Items.push_back(std::move(item));
    result.WholeLength = in.Position();
  }
  return result;
}

std::vector<uint8_t> EncodeIndexRecord(int32_t key, int32_t dataOffset, const std::string& folder) {
  std::vector<uint8_t> out;
  AppendInt(out, key);
  AppendInt(out, dataOffset);
  AppendStr(out, folder);
  return out;
}

namespace {

constexpr int32_t kGainUnknown = std::numeric_limits<int32_t>::min();

// The lower bound is one above INT32_MIN, so a measured gain can never be mistaken for
// kGainUnknown. A gain of -6.537 dB at scale 100 is stored as -654.
int32_t Scaled(double value, double scale) {
  const double v = std::round(value * scale);
  return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

// The slot count of a block's gain slots, or -1 when the bytes after the
// terminator are no slots.
int64_t SlotCount(const uint8_t* data, size_t size, size_t counted) {
  if (size < counted + 4 + kGainSlotsHeadBytes) return -1;
  TByteReader in(data + counted + 4, kGainSlotsHeadBytes);
  int32_t magic = 0, n = 0;
  in.ReadInt(magic);
  in.ReadInt(n);
  return magic == kGainSlotsMagic && n >= 0 ? n : -1;
}

}  // namespace

std::vector<uint8_t> EncodeGainSlot(const std::optional<TSongGain>& gain) {
  std::vector<uint8_t> out;
  // A value that is not finite is stored as not measured, because converting NaN to an integer is
  // undefined.
  const bool known = gain && std::isfinite(gain->GainDb) && std::isfinite(gain->Peak);
  AppendInt(out, known ? Scaled(gain->GainDb, 100.0) : kGainUnknown);
  AppendInt(out, known ? Scaled(gain->Peak, 1e6) : 0);
  return out;
}

size_t TCatalogBlock::Extent() const {
  // A block of size 20 with two pairs ends at 24, or with slots at 24 + 8 + 16 = 48; its second
  // slot then begins at 40.
  const size_t base = static_cast<size_t>(Size) + 4;
  return HasGainSlots ? base + kGainSlotsHeadBytes + kGainSlotBytes * Pairs.size() : base;
}

size_t TCatalogBlock::GainSlotOffset(size_t pair) const {
  return static_cast<size_t>(Size) + 4 + kGainSlotsHeadBytes + kGainSlotBytes * pair;
}

size_t BlockExtent(const uint8_t* data, size_t size) {
  TByteReader head(data, size);
  int32_t counted = 0;
  // The size includes its own 4 bytes, so anything smaller is invalid and gives extent 0.
  if (!head.ReadInt(counted) || counted < 4) return 0;
  const auto base = static_cast<size_t>(counted) + 4;
  const int64_t n = SlotCount(data, size, static_cast<size_t>(counted));
  // The result may exceed the bytes passed in, which tells the caller how much to read for
  // ParseBlock.
  return n < 0 ? base : base + kGainSlotsHeadBytes + kGainSlotBytes * static_cast<size_t>(n);
}

bool ParseBlock(const uint8_t* data, size_t size, TCatalogBlock& block) {
  block = TCatalogBlock{};
  TByteReader head(data, size);
  if (!head.ReadInt(block.Size) || block.Size < 4) return false;
  const auto counted = static_cast<size_t>(block.Size);
  if (size < counted + 4) return false;
  // The reader ends where the counted bytes end, so a damaged string length cannot run on into the
  // terminator or the gain slots.
  TByteReader in(data, counted);
  int32_t skip = 0;
  in.ReadInt(skip);
  if (!in.ReadStr(block.Folder)) return false;
  while (!in.AtEnd()) {
    TCatalogPair pair;
    if (!in.ReadStr(pair.Name) || !in.ReadStr(pair.Title)) return false;
    block.Pairs.push_back(std::move(pair));
  }
  TByteReader tail(data + counted, 4);
  int32_t terminator = -1;
  if (!tail.ReadInt(terminator) || terminator != 0) return false;
  const int64_t n = SlotCount(data, size, counted);
  // Slots that are missing, cut short or of another count do not spoil the block: its titles stay
  // usable and HasGainSlots stays false.
  if (n < 0 || static_cast<size_t>(n) != block.Pairs.size() ||
      size < counted + 4 + kGainSlotsHeadBytes + kGainSlotBytes * block.Pairs.size())
    return true;
  block.HasGainSlots = true;
  TByteReader slots(data + counted + 4 + kGainSlotsHeadBytes, kGainSlotBytes * block.Pairs.size());
  for (TCatalogPair& pair : block.Pairs) {
    int32_t gain = 0, peak = 0;
    slots.ReadInt(gain);
    slots.ReadInt(peak);
    if (gain != kGainUnknown && peak >= 0) pair.Gain = TSongGain{gain / 100.0, peak / 1e6};
  }
  return true;
}

bool EncodeBlock(const std::string& folder, const std::vector<TCatalogPair>& pairs,
                 std::vector<uint8_t>& out) {
  std::vector<uint8_t> block;
  // Holds the place of the size, which is filled in below once the pairs are written. Folder "ab"
  // with the pair "x", "y" gives 4 + 3 + 2 + 2 = 11, and the terminator then lies at offset 11.
  AppendInt(block, 0);
  if (!AppendStr(block, folder)) return false;
  for (const TCatalogPair& p : pairs)
    if (!AppendStr(block, p.Name) || !AppendStr(block, p.Title)) return false;
  // Leaves room for the terminator, so that size + 4 still fits an int32.
  if (block.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 4) return false;
  const auto size = static_cast<int32_t>(block.size());
  for (int i = 0; i < 4; ++i)
    block[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * i));
  AppendInt(block, 0);
  // One measured pair is enough to give every pair a slot, since slots are found by the pair's
  // index.
  const bool gains = std::any_of(pairs.begin(), pairs.end(),
                                 [](const TCatalogPair& p) { return p.Gain.has_value(); });
  if (gains) {
    AppendInt(block, kGainSlotsMagic);
    AppendInt(block, static_cast<int32_t>(pairs.size()));
    for (const TCatalogPair& p : pairs) {
      const std::vector<uint8_t> slot = EncodeGainSlot(p.Gain);
      block.insert(block.end(), slot.begin(), slot.end());
    }
  }
  // The block is built apart and added only here, so a failure leaves out unchanged.
  out.insert(out.end(), block.begin(), block.end());
  return true;
}

}  // namespace hibiki
