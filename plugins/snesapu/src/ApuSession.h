// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state behind the SNESAPU entry points: the emulated audio unit, the
// voice records and counters shared with the caller, the output resampler and
// the play length with its fade.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "abi/SnesApuEntryPoints.h"
#include "spc/Apu.h"

namespace hibiki::snesapu {

// One voice record as the caller sees it (128 bytes, fields at fixed offsets).
struct VoiceRecord {
  uint32_t blockAddress;  // 0: current BRR block, relative to the work-area base
  int32_t envelope;       // 4: 0..0x7FF
  int32_t output;         // 8: last output sample of the voice
  uint8_t block;          // 12: header byte of the current BRR block
  uint8_t flags;          // 13: bit 0 mute
  uint8_t envPhase;       // 14: 0 release, 1 attack, 2 decay, 3 sustain
  uint8_t source;         // 15: sample number
  uint8_t reserved[88];   // 16..103
  int32_t volL;           // 104: left volume register scaled by the envelope
  int32_t volR;           // 108
  uint32_t rate;          // 112: playback rate, Hz
  uint32_t pitch;         // 116: pitch step including modulation
  uint8_t tail[8];        // 120..127
};
static_assert(sizeof(VoiceRecord) == kVoiceRecordSize);
static_assert(offsetof(VoiceRecord, block) == kVoiceBlock);
static_assert(offsetof(VoiceRecord, flags) == kVoiceFlags);
static_assert(offsetof(VoiceRecord, volL) == kVoiceVolL);
static_assert(offsetof(VoiceRecord, volR) == kVoiceVolR);
static_assert(offsetof(VoiceRecord, rate) == kVoiceRate);

// Everything shared lives in one work area whose address is the base that
// relative address fields count from.
struct WorkArea {
  spc::Apu apu;
  std::array<VoiceRecord, kVoices> voices{};
  uint32_t t64Count = 0;  // emulated time in 1/64000 s
  uint32_t vmMaxL = 0;    // peak output levels since the last reset
  uint32_t vmMaxR = 0;
  std::array<uint8_t, 4> outPorts{};
};

class ApuSession {
 public:
  ApuSession();

  WorkArea& Area() { return area_; }
  void Reset(uint32_t amp);
  void Load(const uint8_t* image);
  void SetOptions(uint32_t channels, uint32_t rate, uint32_t interpolation, uint32_t dspOptions);
  uint32_t SetSampleClock(uint32_t speed);
  void SetDspPitch(uint32_t base);
  // Amplification level: 30 is unity, 0 also means unity.
  void SetAmp(uint32_t amp) {
    amp_ = amp == 0 ? 30 : amp;
    ampFactor_ =
        static_cast<int32_t>(std::min<uint64_t>(uint64_t{amp_} * 0x10000 / 30, 0x7FFFFFFF));
  }
  void SetStereo(uint32_t separation) { separation_ = separation; }
  void SetLength(uint32_t song, uint32_t fade);
  // Renders frames at the output rate; returns the end of the written data.
  uint8_t* Render(uint8_t* buffer, uint32_t frames);
  // Emulates up to the given time (1/64000 s) without output.
  void Seek(uint32_t time);
  // Runs only the CPU; the DSP and the counters follow whole samples.
  uint32_t RunCpuCycles(uint32_t cycles);
  // Runs only the DSP at its own rate (32 kHz stereo).
  uint8_t* RenderDspOnly(uint8_t* buffer, int32_t frames);

 private:
  void NextDspSample();
  // One DSP sample with the CPU at sampleClock_ / 64000 of its speed.
  void GenerateAtSpeed(int16_t* s);
  // Voices muted in their records are left out of the DSP's mix.
  void ApplyMuteFlags();
  void UpdateVoiceRecords();
  int32_t LengthGain() const;  // 0..0x10000 at the current time
  // Whether the next count DSP samples reach the output as the unit makes
  // them (no fade, amplification or stereo change).
  bool UnchangedSamples(uint32_t count) const;

  WorkArea area_;
  uint32_t channels_ = 2;
  uint32_t rate_ = 64000;
  uint32_t dspOptions_ = 0;
  static constexpr uint32_t kNormalSpeed = 64000;
  uint32_t sampleClock_ = kNormalSpeed;  // the song's speed, 64000 = as written
  int64_t cpuCredit_ = 0;                // SPC700 cycles owed, x 64000
  int64_t countCycles_ = 0;              // cycles run not yet in the time counter
  uint32_t dspPitch_ = 32000;
  uint32_t amp_ = 30;
  int32_t ampFactor_ = 0x10000;
  uint32_t separation_ = 0x10000;
  uint32_t songLength_ = 0;
  uint32_t fadeLength_ = 0;
  bool lengthSet_ = false;

  // Resampler: position between the last two DSP samples, 16.16 fixed point.
  uint64_t phase_ = 0;
  int32_t prev_[2] = {0, 0};
  int32_t cur_[2] = {0, 0};
  int samplesToPrime_ = 2;  // DSP samples to run before the next frame can be made
};

}  // namespace hibiki::snesapu
