// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loudness of a rendered song (EBU R128) and what follows from it: the
// ReplayGain track gain and peak written into converted files, and the gain
// normalised playback applies.

#include <optional>
#include <string>

namespace hibiki {

// ReplayGain 2.0's reference level: a track gain brings the song to it.
inline constexpr double kReplayGainReferenceLufs = -18.0;
// Opus's R128 gain tags are relative to EBU R128's own target.
inline constexpr double kR128ReferenceLufs = -23.0;

struct TLoudness {
  double IntegratedLufs = 0;  // integrated loudness (gated), LUFS
  double RangeLu = 0;         // loudness range, LU
  double SamplePeak = 0;      // the largest sample magnitude, 1.0 = full scale
  // The largest magnitude between samples (4x oversampled), where it was
  // measured: it costs more than the rest of the measurement together.
  std::optional<double> TruePeak;
};

// The gain a song was measured to need, as stored and as tagged.
struct TSongGain {
  double GainDb = 0;  // to the ReplayGain reference
  double Peak = 0;    // sample peak of the measured render, 1.0 = full scale
  bool operator==(const TSongGain&) const = default;
};

// The song's gain to the ReplayGain reference, with its sample peak.
TSongGain GainOf(const TLoudness& loudness);

// The factor normalised playback multiplies the song by: the gain, lowered so
// that the measured peak stays below full scale; 1 for a song without a gain.
double PlaybackGainFactor(const std::optional<TSongGain>& gain);

// "-6.02 dB": a ReplayGain gain tag.
std::string ReplayGainText(double gainDb);
// "0.988525": a ReplayGain peak tag.
std::string ReplayGainPeakText(double peak);
// R128_TRACK_GAIN of an Opus file: the gain to -23 LUFS in 1/256 dB, "-1536".
std::string R128GainText(const TLoudness& loudness);

// "-14.2 LUFS, range 5.3 LU, peak -0.8 dBFS (true -0.6 dBTP)": a notice line
// (the true peak where it was measured).
std::string LoudnessSummary(const TLoudness& loudness);
// 20 log10 of a magnitude; -inf for 0.
double MagnitudeDb(double magnitude);

}  // namespace hibiki
