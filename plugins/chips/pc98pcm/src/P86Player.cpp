// SPDX-License-Identifier: GPL-3.0-or-later
#include "pc98pcm/P86Player.h"

#include <cmath>

#include "SampleVoice.h"

namespace hibiki::chips::pc98pcm {

// Plays one sample at a time from a loaded P86 bank through a single voice. Volume and pan are
// folded into two Q12 gains and the rate into a resampler step as they are set, so Mix only reads
// finished values.
P86Player::P86Player(uint32_t outputRateHz)
    : outputRate_(outputRateHz ? outputRateHz : 55466), voice_(std::make_unique<SampleVoice>()) {
  UpdateGains();
}

P86Player::~P86Player() = default;

bool P86Player::LoadBank(std::span<const uint8_t> file, std::string* error) {
  PcmBank parsed;
  if (!ParseP86(file, &parsed, error)) return false;
  // The voice points into bank_, so it must stop before the move replaces the samples. A failed
  // parse returns earlier and leaves the old bank playing.
  voice_->Stop();
  bank_ = std::move(parsed);
  return true;
}

bool P86Player::Play(int sample) {
  if (sample < 0 || static_cast<size_t>(sample) >= bank_.samples.size() ||
      bank_.samples[static_cast<size_t>(sample)].Empty())
    return false;
  // Start reloads the loop from the sample, so a SetLoop call has to follow Play.
  voice_->Start(bank_.samples[static_cast<size_t>(sample)], pcm::StepFor(rateHz_, outputRate_));
  return true;
}

void P86Player::Stop() { voice_->Stop(); }
bool P86Player::Playing() const { return voice_->Playing(); }

void P86Player::SetRateHz(double rateHz) {
  rateHz_ = rateHz > 0 ? rateHz : 0;
  voice_->SetStep(pcm::StepFor(rateHz_, outputRate_));
}

void P86Player::SetVolume(int volume) {
  volume_ = volume < 0 ? 0 : volume > 15 ? 15 : volume;
  UpdateGains();
}

void P86Player::SetPan(int pan) {
  pan_ = pan < 0 ? 0 : pan > 9 ? 9 : pan;
  UpdateGains();
}

void P86Player::SetLoop(int64_t start, int64_t end) { voice_->SetLoop(start, end); }

void P86Player::UpdateGains() {
  // Each step below 15 takes off 3 dB: volume 15 gives 4096, volume 13 gives 2053.
  const double gain = volume_ ? 4096.0 * std::pow(10.0, -3.0 * (15 - volume_) / 20.0) : 0.0;
  // Pan 0 mutes both sides and 5 is the centre; pan 3 keeps left full and halves right.
  const double left = pan_ == 0 ? 0 : pan_ <= 5 ? 1.0 : (9 - pan_) / 4.0;
  const double right = pan_ == 0 ? 0 : pan_ >= 5 ? 1.0 : (pan_ - 1) / 4.0;
  gainLeft_ = static_cast<int32_t>(std::lround(gain * left));
  gainRight_ = static_cast<int32_t>(std::lround(gain * right));
}

void P86Player::Mix(int32_t* stereo, size_t frames) {
  voice_->Mix(stereo, frames, interpolation_, gainLeft_, gainRight_, [](int32_t v) { return v; });
}

}  // namespace hibiki::chips::pc98pcm
