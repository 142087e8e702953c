// SPDX-License-Identifier: GPL-3.0-or-later
// PPSDRV's SSG drums: 4-bit samples from a .PPS bank played as SSG volume
// levels (on the SSG's third channel on real hardware), up to two at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pc98pcm/PcmBanks.h"
#include "pcm/Resampler.h"

namespace hibiki::chips::pc98pcm {

class SampleVoice;

class PpsPlayer {
 public:
  static constexpr int kVoices = 2;

  explicit PpsPlayer(uint32_t outputRateHz = 55466);
  ~PpsPlayer();
  PpsPlayer(const PpsPlayer&) = delete;
  PpsPlayer& operator=(const PpsPlayer&) = delete;

  bool LoadBank(std::span<const uint8_t> file, std::string* error);
  const PcmBank& Bank() const { return bank_; }
  // Starts a sample on a free voice (or the older one); `volume` 0..15 lowers
  // every level by 15 - volume, `rateHz` 0 keeps the bank's rate.
  bool Play(int sample, int volume = 15, double rateHz = 0);
  void Stop();
  bool Playing() const;
  void SetInterpolation(pcm::Interpolation mode) { interpolation_ = mode; }
  void Mix(int32_t* stereo, size_t frames);

 private:
  uint32_t outputRate_;
  PcmBank bank_;
  std::array<std::unique_ptr<SampleVoice>, kVoices> voices_;
  std::array<int, kVoices> attenuation_{};
  int nextVoice_ = 0;
  std::array<int32_t, 16> amplitude_{};  // SSG levels
  int32_t dcIn_ = 0, dcOut_ = 0;
  pcm::Interpolation interpolation_ = pcm::Interpolation::Nearest;
};

}  // namespace hibiki::chips::pc98pcm
