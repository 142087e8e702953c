// SPDX-License-Identifier: GPL-3.0-or-later
// The FMP driver's core: loading, the tick, the sequence stage of every part,
// loops and repeats, the rhythm part, rendering, seeking and measuring.
#include "fmp/FmpDriver.h"

#include <algorithm>
#include <cstring>

#include "FmpTables.h"
#include "PartState.h"
#include "pc98pcm/Ppz8.h"
#include "ym2608/Ym2608.h"

namespace hibiki::fmp {
namespace {

// Turns a loaded song into chip writes, one Timer B tick at a time. Render and Advance use up
// sampleInTick_ and call Tick when it reaches zero; Tick lets SequenceStage read a part's bytes
// through ReadPart and then runs the output stage for the part's kind. Register writes here go
// through Write, which drops or alters them according to sound_ and seeking_. The parts share the
// loop bookkeeping and the working image data_, whose repeat counters change as the song plays, so
// Start has to restore both before a run from the top.
constexpr uint16_t kCountedParts = 0x07FF;
// A part reading this many bytes in one tick without a note or rest is ended:
// a loop without notes would otherwise spin for ever.
constexpr int kMaxBytesPerRead = 1 << 16;

}  // namespace

Driver::Driver()
    : chip_(std::make_unique<chips::Ym2608>()),
      ppz_(std::make_unique<chips::pc98pcm::Ppz8>(chips::Ym2608::kPc98Clock / 144)) {
  chip_->SetSsgClockDivider(4);
  // The rhythm slot is filled too, although that part runs from rhythm_, so that a Part number
  // indexes parts_ directly.
  for (int k = 0; k < kPartCount; ++k) parts_.push_back(std::make_unique<PartState>());
}

Driver::~Driver() = default;

bool Driver::Load(std::vector<uint8_t> song, std::string* error) {
  SongHeader header;
  // Parsing comes before Stop, so a refused file leaves the current song loaded and playing.
  if (!ParseHeader(song, &header, error)) return false;
  Stop();
  header_ = header;
  comments_ = ReadComments(song, header_);
  // The move comes last because the header and the comments are read from the argument.
  song_ = std::move(song);
  data_ = song_;
  // These addresses belong to the previous song's bank, so LoadPvi has to come after Load.
  pviVoices_.clear();
  return true;
}

bool Driver::LoadRhythmSounds(const std::string& folder) {
  return chip_->LoadRhythmSounds(folder).loaded == chips::Ym2608::kRhythmDrums;
}

void Driver::Write(uint16_t address, uint8_t value) {
  // Measuring runs with sound_ off, so that neither the chip nor the hook sees anything.
  if (!sound_) return;
  if (seeking_) {
    // While seeking the chip takes voices, volumes and pitches but no key-on.
    if (address == 0x28) value &= 0x0F;
    // The two key bits work in opposite ways: in 0x10 a clear bit 7 starts rhythm sounds, while in
    // 0x100 a set bit 7 starts ADPCM playback.
    if (address == 0x10 && !(value & 0x80)) return;
    if (address == 0x100 && (value & 0x80)) return;
  } else if (hook_) {
    // Reached only outside a seek, so the hook does not see the writes of a fast run.
    hook_(hookContext_, address, value);
  }
  chip_->Write(address, value);
}

void Driver::SetTempo(uint8_t tb) {
  // Setting both values ends any override made through SetTimerB.
  timerB_ = songTimerB_ = tb;
  Write(0x26, tb);
  // Register 0x27 holds the channel 3 mode in bit 6 beside the timer bits, so the mode has to be
  // repeated or the write would switch it off.
  Write(0x27, static_cast<uint8_t>((ch3Special_ ? 0x40 : 0) | 0x2A));
}

// Leaves songTimerB_ alone, which is how SeekMs recognises an override. The register itself is
// written by the next Tick.
void Driver::SetTimerB(int32_t value) { timerB_ = static_cast<uint8_t>(std::clamp(value, 0, 255)); }

void Driver::ResetState() {
  // Restores the repeat counters, which RepeatEnd and RepeatBreak change in place.
  data_ = song_;
  ssgMixer_ = 0x38;
  ch3Special_ = false;
  ch3Offset_.fill(0);
  ch3Keys_ = 0;
  ch3Algorithm_ = 0;
  // Bits 0 to 10 stand for FM1-6, SSG1-3, rhythm and ADPCM. The FMEX parts, bits 11 to 13, do not
  // count towards loops or the end of the song.
  loopPending_ = playingSet_ = kCountedParts;
  loopCount_ = 0;
  random_ = 0;
  ticks_ = 0;
  syncCount_ = lastSyncMs_ = 0;
  sampleInTick_ = 0;
  samplesPlayed_ = 0;
  seekBase_ = 0;
  songEnded_ = false;
  timerB_ = songTimerB_ = 0xCA;
  fadeLevel_ = 1 << 16;
  fadeStep_ = 0;
  pdzfRhythm_ = {};
  ppzShadow_ = {};
  // A quarter note: 96 ticks per whole give 24.
  const uint8_t defaultLength = static_cast<uint8_t>(header_.ticksPerWhole / 4);
  for (int k = 0; k < kPartCount; ++k) {
    PartState& p = *parts_[static_cast<size_t>(k)];
    p = PartState{};
    p.index = k;
    p.bit = static_cast<uint16_t>(1u << k);
    // An absent part starts at kNone, past the end of a song of at most kMaxSongBytes. Byte
    // answers 0x74 there, so the part ends at its first read.
    p.pos = header_.start[static_cast<size_t>(k)];
    p.loop = header_.loop[static_cast<size_t>(k)];
    p.defaultLength = defaultLength;
    if (k <= kFm6) {
      p.kind = Kind::Fm;
      p.channel = k;
      // The chip's key-on register numbers the channels 0, 1, 2, 4, 5, 6, leaving out 3.
      p.keyCode = static_cast<uint8_t>(k < 3 ? k : k + 1);
    } else if (k <= kSsg3) {
      p.kind = Kind::Ssg;
      p.channel = k - kSsg1;
    } else if (k == kAdpcm) {
      p.kind = Kind::Adpcm;
      p.gate = 0;
    } else if (k >= kFmex1) {
      p.kind = Kind::Fmex;
      // All three FMEX parts play on FM channel 3, whose index is 2.
      p.channel = 2;
      p.keyCode = 2;
      p.mask = 0xFF;
      // FMEX parts use PPZ8 channels 3 to 5 and SSG parts 0 to 2, so the two kinds do not collide.
      p.pdzf.channel = 3 + (k - kFmex1);
    }
    if (p.kind == Kind::Ssg) p.pdzf.channel = p.channel;
  }
  rhythm_ = Rhythm{};
  rhythm_.pos = header_.start[kRhythm];
  rhythm_.loop = header_.loop[kRhythm];
  rhythm_.defaultLength = defaultLength;
  // Together with the pan below this is 0xC0 | 0x1C = 0xDC, the value Start writes to 0x18-0x1D,
  // so the state and the chip agree.
  rhythm_.level.fill(0x1C);
  rhythm_.pan.fill(0xC0);
}

void Driver::Start() {
  if (!Loaded()) return;
  chip_->Reset();
  for (int ch = 0; ch < 8; ++ch) ppz_->Stop(ch);
  // Must come before the writes and mode checks below, which work on the fresh part states.
  ResetState();
  playing_ = true;
  // The order matters: 0x101 and 0x27 appear twice, and the later value is the one that stays.
  static constexpr std::pair<uint16_t, uint8_t> kInit[] = {
      {0x07, 0x38}, {0x29, 0x83},  {0x10, 0xBF},  {0x100, 0x21}, {0x101, 0x02}, {0x27, 0x30},
      {0x11, 0x3C}, {0x18, 0xDC},  {0x19, 0xDC},  {0x1A, 0xDC},  {0x1B, 0xDC},  {0x1C, 0xDC},
      {0x1D, 0xDC}, {0x10B, 0x80}, {0x101, 0xC2}, {0x26, 0xCA},  {0x27, 0x2A}};
  for (const auto& [reg, value] : kInit) Write(reg, value);
  for (int k = kSsg1; k <= kSsg3; ++k) SsgEvaluateModes(*parts_[static_cast<size_t>(k)]);
  for (int k = kFmex1; k <= kFmex3; ++k) PdzfEvaluate(*parts_[static_cast<size_t>(k)]);
}

void Driver::Stop() {
  playing_ = false;
  if (chip_) chip_->Reset();
  for (int ch = 0; ch < 8; ++ch) ppz_->Stop(ch);
}

void Driver::Tick() {
  if (!Loaded()) return;
  // Written on each tick, which is how an override from SetTimerB reaches the chip.
  Write(0x26, timerB_);
  Write(0x27, static_cast<uint8_t>((ch3Special_ ? 0x40 : 0) | 0x2A));
  for (int k = kFm1; k <= kFm6; ++k) {
    PartState& p = *parts_[static_cast<size_t>(k)];
    if (p.ended) continue;
    SequenceStage(p);
    FmOutput(p);
  }
  if (PartState& p = *parts_[kAdpcm]; !p.ended) {
    SequenceStage(p);
    AdpcmOutput(p);
  }
  for (int k = kSsg1; k <= kSsg3; ++k) {
    PartState& p = *parts_[static_cast<size_t>(k)];
    if (p.ended) continue;
    SequenceStage(p);
    SsgOutput(p);
    if (p.pdzf.mode == 2) PdzfFrequency(p);
    if (p.pdzf.mode != 0 && p.lfo[1].on) PdzfEnvelope(p);
  }
  for (int k = kFmex1; k <= kFmex3; ++k) {
    PartState& p = *parts_[static_cast<size_t>(k)];
    if (p.ended) continue;
    SequenceStage(p);
    // The part may have ended in the stage just run; it must then write nothing more to the
    // channel it shares.
    if (p.ended) continue;
    FmOutput(p);
    if (p.pdzf.mode == 2) PdzfFrequency(p);
    if (p.pdzf.mode != 0 && p.lfo[1].on) PdzfEnvelope(p);
  }
  if (!rhythm_.finished) RhythmStage();
  ++ticks_;
}

// --- Sequence stage -------------------------------------------------------

void Driver::SequenceStage(PartState& p) {
  // Command 70 puts a part in this state, and it stays there until a Release from another part
  // makes it Fresh. A Fresh part skips the countdown below and reads at once.
  if (p.state == ReadState::Waiting) return;
  if (p.state == ReadState::Running) {
    // A delayed key-on is prepared once keyDelay ticks have passed since the note was read.
    if (p.keyDelayCount != 0 && --p.keyDelayCount == 0) KeyOnPrepare(p);
    // gate is compared with the ticks left, before the decrement. With lc 24 and gate 4, the
    // key-off falls on the 21st tick after the note was read, and the next read on the 24th.
    if (!p.tie && !p.rest && p.lc != 0 && p.lc == p.gate) GateKeyOff(p);
    if (p.porta) PortamentoStep(p);
    if (p.pdzf.porta) PdzfPortamento(p);
    if (--p.lc > 0) return;
    if (!p.tie) {
      FullKeyOff(p);
      p.porta = false;
      p.pdzf.porta = false;
    } else {
      // A tie covers one note boundary. It becomes continuing, which tells ReadNote and
      // KeyOnPrepare that the previous note was not released.
      p.tie = p.slur = false;
      p.continuing = true;
    }
  }
  p.state = ReadState::Running;
  ReadPart(p);
}

void Driver::ReadPart(PartState& p) {
  const bool fm = p.kind == Kind::Fm || p.kind == Kind::Fmex;
  int ends = 0;
  for (int guard = 0; guard < kMaxBytesPerRead; ++guard) {
    // The position moves past the command byte first; RepeatEnd and RepeatBreak rely on this when
    // they step back by one.
    const uint8_t b = Byte(p.pos++);
    if (b <= 0x60) return ReadNote(p, b, Byte(p.pos++));
    if (b == 0x61) return ReadRest(p, Byte(p.pos++));
    // The same notes as 00-60, but without a length byte: B0 is note 30 at the default length.
    if (b >= 0x80 && b <= 0xE0) return ReadNote(p, static_cast<uint8_t>(b - 0x80), p.defaultLength);
    if (b == 0xE1) return ReadRest(p, p.defaultLength);
    if (b == 0x74) {
      // Two ends in one read: the loop holds no note and would spin.
      if (++ends > 1) p.loop = kNone;
      // True means that the position now stands at the loop pointer, so reading goes on within the
      // same tick.
      if (!EndOfPart(p)) return;
      continue;
    }
    // E2 and E3 are commands for FM parts only; elsewhere they count as invalid bytes.
    if (b < 0x80 || (fm && (b == 0xE2 || b == 0xE3))) {
      if (!Command(p, b)) return;
      continue;
    }
    p.pos = static_cast<uint32_t>(data_.size());  // invalid byte: the part stops at its next read
  }
  // The byte limit was reached. Dropping the loop pointer makes EndOfPart end the part instead of
  // sending it round again.
  p.loop = kNone;
  EndOfPart(p);
}

void Driver::ReadNote(PartState& p, uint8_t note, uint8_t length) {
  // The transposition is a byte that wraps, so FE means two semitones down: 30 + FE = 12E, kept as
  // 2E.
  const int n = (note + p.transpose) & 0xFF;
  // A length byte of 0 stands for 256 ticks.
  p.lc = length ? length : 256;
  p.rest = false;
  p.keyDelayCount = p.keyDelay;
  // Runs before continuing is cleared below, so without a key delay an SSG note after a tie keeps
  // its envelope running even when the pitch changes.
  if (p.keyDelay == 0) KeyOnPrepare(p);
  // A tied note of the same pitch simply goes on; another pitch counts as a new note, and a slur
  // releases the old one first.
  if (!p.continuing || n != p.previous) {
    p.newNote = true;
    p.continuing = false;
    if (p.slur) FullKeyOff(p);
  }
  p.previous = n;
  p.pdzf.previousNote = n;
}

void Driver::ReadRest(PartState& p, uint8_t length) {
  p.lc = length ? length : 256;
  // With the tie gone, the end of the rest takes the normal key-off path; the rest flag keeps the
  // gate test from firing meanwhile.
  p.tie = false;
  p.porta = false;
  p.pdzf.porta = false;
  p.continuing = false;
  p.rest = true;
  FullKeyOff(p);
}

void Driver::KeyOnPrepare(PartState& p) {
  // With this flag the gate comes from a fraction in eighths of the ticks left. From 16 ticks up
  // the division comes first: with fraction 6, length 12 sounds for 12 * 6 / 8 = 9 ticks (gate 3),
  // but length 20 for 20 / 8 * 6 = 12 (gate 8).
  if (header_.flags & 0x01) {
    const int l = p.lc & 0xFF;
    const int sounding = (l < 16 ? l * p.gateFraction / 8 : (l / 8) * p.gateFraction) & 0xFF;
    p.gate = static_cast<uint8_t>(p.lc - sounding);
  }
  p.keyOnPending = true;
  // After a tie the envelope must not restart, and in PPZ mode the sound does not come from the
  // SSG envelope.
  if (p.kind == Kind::Ssg && !p.continuing && !p.ppzMode) {
    p.releasing = false;
    SsgEnvelopeReset(p);
  }
}

void Driver::FullKeyOff(PartState& p) {
  p.continuing = false;
  // An ADPCM sample is not cut here and stays marked as sounding; GateKeyOff is what writes its
  // stop.
  p.sounding = p.kind == Kind::Adpcm && p.sounding;
  switch (p.kind) {
    case Kind::Adpcm: break;
    case Kind::Fm:
    case Kind::Fmex: FmKeyOff(p); break;
    case Kind::Ssg:
      p.lastLevel = -1;
      // Without a value in env[5] the level drops to 0 at once; otherwise it is kept and the part
      // enters its release.
      if (p.env[5] == 0) p.level = 0;
      p.releasing = true;
      p.envRunning = false;
      break;
  }
  if (p.pdzf.mode != 0) PdzfKeyOff(p);
}

void Driver::GateKeyOff(PartState& p) {
  if (p.kind == Kind::Adpcm) {
    // Stops playback and then resets the ADPCM unit.
    Write(0x100, 0x00);
    Write(0x100, 0x01);
    // Index 7 is PPZ8 channel 8, the one used for the ADPCM part.
    if (adpcmPpz8_) PpzStop(7);
    p.sounding = false;
  } else if (p.kind == Kind::Ssg && p.ppzMode) {
    PpzVolume(p.channel, 0);
  }
  FullKeyOff(p);
}

// The end command: counts a loop when every counted part has passed its end,
// then either continues at the loop pointer (true) or ends the part.
bool Driver::PartEnd(uint16_t bit, uint16_t loop, uint32_t* pos) {
  const bool counted = (bit & kCountedParts) != 0;
  // A part counts once per round, however often its own short loop comes by, because its bit is
  // already clear the second time.
  if (counted && (loopPending_ & bit)) {
    loopPending_ = static_cast<uint16_t>(loopPending_ & ~bit);
    if (loopPending_ == 0) {
      // Stops at 254, since 255 is reserved for a song that has ended.
      if (loopCount_ < kEndedLoopCount - 1) ++loopCount_;
      // The next round waits only for parts that still play, so an ended part cannot hold up the
      // count.
      loopPending_ = playingSet_;
    }
  }
  if (loop != kNone) {
    *pos = loop;
    return true;
  }
  if (counted) {
    // Cleared a second time because the refill above may just have set this bit again.
    loopPending_ = static_cast<uint16_t>(loopPending_ & ~bit);
    playingSet_ = static_cast<uint16_t>(playingSet_ & ~bit);
    if (playingSet_ == 0) {
      // Playback is not cut off here: Render and Advance finish the samples of this tick and stop
      // at the next tick boundary.
      songEnded_ = true;
      loopCount_ = kEndedLoopCount;
    }
  }
  return false;
}

bool Driver::EndOfPart(PartState& p) {
  if (PartEnd(p.bit, p.loop, &p.pos)) return true;
  p.ended = true;
  // A value above 0x60 means no note; View and command 75 test for it before they look up a
  // frequency.
  p.previous = 0x61;
  if (p.kind == Kind::Ssg) p.level = 0;
  FullKeyOff(p);
  return false;
}

// Repeat end at pos - 1: 64 C Dlo Dhi R. False when the loop leaves the song.
bool Driver::RepeatEnd(uint32_t* pos) {
  const uint32_t q = *pos - 1;
  if (size_t{q} + 4 >= data_.size()) {
    *pos = static_cast<uint32_t>(data_.size());
    return false;
  }
  const int64_t back = data_[q + 2] | (data_[q + 3] << 8);
  // C counts down inside the working image. With C = 2 the first pass leaves 1 and jumps back, and
  // the second reaches 0 and goes on, so the body plays twice. A C of 0 wraps to 255 and gives 256
  // passes.
  if (--data_[q + 1] != 0) {
    // The distance is taken back from the R byte. Signed 64-bit arithmetic catches a target before
    // the song, which is sent to the end of the data, where Byte reads as an end command.
    const int64_t to = int64_t{q} + 4 - back;
    *pos = to >= 0 && to < static_cast<int64_t>(data_.size()) ? static_cast<uint32_t>(to)
                                                              : static_cast<uint32_t>(data_.size());
  } else {
    // Reloaded from R, so that the repeat works again when an outer loop returns to it.
    data_[q + 1] = data_[q + 4];
    *pos = q + 5;
  }
  return true;
}

// Repeat break at pos - 1: 65 Dlo Dhi; leaves the loop on its last pass.
bool Driver::RepeatBreak(uint32_t* pos) {
  const uint32_t r = *pos - 1;
  // The target is the byte after the repeat end, which puts that command's C at end - 4 and its R
  // at end - 1.
  const int64_t end = int64_t{r} + 3 + (Byte(r + 1) | (Byte(r + 2) << 8));
  if (end - 4 < 0 || end >= static_cast<int64_t>(data_.size())) {
    *pos = static_cast<uint32_t>(data_.size());
    return false;
  }
  const auto e = static_cast<uint32_t>(end);
  // A count of 1 marks the last pass. Leaving here skips RepeatEnd, so the counter has to be
  // reloaded in its place.
  if (data_[e - 4] == 1) {
    data_[e - 4] = data_[e - 1];
    *pos = e;
  } else {
    *pos = r + 3;
  }
  return true;
}

// Bit 7 picks the group: below 80, bits 0-2 are FM1-3 and bits 3-5 SSG1-3; from 80 up, bits 0-2
// are FM4-6, bit 3 ADPCM and bit 4 rhythm. So 85 releases FM4 and FM6.
void Driver::Release(uint8_t m) {
  auto release = [&](int k) {
    PartState& p = *parts_[static_cast<size_t>(k)];
    // A part that is already running keeps its note. A released part that comes later in Tick's
    // order resumes within the same tick.
    if (p.state != ReadState::Running) p.state = ReadState::Fresh;
  };
  if (m < 0x80) {
    for (int i = 0; i < 3; ++i)
      if (m & (1 << i)) release(kFm1 + i);
    for (int i = 0; i < 3; ++i)
      if (m & (8 << i)) release(kSsg1 + i);
  } else {
    for (int i = 0; i < 3; ++i)
      if (m & (1 << i)) release(kFm1 + 3 + i);
    if (m & 0x08) release(kAdpcm);
    // With running off, RhythmStage skips its countdown and reads at its next call.
    if (m & 0x10) rhythm_.running = false;
  }
}

// --- Rhythm ----------------------------------------------------------------

void Driver::RhythmStage() {
  Rhythm& r = rhythm_;
  if (r.running && --r.counter > 0) return;
  r.running = true;
  int ends = 0;
  for (int guard = 0; guard < kMaxBytesPerRead; ++guard) {
    // Past the end of the song the rhythm part reads its own end command.
    const uint8_t b = r.pos < data_.size() ? data_[r.pos] : 0x93;
    ++r.pos;
    if (b < 0x80) {
      // Bit 6 selects the default length and the low six bits are the drums: 09 0C and 49 key the
      // same two drums, the first for 12 ticks.
      const uint8_t length = b < 0x40 ? Byte(r.pos++) : r.defaultLength;
      const uint8_t keys = b & 0x3F;
      if (keys != 0) {
        if (!masks_[kRhythm]) Write(0x10, keys);
        PdzfRhythm(keys);
      }
      // As with notes, a length of 0 stands for 256 ticks.
      r.counter = length ? length : 256;
      return;
    }
    if (b == 0x93) {
      // A second end in one call means that the loop holds no event, so its pointer is dropped to
      // keep it from spinning.
      uint16_t loop = ++ends > 1 ? kNone : r.loop;
      if (!PartEnd(static_cast<uint16_t>(1u << kRhythm), loop, &r.pos)) {
        r.finished = true;
        return;
      }
      continue;
    }
    RhythmCommand(b);
  }
  r.finished = true;
  PartEnd(static_cast<uint16_t>(1u << kRhythm), kNone, &r.pos);
}

void Driver::RhythmCommand(uint8_t b) {
  Rhythm& r = rhythm_;
  // The low three bits choose one of six drums. Numbers 6 and 7 change nothing, but an operand is
  // still consumed so that reading stays in step. The end command 93 does not arrive here, as
  // RhythmStage handles it.
  const int i = b & 7;
  auto writeLevel = [&] {
    if (i < 6)
      Write(static_cast<uint16_t>(0x18 + i), static_cast<uint8_t>(r.pan[i] | (r.level[i] & 0x1F)));
  };
  if (b <= 0x87) {
    const uint8_t v = Byte(r.pos++);
    if (i < 6) {
      r.level[i] = v;
      writeLevel();
    }
  } else if (b <= 0x8F) {
    if (i < 6) {
      r.level[i] = static_cast<uint8_t>(std::min(r.level[i] + 1, 31));
      writeLevel();
    }
  } else if (b == 0x90) {
    r.defaultLength = Byte(r.pos++);
  } else if (b == 0x91) {
    RepeatEnd(&r.pos);
  } else if (b == 0x92) {
    RepeatBreak(&r.pos);
  } else if (b == 0x94 || b == 0x95) {
    r.totalLevel = static_cast<uint8_t>(b == 0x94 ? std::min(r.totalLevel + 1, 63)
                                                  : std::max(r.totalLevel - 1, 0));
    Write(0x11, r.totalLevel);
  } else if (b == 0x96 || b == 0x97) {
    ++r.pos;
  } else if (b <= 0x9F) {
    if (i < 6) {
      r.level[i] = static_cast<uint8_t>(std::max((r.level[i] & 0x1F) - 1, 0));
      writeLevel();
    }
  } else if (b <= 0xBF) {
    if (i < 6) {
      // Moves bits 3 and 4 up to the register's pan bits 6 and 7: B8 gives C0 (both sides), A8
      // gives 40 (right).
      r.pan[i] = static_cast<uint8_t>((b & 0x18) * 8);
      writeLevel();
    }
  } else {
    r.totalLevel = b & 0x3F;
    Write(0x11, r.totalLevel);
  }
}

// --- Commands (FM, SSG, ADPCM) --------------------------------------------

bool Driver::Command(PartState& p, uint8_t b) {
  const bool fm = p.kind == Kind::Fm || p.kind == Kind::Fmex;
  const bool ssg = p.kind == Kind::Ssg, adpcm = p.kind == Kind::Adpcm;
  // Each case must consume exactly the operands its part kind has, even unused ones, or the next
  // operand would be run as a command.
  auto next = [&] { return Byte(p.pos++); };
  auto signedNext = [&] { return static_cast<int8_t>(Byte(p.pos++)); };
  switch (b) {
    case 0x62: SetTempo(next()); break;
    case 0x63:
      if (fm) {
        p.volume = p.volumeWork = next();
        FmVolumeRewrite(p);
      } else if (ssg) {
        const uint8_t a = next();
        if (a >= 0x80) {
          // The mixer register is shared by the three SSG parts, so the first byte masks and the
          // second sets bits: 38 with F6 01 becomes 31, and the bits of the other parts survive.
          ssgMixer_ = static_cast<uint8_t>((ssgMixer_ & a) | next());
          SsgEvaluateModes(p);
          Write(0x07, ssgMixer_);
        } else {
          p.pos += 3;
        }
      } else {
        AdpcmLevel(p, next());
      }
      break;
    case 0x64: RepeatEnd(&p.pos); break;
    case 0x65: RepeatBreak(&p.pos); break;
    case 0x66:
      p.tie = true;
      p.slur = false;
      break;
    case 0x67:
      // The same operand is either a fraction, from which KeyOnPrepare works out a gate for each
      // note, or the gate itself in ticks.
      if (header_.flags & 0x01)
        p.gateFraction = next();
      else
        p.gate = next();
      break;
    case 0x68: {
      if (adpcm) {
        ++p.pos;
        break;
      }
      int n = (next() + p.transpose) & 0xFF;
      if (n > 0x60) n = 0;
      const uint8_t delay = next(), speed = next();
      const int8_t rate = signedNext();
      p.portaNote = n;
      // The SSG base is shifted down once per octave: note 36 uses its base >> 3.
      p.portaTarget = fm ? FmFreq(n) : (SsgBase(p, n) >> (n / 12));
      p.portaDelay = p.portaDelayCount = delay;
      p.portaSpeed = p.portaSpeedCount = speed;
      // An SSG tone period gets smaller as the pitch rises, so the rate changes sign.
      p.portaRate = ssg ? -rate : rate;
      p.porta = true;
      p.pdzf.porta = p.pdzf.mode != 0;
      p.pdzf.portaTarget = n;
      p.pdzf.portaDelay = p.pdzf.portaDelayCount = delay;
      p.pdzf.portaSpeed = p.pdzf.portaSpeedCount = speed;
      p.pdzf.portaRate = rate;
      p.pdzf.portaOffset = 0;
      break;
    }
    case 0x69: {
      const uint8_t a = next();
      if (fm) {
        // FM volume is an attenuation, so 7F, used for operands above 15, is the quietest.
        p.volume = p.volumeWork = a <= 15 ? tables::kFmVolume[a] : 0x7F;
        FmVolumeRewrite(p);
      } else if (ssg) {
        // v runs from 1 to 16. An operand of FF wraps to 0 and is lifted to 1.
        p.v = (a + 1) & 0xFF;
        if (p.v == 0) p.v = 1;
        SsgCeiling(p);
      }
      break;
    }
    case 0x6A:
    case 0x6B: {
      const bool down = b == 0x6A;
      if (fm) {
        const int r = down ? -3 : 3;
        // Adding to the attenuation makes the part quieter. Bit 7 reveals that the range was left:
        // 7E + 3 = 81 becomes 7F, and 01 - 3 = FE becomes 0.
        int v = (p.volume - r) & 0xFF;
        if (v & 0x80) v = r < 0 ? 0x7F : 0;
        p.volume = p.volumeWork = static_cast<uint8_t>(v);
        FmVolumeRewrite(p);
      } else if (ssg) {
        if (down && p.v > 1) --p.v;
        if (!down && p.v < 16) ++p.v;
        SsgCeiling(p);
      } else {
        AdpcmLevel(p, p.adpcmLevel + (down ? -3 : 3));
      }
      break;
    }
    case 0x6C: p.keyDelay = next(); break;
    case 0x6D: p.detune = signedNext(); break;
    case 0x6E: {
      const uint8_t reg = next(), value = next();
      // FM4-6 are reached through the chip's second register bank, at 0x100.
      const bool second = p.kind == Kind::Fm && p.channel >= 3;
      Write(static_cast<uint16_t>((second ? 0x100 : 0) + reg), value);
      break;
    }
    case 0x6F: Release(next()); break;
    case 0x70: p.state = ReadState::Waiting; return false;
    case 0x71:
      if (fm) {
        FmVoice(p, next());
      } else if (ssg) {
        ++p.pos;
        p.env = p.envStored;
      } else {
        const uint8_t t = next();
        // Voices below 80 come from the song's own table of 6-byte entries, the others from the
        // PVI bank. If the entry does not exist, the previous addresses stay in use.
        if (t < 0x80) {
          const uint32_t entry = uint32_t{header_.adpcmTable} + 6u * t;
          if (header_.adpcmTable != kNone && size_t{entry} + 6 <= data_.size()) {
            p.adpcmStart = Word(entry);
            p.adpcmEnd = Word(entry + 2);
            p.adpcmDelta = Word(entry + 4);
          }
        } else if (size_t{t} - 0x80 < pviVoices_.size()) {
          p.adpcmStart = pviVoices_[t - 0x80u].first;
          p.adpcmEnd = pviVoices_[t - 0x80u].second;
          p.adpcmDelta = pviDeltaN_;
        }
        p.voice = t;
      }
      break;
    case 0x72: p.defaultLength = next(); break;
    case 0x73:
      if (fm) {
        const int8_t r = signedNext();
        int v = (p.volume - r) & 0xFF;
        if (v & 0x80) v = r < 0 ? 0x7F : 0;
        p.volume = p.volumeWork = static_cast<uint8_t>(v);
        FmVolumeRewrite(p);
      } else if (ssg) {
        const uint8_t n = next();
        // A value of 80 or more is consumed without effect.
        if (n < 0x80) Write(0x06, n);
      } else {
        AdpcmLevel(p, p.adpcmLevel + signedNext());
      }
      break;
    case 0x75: {
      const uint8_t x = next();
      // With bit 7 set, bit 6 is the new state and the low six bits select what it applies to: E0
      // switches lfo[0] on and A0 switches it off.
      if (x >= 0x80) {
        const bool on = x & 0x40;
        const uint8_t sel = x & 0x3F;
        if (sel & 0x01) p.ampEcho = on;
        if (sel & 0x02) p.tlOn = on;
        if (sel & 0x04) p.ampOn = on;
        if (sel & 0x08) p.lfo[2].on = on;
        if (sel & 0x10) p.lfo[1].on = on;
        if (sel & 0x20) p.lfo[0].on = on;
        if (on && (sel & 0x01)) p.ampOn = false;
        // Puts the pitch back on the plain note, so that the last LFO offset does not stay behind.
        if (!on && !adpcm && p.previous <= 0x60) {
          p.pdzf.lfoOffset = 0;
          p.base = fm ? FmFreq(p.previous) : (ssg ? SsgBase(p, p.previous) : p.base);
          p.lastFreq = -1;
        }
      } else {
        // Only with bits 5 and 6 both set do four signed offsets follow.
        if ((x & 0x60) == 0x60)
          for (int op = 0; op < 4; ++op) ch3Offset_[static_cast<size_t>(op)] = signedNext();
        if (fm) FmChannel3Mode((x & 0x40) != 0);
      }
      break;
    }
    case 0x76:
    case 0x77:
    case 0x78: {
      const int which = b - 0x76;
      const uint8_t dl = next(), sp = next();
      const int8_t r = signedNext();
      const uint8_t dp = next(), w = next();
      PitchLfo& l = p.lfo[static_cast<size_t>(which)];
      l.on = true;
      l.delay = dl;
      l.speed = sp;
      l.depth = dp;
      l.wave = w;
      l.rate = w == 6 ? static_cast<uint8_t>(r) * dp : r;
      l.randomOffset = 0;
      p.lfoChanged = true;
      LfoInit(p, false);
      // The second and third LFO commands also carry PDZF settings in the same operands: envelope
      // values in the second, voice and pan in the third.
      if (which == 1) {
        p.pdzf.releaseRate = static_cast<uint8_t>(dl - 2);
        p.pdzf.sustainRate = sp;
        p.pdzf.decayDepth = r;
        p.pdzf.attackHold = dp;
      } else if (which == 2 && p.pdzf.mode != 0) {
        if (!(p.pdzf.mode == 2 && dp != 0)) {
          p.pdzf.voice = sp;
          const uint8_t pan = static_cast<uint8_t>(dl - 2);
          // In mode 2 the delay operand holds the pan: 7 gives 5 - 5 = 0. Operands 0 and 1 wrap
          // above 9 and leave the pan as it was.
          if (p.pdzf.mode == 2 && dl != 2) {
            if (pan < 10) p.pdzf.pan = pan - 5;
          } else {
            p.pdzf.pan = std::clamp<int>(r, -4, 4);
          }
        }
      }
      break;
    }
    case 0x79: {
      if (ssg) {
        for (int i = 0; i < 6; ++i) p.envStored[static_cast<size_t>(i)] = next();
        p.env = p.envStored;
        SsgEvaluateModes(p);
        const uint8_t loop[4] = {p.envStored[2], p.envStored[3], p.envStored[4], p.envStored[5]};
        PdzfLoopPoints(p, loop);
      } else if (fm) {
        uint8_t bytes[4];
        for (uint8_t& x : bytes) x = next();
        p.ampDelay = p.ampDelayCount = bytes[0];
        p.ampSpeed = p.ampSpeedCount = bytes[1];
        p.ampRate = p.ampRateDefined = static_cast<int8_t>(bytes[2]);
        p.ampDepth = p.ampDepthCount = bytes[3];
        p.ampOn = true;
        p.ampEcho = false;
        PdzfLoopPoints(p, bytes);
      } else {
        p.pos += 4;
      }
      break;
    }
    case 0x7A: p.tie = p.slur = true; break;
    case 0x7B: {
      const int8_t t = signedNext();
      // Transpositions add up, and an operand of 0 clears them.
      p.transpose = t != 0 ? static_cast<uint8_t>(p.transpose + t) : 0;
      break;
    }
    case 0x7C:
      if (fm) {
        FmCommand7C(p);
      } else if (ssg) {
        p.tone = next();
        const uint32_t entry = uint32_t{header_.ssgTable} + 6u * p.tone;
        // An entry outside the song leaves the stored envelope as it was.
        if (header_.ssgTable != kNone && size_t{entry} + 6 <= data_.size())
          for (int i = 0; i < 6; ++i)
            p.envStored[static_cast<size_t>(i)] = data_[entry + static_cast<uint32_t>(i)];
        SsgEvaluateModes(p);
        const uint8_t loop[4] = {p.envStored[2], p.envStored[3], p.envStored[4], p.envStored[5]};
        PdzfLoopPoints(p, loop);
        p.env = p.envStored;
      } else {
        p.adpcmPan = next() & 0xC0;
        Write(0x101, static_cast<uint8_t>(p.adpcmPan | 0x02));
      }
      break;
    case 0x7D:
      ++p.pos;
      ++syncCount_;
      lastSyncMs_ = PositionMs();
      break;
    case 0x7E:
      // Adds to the detune, where 6D sets it; the second operand follows only a first operand of
      // 0.
      if (next() == 0) p.detune += signedNext();
      break;
    case 0x7F: {
      const uint8_t i = next(), d = next();
      if (i < 3)
        p.lfo[i].delay = d;
      else if (i == 3)
        p.ampDelay = d;
      break;
    }
    case 0xE2:
    case 0xE3: {
      const int8_t v = signedNext();
      const uint8_t m = next();
      for (size_t k = 0; k < 4; ++k) {
        if (!(m & (1u << k))) continue;
        if (b == 0xE2) {
          p.opOffset[k] = v;
        } else {
          // A sum above 127 is brought to the end the change was heading for: 120 + 20 gives 127,
          // and 10 - 20 gives 0.
          const int sum = (p.opOffset[k] + v) & 0xFF;
          p.opOffset[k] = static_cast<int8_t>(sum > 127 ? (v < 0 ? 0 : 127) : sum);
        }
      }
      FmFullRewrite(p, false);
      break;
    }
    default: break;
  }
  return true;
}

// --- Rendering, seeking, measuring ----------------------------------------

void Driver::Advance(bool sound, int64_t samples) {
  // Runs the song as Render does, but makes no audio. What is left of the last tick stays in
  // sampleInTick_, so a following Render goes on from the middle of it.
  const bool wasSound = sound_;
  sound_ = sound;
  while (samples > 0 && playing_) {
    if (sampleInTick_ == 0) {
      if (songEnded_) {
        playing_ = false;
        break;
      }
      Tick();
      sampleInTick_ = SamplesPerTick();
    }
    const int64_t step = std::min(samples, sampleInTick_);
    sampleInTick_ -= step;
    samples -= step;
  }
  sound_ = wasSound;
}

void Driver::Render(int16_t* stereo, size_t frames) {
  // Frames that are never reached, because the song stops or none is loaded, stay silent.
  std::memset(stereo, 0, frames * 4);
  if (!Loaded()) return;
  size_t done = 0;
  while (done < frames && playing_) {
    if (sampleInTick_ == 0) {
      if (songEnded_) {
        playing_ = false;
        break;
      }
      Tick();
      // Taken after the tick, so a tempo command in it sets its own length. Timer B at CA gives
      // (256 - 202) * 16 = 864 frames, about 15.6 ms.
      sampleInTick_ = SamplesPerTick();
    }
    // A chunk never crosses a tick boundary, so register writes land on their exact frame.
    const size_t chunk =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(frames - done), sampleInTick_));
    int16_t* out = stereo + done * 2;
    chip_->Render(out, chunk);
    mix_.assign(chunk * 2, 0);
    ppz_->Mix(mix_.data(), chunk);
    const int64_t ppzGain = ppzGain_;
    if (fadeStep_ == 0) {
      for (size_t i = 0; i < chunk * 2; ++i)
        out[i] = static_cast<int16_t>(
            std::clamp<int64_t>(out[i] + (mix_[i] * ppzGain >> 16), -32768, 32767));
    } else {
      for (size_t i = 0; i < chunk; ++i) {
        for (size_t s = 0; s < 2; ++s) {
          // The fade scales the sum of both sources before the clamp, with 1 << 16 as full level.
          const int64_t v = (out[i * 2 + s] + (mix_[i * 2 + s] * ppzGain >> 16)) * fadeLevel_ >> 16;
          out[i * 2 + s] = static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
        }
        fadeLevel_ = std::max<int64_t>(0, fadeLevel_ - fadeStep_);
      }
    }
    sampleInTick_ -= static_cast<int64_t>(chunk);
    samplesPlayed_ += static_cast<int64_t>(chunk);
    done += chunk;
    if (fadeStep_ != 0 && fadeLevel_ == 0) playing_ = false;
  }
}

