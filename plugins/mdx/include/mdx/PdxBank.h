// SPDX-License-Identifier: GPL-3.0-or-later
// A PDX sample bank: a table of (offset, length) pairs followed by MSM6258 ADPCM data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hibiki::mdx {

class PdxBank {
 public:
  static constexpr int kEntriesPerBank = 96;
  // Largest unpacked size of an LZX-packed bank.
  static constexpr size_t kMaxUnpackedBytes = 16u << 20;

  // Accepts any bytes (an LZX-packed bank is unpacked first); returns false
  // (and stays empty) when not even one table entry fits. Entries that point
  // past the end of the file are clipped or dropped.
  bool Load(std::vector<uint8_t> bytes);
  void Clear();
  bool Empty() const { return entries_.empty(); }
  // Number of table entries (96 for a plain bank, a multiple of 96 for extended banks).
  int EntryCount() const { return static_cast<int>(entries_.size()); }
  int BankCount() const { return (EntryCount() + kEntriesPerBank - 1) / kEntriesPerBank; }
  int UsedSamples() const;
  // Sample data of entry index (bank * 96 + note); empty when absent.
  std::span<const uint8_t> Sample(int index) const;

 private:
  struct Entry {
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  std::vector<uint8_t> bytes_;
  std::vector<Entry> entries_;
};

}  // namespace hibiki::mdx
