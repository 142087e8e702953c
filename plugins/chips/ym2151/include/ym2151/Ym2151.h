// Yamaha YM2151 (OPM) FM sound chip as wired in the X68000: 8 channels of 4
// operators, hardware LFO, noise, two timers, stereo output at clock / 64.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hibiki::chips {

namespace opm {
struct Tables;
}

class Ym2151 {
 public:
  static constexpr uint32_t kX68000Clock = 4000000;
  static constexpr int kChannels = 8;
  static constexpr int kOperators = 4;

  explicit Ym2151(uint32_t clockHz = kX68000Clock);

  uint32_t SampleRate() const;                    // clock / 64 (62500 Hz on the X68000)
  void Reset();
  void Write(uint8_t reg, uint8_t value);         // any value, any order, always safe
  uint8_t ReadStatus() const;                     // bit0 timer A overflow, bit1 timer B overflow
  void Generate(int16_t* stereo, size_t frames);  // writes frames interleaved L,R at SampleRate()

 private:
  enum class EgPhase : uint8_t { Attack, Decay, Sustain, Release };

  // One operator ("slot"). Register fields are kept decoded.
  struct Operator {
    uint32_t phase = 0;      // phase accumulator; the top 10 bits address the sine
    uint32_t increment = 0;  // per-sample phase step including detune and multiplier
    int32_t level = 1023;    // envelope attenuation, 0 = loudest, 1023 = silent
    EgPhase eg = EgPhase::Release;
    bool keyed = false;
    uint8_t dt1 = 0, mul = 0, tl = 0, ks = 0, ar = 0, d1r = 0, dt2 = 0, d2r = 0, d1l = 0, rr = 0;
    bool amEnable = false;
    uint8_t rate[4] = {0, 0, 0, 0};  // effective rate 0..63 per envelope phase, key scaling applied
  };

  struct Channel {
    std::array<Operator, kOperators> op{};  // register order: M1, M2, C1, C2
    int32_t feedback[2] = {0, 0};           // last two M1 outputs
    uint8_t kc = 0, kf = 0, fb = 0, con = 0, pms = 0, ams = 0;
    bool left = false, right = false;
    bool pitchDirty = true;
    int32_t pitchOffset = -1;  // LFO pitch offset the increments were computed for
  };

  struct Timer {
    uint32_t period = 0;   // samples between overflows
    uint32_t counter = 0;  // samples left until the next overflow
    bool running = false;
    bool irq = false;
  };

  void WriteChannel(int ch, uint8_t reg, uint8_t value);
  void WriteOperator(uint8_t reg, uint8_t value);
  void WriteTimerControl(uint8_t value);
  static void KeyOn(Operator& op);
  static void KeyOff(Operator& op);
  static void UpdateRates(Operator& op, uint8_t kc);
  void UpdateIncrements(Channel& ch, int32_t pitchOffset);
  void StepEnvelopes();
  void StepLfo();
  void StepTimers();
  void StepNoise();
  int32_t RenderChannel(Channel& ch, bool noiseSlot);

  const opm::Tables* tables_;  // the chip's fixed tables, shared by every instance
  uint32_t clock_;
  uint32_t sampleRate_;
  std::array<Channel, kChannels> channels_{};

  // Envelope generator: clocked once every three samples.
  uint32_t egCounter_ = 0;
  uint32_t egDivider_ = 0;

  // LFO.
  uint32_t lfoPhase_ = 0;
  uint32_t lfoIncrement_ = 0;
  uint8_t lfrq_ = 0, amd_ = 0, pmd_ = 0, lfoWave_ = 0;
  bool lfoHold_ = false;
  uint8_t lfoNoise_ = 0;
  int lfoLastStep_ = -1;  // LFO position the AM/PM values were computed for; -1 = recompute
  int32_t lfoAm_ = 0;  // 0..254, attenuation units before the AMS shift
  int32_t lfoPm_ = 0;  // -127..127

  // Noise on channel 8 operator 4.
  bool noiseEnable_ = false;
  uint8_t noiseFreq_ = 0;
  uint32_t noiseCounter_ = 0;
  uint32_t noiseLfsr_ = 1;
  uint32_t lfoLfsr_ = 1;

  Timer timerA_, timerB_;
  uint16_t timerAValue_ = 0;
  uint8_t timerBValue_ = 0;
  bool csm_ = false;
  uint8_t status_ = 0;
};

}  // namespace hibiki::chips