void Driver::Fadeout(int32_t durationMs) {
  // A fade already under way is not restarted.
  if (fadeStep_ != 0 || !playing_) return;
  const int64_t frames = std::max<int64_t>(1, int64_t{std::max(durationMs, 1)} * kRate / 1000);
  fadeStep_ = std::max<int64_t>(1, (int64_t{1} << 16) / frames);
}

int32_t Driver::PositionMs() const {
  return static_cast<int32_t>((seekBase_ + samplesPlayed_) * 1000 / kRate);
}

void Driver::SeekMs(int32_t ms) {
  if (!Loaded()) return;
  // Start resets the fade and the tempo, so both are saved here and put back after the run.
  const int64_t fade = fadeLevel_, step = fadeStep_;
  const int32_t override = timerB_ != songTimerB_ ? timerB_ : -1;
  Start();
  const int64_t target = int64_t{std::max(ms, 0)} * kRate / 1000;
  seeking_ = true;
  Advance(true, target);
  seeking_ = false;
  seekBase_ = target;
  samplesPlayed_ = 0;
  // Restored only now, so the run to the target used the song's own tempo.
  if (override >= 0) timerB_ = static_cast<uint8_t>(override);
  if (step != 0) {
    fadeLevel_ = fade;
    fadeStep_ = step;
  }
}

