// SPDX-License-Identifier: GPL-3.0-or-later
#include "pc98pcm/PpsPlayer.h"

#include <algorithm>
#include <cmath>

#include "SampleVoice.h"

namespace hibiki::chips::pc98pcm {

// Plays 4-bit PPS samples on a small pool of voices and mixes them as one mono signal to both
// sides. Play chooses a voice and stores its attenuation; Mix turns each voice's levels into
// amplitudes through a table built here, sums them and runs the sum through a high-pass whose
// state lasts between calls.
PpsPlayer::PpsPlayer(uint32_t outputRateHz) : outputRate_(outputRateHz ? outputRateHz : 55466) {
  for (auto& v : voices_) v = std::make_unique<SampleVoice>();
  // The SSG's fixed levels: 3 dB apart, level 0 silent, level 15 at the SSG's full scale.
  for (int n = 1; n < 16; ++n)
    amplitude_[static_cast<size_t>(n)] =
        static_cast<int32_t>(std::lround(8192.0 * std::pow(10.0, -3.0 * (15 - n) / 20.0)));
}

PpsPlayer::~PpsPlayer() = default;

bool PpsPlayer::LoadBank(std::span<const uint8_t> file, std::string* error) {
  PcmBank parsed;
  if (!ParsePps(file, &parsed, error)) return false;
  Stop();
  bank_ = std::move(parsed);
  return true;
}

bool PpsPlayer::Play(int sample, int volume, double rateHz) {
  if (sample < 0 || static_cast<size_t>(sample) >= bank_.samples.size() ||
      bank_.samples[static_cast<size_t>(sample)].Empty())
    return false;
  const PcmSample& s = bank_.samples[static_cast<size_t>(sample)];
  // nextVoice_ decides only when every voice is busy; a free voice wins. With two voices, the
  // first two plays take 0 and 1, and a third takes 0, the older.
  size_t voice = static_cast<size_t>(nextVoice_);
  for (size_t v = 0; v < kVoices; ++v)
    if (!voices_[v]->Playing()) {
      voice = v;
      break;
    }
  nextVoice_ = static_cast<int>((voice + 1) % kVoices);
  // Volume is kept as levels to subtract: volume 13 stores 2, so level 15 sounds as 13 and levels
  // 0 to 2 as 0.
  attenuation_[voice] = 15 - std::clamp(volume, 0, 15);
  voices_[voice]->Start(s, pcm::StepFor(rateHz > 0 ? rateHz : s.rateHz, outputRate_));
  return true;
}

void PpsPlayer::Stop() {
  for (auto& v : voices_) v->Stop();
}

bool PpsPlayer::Playing() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const auto& v) { return v->Playing(); });
}

void PpsPlayer::Mix(int32_t* stereo, size_t frames) {
  // The filter keeps running after the last voice stops while it still holds state, so the output
  // is not cut off abruptly.
  if (!Playing() && dcOut_ == 0 && dcIn_ == 0) return;
  // The voices write levels into a mono buffer, which then passes the board's
  // output coupling (a high-pass at about 2 Hz) like the SSG it stands in for.
  constexpr size_t kChunk = 256;
  int32_t levels[2 * kChunk];
  while (frames > 0) {
    const size_t n = std::min(frames, kChunk);
    // Voices add to the buffer, so each chunk has to start from zero.
    std::fill_n(levels, 2 * n, 0);
    for (size_t v = 0; v < kVoices; ++v) {
      const int attenuation = attenuation_[v];
      // Unity gain on the left and zero on the right leave the mono sum in the even slots.
      voices_[v]->Mix(levels, n, interpolation_, 4096, 0, [&](int32_t level) {
        return amplitude_[static_cast<size_t>(std::clamp(level - attenuation, 0, 15))];
      });
    }
    for (size_t i = 0; i < n; ++i) {
      const int32_t in = levels[2 * i];
      // A step from 0 to 8192 comes out as 8192, then 8189, and so on down. The product is 64-bit
      // because a loud sum times 32758 can exceed 32 bits.
      dcOut_ = in - dcIn_ + static_cast<int32_t>((static_cast<int64_t>(dcOut_) * 32758) >> 15);
      dcIn_ = in;
      stereo[2 * i] += dcOut_;
      stereo[2 * i + 1] += dcOut_;
    }
    stereo += 2 * n;
    frames -= n;
  }
}

}  // namespace hibiki::chips::pc98pcm
