// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/QDArc.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "util/Cp932Text.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

// Finds one entry of a QDA archive by its ID and returns the decoded bytes. The header is checked
// first, then the entry count is held against the archive's size, then the directory is parsed,
// and finally the entry's range is checked and copied or expanded. The order matters, because each
// step relies on sizes the step before has checked. The memory and stream readers share these
// helpers; the stream one loads just the header, the directory and the wanted entry.
const char* kNotQDA = TrNoop("Quadruple D Archiveの扱えるデータではありません");

[[noreturn]] void Damaged(const std::string& what) {
  throw EQDAError(TrArgs("Quadruple D Archiveのデータが壊れています (%1)", {what}));
}

uint32_t U32(const uint8_t* p) {
  // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of int. The
  // bytes 08 01 00 00 give 264 on any host.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Sequential reader over the coded bytes that refuses to run past their end.
class CodedReader {
 public:
  CodedReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool AtEnd() const { return pos_ >= n_; }
  // Cannot wrap, since Byte and U32le check before they move pos_.
  size_t Left() const { return n_ - pos_; }
  uint8_t Byte() {
    if (pos_ >= n_) Damaged("coded data ends inside a block");
    return p_[pos_++];
  }
  uint32_t U32le() {
    if (Left() < 4) Damaged("coded data ends inside a block");
    uint32_t v = U32(p_ + pos_);
    pos_ += 4;
    return v;
  }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

const TQDAEntry& FindEntry(const TQDADirectory& dir, const std::string& id) {
  const std::string wanted = LowerCaseCp932(id);
  for (const TQDAEntry& e : dir.Entries) {
    if (LowerCaseCp932(e.ID) == wanted) {
      // An offset of 0 marks an entry without data. The search ends here, so a later entry of the
      // same name is not tried and the ID counts as not found.
      if (e.DataOffset == 0) break;
      return e;
    }
  }
  throw EQDAError(
      TrArgs("アーカイブ内には指定されたID '%1' を持つデータが見つかりません", {Cp932ToUtf8(id)}));
}

// Bytes of the entry in the archive file: the coded bytes or the content itself.
uint64_t EntryBytes(const TQDADirectory& dir, const TQDAEntry& e) {
  if (e.ContentSize > kQDAMaxContentSize) Damaged("entry too large");
  // StoredSize matters for byte-pair coding alone; for other methods the range in the file is
  // ContentSize bytes long.
  return dir.Method == kQDAMethodBytePair ? e.StoredSize : e.ContentSize;
}

std::vector<uint8_t> Decode(const TQDADirectory& dir, const TQDAEntry& e, const uint8_t* bytes,
                            size_t n) {
  if (dir.Method == kQDAMethodBytePair) return ExpandBytePairs(bytes, n, e.ContentSize);
  return std::vector<uint8_t>(bytes, bytes + n);
}

}  // namespace

namespace {

struct Header {
  uint32_t method = 0;
  uint32_t count = 0;
};

Header ReadHeader(const uint8_t* data, size_t size) {
  // The size test comes first so that memcmp stays inside the data. Without the magic the file is
  // foreign; with it, a short file is a damaged archive.
  if (size < 8 || std::memcmp(data + 4, kQDAMagic, 4) != 0) throw EQDAError(Tr(kNotQDA));
  if (size < kQDAHeaderSize) Damaged("header cut short");
  return Header{U32(data), U32(data + 8)};
}

void CheckDirectoryFits(const Header& h, uint64_t archiveSize) {
  // Dividing avoids a product that could overflow. 1000 bytes leave 744 after the header, room for
  // 2 entries. ReadHeader must have run, or the subtraction could wrap.
  if (h.count > (archiveSize - kQDAHeaderSize) / kQDAEntrySize) Damaged("directory cut short");
}

// count entries of kQDAEntrySize bytes each at dir.
TQDADirectory ParseDirectory(const Header& h, const uint8_t* dir) {
  TQDADirectory result;
  result.Method = h.method;
  result.Entries.reserve(h.count);
  for (uint32_t i = 0; i < h.count; ++i) {
    const uint8_t* e = dir + static_cast<size_t>(i) * kQDAEntrySize;
    TQDAEntry entry;
    entry.DataOffset = U32(e);
    entry.StoredSize = U32(e + 4);
    entry.ContentSize = U32(e + 8);
    const char* name = reinterpret_cast<const char*>(e + 12);
    // An ID may fill all 256 bytes without a terminating zero, so the length is bounded.
    entry.ID.assign(name, strnlen(name, kQDAIdSize));
    result.Entries.push_back(std::move(entry));
  }
  return result;
}

}  // namespace

TQDADirectory ReadQDADirectory(const uint8_t* data, size_t size) {
  const Header h = ReadHeader(data, size);
  CheckDirectoryFits(h, size);
  return ParseDirectory(h, data + kQDAHeaderSize);
}

// Each block holds a pair table, a 32-bit length and that many coded bytes. A code whose left
// value is itself is a literal; any other stands for the pair left, right, whose halves may be
// pairs again. With left[0x80]='a' and right[0x80]='b', the code 0x80 yields "ab".
std::vector<uint8_t> ExpandBytePairs(const uint8_t* coded, size_t size, uint32_t contentSize) {
  if (contentSize > kQDAMaxContentSize) Damaged("entry too large");
  std::vector<uint8_t> out(contentSize, 0);
  size_t written = 0;
  CodedReader in(coded, size);
  std::array<uint8_t, 256> left{}, right{};
  std::array<uint8_t, 256> stack{};
  while (!in.AtEnd()) {
    // Pair table of this block.
    for (int c = 0; c < 256; ++c) left[c] = static_cast<uint8_t>(c);
    // right needs no reset: it is looked up just for codes whose left differs, and this block's
    // table then filled both.
    unsigned c = 0;
    unsigned n = in.Byte();
    for (;;) {
      if (n > 127) {
        // A count above 127 skips codes that stay literal, and one table entry follows. 200 skips
        // 73 codes; 255 at the start moves to code 128.
        c += n - 127;
        n = 0;
      }
      if (c > 256) Damaged("pair table runs past code 255");
      if (c == 256) break;
      for (unsigned i = 0; i <= n; ++i, ++c) {
        if (c >= 256) Damaged("pair table runs past code 255");
        left[c] = in.Byte();
        // A left byte equal to its own code marks a literal and has no right byte in the data.
        if (left[c] != c) right[c] = in.Byte();
      }
      if (c == 256) break;
      n = in.Byte();
    }
    // Coded bytes of this block.
    uint32_t length = in.U32le();
    if (length > in.Left()) Damaged("coded data ends inside a block");
    size_t depth = 0;
    for (;;) {
      uint8_t code;
      if (depth > 0) {
        code = stack[--depth];
      } else {
        if (length == 0) break;
        code = in.Byte();
        --length;
      }
      if (left[code] == code) {
        if (written >= out.size()) Damaged("coded data longer than its content size");
        out[written++] = code;
      } else {
        // Each expansion takes one code and adds two. A pair that leads back to itself therefore
        // ends here or at the content size check above instead of looping for ever.
        if (depth + 2 > stack.size()) Damaged("pair nesting deeper than 256");
        // The right half goes in first so that the left half comes out first.
        stack[depth++] = right[code];
        stack[depth++] = left[code];
      }
    }
  }
  return out;
}

std::vector<uint8_t> ReadStreamFromQDA(const uint8_t* data, size_t size, const std::string& id) {
  const TQDADirectory dir = ReadQDADirectory(data, size);
  const TQDAEntry& e = FindEntry(dir, id);
  const uint64_t n = EntryBytes(dir, e);
  // Subtracting only after the offset is known to fit keeps this from wrapping: with size 1000 and
  // offset 900, n may be at most 100.
  if (e.DataOffset > size || n > size - e.DataOffset)
    Damaged("entry data past the end of the archive");
  return Decode(dir, e, data + e.DataOffset, static_cast<size_t>(n));
}

std::vector<uint8_t> ReadStreamFromQDA(std::istream& in, const std::string& id) {
  const std::istream::pos_type start = in.tellg();
  in.seekg(0, std::ios::end);
  const std::istream::pos_type end = in.tellg();
  if (start < 0 || end < start) throw EQDAError(Tr(kNotQDA));
  const uint64_t size = static_cast<uint64_t>(end - start);
  auto readAt = [&](uint64_t offset, uint64_t n) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    // Clears the end or failure state of an earlier read, which would make the next read fail.
    in.clear();
    in.seekg(start + static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n)))
      Damaged("archive cannot be read");
    return bytes;
  };
  // A stream shorter than a header is read as far as it goes, so ReadHeader chooses the error
  // rather than readAt.
  const std::vector<uint8_t> head = readAt(0, std::min<uint64_t>(size, kQDAHeaderSize));
  const Header h = ReadHeader(head.data(), head.size());
  CheckDirectoryFits(h, size);
  const std::vector<uint8_t> dirBytes =
      readAt(kQDAHeaderSize, static_cast<uint64_t>(h.count) * kQDAEntrySize);
  const TQDADirectory dir = ParseDirectory(h, dirBytes.data());
  const TQDAEntry& e = FindEntry(dir, id);
  const uint64_t n = EntryBytes(dir, e);
  if (e.DataOffset > size || n > size - e.DataOffset)
    Damaged("entry data past the end of the archive");
  std::vector<uint8_t> bytes = readAt(e.DataOffset, n);
  return Decode(dir, e, bytes.data(), bytes.size());
}

std::vector<uint8_t> LoadStreamFromQDA(const std::string& archivePath, const std::string& id) {
  std::ifstream in(archivePath, std::ios::binary);
  if (!in) throw EQDAError(TrArgs("ファイルを開けません: %1", {archivePath}));
  return ReadStreamFromQDA(in, id);
}

}  // namespace hibiki