void Driver::SeekTicks(int32_t ticks) {
  if (!Loaded()) return;
  Start();
  seeking_ = true;
  int64_t samples = 0;
  // No part of a tick is left over, so the next Render begins with a new one.
  for (int32_t t = 0; t < ticks && playing_ && !songEnded_; ++t) {
    Tick();
    samples += SamplesPerTick();
  }
  seeking_ = false;
  seekBase_ = samples;
  samplesPlayed_ = 0;
}

bool Driver::Measure(int loops, int32_t* ticks, int32_t* ms, int32_t tickLimit) const {
  if (!Loaded()) return false;
  // A separate driver does the run, so the playing song is not disturbed; with sound_ off its own
  // chips receive no register writes.
  Driver probe;
  probe.header_ = header_;
  probe.comments_ = comments_;
  probe.song_ = song_;
  probe.pviVoices_ = pviVoices_;
  probe.sound_ = false;
  probe.Start();
  int64_t samples = 0;
  int32_t count = 0;
  while (count < tickLimit) {
    probe.Tick();
    ++count;
    samples += probe.SamplesPerTick();
    // Tested after the tick, whose samples are therefore included. The results are written only on
    // success.
    if (probe.songEnded_ || probe.loopCount_ >= loops) {
      *ticks = count;
      *ms = static_cast<int32_t>(samples * 1000 / kRate);
      return true;
    }
  }
  return false;
}

