// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reader of QDA archives ("Hibiki.qda", a skin's ".skq"): a 256-byte header, a
// directory of 268-byte entries and the entries' data, each stored as it is or
// byte-pair coded. Every damaged archive raises EQDAError; nothing is read outside
// the archive's bytes.

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hibiki {

class EQDAError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Layout of the archive file (all integers 32-bit little-endian).
inline constexpr size_t kQDAHeaderSize = 256;
inline constexpr size_t kQDAEntrySize = 268;
inline constexpr size_t kQDAIdSize = 256;
inline constexpr uint32_t kQDAMethodBytePair = 1;
inline constexpr char kQDAMagic[4] = {'Q', 'D', 'A', '0'};
// Largest entry content the reader accepts.
inline constexpr uint32_t kQDAMaxContentSize = 64u << 20;

struct TQDAEntry {
  uint32_t DataOffset = 0;
  uint32_t StoredSize = 0;
  uint32_t ContentSize = 0;
  std::string ID;  // code page 932
};

struct TQDADirectory {
  uint32_t Method = 0;
  std::vector<TQDAEntry> Entries;
};

// The content of entry id (compared without ASCII letter case; the first entry of
// that name wins) of the archive file. Raises EQDAError, also when the file cannot
// be opened.
std::vector<uint8_t> LoadStreamFromQDA(const std::string& archivePath, const std::string& id);
// The same for an archive in a stream, positioned at the archive's start; offsets
// count from that position.
std::vector<uint8_t> ReadStreamFromQDA(std::istream& in, const std::string& id);
// The same for an archive in memory.
std::vector<uint8_t> ReadStreamFromQDA(const uint8_t* data, size_t size, const std::string& id);

// The header and directory of an archive in memory (EQDAError when damaged).
TQDADirectory ReadQDADirectory(const uint8_t* data, size_t size);

// Expands byte-pair coded data into exactly contentSize bytes (bytes the coded data
// does not reach stay 0). Raises EQDAError for damaged coded data.
std::vector<uint8_t> ExpandBytePairs(const uint8_t* coded, size_t size, uint32_t contentSize);

}  // namespace hibiki
