// SPDX-License-Identifier: GPL-3.0-or-later
// One playing sample: steps through 16-bit source data with the shared
// resampler, loops where the sample says, and adds it to a stereo mix.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pc98pcm/PcmBanks.h"
#include "pcm/Resampler.h"
#include "pcm/StereoMix.h"

namespace hibiki::chips::pc98pcm {

class SampleVoice {
 public:
  // `sample` must stay alive while the voice plays (its player owns the banks).
  void Start(const PcmSample& sample, uint64_t step) {
    sample_ = &sample;
    loopStart_ = sample.loopStart;
    loopEnd_ = sample.loopEnd;
    next_ = 0;
    resampler_.SetStep(step);
    const int32_t first = Pull();
    resampler_.Start(first, Pull());
    playing_ = true;
  }
  void Stop() {
    playing_ = false;
    sample_ = nullptr;
  }
  bool Playing() const { return playing_; }
  const PcmSample* Sample() const { return sample_; }
  void SetStep(uint64_t step) { resampler_.SetStep(step); }
  void SetLoop(int64_t start, int64_t end) {
    const bool valid =
        sample_ && start >= 0 && start < end && end <= static_cast<int64_t>(sample_->data.size());
    loopStart_ = valid ? start : -1;
    loopEnd_ = valid ? end : -1;
  }

  // Adds `frames` samples, each source value mapped by `map`, times the Q12 gains.
  template <class Map>
  void Mix(int32_t* stereo, size_t frames, pcm::Interpolation mode, int32_t gainLeft,
           int32_t gainRight, Map&& map) {
    if (!playing_) return;
    if (mode == pcm::Interpolation::Nearest)
      MixWith<pcm::Interpolation::Nearest>(stereo, frames, gainLeft, gainRight, map);
    else
      MixWith<pcm::Interpolation::Linear>(stereo, frames, gainLeft, gainRight, map);
  }

 private:
  // Output samples resampled at a time before they go into the mix.
  static constexpr size_t kChunkFrames = 64;

  template <pcm::Interpolation Mode, class Map>
  void MixWith(int32_t* stereo, size_t frames, int32_t gainLeft, int32_t gainRight, Map& map) {
    // Pull() on locals: the mix stores could otherwise alias the members.
    const int16_t* data = sample_->data.data();
    const size_t size = sample_->data.size();
    const int64_t loopStart = loopStart_, loopEnd = loopEnd_;
    // Up to here a pull is a plain read: no loop turn, no end.
    const size_t plain = loopEnd >= 0 ? std::min(size, static_cast<size_t>(loopEnd)) : size;
    size_t next = next_;
    int ended = ended_;
    auto pull = [&]() -> int32_t {
      if (loopEnd >= 0 && static_cast<int64_t>(next) >= loopEnd)
        next = static_cast<size_t>(loopStart);
      if (next < size) {
        ended = 0;
        return data[next++];
      }
      ++ended;
      return 0;
    };
    size_t done = 0;
    while (done < frames) {
      int32_t* out = stereo + 2 * done;
      auto emit = [&](size_t i, int32_t sample) {
        const int32_t s = map(sample);
        out[2 * i] += (s * gainLeft) >> 12;
        out[2 * i + 1] += (s * gainRight) >> 12;
      };
      if (next < plain) {
        size_t pulled = 0;
        int32_t values[kChunkFrames];
        const size_t run = resampler_.RenderOver<Mode>(
            data, next, plain, std::min(frames - done, kChunkFrames), values, &pulled);
        for (size_t i = 0; i < run; ++i) values[i] = map(values[i]);
        pcm::AddToStereo<12>(values, run, gainLeft, gainRight, out);
        next += pulled;
        if (pulled) ended = 0;
        done += run;
        if (run) continue;
      }
      // A loop turn or the end: one sample at a time.
      done += resampler_.Run<Mode>(1, emit, pull, [&] { return ended > 1; });
      if (ended > 1) break;  // both samples around the output time are past the end
    }
    next_ = next;
    ended_ = ended;
    if (ended > 1) Stop();
  }

  int32_t Pull() {
    if (loopEnd_ >= 0 && static_cast<int64_t>(next_) >= loopEnd_)
      next_ = static_cast<size_t>(loopStart_);
    if (next_ < sample_->data.size()) {
      ended_ = 0;
      return sample_->data[next_++];
    }
    ++ended_;
    return 0;
  }

  const PcmSample* sample_ = nullptr;
  size_t next_ = 0;
  int64_t loopStart_ = -1, loopEnd_ = -1;
  int ended_ = 0;  // source samples pulled past the end
  bool playing_ = false;
  pcm::Resampler resampler_;
};

}  // namespace hibiki::chips::pc98pcm
