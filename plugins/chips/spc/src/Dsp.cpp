// SPDX-License-Identifier: GPL-3.0-or-later
#include "spc/Dsp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hibiki::spc {
namespace {

// Global registers.
constexpr int kMvolL = 0x0C, kMvolR = 0x1C, kEvolL = 0x2C, kEvolR = 0x3C;
constexpr int kKon = 0x4C, kKoff = 0x5C, kFlg = 0x6C, kEndx = 0x7C;
constexpr int kEfb = 0x0D, kPmon = 0x2D, kNon = 0x3D, kEon = 0x4D, kDir = 0x5D, kEsa = 0x6D,
              kEdl = 0x7D;
// Per-voice registers (offset inside the voice's 16-byte block).
constexpr int kVolL = 0, kVolR = 1, kPitchL = 2, kPitchH = 3, kSrcn = 4, kAdsr1 = 5, kAdsr2 = 6,
              kGain = 7, kEnvx = 8, kOutx = 9;

// The rate counter wraps through 2048 * 3 * 5 states, so every period of the
// rate table divides it.
constexpr int kCounterRange = 2048 * 5 * 3;

// Samples between envelope/noise steps for each rate index (0 = never).
constexpr int kRatePeriod[32] = {kCounterRange + 1,
                                 2048,
                                 1536,
                                 1280,
                                 1024,
                                 768,
                                 640,
                                 512,
                                 384,
                                 320,
                                 256,
                                 192,
                                 160,
                                 128,
                                 96,
                                 80,
                                 64,
                                 48,
                                 40,
                                 32,
                                 24,
                                 20,
                                 16,
                                 12,
                                 10,
                                 8,
                                 6,
                                 5,
                                 4,
                                 3,
                                 2,
                                 1};
// Phase of each rate relative to the shared counter: periods that are multiples
// of 3 and 5 are derived from differently phased divider stages.
constexpr int kRateOffset[32] = {1,    0,    1040, 536,  0,    1040, 536,  0,    1040, 536,  0,
                                 1040, 536,  0,    1040, 536,  0,    1040, 536,  0,    1040, 536,
                                 0,    1040, 536,  0,    1040, 536,  0,    1040, 0,    0};

// Which rates step on each value of the counter: bit r is set when rate r
// fires. Looked up once per sample instead of dividing per voice; built by the
// compiler, so loading the library computes and writes nothing.
constexpr std::array<uint32_t, kCounterRange> BuildFiringRates() {
  // Rate r fires when (counter + offset) is a multiple of its period.
  std::array<uint32_t, kCounterRange> firing{};
  for (int rate = 0; rate < 32; ++rate) {
    const int period = kRatePeriod[rate];
    for (int c = (period - kRateOffset[rate] % period) % period; c < kCounterRange; c += period)
      firing[static_cast<size_t>(c)] |= uint32_t{1} << rate;
  }
  return firing;
}
constexpr std::array<uint32_t, kCounterRange> kFiringRates = BuildFiringRates();

// The chip's 4-point interpolation curve, 512 entries.
constexpr int16_t kGauss[512] = {
    0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000,
    0x000, 0x000, 0x000, 0x001, 0x001, 0x001, 0x001, 0x001, 0x001, 0x001, 0x001, 0x001, 0x001,
    0x001, 0x002, 0x002, 0x002, 0x002, 0x002, 0x002, 0x002, 0x003, 0x003, 0x003, 0x003, 0x003,
    0x004, 0x004, 0x004, 0x004, 0x004, 0x005, 0x005, 0x005, 0x005, 0x006, 0x006, 0x006, 0x006,
    0x007, 0x007, 0x007, 0x008, 0x008, 0x008, 0x009, 0x009, 0x009, 0x00A, 0x00A, 0x00A, 0x00B,
    0x00B, 0x00B, 0x00C, 0x00C, 0x00D, 0x00D, 0x00E, 0x00E, 0x00F, 0x00F, 0x00F, 0x010, 0x010,
    0x011, 0x011, 0x012, 0x013, 0x013, 0x014, 0x014, 0x015, 0x015, 0x016, 0x017, 0x017, 0x018,
    0x018, 0x019, 0x01A, 0x01B, 0x01B, 0x01C, 0x01D, 0x01D, 0x01E, 0x01F, 0x020, 0x020, 0x021,
    0x022, 0x023, 0x024, 0x024, 0x025, 0x026, 0x027, 0x028, 0x029, 0x02A, 0x02B, 0x02C, 0x02D,
    0x02E, 0x02F, 0x030, 0x031, 0x032, 0x033, 0x034, 0x035, 0x036, 0x037, 0x038, 0x03A, 0x03B,
    0x03C, 0x03D, 0x03E, 0x040, 0x041, 0x042, 0x043, 0x045, 0x046, 0x047, 0x049, 0x04A, 0x04C,
    0x04D, 0x04E, 0x050, 0x051, 0x053, 0x054, 0x056, 0x057, 0x059, 0x05A, 0x05C, 0x05E, 0x05F,
    0x061, 0x063, 0x064, 0x066, 0x068, 0x06A, 0x06B, 0x06D, 0x06F, 0x071, 0x073, 0x075, 0x076,
    0x078, 0x07A, 0x07C, 0x07E, 0x080, 0x082, 0x084, 0x086, 0x089, 0x08B, 0x08D, 0x08F, 0x091,
    0x093, 0x096, 0x098, 0x09A, 0x09C, 0x09F, 0x0A1, 0x0A3, 0x0A6, 0x0A8, 0x0AB, 0x0AD, 0x0AF,
    0x0B2, 0x0B4, 0x0B7, 0x0BA, 0x0BC, 0x0BF, 0x0C1, 0x0C4, 0x0C7, 0x0C9, 0x0CC, 0x0CF, 0x0D2,
    0x0D4, 0x0D7, 0x0DA, 0x0DD, 0x0E0, 0x0E3, 0x0E6, 0x0E9, 0x0EC, 0x0EF, 0x0F2, 0x0F5, 0x0F8,
    0x0FB, 0x0FE, 0x101, 0x104, 0x107, 0x10B, 0x10E, 0x111, 0x114, 0x118, 0x11B, 0x11E, 0x122,
    0x125, 0x129, 0x12C, 0x130, 0x133, 0x137, 0x13A, 0x13E, 0x141, 0x145, 0x148, 0x14C, 0x150,
    0x153, 0x157, 0x15B, 0x15F, 0x162, 0x166, 0x16A, 0x16E, 0x172, 0x176, 0x17A, 0x17D, 0x181,
    0x185, 0x189, 0x18D, 0x191, 0x195, 0x19A, 0x19E, 0x1A2, 0x1A6, 0x1AA, 0x1AE, 0x1B2, 0x1B7,
    0x1BB, 0x1BF, 0x1C3, 0x1C8, 0x1CC, 0x1D0, 0x1D5, 0x1D9, 0x1DD, 0x1E2, 0x1E6, 0x1EB, 0x1EF,
    0x1F3, 0x1F8, 0x1FC, 0x201, 0x205, 0x20A, 0x20F, 0x213, 0x218, 0x21C, 0x221, 0x226, 0x22A,
    0x22F, 0x233, 0x238, 0x23D, 0x241, 0x246, 0x24B, 0x250, 0x254, 0x259, 0x25E, 0x263, 0x267,
    0x26C, 0x271, 0x276, 0x27B, 0x280, 0x284, 0x289, 0x28E, 0x293, 0x298, 0x29D, 0x2A2, 0x2A6,
    0x2AB, 0x2B0, 0x2B5, 0x2BA, 0x2BF, 0x2C4, 0x2C9, 0x2CE, 0x2D3, 0x2D8, 0x2DC, 0x2E1, 0x2E6,
    0x2EB, 0x2F0, 0x2F5, 0x2FA, 0x2FF, 0x304, 0x309, 0x30E, 0x313, 0x318, 0x31D, 0x322, 0x326,
    0x32B, 0x330, 0x335, 0x33A, 0x33F, 0x344, 0x349, 0x34E, 0x353, 0x357, 0x35C, 0x361, 0x366,
    0x36B, 0x370, 0x374, 0x379, 0x37E, 0x383, 0x388, 0x38C, 0x391, 0x396, 0x39B, 0x39F, 0x3A4,
    0x3A9, 0x3AD, 0x3B2, 0x3B7, 0x3BB, 0x3C0, 0x3C5, 0x3C9, 0x3CE, 0x3D2, 0x3D7, 0x3DC, 0x3E0,
    0x3E5, 0x3E9, 0x3ED, 0x3F2, 0x3F6, 0x3FB, 0x3FF, 0x403, 0x408, 0x40C, 0x410, 0x415, 0x419,
    0x41D, 0x421, 0x425, 0x42A, 0x42E, 0x432, 0x436, 0x43A, 0x43E, 0x442, 0x446, 0x44A, 0x44E,
    0x452, 0x455, 0x459, 0x45D, 0x461, 0x465, 0x468, 0x46C, 0x470, 0x473, 0x477, 0x47A, 0x47E,
    0x481, 0x485, 0x488, 0x48C, 0x48F, 0x492, 0x496, 0x499, 0x49C, 0x49F, 0x4A2, 0x4A6, 0x4A9,
    0x4AC, 0x4AF, 0x4B2, 0x4B5, 0x4B7, 0x4BA, 0x4BD, 0x4C0, 0x4C3, 0x4C5, 0x4C8, 0x4CB, 0x4CD,
    0x4D0, 0x4D2, 0x4D5, 0x4D7, 0x4D9, 0x4DC, 0x4DE, 0x4E0, 0x4E3, 0x4E5, 0x4E7, 0x4E9, 0x4EB,
    0x4ED, 0x4EF, 0x4F1, 0x4F3, 0x4F5, 0x4F6, 0x4F8, 0x4FA, 0x4FB, 0x4FD, 0x4FF, 0x500, 0x502,
    0x503, 0x504, 0x506, 0x507, 0x508, 0x50A, 0x50B, 0x50C, 0x50D, 0x50E, 0x50F, 0x510, 0x511,
    0x511, 0x512, 0x513, 0x514, 0x514, 0x515, 0x516, 0x516, 0x517, 0x517, 0x517, 0x518, 0x518,
    0x518, 0x518, 0x518, 0x519, 0x519,
};

inline int Clamp16(int x) { return x < -32768 ? -32768 : (x > 32767 ? 32767 : x); }

// Prediction of BRR filters 1-3 from the previous sample (doubled) and the one
// before it (plain).
inline int BrrFilter(int filter, int p1, int p2) {
  switch (filter) {
    case 1: return (p1 >> 1) + ((-p1) >> 5);
    case 2: return p1 - p2 + (p2 >> 4) + ((p1 * -3) >> 6);
    case 3: return p1 - p2 + ((p1 * -13) >> 7) + ((p2 * 3) >> 4);
    default: return 0;
  }
}

struct FirSums {
  int left, right;
};

// The echo FIR over eight (left, right) taps, oldest first: the seven older
// pairs from history (14 values; the two after them are not read) and the
// newest pair. The first seven products (each shifted on its own) wrap to 16
// bits before the last is added.
inline FirSums FirFilter(const int16_t* history, int newestL, int newestR,
                         const int16_t* coefficients) {
#if defined(__SSE2__)
  // The products are at most 15 x 8 bits: their low and high halves widen to
  // exact 32-bit products.
  const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(history));
  __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(history + 8));
  t1 = _mm_insert_epi16(_mm_insert_epi16(t1, newestL, 6), newestR, 7);
  const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients));
  const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + 8));
  const __m128i lo0 = _mm_mullo_epi16(t0, c0), hi0 = _mm_mulhi_epi16(t0, c0);
  const __m128i lo1 = _mm_mullo_epi16(t1, c1), hi1 = _mm_mulhi_epi16(t1, c1);
  const __m128i p01 = _mm_srai_epi32(_mm_unpacklo_epi16(lo0, hi0), 6);  // taps 0, 1
  const __m128i p23 = _mm_srai_epi32(_mm_unpackhi_epi16(lo0, hi0), 6);  // taps 2, 3
  const __m128i p45 = _mm_srai_epi32(_mm_unpacklo_epi16(lo1, hi1), 6);  // taps 4, 5
  const __m128i p67 = _mm_srai_epi32(_mm_unpackhi_epi16(lo1, hi1), 6);  // taps 6, 7
  // Taps 0..6: lanes 0, 1 of p67 hold tap 6.
  __m128i sum = _mm_add_epi32(_mm_add_epi32(p01, p23), p45);
  sum = _mm_add_epi32(sum, _mm_unpackhi_epi64(sum, sum));
  sum = _mm_add_epi32(sum, p67);
  const __m128i last = _mm_unpackhi_epi64(p67, p67);
  return {static_cast<int16_t>(_mm_cvtsi128_si32(sum)) + _mm_cvtsi128_si32(last),
          static_cast<int16_t>(_mm_cvtsi128_si32(_mm_srli_si128(sum, 4))) +
              _mm_cvtsi128_si32(_mm_srli_si128(last, 4))};
