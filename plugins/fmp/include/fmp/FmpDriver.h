// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An FMP player: runs the parts of a compiled FMP song (.OPI, .OVI, .OZI,
// PLAY6) once per Timer B tick on the project's YM2608 and PPZ8, and renders
// 16-bit stereo at 55467 Hz.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fmp/FmpSong.h"

namespace hibiki::chips {
class Ym2608;
namespace pc98pcm {
class Ppz8;
}  // namespace pc98pcm
}  // namespace hibiki::chips

namespace hibiki::fmp {

// What a part shows on a display.
struct PartView {
  bool inUse = false;     // has data and has not ended
  bool sounding = false;  // a note is keyed
  uint32_t position = 0;  // offset of the next byte in the song
  int32_t note = -1;      // note number 0..96 while sounding, -1 otherwise
  int32_t detune = 0;
  int32_t pitchOffset = 0;  // LFO and portamento on top of the note
  int32_t volume = 0;       // loudness 0..127
  int32_t voice = 0;
  int32_t pan = 0xC0;  // register form: 0x80 left, 0x40 right
  int32_t frequency = 0, frequency2 = 0;
};

class Driver {
 public:
  static constexpr uint32_t kRate = 55467;
  static constexpr int32_t kEndedLoopCount = 255;
  // A song that has not looped or ended after this many ticks has no length.
  static constexpr int32_t kMeasureTickLimit = 0xFFFFF;

  Driver();
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Takes a song; false with a reason when it is not an FMP song.
  bool Load(std::vector<uint8_t> song, std::string* error);
  bool Loaded() const { return !song_.empty(); }
  const SongHeader& Header() const { return header_; }
  const Comments& SongComments() const { return comments_; }
  const std::vector<uint8_t>& Song() const { return song_; }

  // The PVI bank of the ADPCM part (into the ADPCM memory), and the PPZ8
  // bank (a PVI decoded to PCM, or a PZI). False with a reason when refused.
  bool LoadPvi(std::span<const uint8_t> file, std::string* error);
  bool LoadPpzBank(std::span<const uint8_t> file, std::string* error);
  // The six rhythm sounds (2608_*.WAV) from a folder; true when all were found.
  bool LoadRhythmSounds(const std::string& folder);

  // Starts the song from its top (chip reset; banks stay).
  void Start();
  void Stop();
  bool Playing() const { return playing_; }
  // Renders stereo frames at kRate (silence once stopped).
  void Render(int16_t* stereo, size_t frames);
  // Runs exactly one tick (what Render does at each Timer B period).
  void Tick();

  int32_t Ticks() const { return ticks_; }
  // Loops completed; kEndedLoopCount once the song has ended.
  int32_t LoopCount() const { return loopCount_; }
  int32_t PositionMs() const;
  // Moves to a time (or a tick) by running the song from its top without sound.
  void SeekMs(int32_t ms);
  void SeekTicks(int32_t ticks);
  // The song's sync command (7D): how many have been read, and the time of the last.
  int32_t SyncCount() const { return syncCount_; }
  int32_t LastSyncMs() const { return lastSyncMs_; }
  // Ticks and milliseconds until the song has looped `loops` times or ended.
  // False when it does neither within `tickLimit` ticks.
  bool Measure(int loops, int32_t* ticks, int32_t* ms, int32_t tickLimit = kMeasureTickLimit) const;
  // Length to the first loop and the length of one loop, in ms (loop 0 when the
  // song ends).
  bool MeasureLength(int32_t* lengthMs, int32_t* loopMs,
                     int32_t tickLimit = kMeasureTickLimit) const;

  void Fadeout(int32_t durationMs);
  bool FadeFinished() const { return fadeStep_ != 0 && fadeLevel_ == 0; }
  // Masks a part (Part numbers) or a PPZ8 channel: it stays silent.
  void SetMask(int part, bool masked);
  void SetPpzMask(int channel, bool masked);
  // Timer B: the value the song set and the one in force (an override from a
  // tempo change of the player replaces the song's until its next tempo command).
  int32_t SongTimerB() const { return songTimerB_; }
  int32_t TimerB() const { return timerB_; }
  void SetTimerB(int32_t value);

