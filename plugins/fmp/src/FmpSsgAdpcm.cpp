// SPDX-License-Identifier: GPL-3.0-or-later
// SSG parts (tone, software envelope, SSG-PPZ mode), the ADPCM part, the PVI
// and PPZ banks and the PPZ8 channels driven by PDZF songs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "FmpTables.h"
#include "PartState.h"
#include "fmp/FmpDriver.h"
#include "pc98pcm/PcmBanks.h"
#include "pc98pcm/Ppz8.h"
#include "ym2608/Ym2608.h"

namespace hibiki::fmp {
namespace {

// 0x10 bytes, then 128 voices of two words each: 0x10 + 128 * 4 = 0x210. Sample data follows.
constexpr size_t kPviHeader = 0x210;
constexpr size_t kAdpcmBytes = 256 * 1024;

// Has no bounds check: callers must first make sure the file holds at least kPviHeader bytes.
uint16_t Le16(std::span<const uint8_t> f, size_t at) {
  return static_cast<uint16_t>(f[at] | (f[at + 1] << 8));
}

// 2^(octave - 4) applied to a value by shifting.
int64_t OctaveShift(int64_t value, int octave) {
  // Octave 6 shifts left by 2 and octave 2 right by 2; the caps keep the shift count below the
  // width of the type.
  return octave >= 4 ? value << std::min(octave - 4, 20) : value >> std::min(4 - octave, 40);
}

// Note 48 is octave 4, semitone 0 and gives 0x8000, the sample's own rate; note 60 gives 0x10000,
// twice that.
int64_t PpzNotePitch(int note) {
  return OctaveShift(tables::kPpzPitch[static_cast<size_t>(note % 12)], note / 12);
}

}  // namespace

// --- Banks -----------------------------------------------------------------

bool Driver::LoadPvi(std::span<const uint8_t> file, std::string* error) {
  if (file.size() < kPviHeader || file.size() > kPviHeader + kAdpcmBytes) {
    if (error)
      *error =
          file.size() < kPviHeader ? "PVI file too short" : "PVI data larger than the ADPCM memory";
    return false;
  }
  std::vector<std::pair<uint16_t, uint16_t>> voices(128);
  for (size_t i = 0; i < 128; ++i) voices[i] = {Le16(file, 0x10 + 4 * i), Le16(file, 0x12 + 4 * i)};
  chip_->LoadAdpcmMemory(0, file.subspan(kPviHeader));
  pviVoices_ = std::move(voices);
  pviDeltaN_ = Le16(file, 0x08);
  // The PPZ8 copy in bank 1 is optional. If it can't be made, the load still succeeds and
  // AdpcmOnPpz8 declines notes, which leaves them to the chip.
  std::vector<uint8_t> decoded;
  std::string ignored;
  adpcmBankLoaded_ =
      DecodedPviBank(file, &decoded, &ignored) && ppz_->LoadBank(1, decoded, &ignored);
  return true;
}

// A PVI made ready for PPZ8: voices run back to back from address 0 and play
// at 15974 Hz whatever delta-N the bank names.
bool Driver::DecodedPviBank(std::span<const uint8_t> file, std::vector<uint8_t>* bank,
                            std::string* error) {
  if (file.size() < kPviHeader || file.size() > kPviHeader + kAdpcmBytes) {
    if (error) *error = "PVI file too short or too long";
    return false;
  }
  bank->assign(file.begin(), file.end());
  std::vector<uint8_t>& b = *bank;
  std::memcpy(b.data(), "PVI2", 4);
  b[8] = 0xBA;
  b[9] = 0x49;
  uint16_t previousEnd = 0;
  for (size_t i = 0; i < 128; ++i) {
    const size_t at = 0x10 + 4 * i;
    const uint16_t start = Le16(b, at), stop = Le16(b, at + 2);
    // Addresses count 32-byte units and stop is inclusive: stop = 15 ends at byte 512.
    const size_t to = (size_t{stop} + 1) * 32;
    if ((i == 0 ? start != 0 : start != previousEnd) || start > stop ||
        to > b.size() - kPviHeader) {
      // The first voice that leaves a gap, overlaps, runs backwards or passes the data ends the
      // usable table. It and the entries after it are zeroed, while the sample bytes stay.
      std::fill(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + 0x210, uint8_t{0});
      break;
    }
    previousEnd = static_cast<uint16_t>(stop + 1);
  }
  return true;
}

// PZI files go to PPZ8 unchanged; anything else is taken as a PVI and converted first. If that
// conversion fails, ppzLoaded_ keeps its earlier value.
bool Driver::LoadPpzBank(std::span<const uint8_t> file, std::string* error) {
  if (file.size() >= 4 &&
      (std::memcmp(file.data(), "PZI0", 4) == 0 || std::memcmp(file.data(), "PZI1", 4) == 0)) {
    ppzLoaded_ = ppz_->LoadBank(0, file, error);
    return ppzLoaded_;
  }
  std::vector<uint8_t> bank;
  if (!DecodedPviBank(file, &bank, error)) return false;
  ppzLoaded_ = ppz_->LoadBank(0, bank, error);
  return ppzLoaded_;
}

// --- SSG -------------------------------------------------------------------

int32_t Driver::SsgBase(const PartState& p, int note) const {
  // Detune is added before the octave shift, so in tone mode a given detune moves the final period
  // less in higher octaves.
  return (p.ppzMode ? static_cast<int32_t>(tables::kPpzPitch[static_cast<size_t>(note % 12)])
                    : tables::kSsgPeriod[static_cast<size_t>(note % 12)]) +
         p.detune;
}

void Driver::SsgCeiling(PartState& p) {
  // Highest envelope level for volume v, which must not be 0. For v = 16 this is 240, and
  // SsgEnvelopeStep turns it into 240 * 16 / 256 = 15.
  p.ceiling = 256 * (p.v - 1) / p.v;
  if (p.ppzMode) PpzVolume(p.channel, std::min(p.v - 1, 15));
  if (p.pdzf.mode != 0) PdzfVolume(p);
}

void Driver::SsgEvaluateModes(PartState& p) {
  if (p.kind != Kind::Ssg) return;
  // Bits channel and channel + 3 of the mixer switch off tone and noise. With both set (0x12 for
  // channel 1) the part plays PPZ8 samples instead. PdzfEvaluate reads ppzMode, so it has to run
  // afterwards.
  p.ppzMode = (ssgMixer_ & (0x09 << p.channel)) == (0x09 << p.channel);
  PdzfEvaluate(p);
}

// Uses p.ceiling, so SsgCeiling must have run for the current volume. A start level at or above
// the ceiling skips the attack, and a sustain level at or above it skips the decay.
void Driver::SsgEnvelopeReset(PartState& p) {
  p.attackDone = p.decayDone = p.envFinished = false;
  p.level = p.env[0];
  if (p.env[0] >= p.ceiling) {
    p.level = p.ceiling;
    p.attackDone = true;
  }
  if (p.env[3] >= p.ceiling) p.decayDone = true;
}

// One tick of the envelope: env[1] is the attack step, env[2] the decay step, env[3] the level
// where decay ends, env[4] the step after that and env[5] the release step. A phase that reaches
// its limit leaves done false, so the next phase moves in the same tick: with ceiling 240, level
// 230, attack 20 and decay 10, the level goes to 240 and then to 230.
void Driver::SsgEnvelopeStep(PartState& p) {
  const auto& e = p.env;
  if (p.envRunning) {
    bool done = false;
    if (!p.attackDone) {
      const int next = p.level + e[1];
      if (next < 256 && next < p.ceiling) {
        p.level = next;
        done = true;
      } else {
        p.level = p.ceiling;
        p.attackDone = true;
      }
    }
    if (!done && !p.decayDone) {
      const int next = p.level - e[2];
      if (next >= 0 && next > e[3]) {
        p.level = next;
        done = true;
      } else {
        p.level = e[3];
        p.decayDone = true;
      }
    }
    // A step of 0 holds the level until key-off. Falling below zero ends the envelope; the 0 is
    // written once more below, and later ticks return early.
    if (!done) {
      const int next = p.level - e[4];
      if (next >= 0) {
        p.level = next;
      } else {
        p.level = 0;
        p.envFinished = true;
        p.envRunning = false;
      }
    }
  } else if (p.releasing) {
    const int next = p.level - e[5];
    if (next >= 0) {
      p.level = next;
    } else {
      p.level = 0;
      p.releasing = false;
    }
  } else {
    return;
  }
  // A mask silences just the output; the level keeps moving, so an unmasked part resumes where its
  // envelope has got to. The cap at 15 keeps bit 4 of the register clear, which would select the
  // hardware envelope.
  const int out = masks_[static_cast<size_t>(p.index)] ? 0 : p.level * p.v / 256;
  Write(static_cast<uint16_t>(0x08 + p.channel), static_cast<uint8_t>(std::min(out, 15)));
}

void Driver::SsgOutput(PartState& p) {
  auto pitch = [&] {
    // Notes above 0x60 are rests and leave the old octave and base in place.
    if (p.previous > 0x60) return;
    p.octave = p.previous / 12;
    p.base = SsgBase(p, p.previous);
  };
  if (p.newNote) {
    LfoInit(p, false);
    pitch();
    p.newNote = false;
    p.pdzf.lfoOffset = 0;
  }
  if (p.keyOnPending) {
    p.keyOnPending = false;
    if (p.lfoChanged) {
      p.lfoChanged = false;
      pitch();
    }
    p.sounding = true;
    if (p.ppzMode) {
      if (p.previous <= 0x60) {
        PpzPlay(p.channel, p.tone);
        PpzVolume(p.channel, std::min(p.v - 1, 15));
        // SsgBase used the octave 4 table here, so the shift is relative to octave 4. Detune
        // counts twice: once inside base, scaled by octave, and once as a fixed 64 per unit.
        if (p.octave != 0) PpzPitch(p.channel, OctaveShift(p.base, p.octave) + 64 * p.detune);
        ppzShadow_[static_cast<size_t>(p.channel)].note = p.previous;
      }
      return;
    }
    p.envRunning = true;
    p.releasing = false;
    if (p.pdzf.mode != 0) PdzfKeyOn(p);
  }
  // PPZ mode leaves the tone and level registers alone and also skips LfoStep.
  if (p.ppzMode) return;
  SsgEnvelopeStep(p);
  // The table holds octave 0 periods, and each octave halves them: note 57 is octave 4, semitone
  // 9, so 0x8DD >> 4 = 0x8D. The clamp fits the chip's 12-bit period.
  const int32_t period = std::clamp(p.base >> std::min(p.octave, 31), 0, 0xFFF);
  if (period != p.lastFreq) {
    Write(static_cast<uint16_t>(2 * p.channel), static_cast<uint8_t>(period & 0xFF));
    Write(static_cast<uint16_t>(2 * p.channel + 1), static_cast<uint8_t>(period >> 8));
    p.lastFreq = period;
  }
  LfoStep(p);
}

// --- ADPCM -----------------------------------------------------------------

void Driver::AdpcmLevel(PartState& p, int level) {
  p.adpcmLevel = std::clamp(level, 0, 255);
  Write(0x10B, static_cast<uint8_t>(p.adpcmLevel));
  // Level 128 is about 6 dB below 255, two steps, and gives volume 13. Zero is handled apart
  // because its logarithm is not finite.
  if (adpcmPpz8_) {
    // Level 255 is PPZ8 volume 15; each volume step is 3 dB.
    const int volume =
        p.adpcmLevel == 0
            ? 0
            : static_cast<int>(std::lround(15 + 20 * std::log10(p.adpcmLevel / 255.0) / 3));
    PpzVolume(7, std::clamp(volume, 0, 15));
  }
}

void Driver::AdpcmOutput(PartState& p) {
  if (!p.keyOnPending) return;
  p.keyOnPending = false;
  // A tied note or a rest uses up the pending key-on without restarting the sample.
  if (p.continuing || p.previous > 0x60) return;
  p.sounding = true;
  if (masks_[kAdpcm]) return;
  const int octave = p.previous / 12, semitone = p.previous % 12;
  const auto detune = static_cast<uint16_t>(p.detune);
  // The detune word is added with its bytes swapped, so a detune of 1 raises delta-N by 0x100.
  const auto swapped = static_cast<uint16_t>((detune >> 8) | (detune << 8));
  // The table holds offsets to adpcmDelta that rely on 16-bit wraparound. With adpcmDelta =
  // 0x49BA, C of octave 4 adds 0; C of octave 3 adds 0xDB22 and wraps to 0x24DC, about half the
  // rate. The double modulo keeps the row in 0..3 below octave 3.
  const auto delta =
      static_cast<uint16_t>(tables::kAdpcmDelta[static_cast<size_t>(((octave - 3) % 4 + 4) % 4)]
                                               [static_cast<size_t>(semitone)] +
                            swapped + p.adpcmDelta);
  if (adpcmPpz8_ && AdpcmOnPpz8(p, delta)) return;
  // Resets the ADPCM unit before its registers are set. The start command 0xA0 must come last,
  // when pan, addresses and delta-N are in place.
  Write(0x100, 0x00);
  Write(0x100, 0x01);
  Write(0x101, static_cast<uint8_t>(p.adpcmPan | 0x02));
  Write(0x102, static_cast<uint8_t>(p.adpcmStart & 0xFF));
  Write(0x103, static_cast<uint8_t>(p.adpcmStart >> 8));
  Write(0x104, static_cast<uint8_t>(p.adpcmEnd & 0xFF));
  Write(0x105, static_cast<uint8_t>(p.adpcmEnd >> 8));
  Write(0x109, static_cast<uint8_t>(delta & 0xFF));
  Write(0x10A, static_cast<uint8_t>(delta >> 8));
  Write(0x100, 0xA0);
}

// The ADPCM note on PPZ8 channel 8: the PVI voice that starts at the sample's
// address, at the note's delta-N against the bank's 15974 Hz, its level and pan.
bool Driver::AdpcmOnPpz8(PartState& p, uint16_t delta) {
  if (!adpcmBankLoaded_) return false;
  int voice = -1;
  for (size_t i = 0; i < pviVoices_.size() && voice < 0; ++i)
    if (pviVoices_[i].first == p.adpcmStart && pviVoices_[i].second >= p.adpcmStart)
      voice = static_cast<int>(i);
  const auto& samples = ppz_->Bank(1).samples;
  // Voices that DecodedPviBank zeroed have no PPZ8 sample. Returning false lets AdpcmOutput play
  // them on the chip.
  if (voice < 0 || static_cast<size_t>(voice) >= samples.size() ||
      samples[static_cast<size_t>(voice)].Empty())
    return false;
  constexpr int kChannel = 7;
  PpzPlay(kChannel, voice, 1);
  // A delta-N of 0x49BA maps to 0x8000, the sample's own rate.
  PpzPitch(kChannel, int64_t{delta} * 0x8000 / 0x49BA);
  // Both output bits give the centre, 5; left alone gives 1, right alone 9.
  PpzPan(kChannel, p.adpcmPan == 0xC0 ? 5 : p.adpcmPan == 0x80 ? 1 : p.adpcmPan == 0x40 ? 9 : 0);
  // Sends the stored level again so that PPZ8 channel 7 gets the matching volume.
  AdpcmLevel(p, p.adpcmLevel);
  return true;
}

// --- PPZ8 ------------------------------------------------------------------

void Driver::PpzPlay(int channel, int voice, int bank) {
  // The shadow is updated even when sound is off, the driver is seeking or the channel is masked,
  // so it still tells what the song is playing.
  PpzShadow& s = ppzShadow_[static_cast<size_t>(channel)];
  s.voice = voice;
  s.playing = true;
  if (!sound_ || seeking_ || ppzMasks_[static_cast<size_t>(channel)]) return;
  if (!ppz_->Play(channel, bank, voice & 0x7F)) return;
  const auto& samples = ppz_->Bank(bank).samples;
  const int64_t length =
      static_cast<size_t>(voice & 0x7F) < samples.size()
          ? static_cast<int64_t>(samples[static_cast<size_t>(voice & 0x7F)].data.size())
          : 0;
  // A negative start leaves the sample's own looping alone; a negative end stands for the end of
  // the sample.
  if (s.loopStart >= 0) ppz_->SetLoop(channel, s.loopStart, s.loopEnd >= 0 ? s.loopEnd : length);
}

void Driver::PpzStop(int channel) {
  ppzShadow_[static_cast<size_t>(channel)].playing = false;
  if (sound_) ppz_->Stop(channel);
}

void Driver::PpzVolume(int channel, int volume) {
  ppzShadow_[static_cast<size_t>(channel)].volume = volume;
  if (sound_) ppz_->SetVolume(channel, volume);
}

void Driver::PpzPan(int channel, int pan) {
  ppzShadow_[static_cast<size_t>(channel)].pan = pan;
  if (sound_) ppz_->SetPan(channel, pan);
}

// Negative pitches become 0, and the upper clamp lets the doubled value fit 32 bits. Unlike volume
// and pan, pitch is not kept in the shadow.
void Driver::PpzPitch(int channel, int64_t value) {
  // The driver's 0x8000 is the sample's own rate; the player's unity is 0x10000.
  if (sound_)
    ppz_->SetPitch(channel, static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 0x7FFFFFFF) * 2));
}

