// SPDX-License-Identifier: GPL-3.0-or-later
// Per-channel work of the OPM: phase steps and LFO pitch on top of the
// shared FM channel render, a block of samples at a time.
#include <algorithm>
#include <bit>

#include "OpmTables.h"
#include "fm/FmLanes.h"
#include "ym2151/Ym2151.h"

namespace hibiki::chips {
namespace {

// Largest LFO pitch swing per PMS in tenths of 1/64 semitone (0, 5, 10, 20, 50, 100, 400, 700
// cents).
constexpr int32_t kPmsScale[8] = {0, 32, 64, 128, 320, 640, 2560, 4480};

inline int32_t PitchOffset(int32_t pm, int pms) { return pm * kPmsScale[pms] / 1280; }

}  // namespace

void Ym2151::UpdateIncrements(Channel& ch, int32_t pitchOffset) {
  const int32_t pitch = opm::PitchOf(ch.kc, ch.kf) + pitchOffset;
  const int kc5 = opm::KeyCode5(ch.kc);
  for (Operator& op : ch.op) {
    int64_t step = static_cast<int64_t>(opm::PitchStep(pitch + opm::kDt2Pitch[op.dt2]));
    step += static_cast<int64_t>(fm::DetuneOf(op.dt, kc5)) * (int64_t{1} << fm::kPhaseFractionBits);
    step = op.mul ? step * op.mul : step / 2;
    op.increment = static_cast<uint32_t>(static_cast<uint64_t>(step));
  }
  ch.pitchOffset = pitchOffset;
  ch.pitchDirty = false;
}

template <int Con, bool Noise, bool Am>
void Ym2151::RenderBlockWith(Channel& ch, const fm::Block& block, int32_t* mix) {
  const fm::LfoUse lfo{ch.ams ? ch.ams - 1 : 0, 0, ch.pms != 0};
  fm::RenderVoice<Con, Am, Noise, false>(*tables_, ch, block, mix, lfo, [&](int32_t pm) {
    const int32_t offset = PitchOffset(pm, ch.pms);
    if (offset != ch.pitchOffset) UpdateIncrements(ch, offset);
  });
}

void Ym2151::RenderBlock(Channel& ch, bool noiseSlot, const fm::Block& block, int32_t* mix) {
  if (ch.pitchDirty || (ch.pms == 0 && ch.pitchOffset != 0))
    UpdateIncrements(ch, ch.pms ? ch.pitchOffset : 0);
  using Render = void (Ym2151::*)(Channel&, const fm::Block&, int32_t*);
  // By noise slot, amplitude modulation and connection.
  static constexpr Render kRender[2][2][8] = {
      {{&Ym2151::RenderBlockWith<0, false, false>, &Ym2151::RenderBlockWith<1, false, false>,
        &Ym2151::RenderBlockWith<2, false, false>, &Ym2151::RenderBlockWith<3, false, false>,
        &Ym2151::RenderBlockWith<4, false, false>, &Ym2151::RenderBlockWith<5, false, false>,
        &Ym2151::RenderBlockWith<6, false, false>, &Ym2151::RenderBlockWith<7, false, false>},
       {&Ym2151::RenderBlockWith<0, false, true>, &Ym2151::RenderBlockWith<1, false, true>,
        &Ym2151::RenderBlockWith<2, false, true>, &Ym2151::RenderBlockWith<3, false, true>,
        &Ym2151::RenderBlockWith<4, false, true>, &Ym2151::RenderBlockWith<5, false, true>,
        &Ym2151::RenderBlockWith<6, false, true>, &Ym2151::RenderBlockWith<7, false, true>}},
      {{&Ym2151::RenderBlockWith<0, true, false>, &Ym2151::RenderBlockWith<1, true, false>,
        &Ym2151::RenderBlockWith<2, true, false>, &Ym2151::RenderBlockWith<3, true, false>,
        &Ym2151::RenderBlockWith<4, true, false>, &Ym2151::RenderBlockWith<5, true, false>,
        &Ym2151::RenderBlockWith<6, true, false>, &Ym2151::RenderBlockWith<7, true, false>},
       {&Ym2151::RenderBlockWith<0, true, true>, &Ym2151::RenderBlockWith<1, true, true>,
        &Ym2151::RenderBlockWith<2, true, true>, &Ym2151::RenderBlockWith<3, true, true>,
        &Ym2151::RenderBlockWith<4, true, true>, &Ym2151::RenderBlockWith<5, true, true>,
        &Ym2151::RenderBlockWith<6, true, true>, &Ym2151::RenderBlockWith<7, true, true>}}};
  // AMS 0 or no operator with AM enabled: the LFO's amplitude changes nothing.
  const bool am = ch.ams && ch.AnyAm();
  const Render render = kRender[noiseSlot ? 1 : 0][am ? 1 : 0][ch.algorithm & 7];
  (this->*render)(ch, block, mix);
}

void Ym2151::RenderChannels(const fm::Block& block, int32_t* mix) {
  // The channels that sound in this block.
  std::array<fm::LaneChannel<Operator>, kChannels> active{};
  size_t count = 0;
  for (int c = 0; c < kChannels; ++c) {
    Channel& ch = channels_[static_cast<size_t>(c)];
    if (!ch.audible) {  // every operator silent and staying so until the next key-on
      ch.feedback[0] = ch.feedback[1] = 0;
      continue;
    }
    active[count++] = {&ch, fm::LfoUse{ch.ams ? ch.ams - 1 : 0, 0, ch.pms != 0},
                       ch.ams && ch.AnyAm(), static_cast<size_t>(c)};
  }
#if defined(HIBIKI_FM_LANES)
  // Two or more channels side by side in SSE2 lanes; a lone one on its own.
  if (count >= 2) {
    for (size_t k = 0; k < count; ++k) {
      Channel& ch = *static_cast<Channel*>(active[k].voice);
      if (ch.pitchDirty || (ch.pms == 0 && ch.pitchOffset != 0))
        UpdateIncrements(ch, ch.pms ? ch.pitchOffset : 0);
    }
    auto onPitch = [&](size_t c, int32_t pm) {
      Channel& ch = channels_[c];
      const int32_t offset = PitchOffset(pm, ch.pms);
      if (offset != ch.pitchOffset) UpdateIncrements(ch, offset);
    };
    // The noise slot is the last operator of channel 8, the last channel.
    if (noiseEnable_ && active[count - 1].index == kChannels - 1)
      fm::RenderActiveLanes<false, true>(*tables_, active.data(), count, block, mix, onPitch);
    else
      fm::RenderActiveLanes<false, false>(*tables_, active.data(), count, block, mix, onPitch);
    return;
  }
#endif
  for (size_t k = 0; k < count; ++k)
    RenderBlock(*static_cast<Channel*>(active[k].voice),
                noiseEnable_ && active[k].index == kChannels - 1, block, mix);
}

}  // namespace hibiki::chips
