// SPDX-License-Identifier: GPL-3.0-or-later
// A playing MDX song: the sequencer clocked by timer B on the emulated OPM and
// PCM8 at 62500 Hz, with the player's volume, fade-out, mutes, seek and length.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mdx/MdxFile.h"
#include "mdx/MdxSequencer.h"
#include "mdx/PdxBank.h"
#include "mdx/SoundChips.h"

namespace hibiki::mdx {

class MdxPlayer {
 public:
  static constexpr uint32_t kSampleRate = 62500;
  // Samples of one timer-B period for register value nb.
  static constexpr uint32_t TickSamples(int nb) { return 16u * static_cast<uint32_t>(256 - nb); }
  // Default fade speed of the player's fade-out (one 0.75 dB step every 64 ms).
  static constexpr int kDefaultFadeSpeed = 15;
  static constexpr int kFadeSteps = 96;  // 72 dB, then silence

  // Plays on the built-in chips, or on the chips given.
  MdxPlayer();
  explicit MdxPlayer(std::unique_ptr<SoundChips> chips);
  ~MdxPlayer();
  MdxPlayer(const MdxPlayer&) = delete;
  MdxPlayer& operator=(const MdxPlayer&) = delete;

  // How far a load measures the song's first pass (timer-B ticks); a song longer
  // than that is reported at this length. Lower it where loads must be cheap.
  static constexpr uint64_t kDefaultLengthScanTicks = 400000;
  void SetLengthScanLimit(uint64_t ticks) { lengthScanTicks_ = ticks; }

  // Loads a song; false with a message when the bytes are not a playable MDX.
  bool LoadMdx(std::vector<uint8_t> bytes);
  bool LoadMdxFile(const std::string& path);
  // The song body alone (title and PDX name left out).
  bool LoadMdxBody(std::vector<uint8_t> body);
  bool LoadPdx(std::vector<uint8_t> bytes);
  bool LoadPdxFile(const std::string& path);
  void UnloadPdx();
  bool HasSong() const { return loaded_; }
  const MdxFile& File() const { return file_; }
  const PdxBank& Pdx() const { return pdx_; }

  // Starts the loaded song from its top.
  void Reset();
  void Stop();
  // Renders frames of interleaved stereo at 62500 Hz, scaled by volume (1.0 = unity).
  void Render(int16_t* stereo, size_t frames, double volume = 1.0);
  // Runs the song without sound to the given clock (timer-B ticks) and plays on from there.
  void Seek(uint64_t clock);
  // The same to a time in frames; the play time then counts from there.
  void SeekFrames(uint64_t frames);
  void StartFadeout(int speed = kDefaultFadeSpeed);

  void SetMute(int channel, bool muted);
  void SetTempoOffset(int offset);     // -128..128: speed x 2^(offset / 64), as every driver
  void SetPcmVolume(int volume);       // 0..8192, 1024 = unity (the "Mercury" PCM level)
  void SetPcmInterpolation(int mode);  // 0 silent, 1 nearest, 2 linear
  void SetPlus17(bool on);

  bool Ended() const { return ended_; }
  int LoopCount() const { return seq_.LoopCount(); }
  uint64_t Clock() const { return seq_.Clock(); }
  uint64_t LengthClocks() const { return lengthClocks_; }
  // The same length in frames at the song's own tempo.
  uint64_t LengthFrames() const { return lengthFrames_; }
  uint64_t FramesPlayed() const { return framesPlayed_; }
  bool SongLoops() const { return songLoops_; }
  double PlayTimeMs() const { return static_cast<double>(framesPlayed_) * 1000.0 / kSampleRate; }
  int TimerB() const { return seq_.TimerB(); }
  // The timer-B value that sounds at the current speed (the tempo shown).
  int EffectiveTimerB() const;
  ChannelView View(int channel) const { return seq_.View(channel); }
  bool FadeStarted() const { return fadeActive_; }

  // Messages (load problems, warnings) collected since the last Clear.
  std::string Messages() const;
  void ClearMessages() { messages_.clear(); }

 private:
  uint32_t NextTickSamples();  // the length of the next tick at the current speed
  class Bus;
  void AddMessage(const std::string& text);
  void CollectMessages();
  // Stops, forgets the bank, parses the song and measures it.
  bool LoadParsed(const std::function<bool(std::string*)>& parse);
  void ComputeLength();
  void StepFade(size_t frames);

  MdxFile file_;
  PdxBank pdx_;
  MdxSequencer seq_;
  std::unique_ptr<SoundChips> chips_;
  std::unique_ptr<Bus> bus_;
  bool loaded_ = false;
  bool playing_ = false;
  bool ended_ = true;
  bool songLoops_ = false;
  uint64_t lengthClocks_ = 0;
  uint64_t lengthFrames_ = 0;
  uint64_t lengthScanTicks_ = kDefaultLengthScanTicks;
  uint64_t framesPlayed_ = 0;
  uint32_t samplesToTick_ = 0;
  uint32_t tailFrames_ = 0;
  int tempoOffset_ = 0;
  double tempoSpeed_ = 1.0;     // the speed the offset asks for
  double tickRemainder_ = 0.0;  // fraction of a sample carried to the next tick
  int pcmVolume_ = 1024;
  bool plus17_ = true;
  // fade
  bool fadeActive_ = false;
  int fadeSpeed_ = kDefaultFadeSpeed;
  int fadeLevel_ = 0;
  uint32_t fadeCountdown_ = 0;
  double gain_ = 1.0;
  bool gainSet_ = false;  // false until the first render after a reset
  std::vector<std::string> messages_;
  std::vector<int32_t> mix_;
  std::vector<int16_t> fm_;
};

}  // namespace hibiki::mdx