// Stores the points without touching the player; PpzPlay applies them at the next start.
void Driver::PpzLoop(int channel, int64_t start, int64_t end) {
  PpzShadow& s = ppzShadow_[static_cast<size_t>(channel)];
  s.loopStart = start;
  s.loopEnd = end;
}

// --- PDZF ------------------------------------------------------------------

void Driver::PdzfEvaluate(PartState& p) {
  const int before = p.pdzf.mode;
  if (p.kind == Kind::Fmex) {
    p.pdzf.mode = p.mask == 0xFF ? comments_.pdzfMode : 0;
  } else if (p.kind == Kind::Ssg) {
    // A start level and attack step of 0 keep the SSG tone silent, which frees the part to drive a
    // PPZ8 channel.
    p.pdzf.mode =
        comments_.pdzfMode == 2 && !p.ppzMode && p.envStored[0] == 0 && p.envStored[1] == 0 ? 2 : 0;
  } else {
    p.pdzf.mode = 0;
  }
  // Leaving PDZF mode must stop the sample, since the later PDZF calls for this part are skipped
  // in mode 0.
  if (before != 0 && p.pdzf.mode == 0) PpzStop(p.pdzf.channel);
}

int32_t Driver::PdzfBaseVolume(const PartState& p) const {
  // FMEX volume falls as the stored value rises: 0x75 gives 0x7F - 0x75 = 10.
  return p.kind == Kind::Ssg ? p.v - 1 : (0x7F - p.volume) & 0x0F;
}