#else
  int sumL = 0, sumR = 0;
  for (int k = 0; k < 7; ++k) {
    sumL += (history[2 * k] * coefficients[2 * k]) >> 6;
    sumR += (history[2 * k + 1] * coefficients[2 * k + 1]) >> 6;
  }
  return {static_cast<int16_t>(sumL) + ((newestL * coefficients[14]) >> 6),
          static_cast<int16_t>(sumR) + ((newestR * coefficients[15]) >> 6)};
#endif
}

}  // namespace

Dsp::Dsp(uint8_t* ram64k) : ram_(ram64k) { Reset(); }

void Dsp::Reset() {
  regs_.fill(0);
  regs_[kFlg] = 0xE0;
  regs_[kEndx] = 0xFF;
  voices_ = {};
  interpPos_ = {};
  step_ = {};
  silentVoices_ = 0xFF;
  counter_ = 0;
  noise_ = 0x4000;
  everyOtherSample_ = true;
  newKon_ = kon_ = koff_ = 0;
  echoHist_ = {};
  firCoefficients_ = {};
  echoHistPos_ = 0;
  echoZeroRun_ = kFirTaps;  // the history is all 0
  settled_ = 0;
  idleZeroed_ = 0;
  registersWritten_ = true;
  echoOffset_ = 0;
  echoLength_ = 0;
}

