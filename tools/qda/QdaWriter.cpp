// SPDX-License-Identifier: GPL-3.0-or-later
#include "qda/QdaWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace hibiki::qda {
namespace {

// Builds an archive in memory as a header, a directory of fixed-size records and then the entries'
// data, and writes it to disk in one go. For coded entries, CompressBytePairs cuts the content
// into blocks; CodeBlock shrinks each one and fills a PairTable, which WriteTable must put out
// ahead of the coded bytes. WriteArchive turns exceptions from the building step into an error
// text and replaces the target only once the new file is complete.
constexpr size_t kHeaderSize = 256;
// Three 32-bit numbers (12 bytes) followed by the 256-byte ID field.
constexpr size_t kEntrySize = 268;
constexpr size_t kIdSize = 256;
// The reader expands with a stack of 256 codes; keeping pairs at most this deep
// leaves it room.
constexpr int kMaxPairDepth = 200;
// A pair is replaced only when it occurs at least this often.
constexpr int kMinPairCount = 3;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Says what each code expands to. A code whose left half is itself stands for that byte; a pair
// can't look like this, because its code was unused when the pair was chosen and so differs from
// both halves.
struct PairTable {
  std::array<uint8_t, 256> left{}, right{};
  bool IsLiteral(unsigned c) const { return left[c] == c; }
};

// Replaces frequent pairs of the block by unused codes; returns the coded block.
std::vector<uint8_t> CodeBlock(std::vector<uint8_t> buf, PairTable& table) {
  std::array<bool, 256> used{};
  std::array<int, 256> depth{};
  for (unsigned c = 0; c < 256; ++c) table.left[c] = static_cast<uint8_t>(c);
  for (uint8_t b : buf) used[b] = true;
  std::vector<int> counts(65536, 0);
  // Lists the counters raised in a round, so that only those are reset instead of all 65536.
  std::vector<uint16_t> touched;
  for (;;) {
    // Takes the lowest code that neither occurs in the original block nor was assigned earlier.
    // When none is left, as in a block holding all 256 byte values, coding stops.
    unsigned code = 0;
    while (code < 256 && used[code]) ++code;
    if (code == 256 || buf.size() < 2) break;
    for (uint16_t t : touched) counts[t] = 0;
    touched.clear();
    int best = -1, bestCount = kMinPairCount - 1;
    // Neighbours are counted with overlap: AAAA counts the pair AA three times, though the
    // replacement pass turns it into two codes. On a tie, the pair that reaches the count first
    // wins.
    for (size_t i = 0; i + 1 < buf.size(); ++i) {
      const uint8_t a = buf[i], b = buf[i + 1];
      // Literals have depth 0 and a new code is one deeper than its deeper half, so skipping
      // halves at the limit keeps every code at 200 or less.
      if (std::max(depth[a], depth[b]) >= kMaxPairDepth) continue;
      const uint16_t key = static_cast<uint16_t>(a << 8 | b);
      if (counts[key]++ == 0) touched.push_back(key);
      if (counts[key] > bestCount) {
        bestCount = counts[key];
        best = key;
      }
    }
    if (best < 0) break;
    const uint8_t a = static_cast<uint8_t>(best >> 8), b = static_cast<uint8_t>(best & 0xFF);
    std::vector<uint8_t> next;
    next.reserve(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) {
      if (i + 1 < buf.size() && buf[i] == a && buf[i + 1] == b) {
        next.push_back(static_cast<uint8_t>(code));
        // Skips the second half of the pair, so that it can't also begin another match.
        ++i;
      } else {
        next.push_back(buf[i]);
      }
    }
    buf.swap(next);
    table.left[code] = a;
    table.right[code] = b;
    depth[code] = std::max(depth[a], depth[b]) + 1;
    // Stays set even if later rounds absorb every occurrence of the code, because other table
    // entries may still refer to it.
    used[code] = true;
  }
  return buf;
}

// A literal takes one byte, its own code; a pair takes two.
void WriteEntry(std::vector<uint8_t>& out, const PairTable& t, unsigned c) {
  out.push_back(t.left[c]);
  if (!t.IsLiteral(c)) out.push_back(t.right[c]);
}

// Table form: a count byte above 127 skips (count - 127) literal codes and is
// followed by one entry; a count n up to 127 is followed by n + 1 entries.
void WriteTable(std::vector<uint8_t>& out, const PairTable& t) {
  // A table with no pairs becomes three bytes: 255 skips codes 0 to 127, 128 is the entry for code
  // 128, and 254 skips the remaining 127 codes.
  unsigned c = 0;
  while (c < 256) {
    if (t.IsLiteral(c)) {
      unsigned run = 0;
      while (c + run < 256 && run < 128 && t.IsLiteral(c + run)) ++run;
      out.push_back(static_cast<uint8_t>(127 + run));
      c += run;
      // A skip that reaches the end of the table has no entry after it.
      if (c == 256) break;
      // The skip may have stopped at its limit of 128 rather than at a pair, so this entry can
      // itself be a literal.
      WriteEntry(out, t, c++);
    } else {
      unsigned k = 0;
      while (c + k < 256 && k < 128 && !t.IsLiteral(c + k)) ++k;
      // k is between 1 and 128, so this byte stays in 0..127 and can't be mistaken for a skip.
      out.push_back(static_cast<uint8_t>(k - 1));
      for (unsigned i = 0; i < k; ++i) WriteEntry(out, t, c++);
    }
  }
}

}  // namespace

