// SPDX-License-Identifier: GPL-3.0-or-later
#include "fmp/FmpSong.h"

namespace hibiki::fmp {
namespace {

// Little-endian word. A word cut off by the end of the file yields kNone instead of an error, so
// ParseHeader can read fields before it checks the header size.
uint16_t Word(std::span<const uint8_t> f, size_t at) {
  return at + 1 < f.size() ? static_cast<uint16_t>(f[at] | (f[at + 1] << 8)) : kNone;
}

std::string Name8(std::span<const uint8_t> f, size_t at) {
  std::string name;
  for (size_t i = 0; i < 8 && at + i < f.size() && f[at + i] != 0; ++i)
    name.push_back(static_cast<char>(f[at + i]));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Part order of the header's pointer block per layout (indexes into Part).
constexpr std::array<int, 6> kOpnParts = {0, 1, 2, 6, 7, 8};
constexpr std::array<int, 11> kOpnaParts = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<int, 14> kExtParts = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr std::array<int, 10> kPlay6Parts = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Entry i fills one part: with kOpnParts, i = 3 reads the words at 0x08 and 0x14 into part 6.
// Parts absent from the list keep the kNone that ParseHeader filled in.
template <size_t N>
void ReadPointers(std::span<const uint8_t> f, const std::array<int, N>& parts, size_t starts,
                  size_t loops, SongHeader* h) {
  for (size_t i = 0; i < N; ++i) {
    h->start[static_cast<size_t>(parts[i])] = Word(f, starts + 2 * i);
    h->loop[static_cast<size_t>(parts[i])] = Word(f, loops + 2 * i);
  }
}

}  // namespace

bool ParseHeader(std::span<const uint8_t> f, SongHeader* h, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (f.size() > kMaxSongBytes) return fail("larger than 65535 bytes");
  if (f.size() < 2) return fail("too short");
  SongHeader s;
  s.start.fill(kNone);
  s.loop.fill(kNone);
  s.info = Word(f, 0);
  // Guarantees that the four signature bytes read through sig lie inside the file.
  if (size_t{s.info} + 4 > f.size()) return fail("no FMP signature");
  const uint8_t* sig = &f[s.info];
  size_t minimum = 0;
  if (sig[0] == 'F' && sig[1] == 'M' && sig[2] == 'C') {
    s.version = sig[3];
    if (s.version >= 0x6A) return fail("unknown FMP version");
    s.dataVersion = s.version & 0x0F;
    if (s.version <= 0x29) {
      s.layout = Layout::Opn;
      minimum = 0x1C;
      ReadPointers(f, kOpnParts, 0x02, 0x0E, &s);
      // The size tests on these two bytes are needed because the check against minimum comes after
      // the layout branches.
      s.ticksPerWhole = f.size() > 0x1A ? f[0x1A] : 0;
      s.flags = f.size() > 0x1B ? f[0x1B] : 0;
      s.voiceTable = 0x1C;
    } else if (s.version <= 0x49) {
      s.layout = Layout::Opna;
      minimum = 0x30;
      ReadPointers(f, kOpnaParts, 0x02, 0x18, &s);
      s.ticksPerWhole = f.size() > 0x2E ? f[0x2E] : 0;
      s.flags = f.size() > 0x2F ? f[0x2F] : 0;
      // This word lies just past minimum, so a file of exactly 0x30 bytes still parses, with kNone
      // here.
      s.adpcmTable = Word(f, 0x30);
      s.voiceTable = 0x32;
    } else {
      s.layout = Layout::OpnaExtended;
      minimum = 0x60;
      ReadPointers(f, kExtParts, 0x02, 0x30, &s);
      s.ticksPerWhole = f.size() > 0x5E ? f[0x5E] : 0;
      s.flags = f.size() > 0x5F ? f[0x5F] : 0;
      s.adpcmTable = Word(f, 0x60);
      s.voiceTable = 0x66;
    }
  } else if (sig[0] == 'E' && sig[1] == 'L' && sig[2] == 'F') {
    s.layout = Layout::Play6;
    s.version = 7;
    s.dataVersion = 7;
    minimum = 0x2C;
    ReadPointers(f, kPlay6Parts, 0x02, 0x16, &s);
    s.ticksPerWhole = f.size() > 0x2A ? f[0x2A] : 0;
    s.flags = f.size() > 0x2B ? f[0x2B] : 0;
    s.voiceTable = 0x2E;
  } else {
    return fail("no FMP signature");
  }
  if (f.size() < minimum) return fail("header truncated");
  // Going back from the signature come this word, the PVI name and the PPZ name: with info = 0x100
  // they start at 0xFE, 0xF6 and 0xEE. The tests on info keep the subtractions from going below
  // zero.
  s.ssgTable = s.info >= 2 ? Word(f, s.info - 2u) : kNone;
  const bool names = s.layout == Layout::Opna || s.layout == Layout::OpnaExtended;
  if (names && s.info >= 0x12 && size_t{s.info} - 0x12 + 16 < f.size()) {
    s.pviName = Name8(f, s.info - 0x0Au);
    if (s.flags & 0x02) s.ppzName = Name8(f, s.info - 0x12u);
  }
  *h = std::move(s);
  return true;
}

Comments ReadComments(std::span<const uint8_t> f, const SongHeader& h) {
  Comments c;
  size_t at = size_t{h.info} + 4;
  int line = 0;
  std::string text;
  bool complete = false;
  while (line < 3) {
    if (at >= f.size()) break;  // a line the file cuts off is dropped
    const uint8_t b = f[at++];
    // A zero byte ends the text early; the line so far is kept, but complete stays false, which
    // rules out mode 1.
    if (b == 0) {
      c.lines[static_cast<size_t>(line)] = text;
      break;
    }
    if (b == 0x0D) continue;
    if (b == 0x0A) {
      c.lines[static_cast<size_t>(line++)] = text;
      text.clear();
      if (line == 3) complete = true;
      continue;
    }
    if (text.size() >= 255) break;  // a line of 256 bytes without LF is dropped
    text.push_back(static_cast<char>(b));
  }
  for (const std::string& l : c.lines) {
    if (l.find("using PDZF") != std::string::npos) c.pdzfMode = 2;
  }
  // With three full lines read, at is just past the third LF. A nonzero byte there selects mode 1,
  // unless a line already chose mode 2.
  if (c.pdzfMode == 0 && complete && at < f.size() && f[at] != 0) c.pdzfMode = 1;
  return c;
}

// Unlike ReadComments, this keeps CR and LF and does not split lines; it stops at a zero byte, the
// file's end or limit bytes.
std::string RawComment(std::span<const uint8_t> f, const SongHeader& h, size_t limit) {
  std::string text;
  for (size_t at = size_t{h.info} + 4; at < f.size() && f[at] != 0 && text.size() < limit; ++at)
    text.push_back(static_cast<char>(f[at]));
  return text;
}

}  // namespace hibiki::fmp
