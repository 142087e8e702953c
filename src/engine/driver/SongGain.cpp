// SPDX-License-Identifier: GPL-3.0-or-later
// Normalised playback: the song's stored gain applied to every generated block,
// and the measurement of a song that has none yet, taken at unity volume so
// that the user's volume while it played does not count.

#include <algorithm>
#include <cmath>

#include "engine/driver/SndDrv.h"
#include "engine/driver/SndDrvState.h"
#include "engine/output/OutputLockGuard.h"

namespace hibiki {

using detail::State;

void sdSetSongGain(const std::optional<TSongGain>& gain, bool measure) {
  auto& s = State();
  OutputLockGuard lock;
  s.songGainFactor = PlaybackGainFactor(gain);
  s.playMeterEnded = false;
  s.playMeter.reset();
  s.playMeterRate = 0;
  if (measure) {
    // Made here, on the UI thread: the renderer never allocates a meter.
    s.playMeterRate = sdPCMOut().Rate();
    s.playMeter = std::make_unique<TLoudnessMeter>(s.playMeterRate, TLoudnessMeter::Peaks::Sample);
    // Room for the longest block the renderer measures (a sub-block, or a whole
    // half for a device fed directly), so that the audio thread allocates nothing.
    const auto frames = static_cast<size_t>(
        std::max<int64_t>(sdPCMOut().SubBlockFrames(), sdPCMOut().HalfBufferBytes() / 4));
    if (s.playMeterBuffer.size() < 2 * frames) s.playMeterBuffer.resize(2 * frames);
  }
}

double sdSongGainFactor() {
  const auto& s = State();
  return s.engineSettings.normalize ? s.songGainFactor : 1.0;
}

void sdApplySongGain(int16_t* block, uint32_t frames, int32_t rate) {
  auto& s = State();
  if (s.playMeter) {
    const int32_t volume = sdGetEffectVolume();
    if (rate != s.playMeterRate || volume <= 0) {
      // Another rate, or silence by the volume: the measurement would be wrong.
      s.playMeter.reset();
    } else {
      const size_t samples = 2 * static_cast<size_t>(frames);
      if (s.playMeterBuffer.size() < samples) s.playMeterBuffer.resize(samples);
      const float scale = 1024.0f / (32768.0f * static_cast<float>(volume));
      for (size_t i = 0; i < samples; ++i)
        s.playMeterBuffer[i] = static_cast<float>(block[i]) * scale;
      s.playMeter->Add(s.playMeterBuffer.data(), frames);
      // The driver ended the song within this block: the whole song was heard.
      if (PlayStatus().Stopped) s.playMeterEnded = true;
    }
  }
  const double factor = sdSongGainFactor();
  if (factor == 1.0) return;
  const auto f = static_cast<float>(factor);
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) {
    const float v = std::round(static_cast<float>(block[i]) * f);
    block[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

std::optional<TLoudness> sdTakePlayedLoudness() {
  auto& s = State();
  OutputLockGuard lock;
  if (!s.playMeter || !s.playMeterEnded) return std::nullopt;
  std::optional<TLoudness> result = s.playMeter->Result();
  s.playMeter.reset();
  s.playMeterEnded = false;
  return result;
}

}  // namespace hibiki
