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

  // Run() over a source held in memory, for the stretch where nothing but
  // plain reads happens: the next samples to pull are `source[0..available)`.
  // Emits output samples until `frames` or until the next one would pull past
  // them; returns how many and adds the samples pulled to `*pulled`.
  template <Interpolation Mode, class Emit>
  size_t RunOver(const int16_t* source, size_t available, size_t frames, Emit&& emit, size_t* pulled) {
    int32_t current = current_, next = next_;
    uint32_t fraction = fraction_;
    const uint64_t step = step_;
    // After k outputs, (fraction + k · step) >> 32 samples have been pulled.
    size_t n = frames;
    if (step > 0) {
      const uint64_t room = (static_cast<uint64_t>(std::min<size_t>(available, 0x7FFFFFFF)) + 1) << 32;
      n = static_cast<size_t>(std::min<uint64_t>(n, (room - fraction - 1) / step));
    }
    const int16_t* at = source;
    auto output = [&](size_t i) {
      if constexpr (Mode == Interpolation::Nearest) {
        emit(i, current);
      } else {
        const int64_t delta = static_cast<int64_t>(next) - current;
        emit(i, current + static_cast<int32_t>((delta * static_cast<int64_t>(fraction >> 16)) >> 16));
      }
    };
    if (step <= (uint64_t{1} << 32)) {  // at most one source sample per output sample
      for (size_t i = 0; i < n; ++i) {
        output(i);
        const uint64_t position = static_cast<uint64_t>(fraction) + step;
        fraction = static_cast<uint32_t>(position);
        if (position >> 32) {
          current = next;
          next = *at++;
        }
      }
    } else {
      for (size_t i = 0; i < n; ++i) {
        output(i);
        const uint64_t position = static_cast<uint64_t>(fraction) + step;
        fraction = static_cast<uint32_t>(position);
        for (uint64_t k = position >> 32; k > 0; --k) {
          current = next;
          next = *at++;
        }
      }
    }
    current_ = current;
    next_ = next;
    fraction_ = fraction;
    *pulled += static_cast<size_t>(at - source);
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
