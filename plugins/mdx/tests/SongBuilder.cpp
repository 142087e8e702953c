// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongBuilder.h"

namespace hibiki::mdx::test {

// Assembles the byte images of MDX songs and PDX sample banks that the sequencer tests play.
// BuildMdx collects voices and tracks in a separate body first, because the header in front of it
// needs their offsets. Multi-byte values are written high byte first.
std::array<uint8_t, 27> SineVoice(uint8_t number, uint8_t tl) {
  std::array<uint8_t, 27> v{};
  v[0] = number;
  v[1] = 0x07;  // FL 0, CON 7: every operator a carrier
  v[2] = 0x01;  // only M1 keyed
  // After three leading bytes come six groups of four bytes, one byte for each operator, with M1
  // first.
  for (int op = 0; op < 4; ++op) {
    v[3 + op] = 0x01;                 // DT1 0, MUL 1
    v[7 + op] = op == 0 ? tl : 0x7F;  // only M1 audible
    v[11 + op] = 0x1F;                // AR 31
    v[15 + op] = 0x00;                // D1R 0
    v[19 + op] = 0x00;                // D2R 0
    v[23 + op] = 0x0F;                // D1L 0, RR 15
  }
  return v;
}

std::vector<uint8_t> BuildMdx(const SongLayout& layout) {
  std::vector<uint8_t> out(layout.title.begin(), layout.title.end());
  out.insert(out.end(), {0x0D, 0x0A, 0x1A});
  out.insert(out.end(), layout.pdx.begin(), layout.pdx.end());
  out.push_back(0);
  const size_t base = out.size();
  // One word for the voice table and one for each track: 9 tracks take 20 bytes. Offsets count
  // from base, so the first item of the body lies at offset 20.
  const size_t table = 2 + 2 * static_cast<size_t>(layout.tracks);
  std::vector<uint8_t> body;
  std::vector<uint16_t> offsets;
  if (layout.voicesFirst) {
    for (const auto& v : layout.voices) body.insert(body.end(), v.begin(), v.end());
  }
  for (int t = 0; t < layout.tracks; ++t) {
    offsets.push_back(static_cast<uint16_t>(table + body.size()));
    if (static_cast<size_t>(t) < layout.data.size() &&
        !layout.data[static_cast<size_t>(t)].empty()) {
      const auto& d = layout.data[static_cast<size_t>(t)];
      body.insert(body.end(), d.begin(), d.end());
    } else {
      // An absent or empty track still needs an entry, so it gets a bare end command.
      body.insert(body.end(), {0xF1, 0x00});
    }
  }
  // Without voicesFirst the voices follow the body, so their offset is known only once the tracks
  // are in.
  const uint16_t voiceOffset =
      static_cast<uint16_t>(layout.voicesFirst ? table : table + body.size());
  out.resize(base + table);
  out[base] = static_cast<uint8_t>(voiceOffset >> 8);
  out[base + 1] = static_cast<uint8_t>(voiceOffset);
  for (size_t t = 0; t < offsets.size(); ++t) {
    out[base + 2 + 2 * t] = static_cast<uint8_t>(offsets[t] >> 8);
    out[base + 3 + 2 * t] = static_cast<uint8_t>(offsets[t]);
  }
  out.insert(out.end(), body.begin(), body.end());
  if (!layout.voicesFirst) {
    for (const auto& v : layout.voices) out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

// The table has room for 96 entries, so count must not exceed that. Unused entries stay zero, with
// no offset and no length.
std::vector<uint8_t> BuildPdx(int count, size_t bytes, uint8_t fill) {
  const size_t header = 96 * 8;
  std::vector<uint8_t> out(header, 0);
  for (int n = 0; n < count; ++n) {
    // The offset is taken before the sample is appended. With 8-byte samples, entry 2 starts at
    // 768 + 16 = 784, stored as 00 00 03 10.
    const uint32_t off = static_cast<uint32_t>(out.size());
    const uint32_t len = static_cast<uint32_t>(bytes);
    for (int i = 0; i < 4; ++i) {
      out[static_cast<size_t>(n) * 8 + static_cast<size_t>(i)] =
          static_cast<uint8_t>(off >> (24 - 8 * i));
      out[static_cast<size_t>(n) * 8 + 4 + static_cast<size_t>(i)] =
          static_cast<uint8_t>(len >> (24 - 8 * i));
    }
    out.insert(out.end(), bytes, static_cast<uint8_t>(fill + n));
  }
  return out;
}

}  // namespace hibiki::mdx::test
