// SPDX-License-Identifier: GPL-3.0-or-later
// P86DRV's PCM on the 86 board: one channel of 8-bit PCM from a .P86 bank,
// played at a set rate with volume, pan and loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pc98pcm/PcmBanks.h"
#include "pcm/Resampler.h"

namespace hibiki::chips::pc98pcm {

class SampleVoice;

class P86Player {
 public:
  // The 86 board's eight playback rates, index 0..7.
  static constexpr uint32_t kBoardRatesHz[8] = {4135,  5513,  8270,  11025,
                                                16540, 22050, 33075, 44100};

  explicit P86Player(uint32_t outputRateHz = 55466);
  ~P86Player();
  P86Player(const P86Player&) = delete;
  P86Player& operator=(const P86Player&) = delete;

  bool LoadBank(std::span<const uint8_t> file, std::string* error);
  const PcmBank& Bank() const { return bank_; }
  bool Play(int sample);
  void Stop();
  bool Playing() const;
  // Source rate in Hz: the board rate times the pitch the driver works out.
  void SetRateHz(double rateHz);
  void SetVolume(int volume);  // 0 (silent) .. 15
  void SetPan(int pan);        // 1 left .. 5 centre .. 9 right; 0 silent
  void SetLoop(int64_t start, int64_t end);
  void SetInterpolation(pcm::Interpolation mode) { interpolation_ = mode; }
  void Mix(int32_t* stereo, size_t frames);

 private:
  void UpdateGains();

  uint32_t outputRate_;
  PcmBank bank_;
  std::unique_ptr<SampleVoice> voice_;
  double rateHz_ = 16540;
  int volume_ = 15, pan_ = 5;
  int32_t gainLeft_ = 0, gainRight_ = 0;
  pcm::Interpolation interpolation_ = pcm::Interpolation::Linear;
};

}  // namespace hibiki::chips::pc98pcm
