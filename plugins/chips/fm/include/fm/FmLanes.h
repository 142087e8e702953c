// SPDX-License-Identifier: GPL-3.0-or-later
// Up to eight FM channels rendered side by side, one channel per 16-bit lane
// of an SSE2 register: the same samples as RenderVoice run channel after
// channel, with the phases, modulation, operator network and mix of all
// channels computed at once. The operators' table reads stay one per lane.
//
// Each channel keeps its own events (envelope clocks that step one of its
// operators, LFO values it follows), handled as RenderVoice handles them; the
// tight loop runs up to the next event of any channel. Every value in a lane
// fits 16 bits: phase indexes (10 bits), operator outputs (14 bits signed),
// modulation sums of two outputs and the channel output of four.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "fm/FmOperator.h"
#include "fm/FmVoice.h"

#if defined(__SSE2__) && !defined(HIBIKI_FM_SCALAR)
#include <emmintrin.h>
#define HIBIKI_FM_LANES 1
#endif

namespace hibiki::chips::fm {

// A channel's part in a lane render: nullptr voice = the lane is not rendered
// (its channel keeps its state); `am` says whether the LFO's amplitude
// reaches it; `index` is the chip's number for the channel.
template <class Op>
struct LaneChannel {
  Voice<Op>* voice = nullptr;
  LfoUse lfo;
  bool am = false;
  size_t index = 0;
};

#if defined(HIBIKI_FM_LANES)

constexpr int kMaxLanes = 8;

namespace lanes {

// Per-lane masks of the eight operator networks (register-order names: m1 is
// slot 0, c1 slot 2, m2 slot 1, c2 slot 3). Modulation: c1 <- m1 · A1;
// m2 <- m1 · B1 + c1 · B2; c2 <- m1 · C1 + c1 · C2 + m2 · C3, each sum >> 1;
// the output adds m1 · O1 + c1 · O2 + m2 · O3 + c2.
struct NetworkMasks {
  bool a1, b1, b2, c1, c2, c3, o1, o2, o3;
};
constexpr NetworkMasks kNetworks[8] = {
    {true, false, true, false, false, true, false, false, false},  // 0: m1 > c1 > m2 > c2
    {false, true, true, false, false, true, false, false, false},  // 1: (m1 + c1) > m2 > c2
    {false, false, true, true, false, true, false, false, false},  // 2: (m1 + (c1 > m2)) > c2
    {true, false, false, false, true, true, false, false, false},  // 3: ((m1 > c1) + m2) > c2
    {true, false, false, false, false, true, false, true, false},  // 4: m1 > c1, m2 > c2
    {true, true, false, true, false, false, false, true, true},    // 5: m1 > c1, m2, c2
    {true, false, false, false, false, false, false, true, true},  // 6: m1 > c1; m2; c2
    {false, false, false, false, false, false, true, true, true},  // 7: all four
};

// signedOutput[wave[index] + attenuation] in every lane 0..Lanes-1; the rest 0.
template <int... L>
inline __m128i Gather(const Tables& t, __m128i index, const uint16_t* attenuation,
                      std::integer_sequence<int, L...>) {
  __m128i r = _mm_setzero_si128();
  ((r = _mm_insert_epi16(
        r,
        t.signedOutput[uint32_t{t.wave[static_cast<uint32_t>(_mm_extract_epi16(index, L))]} +
                       uint32_t{attenuation[L]}],
        L)),
   ...);
  return r;
}

inline __m128i Load(const int16_t* lanes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}
inline __m128i Load(const uint16_t* lanes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}
inline __m128i Load(const uint32_t* lanes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}
inline void Store(uint32_t* lanes, __m128i v) {
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
}
inline void Store(int16_t* lanes, __m128i v) {
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
}

}  // namespace lanes

// Adds the output of `channels[0..Lanes)` over `block` to the stereo `mix`.
// `onPitch(lane, pm)` sets that channel's phase steps for an LFO pitch value.
// Noise makes the last operator of the last lane the OPM's noise slot.
template <int Lanes, bool WithSsgEg, bool Noise, class Op, class OnPitch>
void RenderLanes(const Tables& t, const std::array<LaneChannel<Op>, Lanes>& channels,
                 const Block& block, int32_t* mix, OnPitch&& onPitch) {
  static_assert(Lanes > 0 && Lanes <= kMaxLanes);
  using Seq = std::make_integer_sequence<int, Lanes>;
  // The lanes' values, laid out for vector loads: [operator][lane].
  alignas(16) uint32_t phase[4][kMaxLanes] = {};
  alignas(16) uint32_t increment[4][kMaxLanes] = {};
  alignas(16) uint16_t attenuation[4][kMaxLanes] = {};
  alignas(16) int16_t feedback[2][kMaxLanes] = {};
  alignas(16) int16_t feedbackScale[kMaxLanes] =
      {};  // 2^(6 + FB): (fb0 + fb1) · scale >> 16 = (fb0 + fb1) >> (10 - FB)
  alignas(16) int16_t panLeft[kMaxLanes] = {}, panRight[kMaxLanes] = {};
  alignas(16) int16_t mask[9][kMaxLanes] = {};

  // Each channel's events, as RenderVoice keeps them.
  struct Events {
    EnvelopeGate gate;
    int32_t base[4] = {0, 0, 0, 0};
    int32_t am = 0;
    size_t clock = 0, change = 0, next = 0;
    bool followLfo = false, levelsChanged = true;
  };
  std::array<Events, Lanes> events{};
  auto base = [](const Op& op) {
    return std::min(kSilentAttenuation, EnvelopeOutput(op) + op.tlAttenuation);
  };
  for (size_t c = 0; c < Lanes; ++c) {
    for (size_t k = 0; k < 4; ++k)
      attenuation[k][c] = static_cast<uint16_t>(LogAttenuation(kSilentAttenuation));
    const LaneChannel<Op>& lane = channels[c];
    if (!lane.voice) continue;
    Voice<Op>& v = *lane.voice;
    for (size_t k = 0; k < 4; ++k) {
      phase[k][c] = v.op[k].phase;
      increment[k][c] = v.op[k].increment;
      events[c].base[k] = base(v.op[k]);
    }
    feedback[0][c] = static_cast<int16_t>(v.feedback[0]);
    feedback[1][c] = static_cast<int16_t>(v.feedback[1]);
    feedbackScale[c] = static_cast<int16_t>(v.fb ? 1 << (6 + v.fb) : 0);
    panLeft[c] = v.left ? 1 : 0;
    panRight[c] = v.right ? 1 : 0;
    const lanes::NetworkMasks& n = lanes::kNetworks[v.algorithm & 7];
    const bool bits[9] = {n.a1, n.b1, n.b2, n.c1, n.c2, n.c3, n.o1, n.o2, n.o3};
    for (size_t m = 0; m < 9; ++m) mask[m][c] = bits[m] ? -1 : 0;
    events[c].gate = GateEnvelopes<WithSsgEg>(v.op);
    events[c].followLfo = lane.am || lane.lfo.followPitch;
  }

  // The events of sample i of lane c, in the order the chip has them:
  // envelope, then LFO; then where its next event is.
  auto handleEvents = [&](size_t c, size_t i) {
    Events& e = events[c];
    const LaneChannel<Op>& lane = channels[c];
    Voice<Op>& v = *lane.voice;
    if (e.clock < block.clocks && block.clockAt[e.clock] == i) {
      const uint32_t count = block.clockValue[e.clock++];
      if (!(count & e.gate.quietMask)) {
        v.audible = StepEnvelopes<WithSsgEg>(v.op, count);
        e.gate = GateEnvelopes<WithSsgEg>(v.op);
        for (size_t k = 0; k < 4; ++k) e.base[k] = base(v.op[k]);
        e.levelsChanged = true;
      } else {
        v.audible = e.gate.audible;
      }
    }
    if (e.followLfo && e.change < block.lfoChanges && block.lfoAt[e.change] == i) {
      if (lane.lfo.followPitch) {
        onPitch(c, block.pm[e.change]);
        for (size_t k = 0; k < 4; ++k) increment[k][c] = v.op[k].increment;
      }
      if (lane.am) {
        e.am = (block.am[e.change] << lane.lfo.amLeftShift) >> lane.lfo.amRightShift;
        e.levelsChanged = true;
      }
      ++e.change;
    }
    if (e.levelsChanged) {
      for (size_t k = 0; k < 4; ++k)
        attenuation[k][c] =
            static_cast<uint16_t>(LogAttenuation(e.base[k] + (e.am & v.op[k].amMask)));
      e.levelsChanged = false;
    }
    while (e.clock < block.clocks && (block.clockValue[e.clock] & e.gate.quietMask)) {
      ++e.clock;
      v.audible = e.gate.audible;
    }
    e.next = e.clock < block.clocks ? block.clockAt[e.clock] : block.frames;
    if (e.followLfo && e.change < block.lfoChanges)
      e.next = std::min<size_t>(e.next, block.lfoAt[e.change]);
  };

  const __m128i indexMask = _mm_set1_epi16(1023);
  // Phases of operators 1-4, lanes 0-3 and 4-7.
  __m128i p1a = lanes::Load(&phase[0][0]), p1b = lanes::Load(&phase[0][4]);
  __m128i p2a = lanes::Load(&phase[1][0]), p2b = lanes::Load(&phase[1][4]);
  __m128i p3a = lanes::Load(&phase[2][0]), p3b = lanes::Load(&phase[2][4]);
  __m128i p4a = lanes::Load(&phase[3][0]), p4b = lanes::Load(&phase[3][4]);
  __m128i fb0 = lanes::Load(feedback[0]), fb1 = lanes::Load(feedback[1]);
  const __m128i fbScale = lanes::Load(feedbackScale);
  const __m128i left = lanes::Load(panLeft), right = lanes::Load(panRight);
  const __m128i a1 = lanes::Load(mask[0]), b1 = lanes::Load(mask[1]), b2 = lanes::Load(mask[2]);
  const __m128i c1Mask = lanes::Load(mask[3]), c2Mask = lanes::Load(mask[4]),
                c3 = lanes::Load(mask[5]);
  const __m128i o1 = lanes::Load(mask[6]), o2 = lanes::Load(mask[7]), o3 = lanes::Load(mask[8]);
  // The sine index of a phase pair plus a modulation, as 16-bit lanes.
  auto index = [&](__m128i a, __m128i b, __m128i mod) {
    return _mm_and_si128(
        _mm_add_epi16(_mm_packs_epi32(_mm_srli_epi32(a, 22), _mm_srli_epi32(b, 22)), mod),
        indexMask);
  };

  const size_t frames = block.frames;
  size_t i = 0;
  while (i < frames) {
    size_t end = frames;
    for (size_t c = 0; c < Lanes; ++c) {
      if (!channels[c].voice) continue;
      if (events[c].next == i) handleEvents(c, i);
      end = std::min(end, events[c].next);
    }
    const __m128i i1a = lanes::Load(&increment[0][0]), i1b = lanes::Load(&increment[0][4]);
    const __m128i i2a = lanes::Load(&increment[1][0]), i2b = lanes::Load(&increment[1][4]);
    const __m128i i3a = lanes::Load(&increment[2][0]), i3b = lanes::Load(&increment[2][4]);
    const __m128i i4a = lanes::Load(&increment[3][0]), i4b = lanes::Load(&increment[3][4]);
    // The operators of a sample form a chain (each modulated by the ones
    // before it), and the first one's feedback chains the samples; a sample
    // at a time, each table read would wait for the one before. So the run
    // goes as a pipeline: round k runs the first operator of sample k, the
    // second of sample k - 1, the third of k - 2 and the last, with the mix,
    // of k - 3, four independent steps. Each operator's phase still steps
    // once per sample, in order.
    const size_t begin = i;
    auto inRun = [&](size_t k, size_t behind) { return k >= begin + behind && k - behind < end; };
    __m128i m1Back1 = _mm_setzero_si128(), m1Back2 = m1Back1,
            m1Back3 = m1Back1;                     // m1 of samples k - 1..3
    __m128i c1Back2 = m1Back1, c1Back3 = m1Back1;  // c1 of samples k - 2..3
    __m128i m2Back3 = m1Back1;                     // m2 of sample k - 3
    for (size_t k = begin; k < end + 3; ++k) {
      __m128i m1 = _mm_setzero_si128(), c1 = m1, m2 = m1;
      if (k < end) {
        m1 = lanes::Gather(t, index(p1a, p1b, _mm_mulhi_epi16(_mm_add_epi16(fb0, fb1), fbScale)),
                           attenuation[0], Seq{});
        fb1 = fb0;
        fb0 = m1;
        p1a = _mm_add_epi32(p1a, i1a);
        p1b = _mm_add_epi32(p1b, i1b);
      }
      if (inRun(k, 1)) {
        c1 = lanes::Gather(t, index(p3a, p3b, _mm_srai_epi16(_mm_and_si128(m1Back1, a1), 1)),
                           attenuation[2], Seq{});
        p3a = _mm_add_epi32(p3a, i3a);
        p3b = _mm_add_epi32(p3b, i3b);
      }
      if (inRun(k, 2)) {
        m2 = lanes::Gather(
            t,
            index(p2a, p2b,
                  _mm_srai_epi16(
                      _mm_add_epi16(_mm_and_si128(m1Back2, b1), _mm_and_si128(c1Back2, b2)), 1)),
            attenuation[1], Seq{});
        p2a = _mm_add_epi32(p2a, i2a);
        p2b = _mm_add_epi32(p2b, i2b);
      }
      if (inRun(k, 3)) {
        const size_t at = k - 3;
        const __m128i toC2 = _mm_add_epi16(
            _mm_add_epi16(_mm_and_si128(m1Back3, c1Mask), _mm_and_si128(c1Back3, c2Mask)),
            _mm_and_si128(m2Back3, c3));
        __m128i c2 =
            lanes::Gather(t, index(p4a, p4b, _mm_srai_epi16(toC2, 1)), attenuation[3], Seq{});
        if constexpr (Noise)
          c2 = _mm_insert_epi16(c2, NoiseOutput(t, block.noise[at], attenuation[3][Lanes - 1]),
                                Lanes - 1);
        p4a = _mm_add_epi32(p4a, i4a);
        p4b = _mm_add_epi32(p4b, i4b);
        const __m128i out = _mm_add_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_and_si128(m1Back3, o1), _mm_and_si128(c1Back3, o2)),
                          _mm_and_si128(m2Back3, o3)),
            c2);
        // Both sides summed over the lanes: [L, R] in the low two 32-bit lanes.
        const __m128i l = _mm_madd_epi16(out, left), r = _mm_madd_epi16(out, right);
        __m128i sum = _mm_add_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r));
        sum = _mm_add_epi32(sum, _mm_srli_si128(sum, 8));
        __m128i* target = reinterpret_cast<__m128i*>(mix + 2 * at);
        _mm_storel_epi64(target, _mm_add_epi32(_mm_loadl_epi64(target), sum));
      }
      m1Back3 = m1Back2;
      m1Back2 = m1Back1;
      m1Back1 = m1;
      c1Back3 = c1Back2;
      c1Back2 = c1;
      m2Back3 = m2;
    }
    i = end;
  }

  lanes::Store(&phase[0][0], p1a);
  lanes::Store(&phase[0][4], p1b);
  lanes::Store(&phase[1][0], p2a);
  lanes::Store(&phase[1][4], p2b);
  lanes::Store(&phase[2][0], p3a);
  lanes::Store(&phase[2][4], p3b);
  lanes::Store(&phase[3][0], p4a);
  lanes::Store(&phase[3][4], p4b);
  lanes::Store(feedback[0], fb0);
  lanes::Store(feedback[1], fb1);
  for (size_t c = 0; c < Lanes; ++c) {
    Voice<Op>* v = channels[c].voice;
    if (!v) continue;
    for (size_t k = 0; k < 4; ++k) v->op[k].phase = phase[k][c];
    v->feedback[0] = feedback[0][c];
    v->feedback[1] = feedback[1][c];
  }
}

// RenderLanes over the `count` (2..8) channels at `active`, in as few lanes
// as hold them (the table reads cost one per lane). With Noise the last of
// them is the noise channel and takes the last lane. `onPitch(index, pm)`
// gets the channel's own number.
template <bool WithSsgEg, bool Noise, class Op, class OnPitch>
void RenderActiveLanes(const Tables& t, const LaneChannel<Op>* active, size_t count,
                       const Block& block, int32_t* mix, OnPitch&& onPitch) {
  auto render = [&]<int Lanes>() {
    std::array<LaneChannel<Op>, Lanes> lanes{};
    std::copy_n(active, count, lanes.begin());
    if (Noise && count < Lanes) std::swap(lanes[count - 1], lanes[Lanes - 1]);
    RenderLanes<Lanes, WithSsgEg, Noise>(
        t, lanes, block, mix, [&](size_t lane, int32_t pm) { onPitch(lanes[lane].index, pm); });
  };
  if (count <= 2)
    render.template operator()<2>();
  else if (count <= 4)
    render.template operator()<4>();
  else if (count <= 6)
    render.template operator()<6>();
  else
    render.template operator()<8>();
}

#endif  // HIBIKI_FM_LANES

}  // namespace hibiki::chips::fm
