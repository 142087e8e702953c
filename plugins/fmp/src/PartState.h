// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state the FMP driver keeps for one FM, SSG, ADPCM or FMEX part.

#include <array>
#include <cstdint>

#include "fmp/FmpDriver.h"

namespace hibiki::fmp {

enum class Kind : uint8_t { Fm, Ssg, Adpcm, Fmex };
enum class ReadState : uint8_t { Fresh, Running, Waiting };

struct PitchLfo {
  bool on = false;
  uint8_t delay = 0, speed = 0, depth = 0, wave = 0;
  int32_t rate = 0;
  uint8_t delayCount = 0, speedCount = 0, depthCount = 0;
  int32_t step = 0;
  int32_t randomOffset = 0;
};

struct Driver::Pdzf {
  int mode = 0;  // 0 off, 1 or 2
  int channel = 0;
  int voice = 0;
  int pan = 0;  // -4..4 (sent + 5)
  // Envelope from the Q LFO definition.
  uint8_t releaseRate = 0, sustainRate = 0, attackHold = 0;
  int8_t decayDepth = 0;
  enum class Env : uint8_t { Off, Attack, Decay, Release } env = Env::Off;
  int32_t envCounter = 0, envLevel = 0;
  bool key = false;
  int64_t loopStart = -1, loopEnd = -1;      // 16-bit pair form
  int64_t loopStart32 = -1, loopEnd32 = -1;  // 32-bit form
  // Portamento.
  bool porta = false;
  int portaTarget = 0;
  uint8_t portaDelay = 0, portaDelayCount = 0, portaSpeed = 0, portaSpeedCount = 0;
  int32_t portaRate = 0, portaOffset = 0;
  int32_t lfoOffset = 0;
  int previousNote = 0;
  int64_t lastPitch = -1;
};

struct Driver::PartState {
  int index = 0;  // Part number
  Kind kind = Kind::Fm;
  int channel = 0;      // FM channel 0..5, SSG channel 0..2
  uint8_t keyCode = 0;  // register 0x28 channel code
  uint32_t pos = 0;
  uint16_t loop = kNone;
  uint16_t bit = 0;  // part bit of the loop/end sets
  ReadState state = ReadState::Fresh;
  bool ended = false;

  int32_t lc = 0;
  uint8_t defaultLength = 0;
  uint8_t gate = 1, gateFraction = 8;
  uint8_t keyDelay = 0, keyDelayCount = 0;
  bool tie = false, slur = false, continuing = false, rest = true, newNote = false;
  bool keyOnPending = false, lfoChanged = false, porta = false;
  bool sounding = false;

  int previous = 0x61;  // previous note (0x61 = rest)
  uint8_t transpose = 0;
  int32_t detune = 0;
  int32_t base = 0;      // FM block/F-number word, SSG octave-0 period, PPZ value
  int32_t lastFreq = 0;  // last written frequency word or period (the chip starts at 0)
  int octave = 0;

  // Portamento.
  int portaNote = 0;
  int32_t portaTarget = 0;
  uint8_t portaDelay = 0, portaDelayCount = 0, portaSpeed = 0, portaSpeedCount = 0;
  int32_t portaRate = 0;

  std::array<PitchLfo, 3> lfo{};  // P, Q, R

  // A-LFO (volume) and E mode.
  bool ampOn = false, ampEcho = false;
  uint8_t ampDelay = 0, ampSpeed = 0, ampDepth = 0;
  int8_t ampRate = 0, ampRateDefined = 0;
  uint8_t ampDelayCount = 0, ampSpeedCount = 0, ampDepthCount = 0;

  // W-LFO (TL).
  bool tlOn = false;
  uint8_t tlDelay = 0, tlSpeed = 0, tlDepth = 0, tlSelect = 0;
  int8_t tlRate = 0, tlRateDefined = 0;
  uint8_t tlDelayCount = 0, tlSpeedCount = 0, tlDepthCount = 0;
  uint8_t tlOffset = 0;

  // Hardware LFO.
  uint8_t hwDelay = 0, hwCount = 0, hwLfo = 0, hwAmsPms = 0;

  // FM voice and volume.
  int voice = 0;
  std::array<uint8_t, 4> baseTl{};
  std::array<int8_t, 4> opOffset{};
  uint8_t carriers = 0x8;
  uint8_t volume = 0x1A, volumeWork = 0x1A;
  uint8_t mask = 0x00;  // channel-3 family ownership mask
  uint8_t pan = 0xC0;

  // SSG.
  int v = 14;
  int ceiling = 0;
  int level = 0;
  bool attackDone = false, decayDone = false, envFinished = false, envRunning = false,
       releasing = false;
  std::array<uint8_t, 6> envStored = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0x0A};
  std::array<uint8_t, 6> env = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0x0A};
  uint8_t tone = 0;
  bool ppzMode = false;
  int lastLevel = -1;

  // ADPCM.
  uint16_t adpcmStart = 0, adpcmEnd = 0, adpcmDelta = 0;
  int adpcmLevel = 0x80;
  uint8_t adpcmPan = 0xC0;

  Pdzf pdzf;
};

}  // namespace hibiki::fmp