bool Driver::MeasureLength(int32_t* lengthMs, int32_t* loopMs, int32_t tickLimit) const {
  int32_t ticks1 = 0, ms1 = 0, ticks2 = 0, ms2 = 0;
  if (!Measure(1, &ticks1, &ms1, tickLimit)) return false;
  // The loop is the difference of two runs: 60000 ms and 110000 ms mean a loop of 50000 ms. A song
  // that ends stops both runs at the same tick, which gives 0.
  if (!Measure(2, &ticks2, &ms2, tickLimit)) return false;
  *lengthMs = ms1;
  *loopMs = ms2 - ms1;
  return true;
}

void Driver::SetMask(int part, bool masked) {
  if (part < 0 || part >= kPartCount) return;
  masks_[static_cast<size_t>(part)] = masked;
  // The flag is kept even while stopped. Masking during playback must also silence what already
  // sounds; unmasking needs no action here.
  if (!masked || !playing_) return;
  PartState& p = *parts_[static_cast<size_t>(part)];
  if (p.kind == Kind::Fm || p.kind == Kind::Fmex) FmKeyOff(p);
  if (p.kind == Kind::Adpcm) {
    Write(0x100, 0x01);
    PpzStop(7);
  }
  if (p.kind == Kind::Ssg) {
    Write(static_cast<uint16_t>(0x08 + p.channel), 0);
    if (p.ppzMode) PpzStop(p.channel);
  }
  if (p.pdzf.mode != 0) PpzStop(p.pdzf.channel);
}

