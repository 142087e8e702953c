// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApuSession.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

namespace hibiki::snesapu {
namespace {

constexpr uint32_t kMinRate = 8000;
constexpr uint32_t kMaxRate = 192000;
// The song's speed: a sixteenth to sixteen times normal.
constexpr uint32_t kMinSampleClock = 64000 / 16;
constexpr uint32_t kMaxSampleClock = 64000 * 16;
constexpr int32_t kUnity = 0x10000;

inline int16_t Clamp16(int64_t x) {
  return static_cast<int16_t>(std::clamp<int64_t>(x, -32768, 32767));
}

}  // namespace

ApuSession::ApuSession() { Reset(30); }

void ApuSession::Reset(uint32_t amp) {
  // Mute flags belong to the caller and survive a reset.
  std::array<uint8_t, kVoices> flags{};
  for (int v = 0; v < kVoices; ++v)
    flags[static_cast<size_t>(v)] = area_.voices[static_cast<size_t>(v)].flags;
  area_.apu.Reset();
  area_.voices = {};
  for (int v = 0; v < kVoices; ++v)
    area_.voices[static_cast<size_t>(v)].flags = flags[static_cast<size_t>(v)];
  area_.t64Count = 0;
  area_.vmMaxL = area_.vmMaxR = 0;
  area_.outPorts = {};
  SetAmp(amp);
  songLength_ = fadeLength_ = 0;
  lengthSet_ = false;
  phase_ = 0;
  prev_[0] = prev_[1] = cur_[0] = cur_[1] = 0;
  samplesToPrime_ = 2;
  cpuCredit_ = countCycles_ = 0;
}

void ApuSession::Load(const uint8_t* image) {
  area_.apu.LoadSpc(std::span<const uint8_t>(image, spc::Apu::kSpcImageSize));
  area_.apu.ClearEchoBuffer();
  area_.t64Count = 0;
  area_.vmMaxL = area_.vmMaxR = 0;
  phase_ = 0;
  prev_[0] = prev_[1] = cur_[0] = cur_[1] = 0;
  samplesToPrime_ = 2;
  cpuCredit_ = countCycles_ = 0;
  UpdateVoiceRecords();
}

void ApuSession::SetOptions(uint32_t channels, uint32_t rate, uint32_t interpolation,
                            uint32_t dspOptions) {
  channels_ = channels == 1 ? 1 : 2;
  rate_ = std::clamp(rate, kMinRate, kMaxRate);
  dspOptions_ = dspOptions;
  const auto mode = interpolation <= 3 ? static_cast<spc::Interpolation>(interpolation)
                                       : spc::Interpolation::Gaussian;
  spc::Dsp& dsp = area_.apu.GetDsp();
  dsp.SetInterpolation(mode);
  dsp.SetEchoEnabled((dspOptions & kDspOptNoEcho) == 0);
  dsp.SetReverseStereo((dspOptions & kDspOptReverseStereo) != 0);
}

uint32_t ApuSession::SetSampleClock(uint32_t speed) {
  sampleClock_ = std::clamp<uint32_t>(speed, kMinSampleClock, kMaxSampleClock);
  return sampleClock_;
}

void ApuSession::SetDspPitch(uint32_t base) {
  dspPitch_ = std::clamp<uint32_t>(base, 16000, 64000);
}

void ApuSession::SetLength(uint32_t song, uint32_t fade) {
  songLength_ = song;
  fadeLength_ = fade;
  lengthSet_ = song != 0 || fade != 0;
}

bool ApuSession::UnchangedSamples(uint32_t count) const {
  const bool beforeFade =
      !lengthSet_ || uint64_t{area_.t64Count} + 2 * uint64_t{count} <= songLength_;
  return beforeFade && sampleClock_ == kNormalSpeed && ampFactor_ == kUnity &&
         separation_ == 0x10000;
}

int32_t ApuSession::LengthGain() const {
  if (!lengthSet_) return kUnity;
  const uint32_t t = area_.t64Count;
  if (t < songLength_) return kUnity;
  const uint64_t into = t - songLength_;
  if (into >= fadeLength_) return 0;
  return static_cast<int32_t>(kUnity - (into * kUnity) / fadeLength_);
}

void ApuSession::NextDspSample() {
  prev_[0] = cur_[0];
  prev_[1] = cur_[1];
  const int32_t gain = LengthGain();
  if (gain == 0) {
    // Past the end: the unit is no longer run, only time goes on.
    cur_[0] = cur_[1] = 0;
    area_.t64Count += 2;
    return;
  }
  int16_t s[2];
  if (sampleClock_ == kNormalSpeed) {
    area_.apu.Generate(s, 1);
    area_.t64Count += 2;
  } else {
    GenerateAtSpeed(s);
  }
  int64_t l = s[0], r = s[1];
  if (separation_ != 0x10000) {
    const int64_t mid = (l + r) / 2, side = (l - r) / 2;
    l = mid + side * separation_ / 0x10000;
    r = mid - side * separation_ / 0x10000;
  }
  // Amplification (30 = unity) and length gain as one 16.16 factor.
  const int64_t factor = (static_cast<int64_t>(ampFactor_) * gain) >> 16;
  if (factor != kUnity) {  // toward zero: a fade ends in true silence
    l = l * factor / kUnity;
    r = r * factor / kUnity;
  }
  cur_[0] = Clamp16(l);
  cur_[1] = Clamp16(r);
  area_.vmMaxL = std::max<uint32_t>(area_.vmMaxL, static_cast<uint32_t>(std::abs(cur_[0])));
  area_.vmMaxR = std::max<uint32_t>(area_.vmMaxR, static_cast<uint32_t>(std::abs(cur_[1])));
}

void ApuSession::GenerateAtSpeed(int16_t* s) {
  // The song's speed is the SPC700's: the CPU and its timers run sampleClock_ /
  // 64000 times their cycles for each DSP sample, while the DSP keeps its own
  // rate (the pitch). Faster, the CPU runs on after the sample; slower, some
  // samples pass with the CPU and its timers standing still. The time counter
  // follows the CPU (16 cycles a count), so lengths and fades are song time.
  cpuCredit_ += int64_t{spc::Apu::kCyclesPerSample} * sampleClock_;
  const int64_t cycles = cpuCredit_ / kNormalSpeed;
  if (cycles < spc::Apu::kCyclesPerSample) {
    area_.apu.GetDsp().RunSample(s[0], s[1]);
    return;
  }
  cpuCredit_ -= cycles * kNormalSpeed;
  area_.apu.Generate(s, 1);
  if (cycles > spc::Apu::kCyclesPerSample) area_.apu.RunCpu(cycles - spc::Apu::kCyclesPerSample);
  countCycles_ += cycles;
  area_.t64Count += static_cast<uint32_t>(countCycles_ / 16);
  countCycles_ %= 16;
}

void ApuSession::ApplyMuteFlags() {
  uint8_t mute = 0;
  for (int v = 0; v < kVoices; ++v)
    if (area_.voices[static_cast<size_t>(v)].flags & kVoiceMuteBit)
      mute = static_cast<uint8_t>(mute | 1 << v);
  area_.apu.GetDsp().SetMuteMask(mute);
}

uint8_t* ApuSession::Render(uint8_t* buffer, uint32_t frames) {
  ApplyMuteFlags();  // the caller changes them only between calls
  // DSP samples per output frame: DSP rate / output rate (the sample clock
  // changes the song's speed, not the DSP's rate).
  const uint64_t dspRate = dspPitch_;
  const uint64_t step = (dspRate << 16) / rate_;
  auto* out = reinterpret_cast<int16_t*>(buffer);
  // Output frame i stands for the moment i x step: it lies between prev_ (the DSP
  // sample at or before it) and cur_ (the one after), so the DSP runs one sample
  // ahead and no frame lags the song.
  // The samples run ahead are not yet heard: the time counter stays with the output.
  for (; samplesToPrime_ > 0; --samplesToPrime_) {
    const uint32_t heard = area_.t64Count;
    NextDspSample();
    area_.t64Count = heard;
  }
  if (step == 0x10000 && phase_ == 0 && channels_ == 2 && frames >= 2 && UnchangedSamples(frames)) {
    // The DSP's own rate at unity gain: the unit renders straight into the
    // caller's buffer, which then holds exactly what the loop below would
    // write.
    out[0] = static_cast<int16_t>(prev_[0]);
    out[1] = static_cast<int16_t>(prev_[1]);
    out[2] = static_cast<int16_t>(cur_[0]);
    out[3] = static_cast<int16_t>(cur_[1]);
    int16_t* fresh = out + 4;
    area_.apu.Generate(fresh, frames - 2);
    int16_t next[4];
    area_.apu.Generate(next, 2);
    prev_[0] = next[0];
    prev_[1] = next[1];
    cur_[0] = next[2];
    cur_[1] = next[3];
    area_.t64Count += 2 * frames;
    uint32_t peakL = area_.vmMaxL, peakR = area_.vmMaxR;
    for (const int16_t* s = fresh; s < fresh + 2 * (frames - 2); s += 2) {
      peakL = std::max<uint32_t>(peakL, static_cast<uint32_t>(std::abs(s[0])));
      peakR = std::max<uint32_t>(peakR, static_cast<uint32_t>(std::abs(s[1])));
    }
    for (int i = 0; i < 4; i += 2) {
      peakL = std::max<uint32_t>(peakL, static_cast<uint32_t>(std::abs(next[i])));
      peakR = std::max<uint32_t>(peakR, static_cast<uint32_t>(std::abs(next[i + 1])));
    }
    area_.vmMaxL = peakL;
    area_.vmMaxR = peakR;
    out += 2 * frames;
    frames = 0;
  }
  for (uint32_t i = 0; i < frames; ++i) {
    int16_t l, r;
    if (step == 0x10000 && phase_ == 0) {
      // The DSP's own rate: each frame is a DSP sample as it is.
      l = static_cast<int16_t>(prev_[0]);
      r = static_cast<int16_t>(prev_[1]);
      NextDspSample();
    } else {
      const int64_t f = static_cast<int64_t>(phase_);
      l = static_cast<int16_t>(prev_[0] + ((cur_[0] - prev_[0]) * f >> 16));
      r = static_cast<int16_t>(prev_[1] + ((cur_[1] - prev_[1]) * f >> 16));
      phase_ += step;
      while (phase_ >= 0x10000) {
        phase_ -= 0x10000;
        NextDspSample();
      }
    }
    if (channels_ == 1) {
      *out++ = static_cast<int16_t>((l + r) / 2);
    } else {
      *out++ = l;
      *out++ = r;
    }
  }
  UpdateVoiceRecords();
  area_.outPorts = {area_.apu.OutputPort(0), area_.apu.OutputPort(1), area_.apu.OutputPort(2),
                    area_.apu.OutputPort(3)};
  return reinterpret_cast<uint8_t*>(out);
}

void ApuSession::Seek(uint32_t time) {
  ApplyMuteFlags();
  while (area_.t64Count < time) {
    const uint32_t before = area_.t64Count;
    NextDspSample();
    if (area_.t64Count < before) break;  // counter wrapped
  }
  prev_[0] = cur_[0];
  prev_[1] = cur_[1];
  samplesToPrime_ = 1;  // the sample after the seek position
  UpdateVoiceRecords();
}

uint32_t ApuSession::RunCpuCycles(uint32_t cycles) {
  area_.apu.RunCpu(cycles);
  return cycles;
}

uint8_t* ApuSession::RenderDspOnly(uint8_t* buffer, int32_t frames) {
  auto* out = reinterpret_cast<int16_t*>(buffer);
  for (int32_t i = 0; i < frames; ++i) {
    int16_t l, r;
    area_.apu.GetDsp().RunSample(l, r);
    *out++ = l;
    *out++ = r;
  }
  UpdateVoiceRecords();
  return reinterpret_cast<uint8_t*>(out);
}

void ApuSession::UpdateVoiceRecords() {
  const spc::Dsp& dsp = area_.apu.GetDsp();
  const uint8_t* regs = dsp.Registers();
  const auto ramOffset =
      static_cast<uint32_t>(area_.apu.Ram() - reinterpret_cast<uint8_t*>(&area_));
  for (int v = 0; v < kVoices; ++v) {
    const spc::Dsp::Voice& s = dsp.VoiceState(v);
    VoiceRecord& rec = area_.voices[static_cast<size_t>(v)];
    rec.blockAddress = ramOffset + s.brrAddr;
    rec.envelope = s.env;
    rec.output = s.output;
    rec.block = area_.apu.Ram()[s.brrAddr];
    rec.envPhase = static_cast<uint8_t>(s.phase);
    rec.source = regs[v * 16 + 4];
    rec.volL = (static_cast<int8_t>(regs[v * 16 + 0]) * s.env) >> 11;
    rec.volR = (static_cast<int8_t>(regs[v * 16 + 1]) * s.env) >> 11;
    rec.pitch = static_cast<uint32_t>(dsp.VoiceStep(v));
    const uint32_t pitch = (regs[v * 16 + 2] | regs[v * 16 + 3] << 8) & 0x3FFF;
    rec.rate = pitch * dspPitch_ / 0x1000;
  }
}

}  // namespace hibiki::snesapu