void Dsp::Load(const uint8_t* regs) {
  Reset();
  // A dump holds neither the rate counter nor the noise generator. The
  // generator keeps its reset value; the counter starts 116 samples into its
  // cycle, where the established players start it, so envelope steps line up
  // with theirs.
  counter_ = 116;
  std::copy(regs, regs + 128, regs_.begin());
  for (int k = 0; k < 8; ++k) SetFirCoefficient(k, regs_[static_cast<size_t>(k * 16 + 0x0F)]);
  // A dumped KON is still pending: it starts its voices on the first poll.
  newKon_ = regs_[kKon];
  koff_ = regs_[kKoff];
  for (int v = 0; v < kVoices; ++v) {
    regs_[v * 16 + kEnvx] = 0;
    regs_[v * 16 + kOutx] = 0;
  }
}

void Dsp::Write(uint8_t addr, uint8_t value) {
  addr &= 0x7F;
  registersWritten_ = true;
  regs_[addr] = value;
  if ((addr & 0x0F) == 0x0F) {
    SetFirCoefficient(addr >> 4, value);
  } else if (addr == kKon) {
    newKon_ = value;
  } else if (addr == kEndx) {
    regs_[kEndx] = 0;  // any write clears every end flag
  }
}

[[gnu::always_inline]] inline int Dsp::Interpolate(const Voice& v, int interpPos) const {
  const int32_t* in = &v.buf[static_cast<size_t>(v.bufPos + (interpPos >> 12))];
  const int frac = (interpPos >> 4) & 0xFF;
  switch (interp_) {
    case Interpolation::None: return in[3] & ~1;  // the newest sample reached
    case Interpolation::Linear: {
      const int out = in[2] + (((in[3] - in[2]) * frac) >> 8);
      return Clamp16(out) & ~1;
    }
    case Interpolation::Cubic: {
      // Catmull-Rom through the four samples, evaluated between in[1] and in[2].
      const int64_t t = frac;  // 0..255
      const int64_t p0 = in[0], p1 = in[1], p2 = in[2], p3 = in[3];
      const int64_t a = -p0 + 3 * p1 - 3 * p2 + p3;
      const int64_t b = 2 * p0 - 5 * p1 + 4 * p2 - p3;
      const int64_t c = -p0 + p2;
      const int64_t out = p1 + ((((a * t >> 8) + b) * t >> 8) + c) * t / 512;
      return Clamp16(static_cast<int>(out)) & ~1;
    }
    case Interpolation::Gaussian:
    default: {
      const int16_t* fwd = kGauss + 255 - frac;
      const int16_t* rev = kGauss + frac;
      int out = (fwd[0] * in[0]) >> 11;
      out += (fwd[256] * in[1]) >> 11;
      out += (rev[256] * in[2]) >> 11;
      out = static_cast<int16_t>(out);  // the chip wraps here before the last term
      out += (rev[0] * in[3]) >> 11;
      return Clamp16(out) & ~1;
    }
  }
}

