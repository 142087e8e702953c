// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The header of a compiled FMP song (.OPI, .OVI, .OZI, and PLAY6 songs): which
// layout it uses, where each part starts and loops, its tables, the bank names
// and the comment lines. Recognised by content, never by extension.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace hibiki::fmp {

// Parts in the order of the header (layouts 2 and 3) and of the part bits:
// FM1-6, SSG1-3, rhythm, ADPCM, FMEX1-3.
enum Part : int {
  kFm1 = 0,
  kFm6 = 5,
  kSsg1 = 6,
  kSsg3 = 8,
  kRhythm = 9,
  kAdpcm = 10,
  kFmex1 = 11,
  kFmex3 = 13,
  kPartCount = 14,
};

enum class Layout : uint8_t { Opn, Opna, OpnaExtended, Play6 };

constexpr uint16_t kNone = 0xFFFF;
constexpr size_t kMaxSongBytes = 65535;

struct SongHeader {
  Layout layout = Layout::Opn;
  uint8_t version = 0;                       // V, the byte after "FMC" (7 for PLAY6)
  uint8_t dataVersion = 0;                   // V & 0x0F
  uint16_t info = 0;                         // O: where "FMC"/"ELF" stands
  std::array<uint16_t, kPartCount> start{};  // kNone when the part is absent
  std::array<uint16_t, kPartCount> loop{};   // kNone when the part does not loop
  uint8_t ticksPerWhole = 0;                 // B
  uint8_t flags = 0;
  uint16_t voiceTable = 0;  // FM voice records, 25 bytes each
  uint16_t adpcmTable = kNone;
  uint16_t ssgTable = kNone;
  std::string pviName, ppzName;  // bank names without extension; empty = none
};

// Reads the header; false with a reason when the bytes are not an FMP song.
bool ParseHeader(std::span<const uint8_t> file, SongHeader* header, std::string* error);

// The comment block from O + 4: the three lines (CR dropped, LF ends a line).
struct Comments {
  std::array<std::string, 3> lines;
  int pdzfMode = 0;  // 0 plain FMP, 1 PDZF, 2 extended PDZF ("using PDZF")
};
Comments ReadComments(std::span<const uint8_t> file, const SongHeader& header);
// The raw comment text from O + 4 up to its NUL (at most `limit` bytes).
std::string RawComment(std::span<const uint8_t> file, const SongHeader& header, size_t limit);

}  // namespace hibiki::fmp
