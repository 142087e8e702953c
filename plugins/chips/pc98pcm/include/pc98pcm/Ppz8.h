// SPDX-License-Identifier: GPL-3.0-or-later
// PPZ8: eight channels of PCM from two banks (.PVI or .PZI), each with its
// own pitch, volume, pan and loop, mixed at the output rate.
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

class Ppz8 {
 public:
  static constexpr int kChannels = 8;
  static constexpr int kBanks = 2;
  static constexpr uint32_t kUnityPitch = 0x10000;  // plays a sample at its own rate

  explicit Ppz8(uint32_t outputRateHz = 55466);
  ~Ppz8();
  Ppz8(const Ppz8&) = delete;
  Ppz8& operator=(const Ppz8&) = delete;

  // Loads bank 0 or 1 from a .PVI or .PZI file; channels playing from it stop.
  bool LoadBank(int bank, std::span<const uint8_t> file, std::string* error);
  const PcmBank& Bank(int bank) const { return banks_[static_cast<size_t>(bank & 1)]; }

  // Starts `sample` of `bank` on `channel`; false when there is no such sample.
  bool Play(int channel, int bank, int sample);
  void Stop(int channel);
  bool Playing(int channel) const;
  void SetVolume(int channel, int volume);  // 0 (silent) .. 15
  void SetPan(int channel, int pan);        // 1 left .. 5 centre .. 9 right; 0 silent
  // Playback speed against the sample's own rate, 16.16 (kUnityPitch = original pitch).
  void SetPitch(int channel, uint32_t pitch);
  // Loop in sample indexes; start >= end turns the loop off.
  void SetLoop(int channel, int64_t start, int64_t end);
  void SetInterpolation(pcm::Interpolation mode) { interpolation_ = mode; }

  // Adds `frames` stereo samples to `stereo`.
  void Mix(int32_t* stereo, size_t frames);

 private:
  struct Channel;
  void UpdateGains(Channel& ch);
  void UpdateStep(Channel& ch);

  uint32_t outputRate_;
  std::array<PcmBank, kBanks> banks_{};
  std::unique_ptr<std::array<Channel, kChannels>> channels_;
  pcm::Interpolation interpolation_ = pcm::Interpolation::Linear;
};

}  // namespace hibiki::chips::pc98pcm
