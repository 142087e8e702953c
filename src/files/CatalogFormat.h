// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte layout of a title catalog (also used by the online catalog).
//
//   index file: header string, then records until the end of the file:
//               int32 key, int32 data offset, string folder
//   data file:  header string, then one block per index record ever written:
//               int32 size, string folder, (string name, string title)...,
//               int32 terminator 0
// size counts the bytes from the size field to the end of the block's last pair;
// a block is complete when the int32 at its offset + size reads 0. Integers are
// little-endian and signed; a string is one length byte and up to 255 bytes.
// An invalid index record has the first character of its folder replaced by ".".
//
// A block may be followed by the songs' gains (normalised playback), where a
// program that does not know them never looks: after the terminator,
//               int32 "HRGN", int32 n (the block's number of pairs),
//               n times: int32 gain in 1/100 dB (INT32_MIN: not measured),
//                        int32 peak in millionths of full scale
// one slot per pair in the pairs' order, so that a gain measured later is
// written in place. Blocks without a measured gain carry no slots.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "loudness/Loudness.h"

namespace hibiki {

inline constexpr const char* kCatalogIndexHeader = "Hibiki Catalog IndexFile Ver1.20";
inline constexpr const char* kCatalogDataHeader = "Hibiki Catalog DataFile Ver1.20";
inline constexpr char kInvalidFolderMark = '.';
inline constexpr size_t kMaxCatalogString = 255;

struct TCatalogIndex {
  int32_t IndexOffset = 0;  // where the record's key starts in the index file
  int32_t Key = 0;
  int32_t DataOffset = 0;
  std::string Folder;

  bool Invalid() const { return Folder.empty() || Folder[0] == kInvalidFolderMark; }
};

struct TCatalogPair {
  std::string Name;
  std::string Title;
  std::optional<TSongGain> Gain{};  // measured loudness, kept beside the title
};

inline constexpr int32_t kGainSlotsMagic = 0x4E475248;  // "HRGN"
inline constexpr size_t kGainSlotBytes = 8;
// The bytes of one gain slot (none: not measured).
std::vector<uint8_t> EncodeGainSlot(const std::optional<TSongGain>& gain);

// Reads integers and strings from bytes in memory; never reads past the end. A
// failed read leaves the position where it was.
class TByteReader {
 public:
  TByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  bool AtEnd() const { return pos_ >= size_; }
  bool ReadInt(int32_t& value);
  bool ReadStr(std::string& text);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

void AppendInt(std::vector<uint8_t>& out, int32_t value);
// False (and nothing appended) for a text longer than 255 bytes.
bool AppendStr(std::vector<uint8_t>& out, const std::string& text);

// Size in bytes of a header string as written (length byte + text).
size_t HeaderSize(const char* header);
// Whether bytes begin with the header string.
bool HasHeader(const uint8_t* data, size_t size, const char* header);
// Whether bytes are a shorter start of the header string (a file whose creation
// was cut short, which counts as empty).
bool IsTornHeader(const uint8_t* data, size_t size, const char* header);
std::vector<uint8_t> EncodeHeader(const char* header);

// The records of an index file's bytes.
struct TIndexContents {
  bool HeaderOk = false;
  std::vector<TCatalogIndex> Items;
  // Bytes up to the end of the last whole record (a torn record after it is cut
  // off by the next store).
  size_t WholeLength = 0;
};
TIndexContents ParseIndex(const uint8_t* data, size_t size);
std::vector<uint8_t> EncodeIndexRecord(int32_t key, int32_t dataOffset, const std::string& folder);

// A block read from the data file.
struct TCatalogBlock {
  int32_t Size = 0;
  std::string Folder;
  std::vector<TCatalogPair> Pairs;
  bool HasGainSlots = false;
  // Bytes from the size field to the end of the block: the gain slots included.
  size_t Extent() const;
  // Where pair i's gain slot begins, from the size field (HasGainSlots only).
  size_t GainSlotOffset(size_t pair) const;
};
// The bytes needed after the terminator to know a block's extent: the slots'
// magic and count, when a block has them.
inline constexpr size_t kGainSlotsHeadBytes = 8;
// The block's extent given its first size + 4 + kGainSlotsHeadBytes bytes (or
// fewer, at the end of the file).
size_t BlockExtent(const uint8_t* data, size_t size);
// Parses a whole block from bytes that start at its size field and hold at least
// size + 4 bytes (and its gain slots when they hold them; slots that do not
// match the pairs are ignored). False for a negative or too small size, pairs
// that overrun the counted bytes, or a terminator other than 0.
bool ParseBlock(const uint8_t* data, size_t size, TCatalogBlock& block);
// A complete block: size, folder, pairs and the terminator, and the gain slots
// when a pair has a gain. False when a text is longer than 255 bytes.
bool EncodeBlock(const std::string& folder, const std::vector<TCatalogPair>& pairs,
                 std::vector<uint8_t>& out);

}  // namespace hibiki
