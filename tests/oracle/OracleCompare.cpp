// SPDX-License-Identifier: GPL-3.0-or-later
#include "OracleCompare.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <gme/gme.h>
#include <limits>
#include <span>

#include "spc/Apu.h"

namespace hibiki::spc::oracle {

// Renders an SPC image through two emulators into interleaved stereo and scores how closely the
// results agree. Both renderers return a buffer of the requested length, left silent if loading
// fails, so the comparison can still run. Compare searches a range of shifts for the best
// signal-to-error ratio, and the span functions apply it piece by piece with no shift.
std::vector<int16_t> RenderOurs(const std::vector<uint8_t>& image, int frames, uint8_t muteMask) {
  Apu apu;
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
  if (!apu.LoadSpc(std::span<const uint8_t>(image))) return out;
  apu.ClearEchoBuffer();
  apu.GetDsp().SetMuteMask(muteMask);
  apu.Generate(out.data(), static_cast<size_t>(frames));
  return out;
}

std::vector<int16_t> RenderReference(const std::vector<uint8_t>& image, int frames,
                                     uint8_t muteMask) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
  Music_Emu* emu = nullptr;
  // libgme returns a null pointer for success and an error text otherwise.
  if (gme_open_data(image.data(), static_cast<long>(image.size()), &emu, 32000) != nullptr)
    return out;
  // Keeps libgme from skipping silence at the start, which would shift its output against ours.
  gme_ignore_silence(emu, 1);
  gme_set_autoload_playback_limit(emu, 0);  // no fade at the tag's length: the raw unit is compared
  if (gme_start_track(emu, 0) == nullptr) {
    gme_mute_voices(emu, muteMask);
    // The count is in single samples, two for each stereo frame.
    gme_play(emu, frames * 2, out.data());
  }
  gme_delete(emu);
  return out;
}

Comparison Compare(const std::vector<int16_t>& ours, const std::vector<int16_t>& ref, int skip,
                   int maxLag) {
  Comparison best;
  best.serDb = -std::numeric_limits<double>::infinity();
  const int frames = static_cast<int>(std::min(ours.size(), ref.size()) / 2);
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double signal = 0, error = 0;
    // Trimming maxLag frames from both ends keeps i - lag in range and gives all lags the same
    // window. With 32000 frames and maxLag 8, i runs from 8 to 31991, and ours is read from 0 to
    // 31999.
    for (int i = skip + maxLag; i < frames - maxLag; ++i) {
      for (int c = 0; c < 2; ++c) {
        const double r = ref[static_cast<size_t>(2 * i + c)];
        // A positive lag pairs the reference with an earlier frame of ours: at lag 3, frame 10
        // meets our frame 7.
        const double o = kReferenceGain * ours[static_cast<size_t>(2 * (i - lag) + c)];
        signal += r * r;
        error += (r - o) * (r - o);
      }
    }
    // The small terms avoid dividing by zero; two silent inputs score 0 dB.
    const double ser = 10 * std::log10((signal + 1e-9) / (error + 1e-9));
    if (ser > best.serDb) {
      best.serDb = ser;
      best.lag = lag;
      best.refRms = std::sqrt(signal / (2.0 * (frames - skip - 2 * maxLag)));
    }
  }
  return best;
}

std::vector<Comparison> CompareSpans(const std::vector<int16_t>& ours,
                                     const std::vector<int16_t>& ref, size_t framesPerSpan) {
  const size_t span = 2 * framesPerSpan;
  std::vector<Comparison> spans;
  // Positions count samples, not frames. A partial span at the end is dropped: 80000 frames in
  // spans of 32000 give two results. framesPerSpan must be above 0 for the loop to advance.
  for (size_t at = 0; at + span <= std::min(ours.size(), ref.size()); at += span) {
    const std::vector<int16_t> o(ours.begin() + static_cast<std::ptrdiff_t>(at),
                                 ours.begin() + static_cast<std::ptrdiff_t>(at + span));
    const std::vector<int16_t> r(ref.begin() + static_cast<std::ptrdiff_t>(at),
                                 ref.begin() + static_cast<std::ptrdiff_t>(at + span));
    spans.push_back(Compare(o, r, 0, 0));
  }
  return spans;
}

std::vector<Comparison> CompareSeconds(const std::vector<int16_t>& ours,
                                       const std::vector<int16_t>& ref) {
  return CompareSpans(ours, ref, 32000);
}

}  // namespace hibiki::spc::oracle
