// Per-channel work of the OPNA's FM part: envelopes, LFO and the operator
// network of each algorithm, a block of samples at a time.
#include <algorithm>
#include <array>
#include <cmath>

#include "OpnFm.h"

namespace hibiki::chips::opna {
namespace {

using PmTable = std::array<std::array<int32_t, 128>, 8>;

// Relative pitch change (Q16) for every PMS and LFO step: a triangle of
// ±0, 3.4, 6.7, 10, 14, 20, 40 and 80 cents.
const PmTable& GetPmTable() {
  static const PmTable table = [] {
    static constexpr double kCents[8] = {0, 3.4, 6.7, 10, 14, 20, 40, 80};
    PmTable t{};
    for (size_t pms = 0; pms < 8; ++pms)
      for (int step = 0; step < 128; ++step) {
        const int q = step & 31;
        int v = (step & 32) ? 31 - q : q;
        if (step & 64) v = -v;
        const double cents = kCents[pms] * v / 31.0;
        t[pms][static_cast<size_t>(step)] = static_cast<int32_t>(std::lround((std::exp2(cents / 1200.0) - 1.0) * 65536.0));
      }
    return t;
  }();
  return table;
}

// AMS 1, 2, 3 shift the 0..126 LFO value to 1.4, 5.9 and 11.8 dB.
constexpr int kAmShift[4] = {0, 3, 1, 0};

}  // namespace

template <int Algorithm, bool Am>
void OpnFm::RenderChannel(int chIndex, const Block& block, int32_t* mix) {
  Channel& ch = channels_[static_cast<size_t>(chIndex)];
  const fm::Tables& t = *tables_;
  const auto& pmRow = GetPmTable()[ch.pms];
  fm::Operator& o1 = ch.op[0];
  fm::Operator& o2 = ch.op[1];
  fm::Operator& o3 = ch.op[2];
  fm::Operator& o4 = ch.op[3];
  const int32_t leftMask = ch.left ? -1 : 0, rightMask = ch.right ? -1 : 0;
  const int amShift = kAmShift[ch.ams];
  // Feedback: (fb0 + fb1) >> (10 - FB), nothing when FB is 0.
  const int fbShift = 10 - ch.fb;
  const int32_t fbMask = ch.fb ? -1 : 0;
  int32_t fb0 = ch.feedback[0], fb1 = ch.feedback[1];
  uint32_t p1 = o1.phase, p2 = o2.phase, p3 = o3.phase, p4 = o4.phase;
  uint32_t i1 = o1.increment, i2 = o2.increment, i3 = o3.increment, i4 = o4.increment;
  // Envelope plus TL, capped where the operator is silent anyway; without
  // amplitude modulation kept as log attenuations ready for the output tables.
  auto base = [](const fm::Operator& op) {
    const int32_t level = std::min(fm::kSilentAttenuation, fm::EnvelopeOutput(op) + op.tlAttenuation);
    return Am ? level : level << 2;
  };
  int32_t b1 = base(o1), b2 = base(o2), b3 = base(o3), b4 = base(o4);
  const int32_t k1 = o1.amMask, k2 = o2.amMask, k3 = o3.amMask, k4 = o4.amMask;
  const bool pm = ch.pms != 0;

  // Envelope clocks on which no operator can change are skipped.
  fm::EnvelopeGate gate = fm::GateEnvelopes(ch.op);

  for (size_t i = 0; i < block.frames; ++i) {
    if (const uint32_t clock = block.egClock[i]; clock && !(clock & gate.quietMask)) {
      ch.audible = fm::StepEnvelopes(ch.op, clock);
      gate = fm::GateEnvelopes(ch.op);
      b1 = base(o1);
      b2 = base(o2);
      b3 = base(o3);
      b4 = base(o4);
    } else if (clock) {
      ch.audible = gate.audible;
    }
    if (pm) {
      const int32_t factor = pmRow[block.pmStep[i]];
      if (factor != ch.pmFactor) {
        UpdateIncrements(chIndex, factor);
        i1 = o1.increment;
        i2 = o2.increment;
        i3 = o3.increment;
        i4 = o4.increment;
      }
    }
    int32_t a1 = b1, a2 = b2, a3 = b3, a4 = b4;
    if constexpr (Am) {
      const int32_t am = block.am[i] >> amShift;
      a1 = fm::LogAttenuation(b1 + (am & k1));
      a2 = fm::LogAttenuation(b2 + (am & k2));
      a3 = fm::LogAttenuation(b3 + (am & k3));
      a4 = fm::LogAttenuation(b4 + (am & k4));
    }
    const int32_t m1 = fm::OperatorFast(t, p1, ((fb0 + fb1) >> fbShift) & fbMask, a1);
    fb1 = fb0;
    fb0 = m1;
    const int32_t out = fm::Network<Algorithm>(
        m1, [&](int32_t mod) { return fm::OperatorFast(t, p3, mod, a3); },
        [&](int32_t mod) { return fm::OperatorFast(t, p2, mod, a2); },
        [&](int32_t mod) { return fm::OperatorFast(t, p4, mod, a4); });
    mix[2 * i] += out & leftMask;
    mix[2 * i + 1] += out & rightMask;
    p1 += i1;
    p2 += i2;
    p3 += i3;
    p4 += i4;
  }
  o1.phase = p1;
  o2.phase = p2;
  o3.phase = p3;
  o4.phase = p4;
  ch.feedback[0] = fb0;
  ch.feedback[1] = fb1;
}

void OpnFm::Render(int32_t* mix, size_t frames) {
  Block block;
  block.frames = std::min(frames, kBlockFrames);
  PrepareBlock(block);
  using RenderFn = void (OpnFm::*)(int, const Block&, int32_t*);
  // By amplitude modulation and algorithm.
  static constexpr RenderFn kRender[2][8] = {
      {&OpnFm::RenderChannel<0, false>, &OpnFm::RenderChannel<1, false>, &OpnFm::RenderChannel<2, false>,
       &OpnFm::RenderChannel<3, false>, &OpnFm::RenderChannel<4, false>, &OpnFm::RenderChannel<5, false>,
       &OpnFm::RenderChannel<6, false>, &OpnFm::RenderChannel<7, false>},
      {&OpnFm::RenderChannel<0, true>, &OpnFm::RenderChannel<1, true>, &OpnFm::RenderChannel<2, true>,
       &OpnFm::RenderChannel<3, true>, &OpnFm::RenderChannel<4, true>, &OpnFm::RenderChannel<5, true>,
       &OpnFm::RenderChannel<6, true>, &OpnFm::RenderChannel<7, true>}};
  const int channels = sixChannels_ ? kChannels : 3;
  for (int c = 0; c < channels; ++c) {
    Channel& ch = channels_[static_cast<size_t>(c)];
    if (!ch.audible) {
      ch.feedback[0] = ch.feedback[1] = 0;
      continue;
    }
    const int32_t pmFactor = ch.pms ? GetPmTable()[ch.pms][lfoStep_] : 0;
    if (ch.pitchDirty || (ch.pms == 0 && ch.pmFactor != 0)) UpdateIncrements(c, pmFactor);
    // AMS 0 or no operator with AM enabled: the LFO's amplitude changes nothing.
    const bool am = ch.ams && (ch.op[0].amMask | ch.op[1].amMask | ch.op[2].amMask | ch.op[3].amMask);
    const RenderFn render = kRender[am ? 1 : 0][ch.algorithm & 7];
    (this->*render)(c, block, mix);
  }
}

}  // namespace hibiki::chips::opna
