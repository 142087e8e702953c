// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdx/SoundChips.h"
#include "x68pcm/Pcm8.h"
#include "ym2151/Ym2151.h"

namespace hibiki::mdx {
namespace {

// Adapts the in-process YM2151 and PCM8 emulators to the chip interface the player drives. Each
// call goes straight to one of the two chips, and only Reset touches both. Sample formats are
// translated on the way, with anything other than Pcm16 or Pcm8 played as ADPCM. FM and sample
// output stay separate, so the caller generates the one and mixes the other.
chips::PcmFormat ToChip(SampleFormat f) {
  switch (f) {
    case SampleFormat::Pcm16: return chips::PcmFormat::Pcm16;
    case SampleFormat::Pcm8: return chips::PcmFormat::Pcm8;
    default: return chips::PcmFormat::Adpcm;
  }
}

class BuiltInChips final : public SoundChips {
 public:
  void WriteOpm(uint8_t reg, uint8_t value) override { opm_.Write(reg, value); }
  void PcmPlay(int voice, const uint8_t* data, size_t bytes, SampleFormat fmt, int rate, int volume,
               int pan) override {
    pcm_.Play(voice, data, bytes, ToChip(fmt), rate, volume, pan);
  }
  void PcmStop(int voice) override { pcm_.Stop(voice); }
  void PcmVolume(int voice, int volume) override { pcm_.SetVolume(voice, volume); }
  void PcmPan(int voice, int pan) override { pcm_.SetPan(voice, pan); }
  void Reset() override {
    opm_.Reset();
    pcm_.Reset();
  }
  void SetPcmInterpolation(int mode) override { pcm_.SetInterpolation(mode); }
  void GenerateFm(int16_t* stereo, size_t frames) override { opm_.Generate(stereo, frames); }
  void MixPcm(int32_t* stereo, size_t frames) override { pcm_.Mix(stereo, frames); }

 private:
  chips::Ym2151 opm_;
  // Built for 62500 Hz, the rate of the FM frames, so that both streams line up frame for frame.
  chips::Pcm8 pcm_{62500};
};

}  // namespace

std::unique_ptr<SoundChips> MakeBuiltInChips() { return std::make_unique<BuiltInChips>(); }

}  // namespace hibiki::mdx