  // Attenuation in dB of the sound groups (0 = none).
  void SetVolumeDown(int fm, int ssg, int rhythm, int adpcm, int ppz);
  void SetPpzInterpolation(bool on);
  // The ADPCM part on PPZ8 channel 8 (the PVI bank decoded) instead of the
  // YM2608's ADPCM unit; samples not in the PVI bank still play on the chip.
  void SetAdpcmThroughPpz8(bool on) { adpcmPpz8_ = on; }

  PartView View(int part) const;
  PartView PpzView(int channel) const;

  // Every register write goes here too (tests watch the sequencer through it).
  using WriteHook = void (*)(void* context, uint16_t address, uint8_t value);
  void SetWriteHook(WriteHook hook, void* context) {
    hook_ = hook;
    hookContext_ = context;
  }

 private:
  struct PartState;
  struct Pdzf;
  void ResetState();
  void Write(uint16_t address, uint8_t value);
  uint8_t Byte(uint32_t at) const { return at < data_.size() ? data_[at] : 0x74; }
  uint16_t Word(uint32_t at) const { return static_cast<uint16_t>(Byte(at) | (Byte(at + 1) << 8)); }
  void SetTempo(uint8_t tb);

  // Sequence.
  void SequenceStage(PartState& p);
  void ReadPart(PartState& p);
  bool Command(PartState& p, uint8_t b);
  void ReadNote(PartState& p, uint8_t note, uint8_t length);
  void ReadRest(PartState& p, uint8_t length);
  void KeyOnPrepare(PartState& p);
  void FullKeyOff(PartState& p);
  void GateKeyOff(PartState& p);
  bool EndOfPart(PartState& p);
  bool PartEnd(uint16_t bit, uint16_t loop, uint32_t* pos);
  bool RepeatEnd(uint32_t* pos);
  bool RepeatBreak(uint32_t* pos);
  void Release(uint8_t mask);
  void RhythmStage();
  void RhythmCommand(uint8_t b);

  // FM.
  void FmOutput(PartState& p);
  void FmKeyOn(PartState& p);
  void FmKeyOff(PartState& p);
  void FmWriteFrequency(PartState& p, int32_t value);
  void FmVoice(PartState& p, uint8_t n);
  void FmVolumeRewrite(PartState& p);
  void FmFullRewrite(PartState& p, bool newNote);
  void FmPan(PartState& p, uint8_t bits);
  void FmCommand7C(PartState& p);
  void FmOctaveNormalise(PartState& p);
  void FmChannel3Mode(bool on);
  uint8_t FmCarrierTl(const PartState& p, int slot, bool withBase) const;
  bool Owns(const PartState& p, int slot) const;
  uint16_t FmReg(const PartState& p, uint16_t base) const;
  int32_t FmFreq(int note) const;

  // LFOs and portamento.
  void LfoInit(PartState& p, bool keepDelay);
  void LfoStep(PartState& p);
  void AmpLfoStep(PartState& p);
  void TlLfoStep(PartState& p);
  void PortamentoStep(PartState& p);

  // SSG.
  void SsgOutput(PartState& p);
  void SsgEnvelopeReset(PartState& p);
  void SsgEnvelopeStep(PartState& p);
  void SsgCeiling(PartState& p);
  void SsgEvaluateModes(PartState& p);
  int32_t SsgBase(const PartState& p, int note) const;

  // ADPCM.
  void AdpcmOutput(PartState& p);
  void AdpcmLevel(PartState& p, int level);

