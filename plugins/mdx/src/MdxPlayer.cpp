// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdx/MdxPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "abi/TempoOffset.h"
#include "mdx/OutputMix.h"

namespace hibiki::mdx {
namespace {

// Sizes fm_ and mix_ and caps a block in Render; the two uses have to agree.
constexpr size_t kChunk = 512;
constexpr uint32_t kEndTailFrames = MdxPlayer::kSampleRate / 2;

// Songs and banks larger than this are refused unread.
constexpr uintmax_t kMaxFileBytes = 16u << 20;

// The whole file, if it is a regular file of at most kMaxFileBytes; error says why not.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    *error = "cannot read " + path;
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    *error = "too large to be read (over 16 MB): " + path;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  out->resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size));
  out->resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  if (in.bad()) *error = "cannot read " + path;
  return !in.bad();
}

}  // namespace

// Routes the sequencer's writes to the chips; during a seek no sample starts.
class MdxPlayer::Bus final : public ChipBus {
 public:
  explicit Bus(SoundChips& chips) : chips_(chips) {}
  void WriteOpm(uint8_t reg, uint8_t value) override { chips_.WriteOpm(reg, value); }
  void PcmPlay(int voice, const uint8_t* data, size_t bytes, SampleFormat fmt, int rate, int volume,
               int pan) override {
    // Only sample starts are held back. Register writes, stops, volumes and pans still go through,
    // so the chips are in the right state where the seek lands.
    if (!seeking) chips_.PcmPlay(voice, data, bytes, fmt, rate, volume, pan);
  }
  void PcmStop(int voice) override { chips_.PcmStop(voice); }
  void PcmVolume(int voice, int volume) override { chips_.PcmVolume(voice, volume); }
  void PcmPan(int voice, int pan) override { chips_.PcmPan(voice, pan); }
  bool seeking = false;

 private:
  SoundChips& chips_;
};

MdxPlayer::MdxPlayer() : MdxPlayer(MakeBuiltInChips()) {}

MdxPlayer::MdxPlayer(std::unique_ptr<SoundChips> chips)
    : chips_(std::move(chips)),
      bus_(std::make_unique<Bus>(*chips_)),
      mix_(kChunk * 2),
      fm_(kChunk * 2) {}

// Defined here because unique_ptr needs the complete Bus to delete it, and the header only
// declares it.
MdxPlayer::~MdxPlayer() = default;

void MdxPlayer::AddMessage(const std::string& text) {
  if (std::find(messages_.begin(), messages_.end(), text) == messages_.end() &&
      messages_.size() < 16) {
    messages_.push_back(text);
  }
}

std::string MdxPlayer::Messages() const {
  std::string out;
  for (const auto& m : messages_) {
    if (!out.empty()) out += "\r\n";
    out += m;
  }
  return out;
}

void MdxPlayer::CollectMessages() {
  for (auto& m : seq_.TakeMessages()) AddMessage(m);
}

bool MdxPlayer::LoadMdxFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, &bytes, &error)) {
    Stop();
    loaded_ = false;
    AddMessage(error);
    return false;
  }
  return LoadMdx(std::move(bytes));
}

bool MdxPlayer::LoadPdxFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, &bytes, &error)) {
    AddMessage(error);
    return false;
  }
  return LoadPdx(std::move(bytes));
}

bool MdxPlayer::LoadMdx(std::vector<uint8_t> bytes) {
  return LoadParsed([&](std::string* error) { return file_.Parse(std::move(bytes), error); });
}

bool MdxPlayer::LoadMdxBody(std::vector<uint8_t> body) {
  return LoadParsed([&](std::string* error) { return file_.ParseBody(std::move(body), error); });
}

bool MdxPlayer::LoadParsed(const std::function<bool(std::string*)>& parse) {
  // Playback stops before the parse replaces the data the sequencer reads; Render then gives
  // silence until Reset.
  Stop();
  pdx_.Clear();
  std::string error;
  loaded_ = parse(&error);
  if (!loaded_) {
    AddMessage(error);
    return false;
  }
  for (const auto& w : file_.Warnings()) AddMessage(w);
  ComputeLength();
  return true;
}

