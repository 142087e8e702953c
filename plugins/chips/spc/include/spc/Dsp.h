// SPDX-License-Identifier: GPL-3.0-or-later
// S-DSP: the SNES sound generator (8 BRR voices, ADSR/GAIN envelopes, noise,
// pitch modulation, echo with an 8-tap FIR), one stereo sample at 32000 Hz per call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hibiki::spc {

// How a voice's decoded BRR samples are interpolated between positions.
enum class Interpolation : uint8_t { None = 0, Linear = 1, Cubic = 2, Gaussian = 3 };

class Dsp {
 public:
  static constexpr int kVoices = 8;
  static constexpr int kSampleRate = 32000;

  enum class EnvPhase : uint8_t { Release, Attack, Decay, Sustain };

  struct Voice {
    std::array<int32_t, 24> buf{};  // 12 decoded samples (doubled), mirrored for wrap-free reads
    int bufPos = 0;                 // start of the oldest group of four
    uint16_t brrAddr = 0;           // current block
    int brrOffset = 1;              // next data byte inside the block (1..8)
    uint8_t brrHeader = 0;          // header of the current block
    int konDelay = 0;
    EnvPhase phase = EnvPhase::Release;
    int env = 0;  // 0..0x7FF
    int hiddenEnv = 0;
    int output = 0;  // last output after the envelope (16 bit, even)
  };

  explicit Dsp(uint8_t* ram64k);

  // Decodes one 9-byte BRR block into 16 samples (15-bit values in 16-bit
  // words); prev1/prev2 carry the last two samples from block to block.
  static void DecodeBrrBlock(const uint8_t* block, int16_t* out, int& prev1, int& prev2);

  // Power-on state: all registers zero, FLG = 0xE0, ENDX = 0xFF.
  void Reset();
  // Takes a register dump (128 bytes) as the state of a running chip.
  void Load(const uint8_t* regs);

  uint8_t Read(uint8_t addr) const { return regs_[addr & 0x7F]; }
  void Write(uint8_t addr, uint8_t value);

  // Renders one 32 kHz stereo sample.
  void RunSample(int16_t& left, int16_t& right);

  void SetInterpolation(Interpolation mode) { interp_ = mode; }
  // Voices whose bit is set are left out of the mix (they keep running).
  void SetMuteMask(uint8_t mask) { muteMask_ = mask; }
  void SetEchoEnabled(bool on) { echoEnabled_ = on; }
  void SetReverseStereo(bool on) { reverseStereo_ = on; }

  const Voice& VoiceState(int v) const { return voices_[v & 7]; }
  // The voice's last pitch step, including modulation.
  int VoiceStep(int v) const { return step_[static_cast<size_t>(v & 7)]; }
  uint8_t* Registers() { return regs_.data(); }
  const uint8_t* Registers() const { return regs_.data(); }

 private:
  int Interpolate(const Voice& v, int interpPos) const;
  void RunEnvelope(Voice& v, int v_index);
  void DecodeBrr(Voice& v);
  // Whether the given rate (0..31) steps on this sample.
  bool CounterFires(int rate) const { return (firingRates_ >> rate) & 1; }
  // Registers the voices read, taken once per sample.
  struct SampleInputs {
    uint8_t pmon = 0, non = 0, eon = 0;
    uint8_t audible = 0xFF;     // voices mixed in (not muted by the player)
    uint8_t silent = 0;         // voices silent at the start of the sample
    uint8_t kon = 0, koff = 0;  // non-zero only on the samples that poll them
    bool softReset = false;
    int dirBase = 0;
  };
  // The voices' sums for the main output and the echo input.
  struct Mix {
    int mainL = 0, mainR = 0, echoL = 0, echoR = 0;
  };
  void RunVoice(int v_index, const SampleInputs& in, Mix& mix);
  // A released voice at level 0: only its sample runs on.
  void RunSilentVoice(int v_index, const SampleInputs& in);
  // Silent voices whose end flag is set: only a key-on changes them. fresh:
  // those whose outputs and ENVX/OUTX may not read 0 yet.
  void RunIdleVoices(uint8_t idle, uint8_t fresh, const SampleInputs& in);
  // The output of the voice before v_index (1..7) on this sample.
  int ModulatorOutput(int v_index, const SampleInputs& in) const;
  // Decodes the next group when due, follows block ends and loops, and steps
  // the position by pitch.
  void AdvanceSample(Voice& v, int& interpPos, int vbit, int srcn, int pitch,
                     const SampleInputs& in);
  // Steps the settled silent voices still inside their group; returns them.
  uint8_t StepSettledVoices(uint8_t settled);
  void RunEcho(const Mix& mix, int16_t& left, int16_t& right);
  void SetFirCoefficient(int tap, uint8_t value) {
    firCoefficients_[static_cast<size_t>(2 * tap)] =
        firCoefficients_[static_cast<size_t>(2 * tap + 1)] = static_cast<int8_t>(value);
  }

  uint8_t* ram_;
  std::array<uint8_t, 128> regs_{};
  std::array<Voice, kVoices> voices_{};
  // Per voice, side by side: the position (4.12 fixed point within the
  // decoded ring) and the last pitch step including modulation.
  alignas(16) std::array<int32_t, kVoices> interpPos_{};
  alignas(16) std::array<int32_t, kVoices> step_{};
  // Bit v: voice v is released at level 0 and not being keyed on (it only runs
  // its sample); kept up to date by the voice's own step.
  uint8_t silentVoices_ = 0xFF;
  // Bit v: voice v took the whole silent step on the last sample (its output,
  // ENVX, OUTX are 0 and its step is its pitch). Registers change only through
  // Write, which sets registersWritten_.
  uint8_t settled_ = 0;
  // Bit v: voice v was idle on the last sample with its output, step, ENVX and
  // OUTX at 0 (valid while no register is written).
  uint8_t idleZeroed_ = 0;
  bool registersWritten_ = true;
  Interpolation interp_ = Interpolation::Gaussian;
  uint8_t muteMask_ = 0;
  bool echoEnabled_ = true;
  bool reverseStereo_ = false;

  int counter_ = 0;           // global rate counter, counts down through 0..30719
  uint32_t firingRates_ = 0;  // bit r: rate r steps on the current sample
  int noise_ = 0x4000;
  bool everyOtherSample_ = true;
  uint8_t newKon_ = 0;
  uint8_t kon_ = 0;
  uint8_t koff_ = 0;

  std::array<int16_t, 32> echoHist_{};         // 8 (left, right) pairs, stored twice
  std::array<int16_t, 16> firCoefficients_{};  // FIR tap k at 2k and 2k + 1, from C0..C7
  int echoHistPos_ = 0;
  static constexpr int kFirTaps = 8;
  int echoZeroRun_ = kFirTaps;  // frames read in a row that were 0 (up to kFirTaps)
  int echoOffset_ = 0;
  int echoLength_ = 0;
};

}  // namespace hibiki::spc