  // PPZ8 (SSG-PPZ mode and PDZF).
  void PpzPlay(int channel, int voice, int bank = 0);
  bool AdpcmOnPpz8(PartState& p, uint16_t delta);
  static bool DecodedPviBank(std::span<const uint8_t> file, std::vector<uint8_t>* bank,
                             std::string* error);
  void PpzStop(int channel);
  void PpzVolume(int channel, int volume);
  void PpzPan(int channel, int pan);
  void PpzPitch(int channel, int64_t value);
  void PpzLoop(int channel, int64_t start, int64_t end);
  void PdzfEvaluate(PartState& p);
  void PdzfKeyOn(PartState& p);
  void PdzfKeyOff(PartState& p);
  void PdzfFrequency(PartState& p);
  void PdzfEnvelope(PartState& p);
  void PdzfVolume(PartState& p);
  void PdzfPortamento(PartState& p);
  void PdzfLoopPoints(PartState& p, const uint8_t b[4]);
  int64_t PdzfExtendedPitch(const PartState& p, int note, int32_t delta) const;
  int32_t PdzfBaseVolume(const PartState& p) const;
  void PdzfRhythm(uint8_t bits);

  void Advance(bool sound, int64_t samples);
  int32_t SamplesPerTick() const { return (256 - timerB_) * 16; }

  std::vector<uint8_t> song_;  // the file as loaded
  std::vector<uint8_t> data_;  // working image (repeat counters live in it)
  SongHeader header_;
  Comments comments_;
  std::unique_ptr<chips::Ym2608> chip_;
  std::unique_ptr<chips::pc98pcm::Ppz8> ppz_;
  std::vector<std::unique_ptr<PartState>> parts_;
  // The PVI bank: voice addresses (32-byte units) and its delta-N.
  std::vector<std::pair<uint16_t, uint16_t>> pviVoices_;
  uint16_t pviDeltaN_ = 0x49BA;
  bool ppzLoaded_ = false;
  bool adpcmPpz8_ = false;
  bool adpcmBankLoaded_ = false;  // the PVI bank decoded into PPZ8 bank 1

  bool playing_ = false;
  bool sound_ = true;       // false while measuring: nothing reaches the chips
  bool seeking_ = false;    // while seeking the chip takes everything but key-ons
  bool songEnded_ = false;  // every counted part has ended; playback stops after this tick
  uint8_t timerB_ = 0xCA, songTimerB_ = 0xCA;
  uint8_t ssgMixer_ = 0x38;
  bool ch3Special_ = false;
  std::array<int8_t, 4> ch3Offset_{};
  uint8_t ch3Keys_ = 0;
  uint8_t ch3Algorithm_ = 0;
  uint16_t loopPending_ = 0x07FF, playingSet_ = 0x07FF;
  int32_t loopCount_ = 0;
  uint8_t random_ = 0;
  int32_t ticks_ = 0;
  int32_t syncCount_ = 0, lastSyncMs_ = 0;
  int64_t sampleInTick_ = 0;
  int64_t samplesPlayed_ = 0;
  int64_t seekBase_ = 0;
  // Rhythm part.
  struct Rhythm {
    uint32_t pos = 0;
    uint16_t loop = kNone;
    int32_t counter = 0;
    bool running = false, finished = false;
    uint8_t defaultLength = 0;
    uint8_t totalLevel = 0x3C;
    std::array<uint8_t, 6> level{}, pan{};
    int32_t lastKeys = 0;
  } rhythm_;
  struct PdzfRhythmSet {
    bool enabled = false;
    uint8_t voiceA = 0, voiceB = 0, note = 0;
    int8_t pan = 0;
  };
  std::array<PdzfRhythmSet, 2> pdzfRhythm_{};
  std::array<bool, kPartCount> masks_{};
  std::array<bool, 8> ppzMasks_{};
  struct PpzShadow {
    bool playing = false;
    int voice = -1, volume = 8, pan = 5, note = -1;
    int64_t loopStart = -1, loopEnd = -1;  // sample offsets applied at each play; -1 = not set
  };
  std::array<PpzShadow, 8> ppzShadow_{};
  // Fade: output level 0..1<<16 and its step per frame.
  int64_t fadeLevel_ = 1 << 16;
  int64_t fadeStep_ = 0;
  std::array<int32_t, 5> volumeDown_{};
  int64_t ppzGain_ = 1 << 16;
  WriteHook hook_ = nullptr;
  void* hookContext_ = nullptr;
  std::vector<int32_t> mix_;
  std::vector<int16_t> chipOut_;
};

}  // namespace hibiki::fmp