namespace {

// Decodes the four nybbles of `nybbles` (high first) into pos[0..3] and their
// mirror pos[12..15]; the filter's history is pos[-1] and pos[-2] (doubled),
// read through the mirror so that no wrap is needed.
template <int kFilter>
void DecodeGroup(int nybbles, int shift, int32_t* pos) {
  int p1 = pos[11];
  int p2 = pos[10];
  for (int i = 0; i < 4; ++i, nybbles <<= 4) {
    int s = static_cast<int16_t>(nybbles & 0xFFFF) >> 12;
    s = (s << shift) >> 1;
    if (shift >= 0xD) s = (s >> 25) << 11;  // -2048 or 0
    s += BrrFilter(kFilter, p1, p2 >> 1);
    s = Clamp16(s);
    s = static_cast<int16_t>(static_cast<uint16_t>(s * 2));  // keeps 15 bits, wrapping
    pos[i] = s;
    pos[i + 12] = s;
    p2 = p1;
    p1 = s;
  }
}

}  // namespace

void Dsp::DecodeBrr(Voice& v) {
  const uint8_t header = v.brrHeader;
  const int shift = header >> 4;
  const int nybbles =
      ram_[(v.brrAddr + v.brrOffset) & 0xFFFF] << 8 | ram_[(v.brrAddr + v.brrOffset + 1) & 0xFFFF];
  int32_t* pos = &v.buf[static_cast<size_t>(v.bufPos)];
  switch ((header >> 2) & 3) {
    case 0: DecodeGroup<0>(nybbles, shift, pos); break;
    case 1: DecodeGroup<1>(nybbles, shift, pos); break;
    case 2: DecodeGroup<2>(nybbles, shift, pos); break;
    default: DecodeGroup<3>(nybbles, shift, pos); break;
  }
  v.bufPos = v.bufPos == 8 ? 0 : v.bufPos + 4;
}