void Driver::PdzfVolume(PartState& p) {
  // The envelope level is an offset to the base volume and counts just while the Q LFO is on.
  const int32_t e = p.lfo[1].on ? p.pdzf.envLevel : 0;
  PpzVolume(p.pdzf.channel, std::clamp(PdzfBaseVolume(p) + e, 0, 15));
}

int64_t Driver::PdzfExtendedPitch(const PartState& /*p*/, int note, int32_t delta) const {
  const int octave = note / 12;
  const int64_t d = delta;
  // Delta acts as a fixed 64 per unit plus a part that doubles per octave. Note 48 with delta 4
  // gives 0x8000 + 256 + (4 >> 1) = 0x8102. Multiplying avoids a left shift of a negative delta.
  const int64_t scaled =
      octave > 5 ? d * (int64_t{1} << std::min(octave - 5, 20)) : d >> std::min(5 - octave, 40);
  return PpzNotePitch(note) + 64 * d + scaled;
}

void Driver::PdzfKeyOn(PartState& p) {
  Pdzf& z = p.pdzf;
  z.portaOffset = 0;
  z.lfoOffset = 0;
  const int note = std::min(z.previousNote, 0x60);
  const int64_t pitch =
      z.mode == 2 ? PdzfExtendedPitch(p, note, p.detune) : PpzNotePitch(note) + 8 * p.detune;
  // While the key is still held, a new note changes pitch, pan and volume but restarts neither the
  // sample nor the envelope.
  if (!z.key) {
    PpzPlay(z.channel, z.voice);
    z.envLevel = 0;
    z.envCounter = z.attackHold;
    z.env = Pdzf::Env::Attack;
    z.key = true;
  }
  ppzShadow_[static_cast<size_t>(z.channel)].note = note;
  PpzPan(z.channel, z.pan + 5);
  PpzPitch(z.channel, pitch);
  // Remembering the pitch keeps PdzfFrequency from sending the same value again.
  z.lastPitch = pitch;
  PdzfVolume(p);
}

