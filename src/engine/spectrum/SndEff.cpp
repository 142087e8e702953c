// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/spectrum/SndEff.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <mutex>
#include <numbers>
#include <string>

#include "util/SystemLibrary.h"
#include "util/TermLog.h"

namespace hibiki {

// Keeps the last stretch of stereo output and turns it into 64 band levels, plus the band peaks
// and waveform columns of a snapshot. Analyze feeds the history on each call and runs ComputeBands
// only when its counter reaches the thinning value. ComputeBands gets the FFTW plan and the window
// through PrepareTransform, which makes them on first use. UpdateBandPeaks and ComputeWaveColumns
// keep no state of their own; the peaks are compared with the levels already in the snapshot, so
// they follow a new level only when run after Analyze.
const std::array<int, TSndEff::kBands> TSndEff::kBandLimits = {
    6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  18,  19,  21,  22,  24,
    26,  28,  30,  33,  36,  38,  42,  45,  49,  52,  57,  61,  66,  72,  77,  84,
    90,  98,  105, 114, 123, 133, 144, 156, 168, 182, 196, 212, 229, 248, 268, 289,
    313, 338, 365, 395, 427, 461, 499, 539, 582, 629, 680, 735, 794, 858, 928, 1003};

namespace {

// FFTW is loaded by the first spectrum drawn: a command that shows none never
// loads it.
// clang-format off
#define HIBIKI_FFTW_ENTRIES(X) \
  X(fftwf_malloc) \
  X(fftwf_free) \
  X(fftwf_plan_dft_1d) \
  X(fftwf_execute) \
  X(fftwf_destroy_plan)
// clang-format on

struct TFftwLibrary {
  HIBIKI_FFTW_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

const TFftwLibrary* LoadFftw() {
  // The static makes one load attempt per process: a failure is logged once, and later calls get
  // the same null back.
  static const auto loaded = [] {
    auto l = LoadSystemLibrary<TFftwLibrary>(
        HIBIKI_SONAME_FFTW3F, [](SystemLibrary& lib, TFftwLibrary& t) {
          return HIBIKI_FFTW_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
        });
    if (!l.table) TermLog("FFTW", l.Error());
    return l;
  }();
  return loaded.Get();
}

// FFTW's planner is not thread-safe, and each engine makes its plan on the
// thread that draws its first spectrum.
std::mutex& PlannerMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

// The transform's buffers and plan (single precision, in place).
struct TSndEff::FftState {
  explicit FftState(const TFftwLibrary& library) : fftw(library) {
    // fftwf_malloc gives memory aligned for FFTW's SIMD code, so it must go back through
    // fftwf_free.
    data = static_cast<fftwf_complex*>(fftw.fftwf_malloc(sizeof(fftwf_complex) * kFftPoints));
    if (data == nullptr) throw std::bad_alloc();
    std::lock_guard<std::mutex> lock(PlannerMutex());
    // FFTW_ESTIMATE picks a plan without timing trial transforms, which keeps the first spectrum
    // quick.
    plan = fftw.fftwf_plan_dft_1d(kFftPoints, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
  }
  ~FftState() {
    std::lock_guard<std::mutex> lock(PlannerMutex());
    if (plan != nullptr) fftw.fftwf_destroy_plan(plan);
    fftw.fftwf_free(data);
  }
  FftState(const FftState&) = delete;
  FftState& operator=(const FftState&) = delete;

  const TFftwLibrary& fftw;
  fftwf_complex* data = nullptr;
  fftwf_plan plan = nullptr;
};

TSndEff::TSndEff() = default;

bool TSndEff::PrepareTransform() {
  // A plan that could not be made is remembered too: fft_ stays set and each later call returns
  // false without trying again.
  if (fft_) return fft_->plan != nullptr;
  const TFftwLibrary* fftw = LoadFftw();
  if (fftw == nullptr) return false;
  fft_ = std::make_unique<FftState>(*fftw);
  // A Hamming window: 0.08 at both ends and close to 1 in the middle, which limits leakage between
  // bins.
  for (int i = 0; i < kFftPoints; ++i)
    window_[static_cast<size_t>(i)] =
        static_cast<float>(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * i / (kFftPoints - 1)));
  return fft_->plan != nullptr;
}

TSndEff::~TSndEff() = default;

namespace {

// Frames of the block that really exist from firstFrame on, at most frameCount.
size_t FramesInBlock(size_t capacity, size_t firstFrame, size_t frameCount) {
  const size_t frames = capacity / 2;
  if (firstFrame >= frames) return 0;
  return std::min(frameCount, frames - firstFrame);
}

}  // namespace

void TSndEff::Feed(const int16_t* block, size_t capacity, size_t firstFrame, size_t frameCount) {
  if (block == nullptr) return;
  const size_t n = FramesInBlock(capacity, firstFrame, frameCount);
  if (n == 0) return;
  const int16_t* from = block + 2 * firstFrame;
  if (n < static_cast<size_t>(kHistoryFrames)) {
    // The ranges overlap, hence memmove. With n = 1600 the newest 2496 frames move to the front
    // and the new 1600 fill the end, so the order stays oldest first.
    std::memmove(history_.data(), history_.data() + 2 * n,
                 sizeof(int16_t) * 2 * (kHistoryFrames - n));
    std::memcpy(history_.data() + 2 * (kHistoryFrames - n), from, sizeof(int16_t) * 2 * n);
  } else {
    std::memcpy(history_.data(), from, sizeof(int16_t) * history_.size());
  }
}

void TSndEff::Analyze(int thinning, TVisual& visual, size_t frameCount, size_t firstFrame,
                      size_t capacity, const int16_t* block) {
  Feed(block, capacity, firstFrame, frameCount);
  ++counter_;
  // A thinning of 3 only feeds on two calls and computes on the third; zero or less acts as 1.
  if (counter_ < std::max(thinning, 1)) return;
  counter_ = 0;
  ComputeBands(visual);
}

void TSndEff::ComputeBands(TVisual& visual) {
  // Without FFTW the bands stay where they are.
  if (!PrepareTransform()) return;
  fftwf_complex* data = fft_->data;
  for (int i = 0; i < kFftPoints; ++i) {
    // Every second frame is taken, so 2048 points span all 4096 frames. At 48000 Hz a bin is then
    // 24000 / 2048, about 11.7 Hz wide.
    const size_t frame = 2 * static_cast<size_t>(i);
    const float sum = static_cast<float>(history_[2 * frame]) + history_[2 * frame + 1];
    data[i][0] = sum * window_[static_cast<size_t>(i)];
    data[i][1] = 0.0f;
  }
  fft_->fftw.fftwf_execute(fft_->plan);

  constexpr float kScale = 1.0f / kFftPoints;
  // Bin 0, the constant offset, is left out. bin runs on across the bands, so each starts where
  // the one before ended.
  int bin = 1;
  for (int k = 0; k < kBands; ++k) {
    const int limit = kBandLimits[static_cast<size_t>(k)];
    const int width = k == 0 ? limit : limit - kBandLimits[static_cast<size_t>(k - 1)];
    double power = 0.0;
    for (; bin < limit; ++bin) {
      const double re = data[bin][0] * kScale;
      const double im = data[bin][1] * kScale;
      power += re * re + im * im;
    }
    power /= width;
    // Natural logarithm; the added 1 keeps silence finite. A power of 1000000 gives a level of
    // about 78.2, which is 200 in band 0 (tilt 0.5) and clamps to 255 in band 63 (tilt 1.5).
    const double level = 10.0 * std::log(power + 1.0) - 60.0;
    const double tilt = 0.5 + static_cast<double>(k) / 63.0;
    const int v = std::clamp(static_cast<int>(std::trunc(tilt * level * 1024.0 / 200.0)), 0, 255);
    TVisualMeter& band = visual.Band[static_cast<size_t>(k)];
    // Levels rise at once but fall by halves: 200 followed by silence shows 100, 50, 25, 12.
    band.Value = v > band.Value ? v : (v + band.Value) / 2;
  }
}

void UpdateBandPeaks(TVisual& visual, bool barMode) {
  for (TVisualMeter& band : visual.Band) {
    if (band.Value >= band.Peak) {
      band.Peak = band.Value;
      band.Hold = barMode ? TSndEff::kBarPeakHold : 0;
      band.Fall = 0;
    }
    if (band.Hold > 0) {
      --band.Hold;
    } else {
      // The step grows by one per update: outside Bar mode a peak lifted to 100 ends that same
      // call at 99, then goes to 97, 94 and 90.
      band.Fall = std::min(band.Fall + 1, 255);
      band.Peak = band.Fall < band.Peak ? band.Peak - band.Fall : 0;
    }
  }
}

void ComputeWaveColumns(TVisual& visual, const int16_t* block, size_t capacity, size_t firstFrame,
                        size_t frameCount, bool zeroAdjust) {
  constexpr size_t kSpan = 2 * TVisual::kWaveColumns;  // 574 frames
  const size_t n = block == nullptr ? 0 : FramesInBlock(capacity, firstFrame, frameCount);
  const size_t s = firstFrame;
  const size_t e = s + n;
  auto left = [&](size_t frame) { return static_cast<int>(block[2 * frame]); };

  size_t c = s;
  if (zeroAdjust && n >= kSpan) {
    // The search never starts before the sub-block: a sub-block of exactly 574
    // frames starts at its first frame.
    const size_t last = e > s + kSpan ? e - kSpan - 1 : s;
    // Without a crossing the columns start here, late enough to fit: 1600 frames from 0 give 1025,
    // and the last column reads frame 1597.
    c = last;
    for (size_t f = s + 1; f < last; ++f) {
      if (left(f) < 0 && left(f + 1) > 0) {
        c = f;
        break;
      }
    }
  }
  for (size_t j = 0; j < TVisual::kWaveColumns; ++j) {
    const size_t frame = c + 2 * j;
    // Dividing by 512 in all maps -32768 to -64 and 32767 to 63, so 64 can only mean "no frame". A
    // null block has e equal to s and is never read.
    visual.Wave[j] = frame >= e ? int16_t{64} : static_cast<int16_t>(left(frame) / 128 / 4);
  }
}

}  // namespace hibiki
