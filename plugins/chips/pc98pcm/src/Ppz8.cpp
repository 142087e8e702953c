// SPDX-License-Identifier: GPL-3.0-or-later
#include "pc98pcm/Ppz8.h"

#include <cmath>

#include "SampleVoice.h"

namespace hibiki::chips::pc98pcm {

// Mixes several independent channels, each playing a sample from one of two banks. A channel's
// volume, pan and pitch outlast the sample it plays: the setters store them and at once refresh
// the gains or the resampler step, which Mix then uses. Voices point into the banks, so loading a
// bank first stops the channels that use it.
struct Ppz8::Channel {
  SampleVoice voice;
  int bank = 0;
  int volume = 15;
  int pan = 5;
  uint32_t pitch = kUnityPitch;
  int32_t gainLeft = 0, gainRight = 0;  // Q12
};

Ppz8::Ppz8(uint32_t outputRateHz)
    : outputRate_(outputRateHz ? outputRateHz : 55466),
      channels_(std::make_unique<std::array<Channel, kChannels>>()) {
  // The gains start at zero, so without this a channel would stay silent until its first volume or
  // pan change.
  for (Channel& ch : *channels_) UpdateGains(ch);
}

Ppz8::~Ppz8() = default;

bool Ppz8::LoadBank(int bank, std::span<const uint8_t> file, std::string* error) {
  PcmBank parsed;
  if (!ParsePpzBank(file, &parsed, error)) return false;
  // Only channels last started from this bank can point into the samples about to be replaced;
  // those on the other bank play on. The number is reduced to its low bit, so bank 2 means bank 0.
  for (Channel& ch : *channels_)
    if (ch.bank == (bank & 1)) ch.voice.Stop();
  banks_[static_cast<size_t>(bank & 1)] = std::move(parsed);
  return true;
}

bool Ppz8::Play(int channel, int bank, int sample) {
  if (channel < 0 || channel >= kChannels) return false;
  const PcmBank& b = banks_[static_cast<size_t>(bank & 1)];
  if (sample < 0 || static_cast<size_t>(sample) >= b.samples.size() ||
      b.samples[static_cast<size_t>(sample)].Empty())
    return false;
  Channel& ch = (*channels_)[static_cast<size_t>(channel)];
  ch.bank = bank & 1;
  const PcmSample& s = b.samples[static_cast<size_t>(sample)];
  // The step of 0 is a placeholder. UpdateStep reads the source rate from the voice's sample, so
  // it can only run once Start has set that sample.
  ch.voice.Start(s, 0);
  UpdateStep(ch);
  return true;
}

void Ppz8::Stop(int channel) {
  if (channel >= 0 && channel < kChannels) (*channels_)[static_cast<size_t>(channel)].voice.Stop();
}

bool Ppz8::Playing(int channel) const {
  return channel >= 0 && channel < kChannels &&
         (*channels_)[static_cast<size_t>(channel)].voice.Playing();
}

void Ppz8::SetVolume(int channel, int volume) {
  if (channel < 0 || channel >= kChannels) return;
  Channel& ch = (*channels_)[static_cast<size_t>(channel)];
  ch.volume = volume < 0 ? 0 : volume > 15 ? 15 : volume;
  UpdateGains(ch);
}

void Ppz8::SetPan(int channel, int pan) {
  if (channel < 0 || channel >= kChannels) return;
  Channel& ch = (*channels_)[static_cast<size_t>(channel)];
  ch.pan = pan < 0 ? 0 : pan > 9 ? 9 : pan;
  UpdateGains(ch);
}

void Ppz8::SetPitch(int channel, uint32_t pitch) {
  if (channel < 0 || channel >= kChannels) return;
  Channel& ch = (*channels_)[static_cast<size_t>(channel)];
  // The pitch is stored even while the channel is idle, when UpdateStep returns early; the next
  // Play applies it.
  ch.pitch = pitch;
  UpdateStep(ch);
}

// Call this after Play, since starting a sample reloads its own loop. A range outside the sample
// turns looping off: 10 to 101 on a sample of 100 clears both ends.
void Ppz8::SetLoop(int channel, int64_t start, int64_t end) {
  if (channel >= 0 && channel < kChannels)
    (*channels_)[static_cast<size_t>(channel)].voice.SetLoop(start, end);
}

void Ppz8::UpdateStep(Channel& ch) {
  const PcmSample* s = ch.voice.Sample();
  if (!s) return;
  // The product is formed in double, so a large pitch cannot overflow it. Twice kUnityPitch on a
  // 16000 Hz sample gives 32000 Hz.
  const double rate = static_cast<double>(s->rateHz) * ch.pitch / kUnityPitch;
  ch.voice.SetStep(pcm::StepFor(rate, outputRate_));
}

void Ppz8::UpdateGains(Channel& ch) {
  // 3 dB a volume step below 15; the pan sets one side full and fades the other in four steps.
  const double gain = ch.volume ? 4096.0 * std::pow(10.0, -3.0 * (15 - ch.volume) / 20.0) : 0.0;
  // Pan 0 mutes both sides. At volume 15, pan 7 gives 2048 on the left and 4096 on the right.
  const int pan = ch.pan;
  const double left = pan == 0 ? 0 : pan <= 5 ? 1.0 : (9 - pan) / 4.0;
  const double right = pan == 0 ? 0 : pan >= 5 ? 1.0 : (pan - 1) / 4.0;
  ch.gainLeft = static_cast<int32_t>(std::lround(gain * left));
  ch.gainRight = static_cast<int32_t>(std::lround(gain * right));
}

// Channels add to what the buffer already holds, with no clearing or clamping here.
void Ppz8::Mix(int32_t* stereo, size_t frames) {
  for (Channel& ch : *channels_)
    if (ch.voice.Playing())
      ch.voice.Mix(stereo, frames, interpolation_, ch.gainLeft, ch.gainRight,
                   [](int32_t v) { return v; });
}

}  // namespace hibiki::chips::pc98pcm