void Driver::PdzfKeyOff(PartState& p) {
  Pdzf& z = p.pdzf;
  z.key = false;
  // The release fade needs the Q LFO and a nonzero rate; otherwise the sample stops at once. With
  // key cleared, PdzfFrequency no longer moves the pitch during the fade.
  if (p.lfo[1].on && z.releaseRate != 0) {
    z.env = Pdzf::Env::Release;
    z.envCounter = z.releaseRate;
  } else {
    z.env = Pdzf::Env::Off;
    PpzStop(z.channel);
  }
}

void Driver::PdzfFrequency(PartState& p) {
  Pdzf& z = p.pdzf;
  if (!z.key) return;
  const int note = std::min(z.previousNote, 0x60);
  const int64_t pitch = PdzfExtendedPitch(p, note, p.detune + z.portaOffset + z.lfoOffset);
  if (pitch != z.lastPitch) {
    PpzPitch(z.channel, pitch);
    z.lastPitch = pitch;
  }
}

void Driver::PdzfEnvelope(PartState& p) {
  Pdzf& z = p.pdzf;
  auto off = [&] {
    // -15 cancels even the highest base volume, so it marks silence.
    z.envLevel = -15;
    z.env = Pdzf::Env::Off;
    PpzStop(z.channel);
  };
  switch (z.env) {
    case Pdzf::Env::Off: break;
    case Pdzf::Env::Attack:
      // Tested before counting down: an attackHold of 3 waits three ticks and moves to decay on
      // the fourth.
      if (z.envCounter == 0) {
        z.envLevel = z.decayDepth;
        z.env = Pdzf::Env::Decay;
        if (z.envLevel > -15) {
          z.envCounter = z.sustainRate;
          PdzfVolume(p);
        } else {
          off();
        }
      } else {
        --z.envCounter;
      }
      break;
    case Pdzf::Env::Decay:
      // A sustainRate of 0 holds the level; a rate of 2 lowers it by one every second tick.
      if (z.sustainRate != 0 && --z.envCounter <= 0) {
        --z.envLevel;
        if (z.envLevel > -15) {
          z.envCounter = z.sustainRate;
          PdzfVolume(p);
        }
      }
      if (z.envLevel <= -15) off();
      break;
    case Pdzf::Env::Release:
      if (--z.envCounter <= 0) {
        --z.envLevel;
        if (z.envLevel > -15) {
          z.envCounter = z.releaseRate;
          PdzfVolume(p);
        } else {
          off();
        }
      }
      break;
  }
}

