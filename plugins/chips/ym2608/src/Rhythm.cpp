// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rhythm.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pcm/StereoMix.h"

namespace hibiki::chips::opna {
namespace {

// Output samples resampled at a time before they go into the mix.
constexpr size_t kChunkFrames = 64;

}  // namespace

Rhythm::Rhythm(uint32_t outputRateHz) : outputRate_(outputRateHz) { Reset(); }

// Stops and mutes the drums but keeps the loaded sounds and their resampling steps.
void Rhythm::Reset() {
  for (Drum& d : drums_) {
    d.playing = false;
    d.level = 0;
    d.left = d.right = false;
  }
  totalLevel_ = 0;
  UpdateGains();
}

// `drum` must be 0..5. Playback stops first because the read position belongs to the old sound;
// the new one waits for its next key-on.
void Rhythm::SetSound(int drum, WavSound sound) {
  Drum& d = drums_[static_cast<size_t>(drum)];
  d.playing = false;
  d.step = pcm::StepFor(sound.rateHz, outputRate_);
  d.sound = std::move(sound);
}

void Rhythm::Write(uint8_t reg, uint8_t value) {
  if (reg == 0x10) {
    for (size_t i = 0; i < kDrums; ++i) {
      // Bit i selects drum i: 0x01 starts drum 0, 0x81 stops it. Unselected drums carry on
      // untouched.
      if (!(value & (1u << i))) continue;
      Drum& d = drums_[i];
      if (value & 0x80) {  // dump: stop the selected drums
        d.playing = false;
      } else if (!d.sound.samples.empty()) {
        d.playing = true;
        d.resampler.SetStep(d.step);
        // The resampler is primed with the first two source samples, with 0 standing in for a
        // missing second one, so pulling resumes at index 2. A key-on during playback restarts the
        // sound.
        d.resampler.Start(d.sound.samples[0], d.sound.samples.size() > 1 ? d.sound.samples[1] : 0);
        d.next = 2;
      }
    }
  } else if (reg == 0x11) {
    totalLevel_ = value & 63;
    UpdateGains();
  } else if (reg >= 0x18 && reg <= 0x1D) {
    Drum& d = drums_[reg - 0x18u];
    d.left = (value & 0x80) != 0;
    d.right = (value & 0x40) != 0;
    d.level = value & 31;
    UpdateGains();
  }
}

void Rhythm::UpdateGains() {
  // 0.75 dB per step of the total level and of each drum's level.
  for (size_t i = 0; i < kDrums; ++i) {
    const Drum& d = drums_[i];
    // Both levels at maximum give 0 dB and a gain of 4096, which is 1.0 in Q12. Eight steps down
    // make 6 dB and a gain of 2053. Only the pan bits bring a gain to zero.
    const double db = 0.75 * ((63 - totalLevel_) + (31 - d.level));
    const auto gain = static_cast<int32_t>(std::lround(4096.0 * std::pow(10.0, -db / 20.0)));
    gainLeft_[i] = d.left ? gain : 0;
    gainRight_[i] = d.right ? gain : 0;
  }
}

void Rhythm::Render(int32_t* mix, size_t frames) {
  for (size_t n = 0; n < kDrums; ++n) {
    Drum& d = drums_[n];
    if (!d.playing) continue;
    const int32_t gl = gainLeft_[n], gr = gainRight_[n];
    const int16_t* samples = d.sound.samples.data();
    const size_t total = d.sound.samples.size();
    // The sample ends once the resampler has moved past its last source sample.
    size_t next = d.next;
    // The limit lies beyond the last sample so that zeros follow it into the resampler and the
    // interpolation runs out to silence.
    if (next > total + 1) {
      d.playing = false;
      continue;
    }
    size_t done = 0;
    while (done < frames) {
      int32_t* out = mix + 2 * done;
      auto emit = [&](size_t i, int32_t s) {
        out[2 * i] += (s * gl) >> 12;
        out[2 * i + 1] += (s * gr) >> 12;
      };
      // Fast path for stretches where no read passes the end of the sound. If it produces nothing,
      // control falls through to the single-sample path, which supplies the zeros.
      if (next < total) {  // plain reads of the sound
        size_t pulled = 0;
        int32_t values[kChunkFrames];
        const size_t run = d.resampler.RenderOver<pcm::Interpolation::Linear>(
            samples, next, total, std::min(frames - done, kChunkFrames), values, &pulled);
        pcm::AddToStereo<12>(values, run, gl, gr, out);
        // Source samples consumed and output samples produced differ with the rate, so they are
        // counted separately.
        next += pulled;
        done += run;
        if (run) continue;
      }
      // Its end: one sample at a time.
      done += d.resampler.Run<pcm::Interpolation::Linear>(
          1, emit,
          [&] {
            const size_t at = next++;
            return at < total ? static_cast<int32_t>(samples[at]) : 0;
          },
          [&] { return next > total + 1; });
      // Leaves the rest of the block without this drum; `playing` is cleared below.
      if (next > total + 1) break;
    }
    d.next = next;
    if (next > total + 1) d.playing = false;
  }
}

}  // namespace hibiki::chips::opna
