// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdx/MdxFile.h"

#include <algorithm>

#include "lzx/Lzx.h"

namespace hibiki::mdx {
namespace {

// Turns the bytes of a song into positions a sequencer can follow: title, sample bank name, track
// starts and voice records. Parse unpacks a packed file or body and hands over to ParseFrom, which
// ParseBody enters directly with a body that has no header. Offsets in the file count from base,
// the byte after the name's zero, while stored positions count from the start of bytes_. A broken
// header fails the load; a bad track or voice offset only leaves a warning.
constexpr uint8_t kTerm[3] = {0x0D, 0x0A, 0x1A};

std::optional<size_t> FindTerminator(std::span<const uint8_t> b) {
  if (b.size() < 3) return std::nullopt;
  for (size_t i = 0; i + 3 <= b.size(); ++i) {
    if (b[i] == kTerm[0] && b[i + 1] == kTerm[1] && b[i + 2] == kTerm[2]) return i;
  }
  return std::nullopt;
}

uint16_t Be16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

}  // namespace

// Searches the bytes as they are, without unpacking, and gives an empty string when there is no
// terminator.
std::string ReadMdxTitle(std::span<const uint8_t> bytes) {
  auto t = FindTerminator(bytes);
  if (!t) return {};
  return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*t));
}

bool MdxFile::Parse(std::vector<uint8_t> bytes, std::string* error) {
  *this = MdxFile{};
  // -1 means that no voice has this number; FindVoice and VoiceOffset rely on it.
  voiceIndex_.fill(-1);
  // A whole file packed with LZX is unpacked first.
  if (lzx::IsLzx(bytes, 0)) {
    std::vector<uint8_t> unpacked;
    if (const auto r = lzx::Unpack(bytes, 0, kMaxUnpackedBytes, unpacked);
        r != lzx::LzxResult::Ok) {
      *error = lzx::ResultText(r);
      return false;
    }
    bytes = std::move(unpacked);
  }
  // A view of the local buffer: it must not be read once bytes is resized or moved further down.
  const std::span<const uint8_t> b(bytes);
  const auto term = FindTerminator(b);
  if (!term) {
    *error = "not an MDX file (no title terminator)";
    return false;
  }
  size_t p = *term + 3;
  const size_t nameStart = p;
  while (p < b.size() && b[p] != 0) ++p;
  if (p >= b.size()) {
    *error = "not an MDX file (PDX name not terminated)";
    return false;
  }
  title_.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(*term));
  pdxName_.assign(b.begin() + static_cast<std::ptrdiff_t>(nameStart),
                  b.begin() + static_cast<std::ptrdiff_t>(p));
  const size_t base = p + 1;
  // A body packed with LZX replaces its packed form.
  if (lzx::IsLzx(bytes, base)) {
    std::vector<uint8_t> body;
    if (const auto r = lzx::Unpack(bytes, base, kMaxUnpackedBytes, body); r != lzx::LzxResult::Ok) {
      *error = lzx::ResultText(r);
      return false;
    }
    // Cutting at base keeps the header in place, so positions after unpacking still count from the
    // same base.
    bytes.resize(base);
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
  bytes_ = std::move(bytes);
  return ParseFrom(base, error);
}

bool MdxFile::ParseBody(std::vector<uint8_t> body, std::string* error) {
  *this = MdxFile{};
  voiceIndex_.fill(-1);
  bytes_ = std::move(body);
  return ParseFrom(0, error);
}

bool MdxFile::ParseFrom(size_t base, std::string* error) {
  const std::span<const uint8_t> b(bytes_);
  base_ = base;
  if (base + 4 > b.size()) {
    *error = "MDX file truncated (no track table)";
    return false;
  }
  // The track table follows the voice table offset; its width is the distance
  // to the first track (9 or 16 words).
  uint16_t first = Be16(b, base + 2);
  // A voice table lying before the first track ends the track table sooner. 20 bytes is the
  // smallest distance: the voice offset word and nine track words.
  if (const uint16_t voiceTable = Be16(b, base); voiceTable >= 20 && voiceTable < first)
    first = voiceTable;
  // The distance includes the voice offset word: 34 gives (34 - 2) / 2 = 16 words, 20 gives 9.
  // Less than 16 is read as 9 tracks.
  int words = first >= 2 ? (first - 2) / 2 : 0;
  trackCount_ = words >= 16 ? 16 : 9;
  // A 16-word table that does not fit falls back to 9 tracks, if at least their 18 bytes are
  // there.
  if (base + 2 + 2 * static_cast<size_t>(trackCount_) > b.size()) {
    if (base + 2 + 18 > b.size()) {
      *error = "MDX file truncated (track table)";
      return false;
    }
    trackCount_ = 9;
  }
  for (int t = 0; t < trackCount_; ++t) {
    const size_t at = base + Be16(b, base + 2 + 2 * static_cast<size_t>(t));
    if (at < b.size()) {
      tracks_[static_cast<size_t>(t)] = static_cast<uint32_t>(at);
    } else {
      warnings_.push_back("track " + std::to_string(t) + " starts past the end of the file");
    }
  }

  const size_t voices = base + Be16(b, base);
  voiceTable_ = static_cast<uint32_t>(voices);
  if (voices >= b.size()) {
    warnings_.push_back("voice table starts past the end of the file");
  } else {
    // The table has no count, so records of 27 bytes are read up to the end of the buffer; a
    // shorter tail is ignored.
    for (size_t v = voices; v + 27 <= b.size(); v += 27) {
      Voice rec;
      std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(v), 27, rec.bytes.begin());
      const auto n = rec.Number();
      // A number seen again replaces its record in place, so the last one wins and the other
      // indices stay valid.
      if (voiceIndex_[n] >= 0) {
        voices_[static_cast<size_t>(voiceIndex_[n])] = rec;
        voiceOffsets_[static_cast<size_t>(voiceIndex_[n])] = static_cast<uint32_t>(v);
      } else {
        voiceIndex_[n] = static_cast<int16_t>(voices_.size());
        voices_.push_back(rec);
        voiceOffsets_.push_back(static_cast<uint32_t>(v));
      }
    }
  }
  return true;
}

std::optional<uint32_t> MdxFile::TrackStart(int t) const {
  if (t < 0 || t >= trackCount_) return std::nullopt;
  return tracks_[static_cast<size_t>(t)];
}

// The pointer leads into voices_, so it is good only until the next Parse or ParseBody.
const Voice* MdxFile::FindVoice(int number) const {
  if (number < 0 || number > 255) return nullptr;
  const int i = voiceIndex_[static_cast<size_t>(number)];
  return i < 0 ? nullptr : &voices_[static_cast<size_t>(i)];
}

std::optional<uint32_t> MdxFile::VoiceOffset(int number) const {
  if (number < 0 || number > 255) return std::nullopt;
  const int i = voiceIndex_[static_cast<size_t>(number)];
  if (i < 0) return std::nullopt;
  return voiceOffsets_[static_cast<size_t>(i)];
}

}  // namespace hibiki::mdx