void Driver::PdzfPortamento(PartState& p) {
  Pdzf& z = p.pdzf;
  if (z.mode != 2) return;
  if (z.portaDelayCount > 1) {
    --z.portaDelayCount;
    return;
  }
  // Held at 1 so the delay is not counted again on later ticks.
  z.portaDelayCount = 1;
  if (z.portaSpeedCount > 1) {
    --z.portaSpeedCount;
    return;
  }
  z.portaSpeedCount = z.portaSpeed;
  if (z.portaRate == 0) return;
  z.portaOffset += z.portaRate;
  // Detune and LFO are left out, so the glide is compared with the plain pitch of the target note.
  const int64_t f = PdzfExtendedPitch(p, std::min(z.previousNote, 0x60), z.portaOffset);
  const int64_t target = PpzNotePitch(z.portaTarget);
  // Once the glide passes the target in its own direction, the target becomes the current note and
  // the offset returns to 0, which removes the overshoot.
  if ((z.portaRate > 0 && f > target) || (z.portaRate < 0 && f < target)) {
    z.porta = false;
    z.previousNote = z.portaTarget;
    z.portaOffset = 0;
  }
}

void Driver::PdzfLoopPoints(PartState& p, const uint8_t b[4]) {
  Pdzf& z = p.pdzf;
  if (z.mode == 0) return;
  const uint8_t rDepth = p.lfo[2].depth;
  // Depth of the R LFO selects the format: in mode 2 a nonzero depth means one 32-bit point per
  // call, otherwise the four bytes are two big-endian words.
  if (!(z.mode == 2 && rDepth != 0)) {
    int64_t start = b[0] * 256 + b[1], end = b[2] * 256 + b[3];
    // 0xFFFF means no point. A start at or beyond the end drops both: bytes 02 00 01 00 give 512
    // and 256, so no loop is set.
    if (start == 0xFFFF) start = -1;
    if (end == 0xFFFF) end = -1;
    if (start >= 0 && end >= 0 && start >= end) start = end = -1;
    z.loopStart = start;
    z.loopEnd = end;
    PpzLoop(z.channel, start, end);
  } else {
    const int64_t value = (int64_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    // Depth 1 sets the start and depth 2 the end, so a full loop takes two calls; the other point
    // keeps its last value.
    if (rDepth == 1) z.loopStart32 = value;
    if (rDepth == 2) z.loopEnd32 = value;
    PpzLoop(z.channel, z.loopStart32, z.loopEnd32);
  }
}

void Driver::PdzfRhythm(uint8_t bits) {
  if (comments_.pdzfMode != 2) return;
  for (int i = 0; i < 6; ++i) {
    // Needs the trigger bit and a pan of 0. Even bits use set 0 and odd bits set 1.
    if (!(bits & (1 << i)) || rhythm_.pan[static_cast<size_t>(i)] != 0) continue;
    const PdzfRhythmSet& set = pdzfRhythm_[static_cast<size_t>(i & 1)];
    if (!set.enabled) continue;
    const uint8_t level = rhythm_.level[static_cast<size_t>(i)];
    // Bit 4 of the level picks the voice and the low four bits are the volume: 0x1C plays voiceB
    // at 12.
    PpzPlay(6, (level & 0x10) ? set.voiceB : set.voiceA);
    PpzVolume(6, level & 0x0F);
    PpzPan(6, set.pan + 5);
    PpzPitch(6, PpzNotePitch(std::min<int>(set.note, 0x60)));
    ppzShadow_[6].note = set.note;
    // All drums share PPZ8 channel 6, so the lowest matching bit wins and the rest are ignored.
    return;
  }
}

}  // namespace hibiki::fmp
