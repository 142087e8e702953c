// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spectrum engine: a short history of the output PCM, turned every few
// visualiser updates into 64 logarithmically spaced band levels 0..255 in the
// snapshot being written; it also works out the band peaks and the waveform
// columns, and carries the total volume the generator applies.
//
// Threads: Feed, Analyze, UpdateBandPeaks and ComputeWaveColumns run on the render
// thread inside the visualiser's update, with the output lock held. Volume is
// written under the output lock (or by batch conversion with the engine held off)
// and read by the generator on the render thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "records/Visual.h"

namespace hibiki {

class TSndEff {
 public:
  static constexpr int kFftPoints = 2048;
  static constexpr int kHistoryFrames = 4096;
  static constexpr int kBands = TVisual::kBands;
  static constexpr int kBarPeakHold = 6;
  // Upper FFT bin of each band (exclusive); band 0 starts at bin 1.
  static const std::array<int, kBands> kBandLimits;

  TSndEff();
  ~TSndEff();
  TSndEff(const TSndEff&) = delete;
  TSndEff& operator=(const TSndEff&) = delete;

  // Appends frames first .. first + count - 1 of a block of capacity samples
  // (stereo, interleaved) to the history. Frames beyond the block are ignored.
  void Feed(const int16_t* block, size_t capacity, size_t firstFrame, size_t frameCount);
  // Loads FFTW and makes the transform's plan and window, once; the first
  // Analyze that works out bands does it if no one did before. False without
  // FFTW (the bands then stay as they are). A program without a spectrum
  // never loads the library.
  bool PrepareTransform();

  // Appends, and every thinning-th call works out the 64 bands into the snapshot.
  void Analyze(int thinning, TVisual& visual, size_t frameCount, size_t firstFrame, size_t capacity,
               const int16_t* block);

  // Total volume 0..16384 (1024 = unity).
  std::atomic<int32_t> Volume{1024};

  // The last 4096 frames, oldest first (left, right interleaved).
  const std::array<int16_t, 2 * kHistoryFrames>& History() const { return history_; }

 private:
  struct FftState;
  void ComputeBands(TVisual& visual);

  std::unique_ptr<FftState> fft_;
  std::array<float, kFftPoints> window_{};
  std::array<int16_t, 2 * kHistoryFrames> history_{};
  int32_t counter_ = 0;
};

// Band peaks, once per visualiser update: a band at or above its peak lifts it
// (held 6 updates in Bar mode, none otherwise); then the peak is held or falls
// with growing speed.
void UpdateBandPeaks(TVisual& visual, bool barMode);

// The waveform columns of the Wave mode from the sub-block (left channel, every
// second frame, -64..63; 64 where the sub-block has ended). With zeroAdjust the
// columns start at the first rising zero crossing.
void ComputeWaveColumns(TVisual& visual, const int16_t* block, size_t capacity, size_t firstFrame,
                        size_t frameCount, bool zeroAdjust);

}  // namespace hibiki
