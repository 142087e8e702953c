// SPDX-License-Identifier: GPL-3.0-or-later
// The MDX song file: title, PDX bank name, voice table and track table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hibiki::mdx {

// One 27-byte FM voice record as stored in the file.
struct Voice {
  std::array<uint8_t, 27> bytes{};
  uint8_t Number() const { return bytes[0]; }
  uint8_t FeedbackConnection() const { return bytes[1] & 0x3F; }
  uint8_t SlotMask() const { return bytes[2] & 0x0F; }
  // op in register order M1, M2, C1, C2 (0..3); group 0 = DT1/MUL .. 5 = D1L/RR.
  uint8_t Op(int group, int op) const { return bytes[3 + group * 4 + op]; }
};

class MdxFile {
 public:
  static constexpr int kMaxTracks = 16;

  // Parses a whole file. On failure returns false with a short reason in *error.
  // Problems that still allow playback (tracks or voices out of range) are
  // collected in Warnings().
  // A file (or its body) packed with LZX is unpacked first.
  bool Parse(std::vector<uint8_t> bytes, std::string* error);
  // The song body alone (from the voice table offset on), without title and PDX name.
  bool ParseBody(std::vector<uint8_t> body, std::string* error);
  // Largest unpacked size of an LZX-packed file.
  static constexpr size_t kMaxUnpackedBytes = 1u << 20;

  std::span<const uint8_t> Bytes() const { return bytes_; }
  // Title bytes (code page 932) before the CR LF 0x1A terminator.
  const std::string& Title() const { return title_; }
  // PDX name exactly as stored (may be empty).
  const std::string& PdxName() const { return pdxName_; }
  int TrackCount() const { return trackCount_; }
  // Absolute offset of track t's first command, or nullopt when the track is absent.
  std::optional<uint32_t> TrackStart(int t) const;
  // Voice by number; the last record with that number wins.
  const Voice* FindVoice(int number) const;
  // Offset in Bytes() of the voice record that FindVoice returns.
  std::optional<uint32_t> VoiceOffset(int number) const;
  // Offsets in Bytes() of the body and of the voice table.
  size_t BodyOffset() const { return base_; }
  uint32_t VoiceTableOffset() const { return voiceTable_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }
  bool UsesPcm8() const { return trackCount_ == 16; }

 private:
  bool ParseFrom(size_t base, std::string* error);

  std::vector<uint8_t> bytes_;
  size_t base_ = 0;
  uint32_t voiceTable_ = 0;
  std::vector<uint32_t> voiceOffsets_;
  std::string title_;
  std::string pdxName_;
  int trackCount_ = 0;
  std::array<std::optional<uint32_t>, kMaxTracks> tracks_{};
  std::vector<Voice> voices_;
  std::array<int16_t, 256> voiceIndex_{};
  std::vector<std::string> warnings_;
};

// Reads just the title (bytes before CR LF 0x1A); empty when the terminator is absent.
std::string ReadMdxTitle(std::span<const uint8_t> bytes);

}  // namespace hibiki::mdx
