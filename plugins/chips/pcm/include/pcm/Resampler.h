// Steps through a stream of source samples at a fixed ratio to the output
// rate, as every sample voice of the PC-98 chips and add-ons does. The
// caller supplies the source one sample at a time; the resampler keeps the
// two samples around the output time and interpolates between them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace hibiki::chips::pcm {

enum class Interpolation : uint8_t {
  Nearest,  // the source sample at or before the output time (what the hardware mixers do)
  Linear,   // a straight line between the two source samples around the output time
};

// Source samples per output sample as a 32.32 fixed-point step.
constexpr uint64_t StepFor(double sourceRateHz, double outputRateHz) {
  if (sourceRateHz <= 0 || outputRateHz <= 0) return 0;
  return static_cast<uint64_t>(sourceRateHz / outputRateHz * 4294967296.0 + 0.5);
}

class Resampler {
 public:
  void SetStep(uint64_t step) { step_ = step; }
  uint64_t Step() const { return step_; }

  // Starts a new source: `first` and `second` are its first two samples.
  void Start(int32_t first, int32_t second) {
    current_ = first;
    next_ = second;
    fraction_ = 0;
  }

  // The output sample at the present time.
  int32_t Sample(Interpolation mode) const {
    if (mode == Interpolation::Nearest) return current_;
    const int64_t delta = static_cast<int64_t>(next_) - current_;
    return current_ + static_cast<int32_t>((delta * static_cast<int64_t>(fraction_ >> 16)) >> 16);
  }

  // Sample() and Advance() for up to `frames` output samples with the state
  // kept in registers: `emit(i, sample)` takes output sample i, `pull()` as
  // for Advance, and `stop()`, asked after each Advance, ends the run early.
  // Returns the samples emitted.
  template <Interpolation Mode, class Emit, class Pull, class Stop>
  size_t Run(size_t frames, Emit&& emit, Pull&& pull, Stop&& stop) {
    int32_t current = current_, next = next_;
    uint32_t fraction = fraction_;
    const uint64_t step = step_;
    size_t i = 0;
    while (i < frames) {
      if constexpr (Mode == Interpolation::Nearest) {
        emit(i, current);
      } else {
        const int64_t delta = static_cast<int64_t>(next) - current;
        emit(i, current + static_cast<int32_t>((delta * static_cast<int64_t>(fraction >> 16)) >> 16));
      }
      ++i;
      uint64_t position = static_cast<uint64_t>(fraction) + step;
      fraction = static_cast<uint32_t>(position);
      for (position >>= 32; position > 0; --position) {
        current = next;
        next = pull();
      }
      if (stop()) break;
    }
    current_ = current;
    next_ = next;
    fraction_ = fraction;
    return i;
  }

  // Source samples RenderOver reads in one call at most.
  static constexpr size_t kWindowSamples = 256;

  // Run() over a source held in memory, for the stretch where nothing but
  // plain reads happens: the next samples to pull are `source[0..available)`.
  // Writes output samples to `out` until `frames` or until the next one would
  // pull past them (or past kWindowSamples); returns how many and adds the
  // samples pulled to `*pulled`. Output i reads the pair at position
  // fraction + i · step, which takes no branch per sample.
  template <Interpolation Mode>
  size_t RenderOver(const int16_t* source, size_t available, size_t frames, int32_t* out, size_t* pulled) {
    const uint32_t fraction = fraction_;
    const uint64_t step = step_;
    available = std::min(available, kWindowSamples);
    // After k outputs, (fraction + k · step) >> 32 samples have been pulled.
    size_t n = frames;
    if (step > 0) {
      const uint64_t room = (static_cast<uint64_t>(available) + 1) << 32;
      n = static_cast<size_t>(std::min<uint64_t>(n, (room - fraction - 1) / step));
    }
    const uint64_t end = fraction + n * step;
    const auto used = static_cast<size_t>(end >> 32);
    // window[k]: the current sample, the next one, then source[k - 2].
    int32_t window[kWindowSamples + 2];
    window[0] = current_;
    window[1] = next_;
    for (size_t k = 0; k < used; ++k) window[k + 2] = source[k];
    uint64_t position = fraction;
    for (size_t i = 0; i < n; ++i, position += step) {
      const auto at = static_cast<size_t>(position >> 32);
      const int32_t current = window[at];
      if constexpr (Mode == Interpolation::Nearest) {
        out[i] = current;
      } else {
        const int64_t delta = static_cast<int64_t>(window[at + 1]) - current;
        const auto weight = static_cast<int64_t>(static_cast<uint32_t>(position) >> 16);
        out[i] = current + static_cast<int32_t>((delta * weight) >> 16);
      }
    }
    current_ = window[used];
    next_ = window[used + 1];
    fraction_ = static_cast<uint32_t>(end);
    *pulled += used;
    return n;
  }

  // Moves on by one output sample. `pull()` is called once for every source
  // sample passed and returns the sample after the current pair.
  template <class Pull>
  void Advance(Pull&& pull) {
    uint64_t position = static_cast<uint64_t>(fraction_) + step_;
    fraction_ = static_cast<uint32_t>(position);
    for (position >>= 32; position > 0; --position) {
      current_ = next_;
      next_ = pull();
    }
  }

 private:
  int32_t current_ = 0, next_ = 0;
  uint32_t fraction_ = 0;  // position between current_ and next_, 32 fraction bits
  uint64_t step_ = 0;
};

}  // namespace hibiki::chips::pcm