void Driver::SetPpzMask(int channel, bool masked) {
  if (channel < 0 || channel >= 8) return;
  ppzMasks_[static_cast<size_t>(channel)] = masked;
  if (masked) ppz_->Stop(channel);
}

void Driver::SetVolumeDown(int fm, int ssg, int rhythm, int adpcm, int ppz) {
  volumeDown_ = {fm, ssg, rhythm, adpcm, ppz};
  chips::Ym2608::PartLevels levels;
  // The arguments count steps of 0.375 dB, so 16 lowers a group by 6 dB.
  levels.fmDb = -std::clamp(fm, 0, 255) * 0.375;
  levels.ssgDb = -std::clamp(ssg, 0, 255) * 0.375;
  levels.rhythmDb = -std::clamp(rhythm, 0, 255) * 0.375;
  levels.adpcmDb = -std::clamp(adpcm, 0, 255) * 0.375;
  chip_->SetPartLevels(levels);
  // PPZ8: the same 0.375 dB steps, as a gain on its mix.
  double gain = 65536.0;
  for (int i = 0; i < std::clamp(ppz, 0, 255); ++i) gain *= 0.957603;  // 10^(-0.375/20)
  ppzGain_ = static_cast<int64_t>(gain);
}

void Driver::SetPpzInterpolation(bool on) {
  ppz_->SetInterpolation(on ? chips::pcm::Interpolation::Linear
                            : chips::pcm::Interpolation::Nearest);
}

