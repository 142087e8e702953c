// SPDX-License-Identifier: GPL-3.0-or-later
// FM parts (FM1-6 and the channel-3 family FM3, FMEX1-3): voices, volumes,
// frequencies, keys, pan, the pitch, volume and TL LFOs and portamento.
#include <algorithm>

#include "FmpTables.h"
#include "PartState.h"
#include "fmp/FmpDriver.h"

namespace hibiki::fmp {
namespace {

// Turns the state held in PartState into FM chip register writes. FmOutput drives a part: it
// reloads the counters for a new note, writes frequency, keys on, and only then steps the LFOs, so
// their pitch moves reach the chip at the part's next output. FmVoice and FmCommand7C change the
// state those steps read. Parts of the channel 3 family share one hardware channel, so they also
// share ch3Keys_, ch3Algorithm_ and ch3Special_, and each part's mask says which operators it may
// touch.
bool Channel3Family(int index) { return index == kFm1 + 2 || index >= kFmex1; }

// 8-bit subtraction with the driver's saturation: a result with bit 7 set
// becomes `ifNegative` when the subtrahend is negative, else `otherwise`.
uint8_t Saturate(int value, int8_t sign, uint8_t ifNegative, uint8_t otherwise) {
  // Wrapping to 8 bits gives an underflow bit 7 as well: 5 - 8 becomes 0xFD, so one test catches
  // both ends of the 0 to 0x7F range.
  value &= 0xFF;
  if (value & 0x80) return sign < 0 ? ifNegative : otherwise;
  return static_cast<uint8_t>(value);
}

}  // namespace

// The block sits above the 11-bit F-number, so an octave adds 0x800. Note 25 is kFnum[1] + 0x1000.
int32_t Driver::FmFreq(int note) const {
  return tables::kFnum[static_cast<size_t>(note % 12)] + 0x800 * (note / 12);
}

// Channels 3 to 5 live in the chip's second register bank: channel 4 with base 0x40 gives 0x141.
uint16_t Driver::FmReg(const PartState& p, uint16_t base) const {
  return static_cast<uint16_t>(base + (p.channel % 3) + (p.channel >= 3 ? 0x100 : 0));
}

// A set mask bit means the slot is not this part's. The low four bits guard register writes; the
// high four select keys in FmKeyOn and FmKeyOff.
bool Driver::Owns(const PartState& p, int slot) const { return !(p.mask & (1 << slot)); }

// TL is attenuation, so a larger result is quieter. With volumeWork 0x20 the level is 0x18; an
// operator offset of -0x10 makes it 0x28, and a base TL of 5 makes it 0x2D. Each stage is clamped
// to 0 to 0x7F before the next uses it.
uint8_t Driver::FmCarrierTl(const PartState& p, int slot, bool withBase) const {
  constexpr int8_t kMaster = -8;
  const uint8_t level = Saturate(p.volumeWork + kMaster, kMaster, 0, 0x7F);
  const int8_t off = p.opOffset[static_cast<size_t>(slot)];
  uint8_t t = Saturate(level - off, off, 0x7F, 0);
  if (withBase) {
    const int sum = t + p.baseTl[static_cast<size_t>(slot)];
    t = (sum & 0x80) ? 0x7F : static_cast<uint8_t>(sum);
  }
  return t;
}

void Driver::FmVolumeRewrite(PartState& p) {
  for (int k = 0; k < 4; ++k) {
    if (!(p.carriers & (1 << k)) || !Owns(p, k)) continue;
    Write(FmReg(p, static_cast<uint16_t>(0x40 + 4 * k)),
          FmCarrierTl(p, k, header_.dataVersion >= 6));
  }
}

void Driver::FmFullRewrite(PartState& p, bool newNote) {
  for (int k = 0; k < 4; ++k) {
    if (!Owns(p, k)) continue;
    uint8_t t;
    if (p.carriers & (1 << k)) {
      // Before data version 6 a new note uses the plain volume, without operator offset or base
      // TL.
      if (newNote && header_.dataVersion < 6)
        t = Saturate(p.volumeWork - 8, -8, 0, 0x7F);
      else
        t = FmCarrierTl(p, k, true);
    } else {
      // Modulators shape the timbre, so the part volume does not enter here; just the voice's TL
      // and the operator offset do.
      const int8_t off = p.opOffset[static_cast<size_t>(k)];
      t = Saturate(p.baseTl[static_cast<size_t>(k)] - off, off, 0x7F, 0);
    }
    Write(FmReg(p, static_cast<uint16_t>(0x40 + 4 * k)), t);
  }
}

void Driver::FmVoice(PartState& p, uint8_t n) {
  // A voice takes 25 bytes: six groups of four operator values for registers 0x30 to 0x80, then
  // feedback and algorithm.
  const uint32_t at = uint32_t{header_.voiceTable} + 25u * n;
  p.voice = n;
  if (size_t{at} + 25 > data_.size()) return;  // no such voice in the song
  // The fastest release rate lets the old sound die away while the parameters change. The last
  // group of the loop below puts the voice's own value back.
  for (int k = 0; k < 4; ++k)
    if (Owns(p, k)) Write(FmReg(p, static_cast<uint16_t>(0x80 + 4 * k)), 0x0F);
  p.opOffset.fill(0);
  // The second group is the TL group. It is kept because later volume and TL LFO writes start from
  // these values.
  for (size_t k = 0; k < 4; ++k) p.baseTl[k] = data_[at + 4 + k];
  for (int g = 0; g < 6; ++g)
    for (int k = 0; k < 4; ++k)
      if (Owns(p, k))
        Write(FmReg(p, static_cast<uint16_t>(0x30 + 0x10 * g + 4 * k)),
              data_[at + static_cast<uint32_t>(4 * g + k)]);
  uint8_t fbAlg = data_[at + 24];
  if (Channel3Family(p.index)) {
    // Without slot 0 the part keeps the family's current algorithm and takes just the feedback
    // bits from its voice: 0x3C with a stored algorithm of 2 gives 0x3A.
    if (!Owns(p, 0)) fbAlg = static_cast<uint8_t>((fbAlg & 0x38) | (ch3Algorithm_ & 7));
    ch3Algorithm_ = fbAlg & 7;
  }
  Write(FmReg(p, 0xB0), fbAlg);
  // The carriers must be set before the volume rewrite, which replaces the raw TL values that the
  // loop wrote to them.
  p.carriers = tables::kCarriers[fbAlg & 7];
  FmVolumeRewrite(p);
}

void Driver::FmPan(PartState& p, uint8_t bits) {
  p.pan = static_cast<uint8_t>((p.pan & 0x3F) | bits);
  if (Channel3Family(p.index)) {
    // The family shares one pan register, so the copies must agree, or a later write from another
    // part would bring back the old pan.
    for (int k : {int{kFm1} + 2, int{kFmex1}, int{kFmex1} + 1, int{kFmex3}}) {
      PartState& q = *parts_[static_cast<size_t>(k)];
      q.pan = static_cast<uint8_t>((q.pan & 0x3F) | bits);
    }
  }
  Write(FmReg(p, 0xB4), p.pan);
}

void Driver::FmChannel3Mode(bool on) {
  ch3Special_ = on;
  // The register also holds the timer control bits, so a mode change has to send them along.
  Write(0x27, static_cast<uint8_t>((on ? 0x40 : 0) | 0x2A));
}

void Driver::FmCommand7C(PartState& p) {
  // Operands are consumed as they are read, so each branch must read exactly its own number of
  // bytes to leave pos at the next command.
  auto next = [&] { return Byte(p.pos++); };
  const uint8_t a = next();
  if (a & 0x01) {  // hardware LFO
    const uint8_t x = next(), y = next();
    if (y < 0x80) {
      p.hwDelay = x;
      p.hwLfo = y | 0x08;
      p.hwAmsPms = next();
    } else if (y & 0x20) {
      p.hwDelay = x;
    } else {
      // Bit 6 of y lands on the LFO enable bit: 0xC0 gives 8 and turns it on, 0x80 gives 0, which
      // turns it off and clears the modulation depths.
      const uint8_t shifted = static_cast<uint8_t>((y & 0x7F) >> 3);
      p.hwLfo = static_cast<uint8_t>((p.hwLfo & 0xF7) | shifted);
      Write(0x22, p.hwLfo);
      if (shifted == 0) {
        p.pan &= 0xC0;
        Write(FmReg(p, 0xB4), p.pan);
      }
    }
  } else if (a & 0x02) {  // TL LFO
    p.tlDelay = p.tlDelayCount = next();
    p.tlSpeed = p.tlSpeedCount = next();
    p.tlRate = p.tlRateDefined = static_cast<int8_t>(next());
    p.tlDepth = p.tlDepthCount = next();
    p.tlSelect = next();
    p.tlOffset = 0;
    p.tlOn = true;
    // For these two parts the same operands also fill a rhythm set, with the rate reused as a pan
    // limited to -4 to 4.
    if (p.index == kFmex1 + 1 || p.index == kFmex3) {
      PdzfRhythmSet& set = pdzfRhythm_[p.index == kFmex3 ? 1 : 0];
      set.enabled = true;
      set.voiceA = p.tlDelay;
      set.voiceB = p.tlSpeed;
      set.pan = static_cast<int8_t>(std::clamp<int>(p.tlRate, -4, 4));
      set.note = p.tlDepth;
    }
  } else if (a & 0x04) {  // operator ownership of the channel-3 family
    p.mask = next();
    ch3Special_ = true;
    if (p.mask == 0xFF) {
      FullKeyOff(p);
      ch3Special_ = false;
    }
    PdzfEvaluate(p);
  } else {
    FmPan(p, a);
  }
}

void Driver::FmWriteFrequency(PartState& p, int32_t value) {
  const bool family = Channel3Family(p.index);
  if (family && ch3Special_) {
    for (int op = 0; op < 4; ++op) {
      if (!Owns(p, tables::kSlotOfOperator[static_cast<size_t>(op)])) continue;
      const int32_t v = (value + ch3Offset_[static_cast<size_t>(op)]) & 0xFFFF;
      // High byte first: the chip latches it and applies both when the low byte arrives.
      Write(tables::kCh3Freq[static_cast<size_t>(op)][0], static_cast<uint8_t>(v >> 8));
      Write(tables::kCh3Freq[static_cast<size_t>(op)][1], static_cast<uint8_t>(v & 0xFF));
    }
    return;
  }
  if (family && (p.mask & 0x0F) == 0x0F) return;  // owns no operator: leaves FM3 alone
  Write(FmReg(p, 0xA4), static_cast<uint8_t>((value >> 8) & 0xFF));
  Write(FmReg(p, 0xA0), static_cast<uint8_t>(value & 0xFF));
}

void Driver::FmKeyOn(PartState& p) {
  // Set before the masks_ test, so a part held back there still counts as sounding.
  p.sounding = true;
  if (masks_[static_cast<size_t>(p.index)]) return;
  if (Channel3Family(p.index)) {
    // A write to 0x28 sets all four operator keys of a channel, so the family's keys are merged
    // first. With mask 0xCC and ch3Keys_ at 0xC0, 0x30 is added and 0xF2 is sent; key-off then
    // sends 0xC2, leaving the other parts' operators on.
    ch3Keys_ = static_cast<uint8_t>(ch3Keys_ | (~p.mask & 0xF0));
    Write(0x28, static_cast<uint8_t>(0x02 | ch3Keys_));
  } else {
    Write(0x28, static_cast<uint8_t>(p.keyCode | 0xF0));
  }
}

void Driver::FmKeyOff(PartState& p) {
  p.sounding = false;
  if (Channel3Family(p.index)) {
    ch3Keys_ = static_cast<uint8_t>(ch3Keys_ & (p.mask | 0x0F));
    Write(0x28, static_cast<uint8_t>(0x02 | ch3Keys_));
  } else {
    Write(0x28, p.keyCode);
  }
}

// Keeps the F-number within about one octave by trading 0x269 against one block: 0x14D4 becomes
// 0x1A6B, nearly the same pitch in the next block. One call moves at most one block.
void Driver::FmOctaveNormalise(PartState& p) {
  const int32_t f = p.base & 0x7FF;
  if (f > 0x4D3) {
    p.base += 0x800 - 0x269;
  } else if (f < 0x26A) {
    p.base -= 0x800 - 0x269;
    if (p.base < 0 || (p.base & 0x8000)) p.base = 0x200;
  }
}

void Driver::FmOutput(PartState& p) {
  if (p.newNote) {
    LfoInit(p, false);
    // TL LFO with its reset bit, then volume and the A LFO.
    if (p.tlOn && (p.tlSelect & 0x80)) {
      for (int k = 0; k < 4; ++k)
        if (p.tlSelect & (1 << k))
          Write(FmReg(p, static_cast<uint16_t>(0x40 + 4 * k)), p.baseTl[static_cast<size_t>(k)]);
      p.tlDelayCount = p.tlDelay;
      p.tlDepthCount = p.tlDepth;
      p.tlOffset = 0;
      p.tlRate = p.tlRateDefined;
    }
    if (p.ampOn || p.ampEcho || p.volumeWork != p.volume) {
      p.volumeWork = p.volume;
      FmFullRewrite(p, true);
    }
    p.ampDelayCount = p.ampDelay;
    p.ampDepthCount = p.ampDepth;
    p.ampSpeedCount = p.ampSpeed;
    p.ampRate = p.ampRateDefined;
    // A value above 0x60 is not a playable note here, so the base stays as it was.
    if (p.previous <= 0x60) p.base = FmFreq(p.previous);
    p.newNote = false;
    p.pdzf.lfoOffset = 0;
  }
  if (p.porta || (header_.flags & 0x04)) FmOctaveNormalise(p);
  const int32_t value = (p.base + p.detune) & 0xFFFF;
  // The cache saves writes while the pitch rests. Detune is added here and never stored in base,
  // so it cannot build up.
  if (value != p.lastFreq) {
    FmWriteFrequency(p, value);
    p.lastFreq = value;
  }
  if (p.keyOnPending) {
    p.keyOnPending = false;
    // After an LFO change the base returns to the note's own pitch, and is written before key-on
    // so the attack starts there.
    if (p.lfoChanged) {
      p.lfoChanged = false;
      if (p.previous <= 0x60) p.base = FmFreq(p.previous);
      const int32_t reset = (p.base + p.detune) & 0xFFFF;
      FmWriteFrequency(p, reset);
      p.lastFreq = reset;
    }
    FmKeyOn(p);
    if (p.pdzf.mode != 0) PdzfKeyOn(p);
  }
  LfoStep(p);
  if ((p.hwLfo & 0x04) && p.hwCount != 0 && --p.hwCount == 0) {
    Write(0x22, p.hwLfo);
    p.pan = static_cast<uint8_t>((p.pan & 0xC0) | p.hwAmsPms);
    Write(FmReg(p, 0xB4), p.pan);
  }
  TlLfoStep(p);
  AmpLfoStep(p);
}

// --- LFOs and portamento --------------------------------------------------

void Driver::LfoInit(PartState& p, bool keepDelay) {
  for (PitchLfo& l : p.lfo) {
    if (!l.on) continue;
    if (!keepDelay) l.delayCount = l.delay;
    l.speedCount = 1;
    // Half a depth first centres the swing on the note: wave 0 with rate 3 and depth 4 climbs to
    // +6, then runs down to -6 and back.
    l.depthCount = static_cast<uint8_t>(l.depth / 2);
    l.step = l.rate;
    if (l.wave != 0) l.step = l.rate * l.depth;
    if (l.wave == 4) {
      l.step = (l.rate * l.depth) >> 1;
      l.depthCount = 1;
    }
    if (l.wave == 6) l.step = 0;
  }
}

void Driver::LfoStep(PartState& p) {
  for (size_t i = 0; i < 3; ++i) {
    PitchLfo& l = p.lfo[i];
    if (!l.on || l.delay == 0) continue;
    const uint8_t wave = l.wave > 6 ? 0 : l.wave;
    if (wave == 3 && l.depthCount == 0) continue;
    if (--l.delayCount != 0) continue;
    // Leaving 1 here makes the decrement above reach 0 on each later tick, so the delay is waited
    // out once.
    l.delayCount = 1;
    if (--l.speedCount != 0) continue;
    l.speedCount = l.speed;
    int32_t d = 0;
    switch (wave) {
      case 0:
      case 5:
        d = l.step;
        if (--l.depthCount == 0) {
          l.depthCount = l.depth;
          l.step = -l.step;
        }
        break;
      case 1:
        d = l.rate;
        if (--l.depthCount == 0) {
          l.depthCount = l.depth;
          d -= l.rate * l.depth;
        }
        break;
      case 2:
        // depthCount only marks the first step here. With rate 3 and depth 4 the moves are +6,
        // -12, +12, again centred on the note.
        d = l.depthCount != 0 ? l.step / 2 : l.step;
        l.depthCount = 0;
        l.step = -l.step;
        break;
      case 3:
        d = l.rate;
        --l.depthCount;
        break;
      case 4:
        d = l.step;
        if (--l.depthCount == 0) {
          l.depthCount = 2;
          l.step = -l.step;
        }
        break;
      case 6: {
        // The pseudo-random byte: shift right; bit 7 := bits 7, 5, 4 and 3 XOR-ed, inverted.
        const uint8_t v = random_;
        const uint8_t bit =
            static_cast<uint8_t>(((v >> 7) ^ (v >> 5) ^ (v >> 4) ^ (v >> 3) ^ 1) & 1);
        random_ = static_cast<uint8_t>((v >> 1) | (bit << 7));
        if (l.rate == 0) break;  // a rate of 0 has no range to pick from
        const int32_t a = l.rate / 2 - (random_ * l.depthCount) % l.rate;
        l.depthCount = random_;
        // The pick is an offset from the note, so only its difference from the last one is added,
        // and the picks do not accumulate.
        d = a - l.randomOffset;
        l.randomOffset = a;
        break;
      }
      default: break;
    }
    p.base += d;
    if (i == 0) p.pdzf.lfoOffset += d;
  }
}

void Driver::AmpLfoStep(PartState& p) {
  if (!(p.ampOn || p.ampEcho) || p.ampDelay == 0) return;
  if (--p.ampDelayCount != 0) return;
  p.ampDelayCount = 1;
  if (--p.ampSpeedCount != 0) return;
  p.ampSpeedCount = p.ampSpeed;
  const int v = (p.volumeWork + p.ampRate) & 0xFF;
  p.volumeWork = (v & 0x80) ? (p.ampRate < 0 ? 0 : 0x7F) : static_cast<uint8_t>(v);
  if (p.ampOn) {
    FmVolumeRewrite(p);
    if (--p.ampDepthCount == 0) {
      p.ampDepthCount = p.ampDepth;
      p.ampRate = static_cast<int8_t>(-p.ampRate);
    }
  } else {
    FmKeyOff(p);
    FmVolumeRewrite(p);
    FmKeyOn(p);
    // The echo swaps its two intervals after each retrigger: with speed 3 and depth 5 the waits
    // run 3, 5, 3, 5.
    p.ampSpeedCount = p.ampDepthCount;
    p.ampDepthCount = p.ampSpeedCount == p.ampSpeed ? p.ampDepth : p.ampSpeed;
  }
}

void Driver::TlLfoStep(PartState& p) {
  if (!p.tlOn || p.tlDelay == 0) return;
  if (--p.tlDelayCount != 0) return;
  p.tlDelayCount = 1;
  if (--p.tlSpeedCount != 0) return;
  p.tlSpeedCount = p.tlSpeed;
  p.tlOffset = static_cast<uint8_t>(p.tlOffset + p.tlRate);
  const auto offset = static_cast<int8_t>(p.tlOffset);
  for (int k = 0; k < 4; ++k) {
    if (!(p.tlSelect & (1 << k))) continue;
    // The running offset is applied to the voice's TL, not to the last written value, so clamping
    // loses nothing: 0x7C + 6 writes 0x7F, and the way back still starts from 0x82.
    const int t = (p.baseTl[static_cast<size_t>(k)] + offset) & 0xFF;
    Write(FmReg(p, static_cast<uint16_t>(0x40 + 4 * k)),
          (t & 0x80) ? (offset < 0 ? 0 : 0x7F) : static_cast<uint8_t>(t));
  }
  if (--p.tlDepthCount == 0) {
    p.tlDepthCount = p.tlDepth;
    p.tlRate = static_cast<int8_t>(-p.tlRate);
  }
}

void Driver::PortamentoStep(PartState& p) {
  if (p.kind == Kind::Adpcm) return;
  // A delay or speed of 0 acts as 1 (an 8-bit counter would wait 256 ticks).
  if (p.portaDelayCount > 1) {
    --p.portaDelayCount;
    return;
  }
  p.portaDelayCount = 1;
  if (p.portaSpeedCount > 1) {
    --p.portaSpeedCount;
    return;
  }
  p.portaSpeedCount = p.portaSpeed;
  const int32_t r = p.portaRate;
  if (r == 0) return;
  const int32_t f = p.base + r;
  bool go;
  if (p.kind == Kind::Ssg) {
    // The SSG base is compared after the octave shift, since the target is a period at the current
    // octave.
    const int32_t period = f >> p.octave;
    go = r > 0 ? period <= p.portaTarget : period >= p.portaTarget;
  } else {
    go = r > 0 ? f < p.portaTarget : f > p.portaTarget;
  }
  // A step that would reach or pass the FM target lands on it instead: from 0x126E at rate 4
  // towards 0x1270, the base becomes 0x1270.
  if (go) {
    p.base = f;
    return;
  }
  if (p.kind == Kind::Ssg) {
    p.octave = p.portaNote / 12;
    p.base = SsgBase(p, p.portaNote);
  } else {
    // Restarts the LFO shape around the new pitch without waiting for its delay again.
    LfoInit(p, true);
    p.base = p.portaTarget;
  }
  // FmOutput reloads the base from previous, so it must name the note just reached.
  p.previous = p.portaNote;
  p.porta = false;
}

}  // namespace hibiki::fmp
