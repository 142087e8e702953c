// SPDX-License-Identifier: GPL-3.0-or-later
// The MDX sequencer: reads the tracks' byte code once per timer-B tick and
// drives the OPM and PCM8 through a ChipBus (or nothing, for dry runs).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mdx/ChipBus.h"
#include "mdx/MdxFile.h"
#include "mdx/PdxBank.h"

namespace hibiki::mdx {

// Per-channel values for the track display.
struct ChannelView {
  bool noteOn = false;
  uint8_t keyCode = 0;  // last KC register value (FM) or sample number (PCM)
  int voice = 0;
  int pan = 3;
  int realVolume = 0;  // 0..127, louder is larger
  int pitch = 0;       // 1/64 semitone, MIDI-based, 0 = none
  int note = -1;       // 0..95 (0 = o0 D#) or -1
  int volume = 8;      // raw volume byte (0..15, or 0x80|attenuation)
  int detune = 0;
  int gate = 8;  // F8 byte
  int keyOnDelay = 0;
  uint32_t dataPos = 0;       // offset of the next command in the song bytes
  int32_t portamento = 0;     // accumulated portamento, 1/64 semitone x 256
  int32_t pitchLfoValue = 0;  // current pitch LFO offset, 1/64 semitone x 256
  bool ended = false;
  bool muted = false;
  bool pitchLfo = false;
  bool ampLfo = false;
  bool hardwareLfo = false;
};

class MdxSequencer {
 public:
  static constexpr int kTracks = 16;
  static constexpr int kDefaultTimerB = 200;

  // Starts the song from its top. pdx and bus may be null.
  void Start(const MdxFile* file, const PdxBank* pdx, ChipBus* bus);
  void SetBus(ChipBus* bus) { bus_ = bus; }
  void SetPlus17(bool on) { plus17_ = on; }
  void SetMute(int channel, bool muted);
  bool Muted(int channel) const;

  // One timer-B period.
  void Tick();

  int TimerB() const { return timerB_; }
  bool Finished() const { return finished_; }
  int LoopCount() const { return loopCount_; }
  uint64_t Clock() const { return clock_; }
  bool Loops() const;  // at least one track ends in a loop point
  ChannelView View(int channel) const;

  // Fade speed requested by the song (E7 01 n) since the last call.
  std::optional<int> TakeFadeRequest();
  // Warnings raised while playing (bad voice, missing sample, unknown command ...).
  std::vector<std::string> TakeMessages();

 private:
  struct SoftLfo {
    bool defined = false;
    bool on = false;
    int wave = 0;
    int period = 1;
    int64_t amplitude = 0;
    uint32_t phase = 0;
    int64_t value = 0;
    void Set(int w, int p, int a);
    void Reset() {
      phase = 0;
      value = 0;
    }
    void Step();
  };
  struct Repeat {
    uint32_t counterPos;
    int remaining;
  };
  struct Track {
    bool present = false;
    bool active = false;
    bool willLoop = false;
    bool waitSync = false;
    bool syncFlag = false;
    bool stoppedByError = false;
    bool muted = false;
    uint32_t pos = 0;
    int lenLeft = 1;
    int gateLeft = 0;
    int delayLeft = 0;
    int lfoDelayLeft = 0;
    bool keyed = false;
    bool tieNext = false;
    bool tieCurrent = false;
    int note = -1;
    int voice = 0;
    bool voiceDirty = true;
    const Voice* voiceRec = nullptr;
    uint8_t volume = 8;
    int pan = 3;
    int detune = 0;
    int32_t portaPending = 0;
    int32_t portaDelta = 0;
    int64_t portaAcc = 0;
    uint8_t gate = 8;
    int keyOnDelay = 0;
    int lfoDelay = 0;
    SoftLfo pitchLfo;
    SoftLfo ampLfo;
    uint8_t hwSens = 0;
    bool hwOn = false;
    bool hwSync = false;
    int pcmRate = 4;
    SampleFormat pcmFormat = SampleFormat::Adpcm;
    int loops = 0;
    uint64_t lastLoopClock = UINT64_MAX;
    std::vector<Repeat> repeats;
    // OPM register caches (FM tracks)
    int lastPitch = -1;
    uint8_t kc = 0;
    std::array<int, 4> lastTl{-1, -1, -1, -1};
  };

  void TickTrack(int t);
  void ReadCommands(int t);
  void StopTrack(int t, const std::string& why);
  void EndTrack(int t);
  void StartNote(int t, int note, int len);
  void KeyOn(int t);
  void KeyOff(int t);
  void LoadVoice(int t);
  void UpdatePitch(int t);
  void UpdateVolume(int t);
  int Attenuation(const Track& k) const;
  int PcmVolume(const Track& k) const;
  void Write(uint8_t reg, uint8_t value);
  int GateTicks(const Track& k, int len) const;
  bool Fetch(uint32_t at, int count, const Track& k) const;
  void UpdateLoopCount();
  void Message(std::string text);
  bool ScanForLoop(uint32_t start) const;

  const MdxFile* file_ = nullptr;
  const PdxBank* pdx_ = nullptr;
  ChipBus* bus_ = nullptr;
  std::array<Track, kTracks> tracks_{};
  std::array<bool, kTracks> mutes_{};
  int trackCount_ = 0;
  int timerB_ = kDefaultTimerB;
  bool finished_ = true;
  bool plus17_ = true;
  int loopCount_ = 0;
  uint64_t clock_ = 0;
  std::optional<int> fadeRequest_;
  std::vector<std::string> messages_;
  std::vector<int> reportedSamples_;
  std::vector<int> reportedVoices_;
};

// Volume table of the 16-step volume form: attenuation in TL steps.
inline constexpr std::array<uint8_t, 16> kVolumeAttenuation = {
    0x2A, 0x28, 0x25, 0x22, 0x20, 0x1D, 0x1A, 0x18, 0x15, 0x12, 0x10, 0x0D, 0x0A, 0x08, 0x05, 0x02};

// OPM key code of a pitch in 1/64 semitones above o0 D# (MDX note 0, +5/64 included by caller).
uint8_t PitchToKeyCode(int pitch);

}  // namespace hibiki::mdx