void Dsp::DecodeBrrBlock(const uint8_t* block, int16_t* out, int& prev1, int& prev2) {
  // Same arithmetic as the voice decoder, on doubled values.
  Voice v;
  v.brrHeader = block[0];
  v.buf[11] = prev1 * 2;
  v.buf[10] = prev2 * 2;
  for (int group = 0; group < 4; ++group) {
    int nybbles = block[1 + group * 2] << 8 | block[2 + group * 2];
    const int shift = v.brrHeader >> 4;
    const int filter = (v.brrHeader >> 2) & 3;
    for (int i = 0; i < 4; ++i, nybbles <<= 4) {
      int s = static_cast<int16_t>(nybbles & 0xFFFF) >> 12;
      s = (s << shift) >> 1;
      if (shift >= 0xD) s = (s >> 25) << 11;
      const int p1 = v.buf[11];
      const int p2 = v.buf[10] >> 1;
      s += BrrFilter(filter, p1, p2);
      s = Clamp16(s);
      s = static_cast<int16_t>(static_cast<uint16_t>(s * 2));
      v.buf[10] = v.buf[11];
      v.buf[11] = s;
      out[group * 4 + i] = static_cast<int16_t>(s >> 1);
    }
  }
  prev1 = v.buf[11] >> 1;
  prev2 = v.buf[10] >> 1;
}

[[gnu::always_inline]] inline void Dsp::RunEnvelope(Voice& v, int vi) {
  const uint8_t* vr = &regs_[static_cast<size_t>(vi * 16)];
  int env = v.env;
  if (v.phase == EnvPhase::Release) {
    env -= 8;
    v.env = env < 0 ? 0 : env;
    return;
  }
  int rate;
  int envData = vr[kAdsr2];
  if (vr[kAdsr1] & 0x80) {
    if (v.phase >= EnvPhase::Decay) {
      env--;
      env -= env >> 8;
      rate = envData & 0x1F;
      if (v.phase == EnvPhase::Decay) rate = ((vr[kAdsr1] >> 3) & 0x0E) + 0x10;
    } else {
      rate = (vr[kAdsr1] & 0x0F) * 2 + 1;
      env += rate < 31 ? 0x20 : 0x400;
    }
  } else {
    envData = vr[kGain];
    const int mode = envData >> 5;
    if (mode < 4) {
      env = envData * 0x10;
      rate = 31;
    } else {
      rate = envData & 0x1F;
      if (mode == 4) {
        env -= 0x20;
      } else if (mode < 6) {
        env--;
        env -= env >> 8;
      } else {
        env += 0x20;
        if (mode > 6 && static_cast<unsigned>(v.hiddenEnv) >= 0x600) env += 0x8 - 0x20;
      }
    }
  }
  // Sustain level (read from GAIN when the envelope is in GAIN mode).
  if ((env >> 8) == (envData >> 5) && v.phase == EnvPhase::Decay) v.phase = EnvPhase::Sustain;
  v.hiddenEnv = env;
  if (static_cast<unsigned>(env) > 0x7FF) {
    env = env < 0 ? 0 : 0x7FF;
    if (v.phase == EnvPhase::Attack) v.phase = EnvPhase::Decay;
  }
  if (CounterFires(rate)) v.env = env;
}

[[gnu::always_inline]] inline void Dsp::AdvanceSample(Voice& v, int& interpPos, int vbit, int srcn,
                                                      int pitch, const SampleInputs& in) {
  if (interpPos >= 0x4000) {
    DecodeBrr(v);
    v.brrOffset += 2;
    if (v.brrOffset >= 9) {
      v.brrAddr = static_cast<uint16_t>(v.brrAddr + 9);
      if (v.brrHeader & 1) {
        const int loop = (in.dirBase + srcn * 4 + 2) & 0xFFFF;
        v.brrAddr = static_cast<uint16_t>(ram_[loop] | ram_[(loop + 1) & 0xFFFF] << 8);
        regs_[kEndx] = static_cast<uint8_t>(regs_[kEndx] | vbit);
      }
      v.brrOffset = 1;
    }
  }
  interpPos = std::min((interpPos & 0x3FFF) + pitch, 0x7FFF);
}

[[gnu::always_inline]] inline int Dsp::ModulatorOutput(int vi, const SampleInputs& in) const {
  // The previous voice's output of this sample; a silent voice outputs 0.
  const int prev = vi - 1;
  return ((in.silent >> prev) & 1) ? 0 : voices_[static_cast<size_t>(prev)].output;
}

void Dsp::RunIdleVoices(uint8_t idle, uint8_t fresh, const SampleInputs& in) {
  // Their end flags are already set: running their samples could only set those
  // flags again, so nothing observable is left to do until they are keyed on.
  // Their output, step, ENVX and OUTX read 0; only the fresh ones (idle since
  // this sample, or a register was written) need setting.
  for (unsigned m = fresh; m != 0; m &= m - 1) {
    const int vi = std::countr_zero(m);
    Voice& v = voices_[static_cast<size_t>(vi)];
    v.output = 0;
    step_[static_cast<size_t>(vi)] = 0;
    regs_[static_cast<size_t>(vi * 16 + kEnvx)] = 0;
    regs_[static_cast<size_t>(vi * 16 + kOutx)] = 0;
  }
  for (unsigned m = idle & in.kon; m != 0; m &= m - 1) {
    const int vi = std::countr_zero(m);
    Voice& v = voices_[static_cast<size_t>(vi)];
    v.konDelay = 5;
    v.phase = EnvPhase::Attack;
    silentVoices_ = static_cast<uint8_t>(silentVoices_ & ~(1 << vi));
  }
}

