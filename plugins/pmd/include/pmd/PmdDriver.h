// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PMD (Professional Music Driver) player: parses compiled PMD songs (.M, .M2,
// .MZ, .M26, .M86), runs their parts on Timer B ticks and drives a YM2608 with
// the PC-98 PCM add-ons (ADPCM from a .PPC bank, P86, PPZ8).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hibiki::chips {
class Ym2608;
namespace pc98pcm {
class Ppz8;
class P86Player;
class PpsPlayer;
}  // namespace pc98pcm
}  // namespace hibiki::chips

namespace hibiki::pmd {

// Part numbers: 0-5 FM 1-6, 6-8 SSG 1-3, 9 ADPCM/PCM, 10 rhythm, 11-13 the FM3
// extended parts, 16-23 PPZ 1-8 (14 and 15 are never used).
constexpr int kPartCount = 24;
constexpr int kRhythmPart = 10;
constexpr int kPcmPart = 9;

// The strings the song names: -2 PPZ files, -1 PPS file, 0 PCM file, 1 title,
// 2 composer, 3 arranger, 4.. memo lines. Empty when absent.
std::string SongMemo(std::span<const uint8_t> file, int index);
// Whether the bytes look like a PMD song (every pointer inside the file).
bool LooksLikePmd(std::span<const uint8_t> file, std::string* error);

// What a part shows on a display.
struct PartView {
  bool inUse = false;     // has data and has not reached its end
  uint32_t position = 0;  // offset of the next command in the song (file offset)
  int32_t length = -1;    // ticks left of the current note; -1 when the part is idle
  int32_t detune = 0;
  int32_t pitchOffset = 0;  // portamento and LFO on top of the note
  int32_t volume = 0;
  int32_t volume2 = 0;  // the volume heard (after envelopes and one-note changes)
  int32_t pan = 0;      // register form: 0x80 left, 0x40 right
  int32_t voice = 0;
  uint8_t note = 255;  // octave << 4 | note, 255 while silent
};

class Driver {
 public:
  static constexpr uint32_t kRate = 55467;

  Driver();
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Takes a song; false with an error text when it is not a PMD song.
  bool Load(std::vector<uint8_t> song, std::string* error);
  bool Loaded() const { return !song_.empty(); }
  const std::vector<uint8_t>& Song() const { return song_; }

  // Sample banks; false with an error when the file is not such a bank.
  bool LoadPpc(std::span<const uint8_t> file, std::string* error);
  bool LoadP86(std::span<const uint8_t> file, std::string* error);
  bool LoadPpz(int bank, std::span<const uint8_t> file, std::string* error);
  // PPS (SSG PCM) drums: with a bank loaded and PPS in use, the rhythm part's
  // drum number n also plays PPS sample n.
  bool LoadPps(std::span<const uint8_t> file, std::string* error);
  void SetPpsUse(bool use) { ppsUse_ = use; }
  // The six YM2608 rhythm sounds from a folder; the number found.
  int LoadRhythmSounds(const std::string& folder);

  // Starts the song from its beginning (the chip is reset, banks stay).
  void Start();
  void Stop();
  bool Playing() const { return playing_; }
  // Renders stereo frames at kRate (silence once stopped).
  void Render(int16_t* stereo, size_t frames);

  // Milliseconds played since the start (seeks included).
  int32_t PositionMs() const;
  int32_t Ticks() const { return ticks_; }
  // Moves to a time in the song by running the sequencer from the start.
  void SeekMs(int32_t ms);
  // How many times every looping part has gone round.
  int32_t LoopCount() const;
  // Song length until the first loop and the loop's own length, in ms; both
  // measured by running the song without sound, for at most limitSeconds of song
  // (half an hour unless a caller, such as a fuzzer, bounds its work tighter).
  // False when it cannot be measured.
  static constexpr int32_t kMeasureLimitSeconds = 60 * 30;
  bool MeasureLength(int32_t* lengthMs, int32_t* loopMs,
                     int32_t limitSeconds = kMeasureLimitSeconds) const;

