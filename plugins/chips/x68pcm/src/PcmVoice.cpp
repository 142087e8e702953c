#include "x68pcm/PcmVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "x68pcm/Msm6258.h"

namespace hibiki::chips {
namespace {

// Source rates: the MSM6258 runs from 8 MHz or 4 MHz divided by 1024, 768 or 512.
constexpr std::array<double, PcmVoice::kRateIndexes> kRateHz = {
    4000000.0 / 1024, 4000000.0 / 768, 8000000.0 / 1024, 8000000.0 / 768, 8000000.0 / 512, 16000.0, 22050.0};

// PCM8's sixteen volume levels as its fine volume values (0x80 = unity, 0.828 dB a step).
constexpr std::array<int, PcmVoice::kVolumeLevels> kFineVolume = {0x6B, 0x6F, 0x71, 0x74, 0x76, 0x79, 0x7B, 0x7D,
                                                                  0x80, 0x82, 0x84, 0x87, 0x8A, 0x8C, 0x8F, 0x91};

int32_t VolumeGain(int volume) {
  static const std::array<int32_t, PcmVoice::kVolumeLevels> gains = [] {
    std::array<int32_t, PcmVoice::kVolumeLevels> g{};
    for (size_t i = 0; i < g.size(); ++i)
      g[i] = static_cast<int32_t>(std::lround(4096.0 * std::pow(10.0, (kFineVolume[i] - 0x80) * 0.828 / 20.0)));
    return g;
  }();
  return gains[static_cast<size_t>(std::clamp(volume, 0, PcmVoice::kVolumeLevels - 1))];
}

// Samples are kept on a 16-bit scale; a full-scale sample at unity volume
// mixes at a quarter of that, the level of one full-scale OPM operator.
constexpr int kMixShift = 14;  // Q12 gain and the quarter level

}  // namespace

double PcmVoice::SourceRateHz(PcmFormat fmt, int rateIndex) {
  const int last = fmt == PcmFormat::Adpcm ? Msm6258::kRateCount - 1 : kRateIndexes - 1;
  return kRateHz[static_cast<size_t>(std::clamp(rateIndex, 0, last))];
}

void PcmVoice::Start(const uint8_t* data, size_t bytes, PcmFormat fmt, int rateIndex, int volume, int pan,
                     uint32_t outputRate) {
  Stop();
  format_ = fmt;
  data_ = data;
  bytes_ = data ? bytes : 0;
  switch (fmt) {
    case PcmFormat::Adpcm: samples_ = bytes_ * 2; break;
    case PcmFormat::Pcm16: samples_ = bytes_ / 2; break;
    case PcmFormat::Pcm8: samples_ = bytes_; break;
  }
  SetVolume(volume);
  SetPan(pan);
  SetRate(rateIndex, outputRate);
  if (samples_ == 0) return;
  predictor_ = 0;
  stepIndex_ = 0;
  nextSample_ = 0;
  fraction_ = 0;
  current_ = NextSource();
  currentIsLast_ = samples_ == 1;
  next_ = currentIsLast_ ? current_ : NextSource();
  playing_ = true;
}

void PcmVoice::Stop() {
  playing_ = false;
  data_ = nullptr;
  bytes_ = samples_ = nextSample_ = 0;
}

void PcmVoice::SetVolume(int volume) { gain_ = VolumeGain(volume); }

void PcmVoice::SetPan(int pan) {
  left_ = (pan & 1) != 0;
  right_ = (pan & 2) != 0;
}

void PcmVoice::SetRate(int rateIndex, uint32_t outputRate) {
  rateIndex_ = rateIndex;
  const double rate = SourceRateHz(format_, rateIndex);
  step_ = static_cast<uint64_t>(std::llround(rate / std::max<uint32_t>(outputRate, 1) * 4294967296.0));
}

int32_t PcmVoice::NextSource() {
  const size_t n = nextSample_++;
  switch (format_) {
    case PcmFormat::Adpcm: {
      const uint8_t byte = data_[n >> 1];
      AdpcmState state{predictor_, stepIndex_};
      const int16_t s = Msm6258::DecodeNibble(state, (n & 1) ? byte >> 4 : byte & 15);
      predictor_ = state.predictor;
      stepIndex_ = state.stepIndex;
      return s * 16;
    }
    case PcmFormat::Pcm16:
      return static_cast<int16_t>(static_cast<uint16_t>((data_[2 * n] << 8) | data_[2 * n + 1]));
    case PcmFormat::Pcm8:
      return static_cast<int8_t>(data_[n]) * 256;
  }
  return 0;
}

void PcmVoice::Mix(int32_t* acc, size_t frames, int interpolation) {
  // Work on locals: the accumulator is int32_t too and would otherwise alias the state.
  int32_t current = current_, next = next_;
  uint32_t fraction = fraction_;
  const uint64_t step = step_;
  const int32_t gain = interpolation != 0 ? gain_ : 0;
  const int32_t leftMask = left_ ? -1 : 0, rightMask = right_ ? -1 : 0;
  // Nearest keeps the current sample: the same sum with the slope weighted 0.
  const uint32_t slopeMask = interpolation == 2 ? ~0u : 0u;
  bool ended = false;
  for (size_t i = 0; i < frames; ++i) {
    const int32_t s =
        current + static_cast<int32_t>((static_cast<int64_t>(next - current) * (fraction & slopeMask)) >> 32);
    const int32_t v = (s * gain) >> kMixShift;
    acc[2 * i] += v & leftMask;
    acc[2 * i + 1] += v & rightMask;
    const uint64_t position = fraction + step;
    fraction = static_cast<uint32_t>(position);
    for (uint64_t advance = position >> 32; advance > 0; --advance) {
      if (currentIsLast_) {
        ended = true;
        break;
      }
      current = next;
      currentIsLast_ = nextSample_ >= samples_;
      if (!currentIsLast_) next = NextSource();
    }
    if (ended) break;
  }
  current_ = current;
  next_ = next;
  fraction_ = fraction;
  if (ended) Stop();
}

}  // namespace hibiki::chips