[[gnu::always_inline]] inline void Dsp::RunSilentVoice(int vi, const SampleInputs& in) {
  // The sample runs on unheard: it still sets the end flag and feeds the
  // decoder's history.
  Voice& v = voices_[static_cast<size_t>(vi)];
  uint8_t* vr = &regs_[static_cast<size_t>(vi * 16)];
  const int vbit = 1 << vi;
  v.output = 0;
  vr[kEnvx] = 0;
  vr[kOutx] = 0;
  int pitch = (vr[kPitchL] | vr[kPitchH] << 8) & 0x3FFF;
  if (in.pmon & vbit) pitch += ((ModulatorOutput(vi, in) >> 5) * pitch) >> 10;
  // Unheard, the block header matters only to the decoder.
  int& interpPos = interpPos_[static_cast<size_t>(vi)];
  if (interpPos >= 0x4000) v.brrHeader = ram_[v.brrAddr];
  step_[static_cast<size_t>(vi)] = pitch;
  if (in.kon & vbit) {
    v.konDelay = 5;
    v.phase = EnvPhase::Attack;
    silentVoices_ = static_cast<uint8_t>(silentVoices_ & ~vbit);
  }
  AdvanceSample(v, interpPos, vbit, vr[kSrcn], pitch, in);
}

[[gnu::always_inline]] inline void Dsp::RunVoice(int vi, const SampleInputs& in, Mix& mix) {
  Voice& v = voices_[static_cast<size_t>(vi)];
  uint8_t* vr = &regs_[static_cast<size_t>(vi * 16)];
  const int vbit = 1 << vi;

  int& interpPos = interpPos_[static_cast<size_t>(vi)];
  int pitch = (vr[kPitchL] | vr[kPitchH] << 8) & 0x3FFF;
  if (in.pmon & vbit) pitch += ((ModulatorOutput(vi, in) >> 5) * pitch) >> 10;

  if (v.konDelay) {
    if (v.konDelay == 5) {
      const int dirEntry = (in.dirBase + vr[kSrcn] * 4) & 0xFFFF;
      v.brrAddr = static_cast<uint16_t>(ram_[dirEntry] | ram_[(dirEntry + 1) & 0xFFFF] << 8);
      v.brrOffset = 1;
      v.bufPos = 0;
      v.brrHeader = 0;  // not read on this sample
      regs_[kEndx] = static_cast<uint8_t>(regs_[kEndx] & ~vbit);
    } else {
      v.brrHeader = ram_[v.brrAddr];
    }
    v.env = 0;
    v.hiddenEnv = 0;
    interpPos = 0;
    if (--v.konDelay & 3) interpPos = 0x4000;  // decode the first three groups
    pitch = 0;
  } else {
    v.brrHeader = ram_[v.brrAddr];
  }
  step_[static_cast<size_t>(vi)] = pitch;

  int output = 0;
  if (v.env != 0) {  // a silent envelope gives 0 whatever the sample
    output = (in.non & vbit) ? static_cast<int16_t>(noise_ * 2) : Interpolate(v, interpPos);
    output = ((output * v.env) >> 11) & ~1;
  }
  v.output = output;

  vr[kEnvx] = static_cast<uint8_t>(v.env >> 4);
  vr[kOutx] = static_cast<uint8_t>(output >> 8);

  if (in.audible & vbit) {
    const int l = (output * static_cast<int8_t>(vr[kVolL])) >> 7;
    const int r = (output * static_cast<int8_t>(vr[kVolR])) >> 7;
    mix.mainL = Clamp16(mix.mainL + l);
    mix.mainR = Clamp16(mix.mainR + r);
    if (in.eon & vbit) {
      mix.echoL = Clamp16(mix.echoL + l);
      mix.echoR = Clamp16(mix.echoR + r);
    }
  }

  // Immediate silence at a non-looping end block or on soft reset.
  if (in.softReset || (v.brrHeader & 3) == 1) {
    v.phase = EnvPhase::Release;
    v.env = 0;
  }
  if (in.koff & vbit) v.phase = EnvPhase::Release;
  if (in.kon & vbit) {
    v.konDelay = 5;
    v.phase = EnvPhase::Attack;
  }
  if (!v.konDelay) RunEnvelope(v, vi);
  AdvanceSample(v, interpPos, vbit, vr[kSrcn], pitch, in);
  const bool silent = v.env == 0 && v.konDelay == 0 && v.phase == EnvPhase::Release;
  silentVoices_ = static_cast<uint8_t>((silentVoices_ & ~vbit) | (silent ? vbit : 0));
}