  void Fadeout(int32_t durationMs);
  void SetMask(int part, bool masked);
  bool Masked(int part) const;
  void SetTempoValue(int32_t tempo);  // t value 0..255
  int32_t TempoValue() const;         // the current t value
  int32_t SongTempoValue() const { return songTempo_; }
  int32_t TimerB() const { return timerB_; }

  // Attenuations in dB steps of the sound groups (0 = none).
  void SetVolumeDown(int fm, int ssg, int rhythm, int adpcm, int ppz);
  void SetInterpolation(bool on);

  PartView View(int part) const;
  int32_t FmRegisterWrites() const { return registerWrites_; }

  // Every register write goes here too (tests watch the sequencer through it).
  using WriteHook = void (*)(void* context, uint16_t address, uint8_t value);
  void SetWriteHook(WriteHook hook, void* context) {
    hook_ = hook;
    hookContext_ = context;
  }

 private:
  struct Part;
  void ResetParts();
  // Adds the PCM add-ons (in mix_) to `out` through the fades.
  void FadeChunk(int16_t* out, size_t chunk, int64_t songGain);
  void Tick();
  void StepPart(Part& p);
  void ReadCommands(Part& p);
  bool Command(Part& p, uint8_t cmd);
  void RhythmStep(Part& p);
  void NoteOn(Part& p, uint8_t note, int length);
  void KeyOn(Part& p);
  void KeyOff(Part& p);
  void UpdatePitch(Part& p);
  void UpdateVolume(Part& p);
  void SetVoice(Part& p, int voice);
  void PlayDrums(uint16_t bits);
  void Effects(Part& p);
  void Write(uint16_t address, uint8_t value);
  uint8_t Byte(uint32_t at) const { return at < data_.size() ? data_[at] : 0x80; }
  uint16_t Word(uint32_t at) const { return static_cast<uint16_t>(Byte(at) | (Byte(at + 1) << 8)); }
  int32_t SamplesPerTick() const;
  void Advance(bool sound, int64_t samples);

  std::vector<uint8_t> song_;  // the file as loaded
  std::vector<uint8_t> data_;  // the song from offset 1, with its loop counters
  uint16_t rhythmTable_ = 0, voiceTable_ = 0;
  std::unique_ptr<chips::Ym2608> chip_;
  std::unique_ptr<chips::pc98pcm::Ppz8> ppz_;
  std::unique_ptr<chips::pc98pcm::P86Player> p86_;
  std::unique_ptr<chips::pc98pcm::PpsPlayer> pps_;
  bool ppsLoaded_ = false;
  bool ppsUse_ = false;
  std::vector<std::pair<uint16_t, uint16_t>> ppcAddresses_;
  bool useP86_ = false;
  std::vector<std::unique_ptr<Part>> parts_;
  std::array<bool, kPartCount> masks_{};
  bool untouched_ = false;  // started, nothing rendered or sought since
  bool playing_ = false;
  bool sound_ = true;  // false while measuring or seeking: no register writes reach the chip
  int32_t timerB_ = 200;
  int32_t songTempo_ = 0;
  int32_t tempoOverride_ = -1;
  int32_t zenlen_ = 96;
  int64_t sampleInTick_ = 0;
  int32_t ticks_ = 0;
  int64_t samplesPlayed_ = 0;
  int64_t seekBaseSamples_ = 0;
  uint8_t ssgMixer_ = 0x38;
  uint8_t fm3Keys_ = 0;  // slots keyed by the FM3 parts
  bool fm3Extended_ = false;
  int32_t rhythmVolume_ = 48;
  // Fade: output level 0..kFadeUnity (1.0 with 32 fraction bits) and its step per frame.
  static constexpr int64_t kFadeUnity = int64_t{1} << 32;
  int64_t fadeLevel_ = kFadeUnity;
  int64_t fadeStep_ = 0;
  int32_t songFade_ = 0;  // fade speed set by the song; level 0..255
  int32_t songFadeLevel_ = 0;
  int32_t registerWrites_ = 0;
  std::array<int32_t, 5> volumeDown_{};
  WriteHook hook_ = nullptr;
  void* hookContext_ = nullptr;
  std::vector<int32_t> mix_;
  std::vector<int16_t> chipOut_;
  uint32_t random_ = 0x12345678;
};

}  // namespace hibiki::pmd
