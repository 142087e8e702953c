// SPDX-License-Identifier: GPL-3.0-or-later
// Yamaha YM2608 (OPNA) as wired on PC-98 sound boards: six FM channels, the
// SSG, the rhythm part, the ADPCM unit with 256 KiB of sample memory and two
// timers, rendered as 16-bit stereo at clock / 144 (55467 Hz at 7.9872 MHz).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fm/FmTimers.h"
#include "pcm/Resampler.h"

namespace hibiki::chips {

namespace opna {
class OpnFm;
class Ssg;
class Rhythm;
class AdpcmB;
}  // namespace opna

class Ym2608 {
 public:
  static constexpr uint32_t kPc98Clock = 7987200;
  static constexpr size_t kAdpcmMemoryBytes = 256 * 1024;
  static constexpr int kRhythmDrums = 6;

  // Status bits (ReadStatus shows the timer bits, ReadExtendedStatus all of them).
  enum StatusBit : uint8_t {
    kTimerA = 0x01,
    kTimerB = 0x02,
    kAdpcmEnd = 0x04,    // the ADPCM unit passed its stop address
    kAdpcmReady = 0x08,  // a sample-memory byte was transferred
    kAdpcmZero = 0x10,
    kAdpcmBusy = 0x20,  // ADPCM playback running
  };

  // Level offsets per part in dB (0 = as the chip mixes them; negative is quieter).
  struct PartLevels {
    double fmDb = 0, ssgDb = 0, rhythmDb = 0, adpcmDb = 0;
  };

  // What LoadRhythmSounds found: one message per drum that stays silent.
  struct RhythmReport {
    int loaded = 0;
    std::vector<std::string> messages;  // e.g. "2608_BD.WAV: not found"
  };

  explicit Ym2608(uint32_t clockHz = kPc98Clock);
  ~Ym2608();
  Ym2608(const Ym2608&) = delete;
  Ym2608& operator=(const Ym2608&) = delete;
  Ym2608(Ym2608&&) noexcept;
  Ym2608& operator=(Ym2608&&) noexcept;

  uint32_t SampleRate() const { return sampleRate_; }
  // Clears every register and stops all sound; sample memory and rhythm sounds stay.
  void Reset();
  // Register address 0x000..0x0FF (first bank) or 0x100..0x1FF (second bank).
  // Any value, any order, always safe.
  void Write(uint16_t address, uint8_t value);
  // SSG registers read back; 0x108 reads sample memory in memory-read mode.
  uint8_t Read(uint16_t address);
  uint8_t ReadStatus() const;          // first bank: timer flags
  uint8_t ReadExtendedStatus() const;  // second bank: timer and ADPCM flags, ADPCM busy
  // Samples left until timer 0 (A) or 1 (B) next overflows; 0 when it is stopped.
  uint32_t SamplesUntilOverflow(int timer) const;

  // Writes `frames` interleaved L,R samples at SampleRate().
  void Render(int16_t* stereo, size_t frames);

  // Rhythm sounds: 2608_BD.WAV, 2608_SD.WAV, 2608_TOP.WAV, 2608_HH.WAV,
  // 2608_TOM.WAV and 2608_RIM.WAV (or 2608_RYM.WAV) in `folder`, any letter case.
  RhythmReport LoadRhythmSounds(const std::filesystem::path& folder);
  // Sets drum 0..5 (BD, SD, TOP, HH, TOM, RIM) from WAV file bytes.
  bool SetRhythmSound(int drum, std::span<const uint8_t> wavBytes, std::string* error);
  bool HasRhythmSound(int drum) const;
  static const char* RhythmFileName(int drum);

  // Copies `bytes` into the ADPCM sample memory at `byteAddress`; false (and
  // nothing copied) when they do not fit.
  bool LoadAdpcmMemory(uint32_t byteAddress, std::span<const uint8_t> bytes);
  std::span<const uint8_t> AdpcmMemory() const;

  void SetAdpcmInterpolation(pcm::Interpolation mode);
  // The SSG clock: master / 8 (default, the same tones as an OPN board) or
  // master / 4 (an SSG period sounds an octave higher), for drivers written
  // for that wiring.
  void SetSsgClockDivider(int divider);
  void SetPartLevels(const PartLevels& levels);

 private:
  void WriteTimerControl(uint8_t value);
  void Raise(uint8_t flags);

  uint32_t clock_;
  uint32_t sampleRate_;
  std::unique_ptr<opna::OpnFm> fm_;
  std::unique_ptr<opna::Ssg> ssg_;
  std::unique_ptr<opna::Rhythm> rhythm_;
  std::unique_ptr<opna::AdpcmB> adpcm_;

  fm::Timers timers_;
  uint8_t status_ = 0;
  uint8_t flagMask_ = 0;  // register 0x110: masked flags are never raised
  bool csmPulse_ = false;

  int32_t fmGain_ = 4096, ssgGain_ = 4096, rhythmGain_ = 4096, adpcmGain_ = 4096;  // Q12
  // The board's coupling of the SSG output: last input, and output with 16 fraction bits.
  int32_t ssgDcIn_ = 0;
  int64_t ssgDcOut_ = 0;
};

}  // namespace hibiki::chips