std::vector<uint8_t> CompressBytePairs(const std::vector<uint8_t>& content, size_t blockSize) {
  std::vector<uint8_t> out;
  // A block size of zero would keep the loop from advancing.
  if (blockSize == 0) blockSize = 8192;
  for (size_t at = 0; at < content.size(); at += blockSize) {
    const size_t n = std::min(blockSize, content.size() - at);
    // Each block starts with a fresh table, so it can be expanded without the blocks before it.
    // Empty content produces no blocks and no output.
    PairTable table;
    std::vector<uint8_t> coded =
        CodeBlock(std::vector<uint8_t>(content.begin() + static_cast<std::ptrdiff_t>(at),
                                       content.begin() + static_cast<std::ptrdiff_t>(at + n)),
                  table);
    WriteTable(out, table);
    PutU32(out, static_cast<uint32_t>(coded.size()));
    out.insert(out.end(), coded.begin(), coded.end());
  }
  return out;
}

std::vector<uint8_t> BuildArchive(const std::vector<Entry>& entries, Method method) {
  // The directory is reserved and zeroed first, so IDs end up padded with NULs and data offsets
  // count from the start of the file. With one entry its data starts at 256 + 268 = 524.
  std::vector<uint8_t> out(kHeaderSize + entries.size() * kEntrySize, 0);
  SetU32(out, 0, static_cast<uint32_t>(method));
  out[4] = 'Q';
  out[5] = 'D';
  out[6] = 'A';
  out[7] = '0';
  SetU32(out, 8, static_cast<uint32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    // The length limit leaves at least one NUL after the ID in its field.
    if (e.id.empty() || e.id.size() >= kIdSize || e.id.find('\0') != std::string::npos)
      throw std::invalid_argument("entry ID must be 1..255 bytes without NUL: " + e.id);
    const std::vector<uint8_t> data =
        method == Method::BytePair ? CompressBytePairs(e.content) : e.content;
    // Checked before the sizes are narrowed to 32 bits below.
    if (out.size() + data.size() > 0xFFFFFFFFu || e.content.size() > 0xFFFFFFFFu)
      throw std::invalid_argument("archive larger than 4 GiB");
    const size_t dir = kHeaderSize + i * kEntrySize;
    SetU32(out, dir, static_cast<uint32_t>(out.size()));
    SetU32(out, dir + 4, static_cast<uint32_t>(data.size()));
    SetU32(out, dir + 8, static_cast<uint32_t>(e.content.size()));
    std::copy(e.id.begin(), e.id.end(), out.begin() + static_cast<std::ptrdiff_t>(dir + 12));
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

bool WriteArchive(const std::string& path, const std::vector<Entry>& entries, Method method,
                  std::string& error) {
  std::vector<uint8_t> bytes;
  try {
    // Runs before any file is opened, so a rejected entry leaves the disk untouched.
    bytes = BuildArchive(entries, method);
  } catch (const std::exception& ex) {
    error = ex.what();
    return false;
  }
  // The temporary file sits beside the target, so the rename stays within one directory.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out write errors still held back by buffering. The enclosing scope then
    // closes the file before it is renamed.
    if (!out.flush()) {
      error = "cannot write " + tmp;
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace hibiki::qda