PartView Driver::View(int part) const {
  PartView v;
  if (part < 0 || part >= kPartCount || !Loaded()) return v;
  if (part == kRhythm) {
    v.inUse = playing_ && !rhythm_.finished;
    v.position = rhythm_.pos;
    v.volume = rhythm_.totalLevel * 2;
    return v;
  }
  const PartState& p = *parts_[static_cast<size_t>(part)];
  v.inUse = playing_ && !p.ended;
  v.position = p.pos;
  v.sounding = v.inUse && p.sounding;
  // An ended part or a rest holds a previous value that may be no note, hence the limit of 0x60.
  v.note = v.sounding && p.previous <= 0x60 ? p.previous : -1;
  v.detune = p.detune;
  v.voice = p.voice;
  switch (p.kind) {
    case Kind::Fm:
    case Kind::Fmex:
      // Turns the attenuation into loudness: 0 becomes 127.
      v.volume = 127 - std::min<int>(p.volume, 127);
      v.pan = p.pan & 0xC0;
      v.frequency = p.lastFreq;
      v.frequency2 = p.base & 0xFFFF;
      v.pitchOffset = p.previous > 0x60 ? 0 : (p.base - FmFreq(p.previous));
      break;
    case Kind::Ssg:
      // v from 1 to 16 maps to 0 to 120.
      v.volume = (p.v - 1) * 8;
      v.pan = 0xC0;
      v.frequency = p.lastFreq;
      v.frequency2 = p.base;
      v.voice = p.tone;
      break;
    case Kind::Adpcm:
      v.volume = p.adpcmLevel / 2;
      v.pan = p.adpcmPan;
      v.frequency = p.adpcmDelta;
      v.frequency2 = p.adpcmStart;
      break;
  }
  return v;
}

PartView Driver::PpzView(int channel) const {
  PartView v;
  if (channel < 0 || channel >= 8) return v;
  const PpzShadow& s = ppzShadow_[static_cast<size_t>(channel)];
  v.inUse = playing_;
  // The shadow holds what was asked for; a sample that has run out is known only to the PPZ8
  // itself.
  v.sounding = playing_ && s.playing && ppz_->Playing(channel);
  v.note = v.sounding ? s.note : -1;
  v.voice = std::max(s.voice, 0);
  v.volume = s.volume * 8;
  // Pan 5 is the centre, with lower values to the left and higher ones to the right.
  v.pan = s.pan < 5 ? 0x80 : s.pan > 5 ? 0x40 : 0xC0;
  return v;
}

}  // namespace hibiki::fmp
