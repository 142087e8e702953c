// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An EBU R128 measurement of 16-bit stereo audio (libebur128): integrated
// loudness, loudness range, sample and true peak. Fed block by block as the
// audio is made; asked for the result at the end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "loudness/Loudness.h"

namespace hibiki {

class TLoudnessMeter {
 public:
  // The true peak quadruples the cost of a measurement.
  enum class Peaks { Sample, SampleAndTrue };

  // A meter that measures nothing when the rate is not one libebur128 takes.
  explicit TLoudnessMeter(int32_t rate, Peaks peaks = Peaks::SampleAndTrue);
  ~TLoudnessMeter();
  TLoudnessMeter(const TLoudnessMeter&) = delete;
  TLoudnessMeter& operator=(const TLoudnessMeter&) = delete;

  // Interleaved left and right frames.
  void Add(const int16_t* samples, size_t frames);
  void Add(const float* samples, size_t frames);  // 1.0 = full scale

  // The measurement so far; none when nothing above the absolute gate (-70
  // LUFS) was heard, or the meter could not be made.
  std::optional<TLoudness> Result() const;

 private:
  struct State;  // libebur128's
  std::unique_ptr<State> state_;
  bool truePeak_ = false;
};

}  // namespace hibiki