bool MdxPlayer::LoadPdx(std::vector<uint8_t> bytes) {
  Stop();
  if (!pdx_.Load(std::move(bytes))) {
    AddMessage("not a PDX sample bank");
    return false;
  }
  return true;
}

void MdxPlayer::UnloadPdx() {
  Stop();
  pdx_.Clear();
}

void MdxPlayer::ComputeLength() {
  // A silent run of the song up to the end of its first pass.
  MdxSequencer dry;
  dry.Start(&file_, nullptr, nullptr);
  // The time up to the start of the last tick, in frames at the song's own tempo.
  uint64_t frames = 0, lastTick = 0;
  while (!dry.Finished() && dry.LoopCount() < 1 && dry.Clock() < lengthScanTicks_) {
    dry.Tick();
    // Adds the previous tick's length, so the last tick is left out. Three ticks at timer B 200
    // give 2 x 896 = 1792 frames and a length of 2 clocks.
    frames += lastTick;
    lastTick = TickSamples(dry.TimerB());
  }
  // The clock counts ticks begun; the first one starts at time 0.
  lengthClocks_ = dry.Clock() > 0 ? dry.Clock() - 1 : 0;
  lengthFrames_ = frames;
  songLoops_ = dry.Loops();
  for (auto& m : dry.TakeMessages()) AddMessage(m);
}

void MdxPlayer::Stop() {
  playing_ = false;
  ended_ = true;
  chips_->Reset();
}

void MdxPlayer::Reset() {
  chips_->Reset();
  framesPlayed_ = 0;
  fadeActive_ = false;
  fadeLevel_ = 0;
  gain_ = 1.0;
  gainSet_ = false;  // the first frames start at the volume they are asked for
  tailFrames_ = 0;
  samplesToTick_ = 0;
  tickRemainder_ = 0;
  if (!loaded_) {
    playing_ = false;
    ended_ = true;
    return;
  }
  seq_.SetPlus17(plus17_);
  seq_.Start(&file_, &pdx_, bus_.get());
  playing_ = true;
  ended_ = false;
}

int MdxPlayer::EffectiveTimerB() const {
  // The timer-B value that would give the speed the tempo offset asks for.
  const double period = (256 - seq_.TimerB()) / tempoSpeed_;
  return std::clamp(static_cast<int>(std::lround(256 - period)), 0, 255);
}

uint32_t MdxPlayer::NextTickSamples() {
  // Ticks keep the song's own timer B, shortened or lengthened by the tempo's
  // speed; the fractions are carried so that no speed drifts.
  const double exact = TickSamples(seq_.TimerB()) / tempoSpeed_ + tickRemainder_;
  const double whole = std::max(1.0, std::floor(exact));
  tickRemainder_ = std::max(0.0, exact - whole);
  return static_cast<uint32_t>(whole);
}

void MdxPlayer::Seek(uint64_t clock) {
  if (!loaded_) return;
  const bool fading = fadeActive_;
  const int level = fadeLevel_;
  const double gain = gain_;
  Reset();
  bus_->seeking = true;
  // The play time goes with the song: the time the ticks up to the clock take.
  uint64_t reached = 0;
  while (!seq_.Finished() && seq_.Clock() < clock) {
    seq_.Tick();
    reached += NextTickSamples();
  }
  bus_->seeking = false;
  seq_.TakeFadeRequest();
  CollectMessages();
  framesPlayed_ = reached;
  gain_ = gain;
  gainSet_ = true;
  fadeActive_ = fading;
  fadeLevel_ = level;
  samplesToTick_ = 0;
}

void MdxPlayer::SeekFrames(uint64_t frames) {
  if (!loaded_) return;
  Reset();
  bus_->seeking = true;
  uint64_t reached = 0;
  while (!seq_.Finished() && reached < frames) {
    seq_.Tick();
    reached += NextTickSamples();
  }
  bus_->seeking = false;
  seq_.TakeFadeRequest();
  CollectMessages();
  framesPlayed_ = reached;
  samplesToTick_ = 0;
}

