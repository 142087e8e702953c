// Per-channel work of the OPNA's FM part: envelopes, LFO and the operator
// network of each algorithm, a block of samples at a time.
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

template <int Algorithm>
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
  const int32_t amOn = ch.ams ? -1 : 0;
  int32_t fb0 = ch.feedback[0], fb1 = ch.feedback[1];
  uint32_t p1 = o1.phase, p2 = o2.phase, p3 = o3.phase, p4 = o4.phase;
  uint32_t i1 = o1.increment, i2 = o2.increment, i3 = o3.increment, i4 = o4.increment;
  auto base = [](const fm::Operator& op) { return std::min(fm::kMaxLevel, fm::EnvelopeOutput(op) + op.tlAttenuation); };
  int32_t b1 = base(o1), b2 = base(o2), b3 = base(o3), b4 = base(o4);
  const int32_t k1 = o1.amMask & amOn, k2 = o2.amMask & amOn, k3 = o3.amMask & amOn, k4 = o4.amMask & amOn;
  const bool pm = ch.pms != 0;

  for (size_t i = 0; i < block.frames; ++i) {
    if (block.egClock[i]) {
      ch.audible = fm::StepEnvelopes(ch.op, block.egClock[i]);
      b1 = base(o1);
      b2 = base(o2);
      b3 = base(o3);
      b4 = base(o4);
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
    const int32_t am = block.am[i] >> amShift;
    const int32_t a1 = b1 + (am & k1);
    const int32_t a2 = b2 + (am & k2);
    const int32_t a3 = b3 + (am & k3);
    const int32_t a4 = b4 + (am & k4);
    const int32_t m1 = fm::OperatorAt(t, p1, fm::FeedbackModulation(fb0, fb1, ch.fb), a1);
    fb1 = fb0;
    fb0 = m1;
    const int32_t out = fm::Network<Algorithm>(
        m1, [&](int32_t mod) { return fm::OperatorAt(t, p3, mod, a3); },
        [&](int32_t mod) { return fm::OperatorAt(t, p2, mod, a2); },
        [&](int32_t mod) { return fm::OperatorAt(t, p4, mod, a4); });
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
  static constexpr RenderFn kRender[8] = {&OpnFm::RenderChannel<0>, &OpnFm::RenderChannel<1>, &OpnFm::RenderChannel<2>,
                                          &OpnFm::RenderChannel<3>, &OpnFm::RenderChannel<4>, &OpnFm::RenderChannel<5>,
                                          &OpnFm::RenderChannel<6>, &OpnFm::RenderChannel<7>};
  const int channels = sixChannels_ ? kChannels : 3;
  for (int c = 0; c < channels; ++c) {
    Channel& ch = channels_[static_cast<size_t>(c)];
    if (!ch.audible) {
      ch.feedback[0] = ch.feedback[1] = 0;
      continue;
    }
    const int32_t pmFactor = ch.pms ? GetPmTable()[ch.pms][lfoStep_] : 0;
    if (ch.pitchDirty || (ch.pms == 0 && ch.pmFactor != 0)) UpdateIncrements(c, pmFactor);
    (this->*kRender[ch.algorithm & 7])(c, block, mix);
  }
}

}  // namespace hibiki::chips::opna
