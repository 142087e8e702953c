// SPDX-License-Identifier: GPL-3.0-or-later
#include "loudness/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace hibiki {
namespace {

// Turns a measured loudness into the factor playback multiplies by and the texts that tags and
// notices carry. GainOf makes the gain that PlaybackGainFactor and ReplayGainText expect, while
// R128GainText works from the loudness itself, against its own reference. The functions keep no
// state and can be called in any order.
constexpr double kMaxPlaybackGainFactor = 64.0;

std::string Printed(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

TSongGain GainOf(const TLoudness& loudness) {
  return {kReplayGainReferenceLufs - loudness.IntegratedLufs, loudness.SamplePeak};
}

double PlaybackGainFactor(const std::optional<TSongGain>& gain) {
  if (!gain || !std::isfinite(gain->GainDb)) return 1.0;
  // +6 dB gives about 1.995. With a peak of 0.8 that would reach 1.6, so the factor becomes 1 /
  // 0.8 = 1.25. A peak of 0 skips this limit.
  double factor = std::pow(10.0, gain->GainDb / 20.0);
  // A louder song is never made to clip: at most up to full scale.
  if (gain->Peak > 0 && factor * gain->Peak > 1.0) factor = 1.0 / gain->Peak;
  // A song measured next to silence is not raised beyond +36 dB.
  return std::min(factor, kMaxPlaybackGainFactor);
}

double MagnitudeDb(double magnitude) {
  return magnitude > 0 ? 20.0 * std::log10(magnitude) : -std::numeric_limits<double>::infinity();
}

std::string ReplayGainText(double gainDb) {
  // No "-0.00 dB".
  const double rounded = std::round(gainDb * 100.0) / 100.0;
  return Printed("%.2f dB", rounded == 0 ? 0.0 : rounded);
}

std::string ReplayGainPeakText(double peak) { return Printed("%.6f", std::max(peak, 0.0)); }

std::string R128GainText(const TLoudness& loudness) {
  // A song at -17 LUFS gives (-23 + 17) * 256 = -1536. The clamp comes before the cast because
  // converting an out-of-range double to int is undefined.
  const double q78 = std::round((kR128ReferenceLufs - loudness.IntegratedLufs) * 256.0);
  return std::to_string(static_cast<int>(std::clamp(q78, -32768.0, 32767.0)));
}

std::string LoudnessSummary(const TLoudness& loudness) {
  return Printed("%.1f LUFS", loudness.IntegratedLufs) +
         Printed(", range %.1f LU", loudness.RangeLu) +
         Printed(", peak %.1f dBFS", MagnitudeDb(loudness.SamplePeak)) +
         (loudness.TruePeak ? Printed(" (true %.1f dBTP)", MagnitudeDb(*loudness.TruePeak))
                            : std::string());
}

}  // namespace hibiki