void MdxPlayer::StartFadeout(int speed) {
  if (fadeActive_ || !playing_) return;
  fadeActive_ = true;
  fadeSpeed_ = std::clamp(speed, 0, 255);
  // At the default speed a step lasts 4000 frames, so the 96 steps take 384000 frames, about 6.1
  // seconds.
  fadeCountdown_ = static_cast<uint32_t>(fadeSpeed_ + 1) * 250;  // (speed + 1) x 4 ms a step
}

void MdxPlayer::SetMute(int channel, bool muted) { seq_.SetMute(channel, muted); }
void MdxPlayer::SetTempoOffset(int offset) {
  tempoOffset_ = std::clamp(offset, tempo::kMinOffset, tempo::kMaxOffset);
  tempoSpeed_ = tempo::SpeedFactor(tempoOffset_);
}
void MdxPlayer::SetPcmVolume(int volume) { pcmVolume_ = std::clamp(volume, 0, 8192); }
void MdxPlayer::SetPcmInterpolation(int mode) {
  chips_->SetPcmInterpolation(std::clamp(mode, 0, 2));
}
void MdxPlayer::SetPlus17(bool on) {
  plus17_ = on;
  seq_.SetPlus17(on);
}

void MdxPlayer::StepFade(size_t frames) {
  if (!fadeActive_) return;
  // A block may cross several steps: at speed 0, 512 frames from a fresh countdown take two steps
  // of 250 and leave 238 to go.
  while (frames > 0 && fadeLevel_ < kFadeSteps) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(frames, fadeCountdown_));
    fadeCountdown_ -= n;
    frames -= n;
    if (fadeCountdown_ == 0) {
      ++fadeLevel_;
      fadeCountdown_ = static_cast<uint32_t>(fadeSpeed_ + 1) * 250;
    }
  }
  if (fadeLevel_ >= kFadeSteps) ended_ = true;
}

void MdxPlayer::Render(int16_t* out, size_t frames, double volume) {
  if (!playing_ || !loaded_) {
    std::fill(out, out + frames * 2, int16_t{0});
    return;
  }
  while (frames > 0) {
    if (samplesToTick_ == 0) {
      if (!seq_.Finished()) {
        seq_.Tick();
        if (auto speed = seq_.TakeFadeRequest()) StartFadeout(*speed);
        CollectMessages();
      }
      samplesToTick_ = NextTickSamples();
    }
    const size_t n = std::min<size_t>({frames, kChunk, samplesToTick_});
    chips_->GenerateFm(fm_.data(), n);
    std::fill(mix_.begin(), mix_.begin() + static_cast<std::ptrdiff_t>(n * 2), 0);
    chips_->MixPcm(mix_.data(), n);
    const double target = ended_ ? 0.0 : volume * std::pow(10.0, -0.75 * fadeLevel_ / 20.0);
    const double pcmGain = pcmVolume_ / 1024.0;
    if (!gainSet_) {
      gain_ = target;
      gainSet_ = true;
    }
    // The gain glides a hundredth of the way to its target each frame, until
    // a step no longer changes it; from there on the rest mix at that gain.
    size_t i = 0;
    for (; i < n; ++i) {
      const double next = gain_ + (target - gain_) * 0.01;
      if (next == gain_) break;
      gain_ = next;
      for (size_t c = 0; c < 2; ++c)
        out[2 * i + c] = MixSample(fm_[2 * i + c], mix_[2 * i + c], pcmGain, gain_);
    }
    MixFrames(fm_.data() + 2 * i, mix_.data() + 2 * i, n - i, pcmGain, gain_, out + 2 * i);
    out += n * 2;
    frames -= n;
    samplesToTick_ -= static_cast<uint32_t>(n);
    framesPlayed_ += n;
    StepFade(n);
    if (seq_.Finished() && !ended_) {
      tailFrames_ += static_cast<uint32_t>(n);
      if (tailFrames_ >= kEndTailFrames) ended_ = true;
    }
  }
}

}  // namespace hibiki::mdx
