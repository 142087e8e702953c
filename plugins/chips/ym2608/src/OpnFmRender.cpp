// SPDX-License-Identifier: GPL-3.0-or-later
// Per-channel work of the OPNA's FM part: LFO pitch and amplitude on top of
// the shared FM channel render, a block of samples at a time.
#include <algorithm>
#include <array>
#include <cmath>

#include "OpnFm.h"
#include "fm/FmLanes.h"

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
        t[pms][static_cast<size_t>(step)] =
            static_cast<int32_t>(std::lround((std::exp2(cents / 1200.0) - 1.0) * 65536.0));
      }
    return t;
  }();
  return table;
}

// AMS 1, 2, 3 shift the 0..126 LFO value to 1.4, 5.9 and 11.8 dB.
constexpr int kAmShift[4] = {0, 3, 1, 0};

}  // namespace

template <int Algorithm, bool Am>
void OpnFm::RenderChannel(int chIndex, const fm::Block& block, int32_t* mix) {
  Channel& ch = channels_[static_cast<size_t>(chIndex)];
  const auto& pmRow = GetPmTable()[ch.pms];
  const fm::LfoUse lfo{0, kAmShift[ch.ams], ch.pms != 0};
  fm::RenderVoice<Algorithm, Am, false, true>(*tables_, ch, block, mix, lfo, [&](int32_t step) {
    const int32_t factor = pmRow[static_cast<size_t>(step)];
    if (factor != ch.pmFactor) UpdateIncrements(chIndex, factor);
  });
}

void OpnFm::Render(int32_t* mix, size_t frames) {
  fm::Block block;
  block.Begin(std::min(frames, kBlockFrames));
  PrepareBlock(block);
  using RenderFn = void (OpnFm::*)(int, const fm::Block&, int32_t*);
  // By amplitude modulation and algorithm.
  static constexpr RenderFn kRender[2][8] = {
      {&OpnFm::RenderChannel<0, false>, &OpnFm::RenderChannel<1, false>,
       &OpnFm::RenderChannel<2, false>, &OpnFm::RenderChannel<3, false>,
       &OpnFm::RenderChannel<4, false>, &OpnFm::RenderChannel<5, false>,
       &OpnFm::RenderChannel<6, false>, &OpnFm::RenderChannel<7, false>},
      {&OpnFm::RenderChannel<0, true>, &OpnFm::RenderChannel<1, true>,
       &OpnFm::RenderChannel<2, true>, &OpnFm::RenderChannel<3, true>,
       &OpnFm::RenderChannel<4, true>, &OpnFm::RenderChannel<5, true>,
       &OpnFm::RenderChannel<6, true>, &OpnFm::RenderChannel<7, true>}};
  // The channels that sound in this block.
  std::array<fm::LaneChannel<fm::Operator>, kChannels> active{};
  size_t count = 0;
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
    const bool am = ch.ams && ch.AnyAm();
    active[count++] = {&ch, fm::LfoUse{0, kAmShift[ch.ams], ch.pms != 0}, am,
                       static_cast<size_t>(c)};
  }
#if defined(HIBIKI_FM_LANES)
  // Two or more channels side by side in SSE2 lanes; a lone one on its own.
  if (count >= 2) {
    fm::RenderActiveLanes<true, false>(
        *tables_, active.data(), count, block, mix, [&](size_t c, int32_t step) {
          const Channel& ch = channels_[c];
          const int32_t factor = GetPmTable()[ch.pms][static_cast<size_t>(step)];
          if (factor != ch.pmFactor) UpdateIncrements(static_cast<int>(c), factor);
        });
    return;
  }
#endif
  for (size_t k = 0; k < count; ++k) {
    const Channel& ch = channels_[active[k].index];
    (this->*kRender[active[k].am ? 1 : 0][ch.algorithm & 7])(static_cast<int>(active[k].index),
                                                             block, mix);
  }
}

}  // namespace hibiki::chips::opna