[[gnu::always_inline]] inline void Dsp::RunEcho(const Mix& mix, int16_t& left, int16_t& right) {
  uint8_t* const ram = ram_;
  const uint8_t* const regs = regs_.data();
  const int addr = (regs[kEsa] * 0x100 + echoOffset_) & 0xFFFF;
  // The four bytes of this echo frame (left, right; low byte first), taken in
  // one move; only a frame at the very top of RAM wraps to address 0.
  const bool wraps = addr > 0x10000 - 4;
  std::array<uint8_t, 4> frame;
  if (!wraps) {
    std::memcpy(frame.data(), ram + addr, 4);
  } else {
    for (int i = 0; i < 4; ++i) frame[static_cast<size_t>(i)] = ram[(addr + i) & 0xFFFF];
  }
  const int inL = static_cast<int16_t>(frame[0] | frame[1] << 8) >> 1;
  const int inR = static_cast<int16_t>(frame[2] | frame[3] << 8) >> 1;

  // The history holds (left, right) pairs of 15-bit values, kept twice over so
  // that the eight taps read it in one run, oldest first; the newest pair is
  // handed over apart from the stored history (reading back a pair just stored
  // inside a wider load stalls the host CPU).
  const int pos = (echoHistPos_ + 1) & 7;
  echoHistPos_ = pos;
  // While the last eight frames read (every tap) are 0, so is the filter's sum.
  echoZeroRun_ = (inL | inR) != 0 ? 0 : std::min(echoZeroRun_ + 1, kFirTaps);
  const FirSums sums = echoZeroRun_ == kFirTaps
                           ? FirSums{0, 0}
                           : FirFilter(&echoHist_[static_cast<size_t>(2 * pos + 2)], inL, inR,
                                       firCoefficients_.data());
  echoHist_[static_cast<size_t>(2 * pos)] = echoHist_[static_cast<size_t>(2 * pos + 16)] =
      static_cast<int16_t>(inL);
  echoHist_[static_cast<size_t>(2 * pos + 1)] = echoHist_[static_cast<size_t>(2 * pos + 17)] =
      static_cast<int16_t>(inR);
  const int sumL = sums.left;
  const int sumR = sums.right;
  const int outL = Clamp16(sumL) & ~1;
  const int outR = Clamp16(sumR) & ~1;
  // The echo is silent: its output is 0, and with no voice's echo input it
  // would write 0 over the frame just read as 0.
  const bool silentEcho = echoZeroRun_ == kFirTaps;
  const bool writesNothingNew = silentEcho && (mix.echoL | mix.echoR) == 0 &&
                                (frame[0] | frame[1] | frame[2] | frame[3]) == 0;

  const uint8_t flg = regs[kFlg];
  int mixedL = 0, mixedR = 0;
  if (!(flg & 0x40)) {
    mixedL = (mix.mainL * static_cast<int8_t>(regs[kMvolL])) >> 7;
    mixedR = (mix.mainR * static_cast<int8_t>(regs[kMvolR])) >> 7;
    if (echoEnabled_ && !silentEcho) {
      mixedL += (outL * static_cast<int8_t>(regs[kEvolL])) >> 7;
      mixedR += (outR * static_cast<int8_t>(regs[kEvolR])) >> 7;
    }
    mixedL = Clamp16(mixedL);
    mixedR = Clamp16(mixedR);
  }

  if (!(flg & 0x20) && !writesNothingNew) {
    const int efb = static_cast<int8_t>(regs[kEfb]);
    const int eL = Clamp16(mix.echoL + ((outL * efb) >> 7)) & ~1;
    const int eR = Clamp16(mix.echoR + ((outR * efb) >> 7)) & ~1;
    frame = {static_cast<uint8_t>(eL), static_cast<uint8_t>(eL >> 8), static_cast<uint8_t>(eR),
             static_cast<uint8_t>(eR >> 8)};
    if (!wraps) {
      std::memcpy(ram + addr, frame.data(), 4);
    } else {
      for (int i = 0; i < 4; ++i) ram[(addr + i) & 0xFFFF] = frame[static_cast<size_t>(i)];
    }
  }
  int offset = echoOffset_;
  if (offset == 0) echoLength_ = (regs[kEdl] & 0x0F) * 0x800;
  offset += 4;
  echoOffset_ = offset >= echoLength_ ? 0 : offset;

  left = static_cast<int16_t>(reverseStereo_ ? mixedR : mixedL);
  right = static_cast<int16_t>(reverseStereo_ ? mixedL : mixedR);
}

