// SPDX-License-Identifier: GPL-3.0-or-later
#include "loudness/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <ebur128.h>

namespace hibiki {

// Wraps libebur128 so that a song can be measured block by block. The constructor makes the
// library's state, both Add overloads feed it, and Result reads it without ending the measurement.
// State owns the library handle, and a meter without one ignores its input and has no result.
struct TLoudnessMeter::State {
  explicit State(ebur128_state* s) : st(s) {}
  ~State() { ebur128_destroy(&st); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ebur128_state* st;
};

TLoudnessMeter::TLoudnessMeter(int32_t rate, Peaks peaks)
    : truePeak_(peaks == Peaks::SampleAndTrue) {
  if (rate <= 0) return;
  // Exact gating (no histogram): it keeps one value per 100 ms, some 300 KB for
  // an hour of song.
  int mode = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_SAMPLE_PEAK;
  // The mode is fixed here: libebur128 can only answer later for what was requested at init, so
  // Result asks for the true peak under the same flag.
  if (truePeak_) mode |= EBUR128_MODE_TRUE_PEAK;
  if (ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(rate), mode))
    state_ = std::make_unique<State>(st);
}

TLoudnessMeter::~TLoudnessMeter() = default;

void TLoudnessMeter::Add(const int16_t* samples, size_t frames) {
  if (state_ && frames > 0) ebur128_add_frames_short(state_->st, samples, frames);
}

void TLoudnessMeter::Add(const float* samples, size_t frames) {
  if (state_ && frames > 0) ebur128_add_frames_float(state_->st, samples, frames);
}

std::optional<TLoudness> TLoudnessMeter::Result() const {
  if (!state_) return std::nullopt;
  TLoudness result;
  // With nothing above the gate libebur128 succeeds but gives -inf, hence the finite test.
  if (ebur128_loudness_global(state_->st, &result.IntegratedLufs) != EBUR128_SUCCESS ||
      !std::isfinite(result.IntegratedLufs))
    return std::nullopt;
  // A missing range does not discard the measurement; it counts as 0.
  if (ebur128_loudness_range(state_->st, &result.RangeLu) != EBUR128_SUCCESS ||
      !std::isfinite(result.RangeLu))
    result.RangeLu = 0;
  for (unsigned int channel = 0; channel < 2; ++channel) {
    double peak = 0;
    if (ebur128_sample_peak(state_->st, channel, &peak) == EBUR128_SUCCESS)
      result.SamplePeak = std::max(result.SamplePeak, peak);
    // TruePeak is set only by a successful query, so an unmeasured peak stays distinct from a
    // measured 0.
    if (truePeak_ && ebur128_true_peak(state_->st, channel, &peak) == EBUR128_SUCCESS)
      result.TruePeak = std::max(result.TruePeak.value_or(0.0), peak);
  }
  return result;
}

}  // namespace hibiki