[[gnu::always_inline]] inline uint8_t Dsp::StepSettledVoices(uint8_t settled) {
  if (!settled) return 0;
#if defined(__SSE2__)
  const __m128i bits = _mm_set1_epi32(settled);
  const __m128i laneLo = _mm_setr_epi32(1, 2, 4, 8), laneHi = _mm_setr_epi32(16, 32, 64, 128);
  const __m128i group = _mm_set1_epi32(0x4000), top = _mm_set1_epi32(0x7FFF);
  auto step = [&](int first, __m128i lane) -> int {
    auto* posp = reinterpret_cast<__m128i*>(&interpPos_[static_cast<size_t>(first)]);
    const __m128i pos = _mm_load_si128(posp);
    const __m128i inc =
        _mm_load_si128(reinterpret_cast<const __m128i*>(&step_[static_cast<size_t>(first)]));
    const __m128i take = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(bits, lane), lane),
                                       _mm_cmplt_epi32(pos, group));
    __m128i next = _mm_add_epi32(pos, _mm_and_si128(inc, take));
    const __m128i over = _mm_cmpgt_epi32(next, top);  // std::min(next, 0x7FFF)
    next = _mm_or_si128(_mm_and_si128(over, top), _mm_andnot_si128(over, next));
    _mm_store_si128(posp, next);
    return _mm_movemask_ps(_mm_castsi128_ps(take));
  };
  return static_cast<uint8_t>(step(0, laneLo) | step(4, laneHi) << 4);
#else
  uint8_t stepped = 0;
  for (unsigned m = settled; m != 0; m &= m - 1) {
    const int vi = std::countr_zero(m);
    int& pos = interpPos_[static_cast<size_t>(vi)];
    if (pos < 0x4000) {
      pos = std::min(pos + step_[static_cast<size_t>(vi)], 0x7FFF);
      stepped = static_cast<uint8_t>(stepped | 1 << vi);
    }
  }
  return stepped;
#endif
}

void Dsp::RunSample(int16_t& left, int16_t& right) {
  if (--counter_ < 0) counter_ = kCounterRange - 1;
  firingRates_ = kFiringRates[static_cast<size_t>(counter_)];
  if (CounterFires(regs_[kFlg] & 0x1F)) {
    const int feedback = (noise_ << 13) ^ (noise_ << 14);
    noise_ = (feedback & 0x4000) ^ (noise_ >> 1);
  }
  everyOtherSample_ = !everyOtherSample_;
  if (everyOtherSample_) {
    newKon_ = static_cast<uint8_t>(newKon_ & ~kon_);
    kon_ = newKon_;
    koff_ = regs_[kKoff];
  }

  // Registers the voices read, fixed for the whole sample.
  SampleInputs in;
  in.pmon = static_cast<uint8_t>(regs_[kPmon] & 0xFE);  // voice 0 has no modulator
  in.non = regs_[kNon];
  in.eon = regs_[kEon];
  in.audible = static_cast<uint8_t>(~muteMask_);
  in.kon = everyOtherSample_ ? kon_ : 0;
  in.koff = everyOtherSample_ ? koff_ : 0;
  in.softReset = (regs_[kFlg] & 0x80) != 0;
  in.dirBase = regs_[kDir] * 0x100;

  // A released voice at level 0 outputs 0 and adds nothing to the mix; its
  // envelope stays at 0 whatever the keys do short of a key-on. The voices
  // heard run first, in order (the mix clamps as it goes); each voice touches
  // only its own end flag, and pitch modulation reads the previous voice's
  // output through the silent mask, so the silent ones may follow.
  const uint8_t silent = silentVoices_;
  in.silent = silent;
  const auto idle = static_cast<uint8_t>(silent & regs_[kEndx]);
  Mix mix;
  for (unsigned m = static_cast<uint8_t>(~silent); m != 0; m &= m - 1)
    RunVoice(std::countr_zero(m), in, mix);
  const auto running = static_cast<uint8_t>(silent & ~idle);
  // A silent voice whose sample runs on only steps its position until it
  // reaches the next group, as long as nothing it reads has changed: no
  // register written since the last sample (pitch, modulation, source, ENVX
  // and OUTX, which it holds at 0), no key-on, no pitch modulation, and it
  // took the whole silent step last time (so its output and step are current).
  const bool written = registersWritten_;
  registersWritten_ = false;
  uint8_t settled = written ? 0 : static_cast<uint8_t>(settled_ & running & ~(in.kon | in.pmon));
  // The settled ones inside their group step together; the rest run one by one
  // (no voice's step reads another's).
  const uint8_t stepped = StepSettledVoices(settled);
  for (unsigned m = running & ~stepped; m != 0; m &= m - 1) {
    const int vi = std::countr_zero(m);
    RunSilentVoice(vi, in);
    settled = static_cast<uint8_t>(settled | 1 << vi);
  }
  settled_ = settled;
  const auto fresh = static_cast<uint8_t>(idle & ~(written ? 0 : idleZeroed_));
  if (fresh | (idle & in.kon)) RunIdleVoices(idle, fresh, in);
  idleZeroed_ = static_cast<uint8_t>(idle & ~in.kon);
  RunEcho(mix, left, right);
}

}  // namespace hibiki::spc
