// SPDX-License-Identifier: GPL-3.0-or-later
// The PMD sequencer: every part reads its commands on Timer B ticks and drives
// the YM2608 (FM, SSG, rhythm, ADPCM) and the PCM add-ons.
#include "pmd/PmdDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pc98pcm/P86Player.h"
#include "pc98pcm/PcmBanks.h"
#include "pc98pcm/PpsPlayer.h"
#include "pc98pcm/Ppz8.h"
#include "ym2608/Ym2608.h"

namespace hibiki::pmd {
namespace {

// F-numbers of the twelve semitones within one block. The octave goes into the block bits, so
// UpdatePitch keeps results between 0x26A and twice that, the span this table covers.
constexpr uint16_t kFnum[12] = {0x026a, 0x028f, 0x02b6, 0x02df, 0x030b, 0x0339,
                                0x036a, 0x039e, 0x03d5, 0x0410, 0x044e, 0x048f};
// Periods of octave 0, which UpdatePitch shifts right once per octave: note 0 in octave 4 is
// 0x0EE8 >> 4 = 238.
constexpr uint16_t kSsgPeriod[12] = {0x0ee8, 0x0e12, 0x0d48, 0x0c89, 0x0bd5, 0x0b2b,
                                     0x0a8a, 0x09f3, 0x0964, 0x08dd, 0x085e, 0x07e6};
// Register offsets of the operators in S1, S3, S2, S4 order and their key bits.
constexpr uint8_t kSlotBit[4] = {0x10, 0x40, 0x20, 0x80};
// Operators that reach the output, per algorithm, as key bits. Algorithm 4 gives 0xA0, which is S2
// and S4. Volume changes touch these operators alone, since changing a modulator's level would
// alter the timbre.
constexpr uint8_t kCarriers[8] = {0x80, 0x80, 0x80, 0x80, 0xA0, 0xE0, 0xE0, 0xF0};
// FM3 special mode frequency registers of S1..S4 (high byte at +4).
constexpr uint8_t kFm3SlotFreq[4] = {0xA9, 0xAA, 0xA8, 0xA2};
// Upper bound on the commands one part may run within a tick, so that data without a note or rest
// cannot hang Tick.
constexpr int kMaxCommandsPerRead = 4096;

// Decides the units a part works in: volume runs to 127 for FM, 15 for SSG and PPZ and 255 for
// PCM, and pitch offsets are F-number, period or 1/64 semitone steps.
enum class Kind : uint8_t { kNone, kFm, kSsg, kPcm, kRhythm, kPpz };

// Tempo and timer are reciprocal through the constant 0x112C (4396): tempo 100 gives 4396 / 100 =
// 43, hence timer value 213. The lower clamp also keeps the divisor away from zero.
int32_t TimerBFromTempo(int32_t t) {
  t = std::clamp(t, 18, 255);
  return std::clamp(256 - 0x112C / t, 0, 255);
}

// Inverse of TimerBFromTempo with truncation: timer value 200 gives 4396 / 56 = 78. Short spans
// hit the upper clamp, as with value 250, where 4396 / 6 = 732 becomes 255.
int32_t TempoFromTimerB(int32_t tb) {
  const int32_t span = 256 - std::clamp(tb, 0, 255);
  return span == 0 ? 255 : std::clamp(0x112C / span, 0, 255);
}

// Pitch of a sample note against o5g (the note a 16 kHz sample plays at its own pitch).
double PcmRatio(int octave, int note) {
  // Note 7 of octave 4 yields 0 semitones and ratio 1.0; the same note one octave up yields 12 and
  // ratio 2.0.
  const int semitones = (octave - 4) * 12 + (note - 7);
  return std::exp2(semitones / 12.0);
}

}  // namespace

// The whole sequencer state of one part. Positions are offsets into data_, not into song_, and
// times count ticks. ResetParts replaces the object by a default one, so anything that must
// survive a restart, such as the mute flags, has to live in the driver.
struct Driver::Part {
  struct Lfo {
    // Values as the song programs them; the fields ending in Left, together with step and value,
    // are the running state that a fresh note reloads from them.
    int delay = 0, speed = 1, depth = 0, count = 0, wave = 0;
    int delayLeft = 0, speedLeft = 0, countLeft = 0, step = 0;
    int32_t value = 0;
  };
  int number = 0;
  Kind kind = Kind::kNone;
  int ch = 0;
  // loopPos is where the end mark jumps back to, and returnPos is where the rhythm part goes on
  // after a pattern. There is one returnPos, so patterns do not nest.
  uint32_t start = 0, pos = 0, loopPos = 0, returnPos = 0;
  bool active = false, hasLoop = false, inPattern = false;
  int32_t loops = 0;
  // leng counts down to the next read. The key is released once leng has fallen to gate, so gate
  // is measured from the end of the note.
  int leng = 0, gate = 0;
  // keyed is set by KeyOn and stays false on a masked part. tie makes the next note continue this
  // one, while tieNext records that a tie command directly follows the current note, which
  // suppresses the gate.
  bool keyed = false, tie = false, tieNext = false;
  uint8_t note = 255;   // octave << 4 | note of the note sounding or held
  uint8_t shown = 255;  // as note, 255 during rests
  // volNext is an extra amount on top of vol, cleared after the next fresh note or rest.
  int voice = 0, vol = 0, volNext = 0, detune = 0, transpose = 0, masterTranspose = 0;
  int qCut = 0, qFrac = 0, qMin = 0, qRandom = 0;
  int pan = 0xC0;
  // Key bits of the FM operators this part owns. Parts sharing FM channel 3 divide its four
  // operators through this mask.
  uint8_t slotMask = 0xF0;
  // Total levels from the voice in register order S1, S3, S2, S4, before the part volume is
  // applied. They start at 127, the strongest attenuation, until a voice is loaded.
  uint8_t tl[4] = {127, 127, 127, 127};
  uint8_t alg = 0;
  int lfoSwitch = 0;
  Lfo lfo[2];
  // Glide state, in the pitch units of the part's kind. ReadCommands sets it up after NoteOn, and
  // Effects consumes one step per tick.
  int32_t portaOffset = 0, portaStep = 0, portaRemainder = 0, portaLeft = 0, portaSign = 0;
  // SSG software envelope: mode 1 the four-value form, mode 2 the six-value form.
  int envMode = 0;
  // Mode 1 holds al, dd, sr, rr in the first four entries; mode 2 holds ar, dr, sr, sl, rr and the
  // starting level.
  int env[6] = {};
  // envPhase is 1 for attack, 2 for decay and 3 for release; mode 2 also uses 4 for the stage
  // after the sustain level is reached. envAdjust is an offset added to the volume in mode 1,
  // envLevel a 0 to 255 factor in mode 2.
  int envPhase = 0, envCount = 0, envAdjust = 0, envLevel = 0;
  int ssgMix = 0x01;  // bit 0 tone, bit 1 noise
  int pcmSample = -1;
};

Driver::Driver()
    : chip_(std::make_unique<chips::Ym2608>()),
      ppz_(std::make_unique<chips::pc98pcm::Ppz8>(kRate)),
      p86_(std::make_unique<chips::pc98pcm::P86Player>(kRate)),
      pps_(std::make_unique<chips::pc98pcm::PpsPlayer>(kRate)) {
  for (int i = 0; i < kPartCount; ++i) parts_.push_back(std::make_unique<Part>());
}

// Defined here because Part is complete only in this file, and destroying the owned parts needs
// the complete type.
Driver::~Driver() = default;

// Takes over a song without starting it. The check comes before Stop, so a rejected file leaves
// the current song loaded and playing.
bool Driver::Load(std::vector<uint8_t> song, std::string* error) {
  if (!LooksLikePmd(song, error)) return false;
  Stop();
  song_ = std::move(song);
  // Offsets inside the song count from its second byte, so the working copy drops the first one.
  // It is a copy because the loop commands store their counters in the song data itself.
  data_.assign(song_.begin() + 1, song_.end());
  // The eleven part pointers take bytes 0 to 21; the rhythm pattern table and the voice table
  // pointers follow them.
  rhythmTable_ = Word(22);
  voiceTable_ = Word(24);
  // The sample addresses belong to the previous song's bank, so a PPC or PVI bank has to be loaded
  // after the song.
  ppcAddresses_.clear();
  return true;
}

// Tries the file as PPC and then as PVI. The address table is replaced only after the chip has
// accepted the sample memory, so a failure keeps the former table, and success switches the PCM
// part from the P86 player back to the chip's ADPCM.
bool Driver::LoadPpc(std::span<const uint8_t> file, std::string* error) {
  chips::pc98pcm::AdpcmImage image;
  if (!chips::pc98pcm::ParsePpc(file, &image, error) &&
      !chips::pc98pcm::ParsePvi(file, nullptr, &image, error)) {
    return false;
  }
  if (!chip_->LoadAdpcmMemory(image.byteAddress, image.bytes)) {
    if (error != nullptr) *error = "the ADPCM bank does not fit the sample memory";
    return false;
  }
  ppcAddresses_ = std::move(image.addresses);
  useP86_ = false;
  return true;
}

bool Driver::LoadP86(std::span<const uint8_t> file, std::string* error) {
  // On failure the PCM part keeps whichever source it used before.
  if (!p86_->LoadBank(file, error)) return false;
  useP86_ = true;
  return true;
}

bool Driver::LoadPpz(int bank, std::span<const uint8_t> file, std::string* error) {
  return ppz_->LoadBank(bank, file, error);
}

bool Driver::LoadPps(std::span<const uint8_t> file, std::string* error) {
  // A failed load also clears the flag, and PlayDrums then stops sending hits to this player.
  ppsLoaded_ = pps_->LoadBank(file, error);
  return ppsLoaded_;
}

int Driver::LoadRhythmSounds(const std::string& folder) {
  return chip_->LoadRhythmSounds(folder).loaded;
}

void Driver::SetInterpolation(bool on) {
  const auto mode = on ? chips::pcm::Interpolation::Linear : chips::pcm::Interpolation::Nearest;
  chip_->SetAdpcmInterpolation(mode);
  ppz_->SetInterpolation(mode);
  pps_->SetInterpolation(mode);
  p86_->SetInterpolation(mode);
}

void Driver::SetVolumeDown(int fm, int ssg, int rhythm, int adpcm, int ppz) {
  volumeDown_ = {fm, ssg, rhythm, adpcm, ppz};
  chips::Ym2608::PartLevels levels;
  // One step is 0.375 dB of attenuation, so a setting of 16 lowers the part by 6 dB.
  levels.fmDb = -std::clamp(fm, 0, 255) * 0.375;
  levels.ssgDb = -std::clamp(ssg, 0, 255) * 0.375;
  levels.rhythmDb = -std::clamp(rhythm, 0, 255) * 0.375;
  levels.adpcmDb = -std::clamp(adpcm, 0, 255) * 0.375;
  chip_->SetPartLevels(levels);
}

// The one path by which this driver writes chip registers. With sound_ off the write is neither
// counted, hooked nor sent, which lets the sequencer run silently. The PCM players do not pass
// through here and need their own check where that matters.
void Driver::Write(uint16_t address, uint8_t value) {
  if (!sound_) return;
  ++registerWrites_;
  if (hook_ != nullptr) hook_(hookContext_, address, value);
  chip_->Write(address, value);
}

// Gives the part numbers their fixed roles and opens the parts the song header points to. Numbers
// 11 to 13 are further parts on FM channel 3 and those from 16 up are PPZ channels; both groups
// stay closed until command 0xC6 or 0xB4 supplies their pointers.
void Driver::ResetParts() {
  for (int i = 0; i < kPartCount; ++i) {
    Part& p = *parts_[static_cast<size_t>(i)];
    p = Part{};
    p.number = i;
    if (i < 6) {
      p.kind = Kind::kFm;
      p.ch = i;
      p.vol = 108;
    } else if (i < 9) {
      p.kind = Kind::kSsg;
      p.ch = i - 6;
      p.vol = 8;
    } else if (i == kPcmPart) {
      p.kind = Kind::kPcm;
      p.vol = 128;
    } else if (i == kRhythmPart) {
      p.kind = Kind::kRhythm;
    } else if (i >= 11 && i <= 13) {
      p.kind = Kind::kFm;
      p.ch = 2;
      p.vol = 108;
    } else if (i >= 16) {
      p.kind = Kind::kPpz;
      p.ch = i - 16;
      p.vol = 12;
    }
  }
  for (int i = 0; i <= kRhythmPart; ++i) {
    Part& p = *parts_[static_cast<size_t>(i)];
    const uint16_t ptr = Word(static_cast<uint32_t>(2 * i));
    // A part that points outside the data or begins with the end mark stays inactive, so it does
    // not keep the song running.
    if (ptr < data_.size() && Byte(ptr) != 0x80) {
      p.start = p.pos = ptr;
      p.active = true;
    }
  }
}

// Rebuilds the whole playing state from the loaded song, also for seeking and for early muting.
// Masks and the tempo override are left as they are, so they survive a restart.
void Driver::Start() {
  if (!Loaded()) return;
  // Loop counters written during the last run are undone by copying the song afresh.
  data_.assign(song_.begin() + 1, song_.end());
  chip_->Reset();
  for (int c = 0; c < 8; ++c) ppz_->Stop(c);
  p86_->Stop();
  pps_->Stop();
  // Must come before the register writes below, because Write drops them while sound_ is false.
  sound_ = true;
  Write(0x29, 0x80);  // channels 4-6 on
  Write(0x27, 0x00);
  // ssgMixer_ mirrors register 0x07, which the three SSG parts share, so that KeyOn can change one
  // channel's bits and keep the others.
  ssgMixer_ = 0x38;
  Write(0x07, ssgMixer_);  // SSG: tones on, noise off
  Write(0x11, 0x30);
  for (int d = 0; d < 6; ++d) Write(static_cast<uint16_t>(0x18 + d), 0xDF);
  for (int ch = 0; ch < 6; ++ch) {
    const uint16_t base = ch < 3 ? 0 : 0x100;
    Write(static_cast<uint16_t>(base + 0xB4 + ch % 3), 0xC0);
  }
  Write(0x101, 0xC0);
  timerB_ = 200;
  songTempo_ = TempoFromTimerB(timerB_);
  zenlen_ = 96;
  sampleInTick_ = 0;
  ticks_ = 0;
  samplesPlayed_ = 0;
  seekBaseSamples_ = 0;
  fm3Keys_ = 0;
  fm3Extended_ = false;
  rhythmVolume_ = 0x30;
  fadeLevel_ = kFadeUnity;
  fadeStep_ = 0;
  songFade_ = 0;
  songFadeLevel_ = 0;
  // A fixed seed gives the same random gate times on each run, so a seek replays the notes as they
  // were first played.
  random_ = 0x12345678;
  ResetParts();
  playing_ = true;
  // The first tick runs at once: the song's first notes start at time 0.
  for (auto& p : parts_) {
    // StepPart counts down before it tests, so a length of 1 makes the part read its first
    // commands in the tick just below.
    if (p->active) p->leng = 1;
  }
  Tick();
  // Holds until Render or SeekMs clears it. SetMask uses it to tell whether it may still restart
  // the song unheard.
  untouched_ = true;
}

void Driver::Stop() {
  playing_ = false;
  if (chip_ != nullptr) {
    chip_->Reset();
    for (int c = 0; c < 8; ++c) ppz_->Stop(c);
    p86_->Stop();
    pps_->Stop();
  }
}

int32_t Driver::TempoValue() const { return tempoOverride_ >= 0 ? tempoOverride_ : songTempo_; }

void Driver::SetTempoValue(int32_t tempo) {
  // Choosing the song's own tempo removes the override, and later tempo commands take effect
  // again. While an override is set those commands still update songTempo_ and timerB_, but
  // SamplesPerTick ignores them.
  tempoOverride_ = tempo == songTempo_ ? -1 : std::clamp(tempo, 0, 255);
}

int32_t Driver::SamplesPerTick() const {
  const int32_t tb = tempoOverride_ >= 0 ? TimerBFromTempo(tempoOverride_) : timerB_;
  // The timer counts up to 256 in units of 16 samples: value 200 gives 16 * 56 = 896 samples per
  // tick.
  return 16 * (256 - std::clamp(tb, 0, 255));
}

// A masked part goes on reading its commands and stays in time. Unmasking needs no further work,
// because KeyOn looks at the flag and the part sounds again at its next fresh note.
void Driver::SetMask(int part, bool masked) {
  if (part < 0 || part >= kPartCount) return;
  masks_[static_cast<size_t>(part)] = masked;
  if (masked && playing_ && untouched_) {
    // Muted before anything was heard: the start is made again with the mask,
    // so the part never keys instead of ringing out the release of its first note.
    Start();
    return;
  }
  if (masked && playing_) KeyOff(*parts_[static_cast<size_t>(part)]);
}

bool Driver::Masked(int part) const {
  return part >= 0 && part < kPartCount && masks_[static_cast<size_t>(part)];
}

void Driver::Fadeout(int32_t durationMs) {
  // A fade already running is not restarted or retimed by a second request.
  if (fadeStep_ != 0) return;
  // The minimum of one frame covers a zero or negative duration and keeps the division below
  // valid.
  const int64_t frames = std::max<int64_t>(1, static_cast<int64_t>(durationMs) * kRate / 1000);
  // The level keeps 32 fraction bits: a step of 1/65536 per frame would end a
  // 5 s fade after 1.2 s.
  fadeStep_ = std::max<int64_t>(1, kFadeUnity / frames);
}

// Counts loops by the slowest part: with looping parts at 2 and 1 the answer is 1. Parts that have
// ended or have not met a loop mark are left out, and the result is 0 when no part loops.
int32_t Driver::LoopCount() const {
  int32_t count = -1;
  for (const auto& p : parts_) {
    if (p->active && p->hasLoop) count = count < 0 ? p->loops : std::min(count, p->loops);
  }
  return std::max(count, 0);
}

int32_t Driver::PositionMs() const {
  // samplesPlayed_ counts rendered frames since Start; a seek renders nothing, so its target is
  // kept as a separate base.
  return static_cast<int32_t>((samplesPlayed_ + seekBaseSamples_) * 1000 / kRate);
}

PartView Driver::View(int part) const {
  PartView v;
  if (part < 0 || part >= kPartCount) return v;
  const Part& p = *parts_[static_cast<size_t>(part)];
  v.inUse = p.active && playing_;
  // The added 1 turns an offset into data_ back into one into the song file, whose first byte
  // data_ lacks.
  v.position = p.active ? p.pos + 1 : 0;
  v.length = p.active ? p.leng : -1;
  v.detune = p.detune;
  v.pitchOffset = p.portaOffset + p.lfo[0].value + p.lfo[1].value;
  v.volume = p.vol;
  v.volume2 = p.kind == Kind::kSsg ? std::clamp(p.vol + p.envAdjust, 0, 15) : p.vol;
  v.pan = p.pan;
  v.voice = p.voice;
  v.note = p.shown;
  return v;
}

// ---- sequencing -------------------------------------------------------------

void Driver::Tick() {
  ++ticks_;
  bool any = false;
  // Parts run in number order. One opened by a lower-numbered part during this loop is therefore
  // still reached and starts in the same tick.
  for (auto& part : parts_) {
    Part& p = *part;
    if (!p.active) continue;
    StepPart(p);
    // Looked at after the step, since the part may just have met its end mark.
    any = any || p.active;
  }
  if (songFade_ > 0) {
    // The song's own fade grows by a fixed amount per tick and ends playback at 255: a step of 5
    // takes 51 ticks.
    songFadeLevel_ += songFade_;
    if (songFadeLevel_ >= 255) any = false;
  }
  if (!any) playing_ = false;
}

// Runs one part for one tick. When the length is used up it reads on to the next note or rest;
// otherwise it checks the gate and runs the modulation, so glides and LFOs first move on the tick
// after a note begins.
void Driver::StepPart(Part& p) {
  if (--p.leng <= 0) {
    if (p.kind == Kind::kRhythm) {
      RhythmStep(p);
    } else {
      ReadCommands(p);
    }
    return;
  }
  // With length 24 and gate 4 the key is released after 20 ticks. With gate 0 the condition cannot
  // hold here, and the note lasts until the next read.
  if (p.keyed && !p.tieNext && p.leng <= p.gate) KeyOff(p);
  Effects(p);
}

// Reads at two levels. The part itself is a list of pattern numbers below 0x80 mixed with
// commands; a pattern holds rests, drum hits and commands, and 0xFF returns to the list. Because
// the pattern level tests 0xFF first, that byte never reaches Command from inside a pattern.
void Driver::RhythmStep(Part& p) {
  for (int guard = 0; guard < kMaxCommandsPerRead; ++guard) {
    if (p.inPattern) {
      const uint8_t b = Byte(p.pos++);
      if (b == 0xFF) {
        p.inPattern = false;
        p.pos = p.returnPos;
        continue;
      }
      if (b < 0x80) {
        p.leng = Byte(p.pos++);
        // A length byte of 0 stands for 256 ticks, here as for ordinary notes.
        if (p.leng == 0) p.leng = 256;
        p.shown = 255;
        return;
      }
      if (b < 0xC0) {
        // The top two bits mark a hit and the other 14 choose drums: bytes 0x81 0x02 give 0x0102,
        // which is bits 1 and 8.
        const uint16_t bits = static_cast<uint16_t>(((b << 8) | Byte(p.pos++)) & 0x3FFF);
        p.leng = Byte(p.pos++);
        if (p.leng == 0) p.leng = 256;
        // Only the sound is skipped for a masked part; the length above still counts, so it stays
        // in step.
        if (!Masked(p.number)) PlayDrums(bits);
        p.shown = 0x30;
        return;
      }
      if (!Command(p, b)) return;
      continue;
    }
    const uint8_t b = Byte(p.pos++);
    if (b < 0x80) {
      const uint32_t entry = rhythmTable_ + 2u * b;
      const uint16_t target = Word(entry);
      // Both the table entry and the pattern it names must lie inside the data, otherwise the part
      // ends here.
      if (entry + 1 >= data_.size() || target >= data_.size()) {
        p.active = false;
        return;
      }
      p.returnPos = p.pos;
      p.pos = target;
      p.inPattern = true;
      continue;
    }
    if (!Command(p, b)) return;
  }
  p.active = false;  // a part that never waits would hold the driver forever
}

// Folds the drum bits into the six rhythm keys of the chip. Several bits share a key: 2, 3 and 4
// all give 0x10, so hitting them together is still one key.
void Driver::PlayDrums(uint16_t bits) {
  static constexpr uint8_t kMap[11] = {0x01, 0x02, 0x10, 0x10, 0x10, 0x20,
                                       0x20, 0x08, 0x08, 0x04, 0x04};
  uint8_t keys = 0;
  for (int i = 0; i < 11; ++i) {
    if ((bits & (1u << i)) != 0) keys |= kMap[i];
  }
  if (keys != 0) Write(0x10, keys);
  // sound_ is tested here because the sample player is called directly and not through Write. Only
  // the lowest set bit is played.
  if (ppsUse_ && ppsLoaded_ && sound_) {
    for (int i = 0; i < 14; ++i) {
      if ((bits & (1u << i)) != 0) {
        pps_->Play(i);
        break;
      }
    }
  }
}

// Runs commands until a note, rest or glide sets a new length. A part that ends by its end mark
// returns at once; leaving the loop any other way closes it with its key released.
void Driver::ReadCommands(Part& p) {
  int sinceLoop = 0;
  for (int guard = 0; guard < kMaxCommandsPerRead; ++guard) {
    const uint32_t at = p.pos;
    const uint8_t b = Byte(p.pos++);
    if (b < 0x80) {
      const int length = Byte(p.pos++);
      NoteOn(p, b, length == 0 ? 256 : length);
      return;
    }
    if (b == 0x80 && p.hasLoop && at >= p.loopPos) {
      // sinceLoop starts at 0 on each read and a note ends the read, so meeting the end mark twice
      // proves that the loop contains no note.
      if (++sinceLoop > 1) break;  // a loop without any note in it
    }
    if (b == 0xDA) {  // portamento: a note gliding to another
      const uint8_t from = Byte(p.pos), to = Byte(p.pos + 1);
      const int length = Byte(p.pos + 2) == 0 ? 256 : Byte(p.pos + 2);
      // The position must move past the operands before NoteOn, which looks at the byte there to
      // find a following tie.
      p.pos += 3;
      NoteOn(p, from, length);
      if ((from & 0x0F) < 12 && (to & 0x0F) < 12 && p.kind != Kind::kRhythm) {
        // Converts a note to the units UpdatePitch adds as an offset. SSG periods are negated
        // because they shrink as pitch rises: from octave 4 to 5 on note 0 the total is -119 + 238
        // = 119, and 238 - 119 is the target period. Samples use 64 units per semitone.
        auto units = [&](uint8_t n) -> int32_t {
          const int o = n >> 4, k = n & 0x0F;
          if (p.kind == Kind::kFm) return o * 0x26A + kFnum[k];
          if (p.kind == Kind::kSsg) return -(kSsgPeriod[k] >> o);
          return static_cast<int32_t>(o * 12 + k) * 64;
        };
        const int32_t total = units(to) - units(from);
        // The remainder is spread over the first steps: a total of -10 over 4 ticks gives step -2
        // and remainder -2, so the moves are -3, -3, -2, -2.
        p.portaStep = total / length;
        p.portaRemainder = total % length;
        p.portaSign = total < 0 ? -1 : 1;
        p.portaLeft = length;
      }
      return;
    }
    if (!Command(p, b)) return;
  }
  p.active = false;
  KeyOff(p);
}

// Starts a note or rest of the given length. Any old glide is dropped first, so a caller wanting a
// new one has to set it up after this call.
void Driver::NoteOn(Part& p, uint8_t byte, int length) {
  p.leng = length;
  p.portaOffset = 0;
  p.portaLeft = 0;
  const bool tied = p.tie;
  p.tie = false;
  // Looks ahead without consuming the byte; the tie command itself is run at the next read and
  // then sets tie.
  p.tieNext = Byte(p.pos) == 0xFB || Byte(p.pos) == 0xC1;
  if ((byte & 0x0F) >= 12) {  // rest
    KeyOff(p);
    p.shown = 255;
    p.volNext = 0;
    return;
  }
  int octave = byte >> 4, note = byte & 0x0F;
  // Both transpositions are added in semitones and the result is held to eight octaves, 0 to 95,
  // before being split up again.
  int semis = octave * 12 + note + p.transpose + p.masterTranspose;
  semis = std::clamp(semis, 0, 8 * 12 - 1);
  octave = semis / 12;
  note = semis % 12;
  p.note = static_cast<uint8_t>(octave << 4 | note);
  p.shown = p.note;
  // Gate: q cuts ticks off the end, Q cuts a fraction (x/256 of the note), both
  // keeping a minimum length.
  int gate = p.qCut;
  if (p.qFrac > 0) gate += (length * p.qFrac) / 256;
  if (p.qRandom > 0) {
    // The random part adds 0 to qRandom ticks inclusive, taken from the upper bits of the
    // generator.
    random_ = random_ * 1103515245u + 12345u;
    gate += static_cast<int>((random_ >> 16) % static_cast<uint32_t>(p.qRandom + 1));
  }
  // For length 24, qCut 2 and qFrac 64 the gate is 2 + 6 = 8, leaving 16 ticks; a minimum of 20
  // reduces it to 4.
  if (p.qMin > 0 && length - gate < p.qMin) gate = length - p.qMin;
  p.gate = std::clamp(gate, 0, length - 1);
  // A tied note changes pitch and volume without a new key, so envelopes and LFOs run on. If the
  // key is already up, the note is treated as a fresh one.
  if (tied && p.keyed) {
    UpdatePitch(p);
    UpdateVolume(p);
    return;
  }
  // A fresh note: envelopes and LFOs restart.
  for (auto& lfo : p.lfo) {
    if ((p.lfoSwitch & 4) == 0) {
      lfo.delayLeft = lfo.delay;
      lfo.speedLeft = lfo.speed;
      // The triangle starts at its centre, so its first leg is half as long: with count 8 it
      // climbs 4 steps, then falls 8, swinging evenly about zero.
      lfo.countLeft = lfo.wave == 0 ? lfo.count / 2 : lfo.count;
      lfo.step = lfo.depth;
      lfo.value = 0;
    }
  }
  p.envPhase = 1;
  p.envAdjust = 0;
  p.envCount = p.envMode == 1 ? p.env[0] : 0;
  p.envLevel = p.envMode == 2 ? p.env[5] * 16 : 0;
  // Pitch and level are set before the key, so the attack does not begin with the values of the
  // previous note.
  UpdatePitch(p);
  UpdateVolume(p);
  KeyOn(p);
  if (p.kind == Kind::kSsg) UpdateVolume(p);  // the level opens with the key
  p.volNext = 0;
}

void Driver::KeyOn(Part& p) {
  // Leaving before keyed is set means that later gates find nothing to release and later ties take
  // the fresh-note path.
  if (Masked(p.number)) return;
  p.keyed = true;
  switch (p.kind) {
    case Kind::kFm: {
      if (p.ch == 2 && (fm3Extended_ || p.number >= 11)) {
        // The parts on channel 3 share one key register, so the held operators are collected here.
        // If one part holds 0x30 and another adds 0xC0, the write is 0xF2 and the first keeps
        // sounding.
        fm3Keys_ = static_cast<uint8_t>(fm3Keys_ | p.slotMask);
        Write(0x28, static_cast<uint8_t>(fm3Keys_ | 2));
        return;
      }
      // The chip numbers the second three channels 4 to 6 in this register and leaves out 3.
      const uint8_t code = static_cast<uint8_t>(p.ch < 3 ? p.ch : p.ch + 1);
      // Releasing first makes the envelope start again even if the previous note is still held.
      Write(0x28, code);
      Write(0x28, static_cast<uint8_t>(code | p.slotMask));
      return;
    }
    case Kind::kSsg: {
      uint8_t mix = 0x3F;
      if (p.ssgMix & 1) mix = static_cast<uint8_t>(mix & ~(1 << p.ch));
      if (p.ssgMix & 2) mix = static_cast<uint8_t>(mix & ~(8 << p.ch));
      // Mixer bits are active low, with tone at bit ch and noise at ch + 3. For channel 1 with
      // noise alone, 0x38 becomes 0x28 | 0x02 = 0x2A, and the other channels are unchanged.
      ssgMixer_ = static_cast<uint8_t>((ssgMixer_ & ~(0x09 << p.ch)) | (mix & (0x09 << p.ch)));
      Write(0x07, ssgMixer_);
      return;
    }
    case Kind::kPcm: {
      if (useP86_) {
        p86_->Play(p.voice);
        return;
      }
      const auto sample = static_cast<size_t>(p.voice);
      if (sample >= ppcAddresses_.size()) return;
      const auto [from, to] = ppcAddresses_[sample];
      if (to <= from) return;
      // Resets the ADPCM unit before the new addresses go in. The start bit is written last, once
      // pan, start, stop and limit are set.
      Write(0x100, 0x21);
      Write(0x100, 0x20);
      Write(0x101, static_cast<uint8_t>((p.pan & 0xC0) | 0x02));
      Write(0x102, static_cast<uint8_t>(from & 0xFF));
      Write(0x103, static_cast<uint8_t>(from >> 8));
      Write(0x104, static_cast<uint8_t>(to & 0xFF));
      Write(0x105, static_cast<uint8_t>(to >> 8));
      Write(0x10C, 0xFF);
      Write(0x10D, 0xFF);
      Write(0x100, 0xA0);
      return;
    }
    // Bit 7 of the voice number selects the bank: 0x83 plays sample 3 of bank 1.
    case Kind::kPpz: ppz_->Play(p.ch, (p.voice >> 7) & 1, p.voice & 0x7F); return;
    default: return;
  }
}

void Driver::KeyOff(Part& p) {
  // Repeated calls do nothing, so an SSG release already under way is not started over by a
  // following rest.
  if (!p.keyed) return;
  p.keyed = false;
  switch (p.kind) {
    case Kind::kFm:
      if (p.ch == 2 && (fm3Extended_ || p.number >= 11)) {
        fm3Keys_ = static_cast<uint8_t>(fm3Keys_ & ~p.slotMask);
        Write(0x28, static_cast<uint8_t>(fm3Keys_ | 2));
        return;
      }
      Write(0x28, static_cast<uint8_t>(p.ch < 3 ? p.ch : p.ch + 1));
      return;
    case Kind::kSsg:
      // A masked part is silenced at once. Otherwise an envelope goes into its release phase and
      // Effects lowers the level over the next ticks.
      if (p.envMode == 0 || Masked(p.number)) {
        Write(static_cast<uint16_t>(0x08 + p.ch), 0);
      } else {
        p.envPhase = 3;
        p.envCount = p.envMode == 1 ? p.env[3] : 0;
      }
      return;
    case Kind::kPcm:
      if (useP86_) {
        p86_->Stop();
      } else {
        Write(0x100, 0x21);
      }
      return;
    case Kind::kPpz: ppz_->Stop(p.ch); return;
    default: return;
  }
}

// Works out the pitch from the held note, detune, glide and both LFOs, and writes it in the form
// the sound source takes. It recomputes from the note each time, so offsets do not pile up.
void Driver::UpdatePitch(Part& p) {
  if (p.note == 255) return;
  const int octave = p.note >> 4, note = p.note & 0x0F;
  const int32_t offset = p.portaOffset + p.lfo[0].value + p.lfo[1].value;
  switch (p.kind) {
    case Kind::kFm: {
      int32_t fnum = kFnum[note] + p.detune + offset;
      int block = octave;
      // Moves octaves between F-number and block until the number is back in the table's range:
      // 0x4E0 in block 4 becomes 0x270 in block 5. At block 7 or 0 the shifting stops and the
      // clamp below takes over.
      while (fnum >= 0x26A * 2 && block < 7) {
        fnum >>= 1;
        ++block;
      }
      while (fnum < 0x26A && block > 0) {
        fnum <<= 1;
        --block;
      }
      fnum = std::clamp(fnum, 0, 0x7FF);
      const auto hi = static_cast<uint8_t>((block << 3) | (fnum >> 8));
      const auto lo = static_cast<uint8_t>(fnum & 0xFF);
      if (p.ch == 2 && (fm3Extended_ || p.number >= 11)) {
        for (int s = 0; s < 4; ++s) {
          // Key bits in S1, S2, S3, S4 order to match kFm3SlotFreq, unlike kSlotBit, which follows
          // the register order.
          static constexpr uint8_t kSlotKey[4] = {0x10, 0x20, 0x40, 0x80};
          if ((p.slotMask & kSlotKey[s]) == 0) continue;
          // The high byte goes first: the chip holds it back and applies both when the low byte
          // arrives.
          Write(static_cast<uint16_t>(kFm3SlotFreq[s] + 4), hi);
          Write(kFm3SlotFreq[s], lo);
        }
        return;
      }
      const uint16_t base = p.ch < 3 ? 0 : 0x100;
      const int c = p.ch % 3;
      Write(static_cast<uint16_t>(base + 0xA4 + c), hi);
      Write(static_cast<uint16_t>(base + 0xA0 + c), lo);
      return;
    }
    case Kind::kSsg: {
      // Detune and offset are subtracted, since a shorter period is a higher tone. The clamp keeps
      // the 12-bit register range and avoids 0.
      int32_t period = (kSsgPeriod[note] >> octave) - p.detune - offset;
      period = std::clamp(period, 1, 0xFFF);
      Write(static_cast<uint16_t>(p.ch * 2), static_cast<uint8_t>(period & 0xFF));
      Write(static_cast<uint16_t>(p.ch * 2 + 1), static_cast<uint8_t>(period >> 8));
      return;
    }
    case Kind::kPcm: {
      // Offsets count 768 to the octave, 64 per semitone, matching the glide units in
      // ReadCommands.
      const double ratio = PcmRatio(octave, note) * std::exp2(offset / 768.0);
      if (useP86_) {
        p86_->SetRateHz(16540.0 * ratio);
        return;
      }
      // Held in range before the conversion: a far-off pitch does not fit an int.
      const int32_t deltaN =
          static_cast<int32_t>(std::clamp(0x49BA * ratio + p.detune, 1.0, 65535.0));
      Write(0x109, static_cast<uint8_t>(deltaN & 0xFF));
      Write(0x10A, static_cast<uint8_t>(deltaN >> 8));
      return;
    }
    case Kind::kPpz: {
      const double ratio = PcmRatio(octave, note) * std::exp2(offset / 768.0);
      const double pitch = ratio * chips::pc98pcm::Ppz8::kUnityPitch + p.detune;
      ppz_->SetPitch(p.ch, static_cast<uint32_t>(std::clamp(pitch, 1.0, 4294967295.0)));
      return;
    }
    default: return;
  }
}

// Combines volume, one-note extra, envelope and LFO into the level of the sound source. Bits 1 and
// 5 of lfoSwitch send the first and second LFO to volume.
void Driver::UpdateVolume(Part& p) {
  const int lfoVolume =
      ((p.lfoSwitch & 2) ? p.lfo[0].value : 0) + ((p.lfoSwitch & 0x20) ? p.lfo[1].value : 0);
  switch (p.kind) {
    case Kind::kFm: {
      const int v = std::clamp(p.vol + p.volNext + lfoVolume, 0, 127);
      const uint16_t base = p.ch < 3 ? 0 : 0x100;
      const int c = p.ch % 3;
      const uint8_t carriers = static_cast<uint8_t>(kCarriers[p.alg & 7] & p.slotMask);
      for (int s = 0; s < 4; ++s) {
        if ((carriers & kSlotBit[s]) == 0) continue;
        // Total level is attenuation, so a lower volume adds to the voice's own value: volume 108
        // with level 10 writes 10 + 19 = 29.
        const int tl = std::min(127, p.tl[s] + 127 - v);
        Write(static_cast<uint16_t>(base + 0x40 + s * 4 + c), static_cast<uint8_t>(tl));
      }
      return;
    }
    case Kind::kSsg: {
      int v = p.vol + p.volNext;
      if (p.envMode == 2) {
        // Mode 2 scales the volume and mode 1 shifts it: volume 12 at level 128 gives 1536 / 255 =
        // 6.
        v = v * std::clamp(p.envLevel, 0, 255) / 255;
      } else {
        v += p.envAdjust;
      }
      v = std::clamp(v + lfoVolume, 0, 15);
      // Without an envelope a released key means silence. With one, the level must still be
      // written after key-off, or the release would not be heard.
      if (Masked(p.number) || (!p.keyed && p.envMode == 0)) v = 0;
      Write(static_cast<uint16_t>(0x08 + p.ch), static_cast<uint8_t>(v));
      return;
    }
    case Kind::kPcm: {
      const int v = std::clamp(p.vol + p.volNext + lfoVolume, 0, 255);
      if (useP86_) {
        // The 0 to 255 volume is reduced to the player's 16 steps, and the chip's pan bits to its
        // positions 1, 5 and 9, with 0 for neither side.
        p86_->SetVolume(v >> 4);
        p86_->SetPan(p.pan == 0x80 ? 1 : p.pan == 0x40 ? 9 : p.pan == 0 ? 0 : 5);
        return;
      }
      Write(0x10B, static_cast<uint8_t>(v));
      return;
    }
    case Kind::kPpz:
      ppz_->SetVolume(p.ch, std::clamp(p.vol + p.volNext + lfoVolume, 0, 15));
      ppz_->SetPan(p.ch, p.pan == 0x80 ? 1 : p.pan == 0x40 ? 9 : p.pan == 0 ? 0 : 5);
      return;
    default: return;
  }
}

// Stores the number and, for FM, loads the matching voice record into the operators this part
// owns. For the other kinds the number alone matters, as KeyOn uses it to pick a sample. An FM
// number missing from the table leaves the registers unchanged.
void Driver::SetVoice(Part& p, int voice) {
  p.voice = voice;
  if (p.kind != Kind::kFm) return;
  // Voice records: the number, then 25 register bytes.
  for (uint32_t at = voiceTable_; at + 26 <= data_.size(); at += 26) {
    if (data_[at] == 0x00 && data_[at + 1] == 0xFF) break;
    if (data_[at] != voice) continue;
    const uint8_t* r = &data_[at + 1];
    const uint16_t base = p.ch < 3 ? 0 : 0x100;
    const int c = p.ch % 3;
    for (int s = 0; s < 4; ++s) {
      if ((p.slotMask & kSlotBit[s]) == 0) continue;
      Write(static_cast<uint16_t>(base + 0x80 + s * 4 + c), 0xFF);  // cut the old sound
      for (int group = 0; group < 6; ++group) {
        if (group == 1) continue;  // TL goes through the volume
        // The record holds six groups of four bytes for registers 0x30 to 0x80, in register order
        // of the operators, and then the algorithm and feedback byte.
        Write(static_cast<uint16_t>(base + 0x30 + group * 16 + s * 4 + c), r[group * 4 + s]);
      }
      p.tl[s] = r[4 + s] & 0x7F;
      // Modulator levels are written as they stand in the voice; carriers get theirs from
      // UpdateVolume below.
      if ((kCarriers[r[24] & 7] & kSlotBit[s]) == 0) {
        Write(static_cast<uint16_t>(base + 0x40 + s * 4 + c), r[4 + s]);
      }
    }
    // Has to be set before UpdateVolume, which finds the carriers through it.
    p.alg = r[24] & 7;
    Write(static_cast<uint16_t>(base + 0xB0 + c), r[24]);
    UpdateVolume(p);
    return;
  }
}

// Advances glide, LFOs and SSG envelope by one tick, then writes pitch or volume once if something
// changed. Volume is written after key-off too, so that an envelope release can sound; pitch is
// written only while the key is held.
void Driver::Effects(Part& p) {
  bool pitch = false, volume = false;
  if (p.portaLeft > 0) {
    --p.portaLeft;
    p.portaOffset += p.portaStep;
    if (p.portaRemainder != 0) {
      p.portaOffset += p.portaSign;
      p.portaRemainder -= p.portaSign;
    }
    pitch = true;
  }
  for (int i = 0; i < 2; ++i) {
    Part::Lfo& lfo = p.lfo[i];
    // Brings this LFO's four bits down: bit 0 is pitch and bit 1 volume. With neither set the LFO
    // stands still.
    const int on = p.lfoSwitch >> (i * 4);
    if ((on & 3) == 0) continue;
    if (lfo.delayLeft > 0) {
      --lfo.delayLeft;
      continue;
    }
    if (--lfo.speedLeft > 0) continue;
    lfo.speedLeft = std::max(1, lfo.speed);
    switch (lfo.wave) {
      case 1:  // saw
        lfo.value += lfo.step;
        if (--lfo.countLeft <= 0) {
          // Flipping the sign makes the jump of the saw. With step 2 and count 3 the values run 2,
          // 4, -6, -4, -2, 0 and repeat.
          lfo.value = -lfo.value;
          lfo.countLeft = lfo.count;
        }
        break;
      case 2:  // square
        // Starts from 0, so the first half is the positive level, and then switches between plus
        // and minus depth times count.
        lfo.value =
            lfo.value == lfo.depth * lfo.count ? -lfo.depth * lfo.count : lfo.depth * lfo.count;
        break;
      case 3:  // one way
        // Climbs for count steps and then holds the value it has reached.
        if (lfo.countLeft > 0) {
          --lfo.countLeft;
          lfo.value += lfo.step;
        }
        break;
      default:  // triangle
        lfo.value += lfo.step;
        // Turns round at the end of a leg; legs after the first have the full count.
        if (--lfo.countLeft <= 0) {
          lfo.step = -lfo.step;
          lfo.countLeft = lfo.count;
        }
        break;
    }
    lfo.value = std::clamp(lfo.value, -32768, 32767);
    pitch = pitch || (on & 1);
    volume = volume || (on & 2);
  }
  if (p.kind == Kind::kSsg && p.envMode != 0) {
    const int before = p.envMode == 1 ? p.envAdjust : p.envLevel;
    if (p.envMode == 1) {
      // E al, dd, sr, rr: hold al ticks, step by dd, then fall one level every sr
      // ticks (every rr ticks after key-off).
      if (p.envPhase == 1) {
        if (--p.envCount <= 0) {
          p.envAdjust += p.env[1];
          p.envPhase = 2;
          p.envCount = p.env[2];
        }
      } else if (p.envPhase == 2) {
        // A rate of 0 means no decay, so the level is held until key-off.
        if (p.env[2] > 0 && --p.envCount <= 0) {
          --p.envAdjust;
          p.envCount = p.env[2];
        }
      } else if (p.envPhase == 3) {
        if (p.env[3] <= 0 || --p.envCount <= 0) {
          // A release rate of 0 drops 16 steps in one tick, enough to silence the highest volume
          // of 15.
          p.envAdjust -= p.env[3] <= 0 ? 16 : 1;
          p.envCount = p.env[3];
        }
      }
      p.envAdjust = std::max(p.envAdjust, -16);
    } else {
      // ar, dr, sr, sl, rr (0..31 rates) over a level of 0..255.
      const int sl = 255 - p.env[3] * 16;
      // Phases run 1, 2, 4, and KeyOff moves to 3 from any of them. Attack rate 31 adds 128 per
      // tick, so it climbs from 0 to full in two ticks, while rate 0 adds 4.
      if (p.envPhase == 1) {
        p.envLevel += p.env[0] * 4 + 4;
        if (p.envLevel >= 255) {
          p.envLevel = 255;
          p.envPhase = 2;
        }
      } else if (p.envPhase == 2) {
        p.envLevel -= p.env[1];
        if (p.envLevel <= sl) {
          p.envLevel = sl;
          p.envPhase = 4;
        }
      } else if (p.envPhase == 4) {
        p.envLevel -= p.env[2];
      } else if (p.envPhase == 3) {
        // The added 1 makes even rate 0 die away; rate 15 takes 31 per tick and ends a full level
        // in nine ticks.
        p.envLevel -= p.env[4] * 2 + 1;
      }
      p.envLevel = std::max(p.envLevel, 0);
    }
    volume = volume || before != (p.envMode == 1 ? p.envAdjust : p.envLevel);
  }
  if (pitch && p.keyed) UpdatePitch(p);
  if (volume) UpdateVolume(p);
}

// Runs one command with p.pos just past its command byte, and must leave it past the operands, or
// the operands would be read as notes and commands. Returns false only when the part has ended,
// which tells the reader to stop.
bool Driver::Command(Part& p, uint8_t cmd) {
  auto arg = [&]() { return Byte(p.pos++); };
  auto sarg = [&]() { return static_cast<int8_t>(Byte(p.pos++)); };
  auto warg = [&]() {
    const uint16_t w = Word(p.pos);
    p.pos += 2;
    return w;
  };
  switch (cmd) {
    case 0x80:  // end of the part
      KeyOff(p);
      // The loop count that LoopCount reports grows here, at the jump back and not at the loop
      // mark.
      if (p.hasLoop) {
        p.pos = p.loopPos;
        ++p.loops;
        return true;
      }
      p.active = false;
      p.shown = 255;
      return false;
    case 0xFF: SetVoice(p, arg()); return true;
    case 0xFE: p.qCut = arg(); return true;
    case 0xFD:
      p.vol = arg();
      UpdateVolume(p);
      return true;
    case 0xFC: {
      const uint8_t v = arg();
      // Values up to 0xFC set the timer directly, 0xFF sets a tempo, and 0xFE and 0xFD change
      // timer or tempo by a signed amount. Each form recomputes the other value. The limit of 250
      // keeps a tick at 96 samples or more.
      if (v == 0xFF) {
        songTempo_ = std::max<int>(arg(), 18);
        timerB_ = TimerBFromTempo(songTempo_);
      } else if (v == 0xFE) {
        timerB_ = std::clamp(timerB_ + sarg(), 0, 250);
        songTempo_ = TempoFromTimerB(timerB_);
      } else if (v == 0xFD) {
        songTempo_ = std::clamp(songTempo_ + sarg(), 18, 255);
        timerB_ = TimerBFromTempo(songTempo_);
      } else {
        timerB_ = std::min<int>(v, 250);
        songTempo_ = TempoFromTimerB(timerB_);
      }
      return true;
    }
    case 0xFB:
    case 0xC1: p.tie = true; return true;
    case 0xFA: p.detune = static_cast<int16_t>(warg()); return true;
    case 0xF9: {
      // The operand points to the repeat count inside the loop's end command, and the byte after
      // it is the running counter, cleared on entry.
      const uint16_t end = warg();
      if (end + 1u < data_.size()) data_[end + 1] = 0;
      return true;
    }
    case 0xF8: {
      const uint32_t countAt = p.pos;
      const uint8_t count = arg();
      ++p.pos;  // counter
      const uint16_t back = warg();
      if (countAt + 1 >= data_.size()) return true;
      uint8_t& counter = data_[countAt + 1];
      // With count 3 the counter reaches 1 and 2 and jumps back, then 3 and goes on, so the body
      // plays three times. Count 0 repeats without end.
      ++counter;
      if (count == 0 || counter < count) {
        // The landing point must lie behind the start command's operand: running that command
        // again would clear the counter and the loop would not finish.
        p.pos = back + 2u;
      } else {
        counter = 0;
      }
      return true;
    }
    case 0xF7: {
      const uint16_t end = warg();
      if (end + 1u >= data_.size()) return true;
      // Leaves the loop early on its last pass: with count 3 the counter is 2 during the third
      // pass, and 2 + 1 reaches 3. The jump skips count, counter and the two-byte offset.
      if (data_[end] != 0 && data_[end + 1] + 1 >= data_[end]) {
        data_[end + 1] = 0;
        p.pos = end + 4u;
      }
      return true;
    }
    case 0xF6:
      p.hasLoop = true;
      // The position after this command, so a jump back does not run it again.
      p.loopPos = p.pos;
      return true;
    case 0xF5: p.transpose = sarg(); return true;
    case 0xE7: p.transpose += sarg(); return true;
    case 0xF4:
      p.vol = std::min(p.vol + (p.kind == Kind::kFm ? 4 : 1),
                       p.kind == Kind::kFm                            ? 127
                       : p.kind == Kind::kSsg || p.kind == Kind::kPpz ? 15
                                                                      : 255);
      UpdateVolume(p);
      return true;
    case 0xF3:
      p.vol = std::max(p.vol - (p.kind == Kind::kFm ? 4 : 1), 0);
      UpdateVolume(p);
      return true;
    case 0xE3:
      p.vol = std::min(p.vol + arg(), p.kind == Kind::kFm                            ? 127
                                      : p.kind == Kind::kSsg || p.kind == Kind::kPpz ? 15
                                                                                     : 255);
      UpdateVolume(p);
      return true;
    case 0xE2:
      p.vol = std::max(p.vol - arg(), 0);
      UpdateVolume(p);
      return true;
    case 0xDE: p.volNext = arg(); return true;
    case 0xDD: p.volNext = -arg(); return true;
    case 0xF2:
    case 0xBF: {
      Part::Lfo& lfo = p.lfo[cmd == 0xF2 ? 0 : 1];
      lfo.delay = arg();
      lfo.speed = arg();
      lfo.depth = sarg();
      lfo.count = arg();
      return true;
    }
    case 0xF1: p.lfoSwitch = (p.lfoSwitch & 0xF0) | (arg() & 0x0F); return true;
    case 0xBE: p.lfoSwitch = (p.lfoSwitch & 0x0F) | ((arg() & 0x0F) << 4); return true;
    case 0xCB:
    case 0xBC: p.lfo[cmd == 0xCB ? 0 : 1].wave = arg() & 3; return true;
    case 0xF0:
      p.envMode = 1;
      p.env[0] = arg();
      p.env[1] = sarg();
      p.env[2] = arg();
      p.env[3] = arg();
      return true;
    case 0xCD: {
      p.envMode = 2;
      p.env[0] = arg() & 31;
      p.env[1] = arg() & 31;
      p.env[2] = arg() & 31;
      // One byte carries two values: 0xA6 means sustain level 10 and release rate 6.
      const uint8_t slrr = arg();
      p.env[3] = slrr >> 4;
      p.env[4] = slrr & 15;
      p.env[5] = arg() & 15;
      return true;
    }
    case 0xEF: {
      uint16_t reg = arg();
      const uint8_t value = arg();
      // Parts on the second three FM channels address the second register bank.
      if (p.kind == Kind::kFm && p.ch >= 3) reg |= 0x100;
      Write(reg, value);
      return true;
    }
    case 0xEE: Write(0x06, static_cast<uint8_t>(arg() & 31)); return true;
    case 0xED: {
      const uint8_t v = arg();
      // Any of the low three bits turns tone on, any of the next three noise. The mixer register
      // follows at the next KeyOn.
      p.ssgMix = ((v & 0x07) ? 1 : 0) | ((v & 0x38) ? 2 : 0);
      return true;
    }
    case 0xEC: {
      static constexpr uint8_t kPan[4] = {0x00, 0x40, 0x80, 0xC0};
      p.pan = kPan[arg() & 3];
      if (p.kind == Kind::kFm) {
        const uint16_t base = p.ch < 3 ? 0 : 0x100;
        Write(static_cast<uint16_t>(base + 0xB4 + p.ch % 3), static_cast<uint8_t>(p.pan));
      } else {
        // For P86 and PPZ the pan is sent together with the volume. The chip's ADPCM takes it at
        // the next KeyOn.
        UpdateVolume(p);
      }
      return true;
    }
    case 0xC3:  // fine pan for 86 PCM
      p.pan = [](int v) { return v < 0 ? 0x80 : v > 0 ? 0x40 : 0xC0; }(sarg());
      ++p.pos;
      UpdateVolume(p);
      return true;
    case 0xEB: {
      const uint8_t keys = arg();
      // Bit 7 stops drums instead of starting them, so it passes even when the rhythm part is
      // masked.
      if (!Masked(kRhythmPart) || (keys & 0x80) != 0) Write(0x10, keys);
      return true;
    }
    case 0xEA: {
      const uint8_t v = arg();
      // The top three bits name the drum from 1 to 6 and the low five its level: 0x4F writes 0xCF
      // to register 0x19. Other drum numbers are ignored.
      const int drum = (v >> 5) - 1;
      if (drum >= 0 && drum < 6)
        Write(static_cast<uint16_t>(0x18 + drum), static_cast<uint8_t>(0xC0 | (v & 0x1F)));
      return true;
    }
    case 0xE9: {
      const uint8_t v = arg();
      const int drum = (v >> 5) - 1;
      static constexpr uint8_t kPan[4] = {0x00, 0x40, 0x80, 0xC0};
      if (drum >= 0 && drum < 6)
        Write(static_cast<uint16_t>(0x18 + drum), static_cast<uint8_t>(kPan[v & 3] | 0x1F));
      return true;
    }
    case 0xE8:
      rhythmVolume_ = arg() & 63;
      Write(0x11, static_cast<uint8_t>(rhythmVolume_));
      return true;
    case 0xE6:
      rhythmVolume_ = std::clamp(rhythmVolume_ + sarg(), 0, 63);
      Write(0x11, static_cast<uint8_t>(rhythmVolume_));
      return true;
    case 0xE5: p.pos += 2; return true;
    case 0xE1: {
      const uint8_t v = arg();
      if (p.kind == Kind::kFm) {
        const uint16_t base = p.ch < 3 ? 0 : 0x100;
        // This register also holds the pan, so its bits are put back along with the new modulation
        // depths.
        Write(static_cast<uint16_t>(base + 0xB4 + p.ch % 3),
              static_cast<uint8_t>((p.pan & 0xC0) | (v & 0x37)));
      }
      return true;
    }
    case 0xE0: Write(0x22, arg()); return true;
    case 0xDF: zenlen_ = arg(); return true;
    // ReadCommands handles this byte before it gets here, so this case serves the rhythm part,
    // which just skips the operands.
    case 0xDA: p.pos += 3; return true;
    case 0xD5: p.detune += static_cast<int16_t>(warg()); return true;
    case 0xD2: songFade_ = arg(); return true;
    case 0xCF: {
      const uint8_t mask = static_cast<uint8_t>(arg() & 0xF0);
      if (p.kind == Kind::kFm) {
        // The key has to go up under the old mask. Afterwards KeyOff would clear other bits, and
        // the operators given away would stay held in fm3Keys_.
        if (p.ch == 2 && (fm3Extended_ || p.number >= 11)) KeyOff(p);
        p.slotMask = mask == 0 ? 0xF0 : mask;
      }
      return true;
    }
    case 0xC6: {
      for (int i = 0; i < 3; ++i) {
        const uint16_t ptr = warg();
        Part& x = *parts_[static_cast<size_t>(11 + i)];
        // A part already running is left alone, so meeting this command again in a loop does not
        // restart it.
        if (ptr != 0 && ptr < data_.size() && !x.active) {
          x.start = x.pos = ptr;
          x.active = true;
          x.leng = 1;
          fm3Extended_ = true;
        }
      }
      // Puts channel 3 into the mode where its operators have separate frequencies, which
      // UpdatePitch relies on once fm3Extended_ is set.
      if (fm3Extended_) Write(0x27, 0x40);
      return true;
    }
    case 0xB4: {
      for (int i = 0; i < 8; ++i) {
        const uint16_t ptr = warg();
        Part& x = *parts_[static_cast<size_t>(16 + i)];
        if (ptr != 0 && ptr < data_.size() && !x.active) {
          x.start = x.pos = ptr;
          x.active = true;
          x.leng = 1;
        }
      }
      return true;
    }
    case 0xC4: p.qFrac = arg(); return true;
    case 0xB3: p.qMin = arg(); return true;
    case 0xB1: p.qRandom = arg(); return true;
    case 0xB2: p.masterTranspose = sarg(); return true;
    case 0xC0: {
      const uint8_t v = arg();
      // From 0xF7 up the byte is a prefix with one more operand behind it.
      if (v >= 0xF7) ++p.pos;
      return true;
    }
    // From here down the commands have no effect in this driver, but their operands must still be
    // skipped by the right length to keep the reader in step.
    case 0xCE: p.pos += 6; return true;
    case 0xC8:
    case 0xC7: p.pos += 3; return true;
    case 0xD6:
    case 0xBD:
    case 0xB8:
    case 0xB5: p.pos += 2; return true;
    case 0xE4:
    case 0xDC:
    case 0xDB:
    case 0xD9:
    case 0xD8:
    case 0xD7:
    case 0xD4:
    case 0xD3:
    case 0xD1:
    case 0xD0:
    case 0xCC:
    case 0xCA:
    case 0xC9:
    case 0xC5:
    case 0xC2:
    case 0xBB:
    case 0xBA:
    case 0xB9:
    case 0xB7:
    case 0xB6: ++p.pos; return true;
    default: return true;  // unknown commands take no parameters
  }
}

// ---- rendering --------------------------------------------------------------

void Driver::Advance(bool sound, int64_t samples) {
  // The previous setting is put back at the end, so silent running does not outlast the call.
  const bool wasSound = sound_;
  sound_ = sound;
  while (samples > 0 && playing_) {
    // Asked for again on each round, because a tick may change the tempo.
    const int64_t perTick = SamplesPerTick();
    const int64_t step = std::min(samples, perTick - sampleInTick_);
    sampleInTick_ += step;
    samples -= step;
    if (sampleInTick_ >= perTick) {
      sampleInTick_ = 0;
      Tick();
    }
  }
  sound_ = wasSound;
}

// Adds the add-on mix to the chip output and applies both fades. The requested fade moves on with
// every frame, while the song's own gain stays fixed for the chunk, as it changes only on ticks.
void Driver::FadeChunk(int16_t* out, size_t chunk, int64_t songGain) {
  for (size_t i = 0; i < chunk; ++i) {
    // fadeLevel_ loses 16 of its 32 fraction bits, so both factors are 16-bit fractions: two fades
    // at one half give 32768 * 32768 >> 16 = 16384, a quarter.
    const int64_t gain = (fadeLevel_ >> 16) * songGain >> 16;
    for (int s = 0; s < 2; ++s) {
      const int64_t v = (static_cast<int64_t>(out[i * 2 + s]) + mix_[i * 2 + s]) * gain >> 16;
      out[i * 2 + s] = static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
    }
    if (fadeStep_ != 0) fadeLevel_ = std::max<int64_t>(0, fadeLevel_ - fadeStep_);
  }
}

// Renders in chunks that end at the next tick at the latest. The sound for the time before a tick
// is made first and Advance runs the tick afterwards, so register changes fall on the right frame.
void Driver::Render(int16_t* stereo, size_t frames) {
  // Cleared in full beforehand, so the rest of the buffer is silent when the song ends part way or
  // nothing is loaded.
  std::memset(stereo, 0, frames * 4);
  untouched_ = false;
  if (!Loaded()) return;
  size_t done = 0;
  while (done < frames) {
    if (!playing_) return;
    const int64_t perTick = SamplesPerTick();
    // The minimum of 1 keeps the loop moving when a faster tempo has left sampleInTick_ at or
    // beyond the new tick length.
    const size_t chunk = static_cast<size_t>(std::min<int64_t>(
        static_cast<int64_t>(frames - done), std::max<int64_t>(1, perTick - sampleInTick_)));
    int16_t* out = stereo + done * 2;
    chip_->Render(out, chunk);
    mix_.assign(chunk * 2, 0);
    ppz_->Mix(mix_.data(), chunk);
    p86_->Mix(mix_.data(), chunk);
    pps_->Mix(mix_.data(), chunk);
    // Turns the 0 to 255 fade level into a 16-bit fraction: level 55 gives 200 * 257 = 51400.
    const int64_t songGain = songFade_ > 0 ? std::max(0, 255 - songFadeLevel_) * 257 : 65536;
    if (fadeStep_ == 0 &&
        ((fadeLevel_ >> 16) * songGain >> 16) == 65536) {  // no fade: the add-ons go in as they are
      for (size_t i = 0; i < chunk * 2; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(out[i] + mix_[i], -32768, 32767));
    } else {
      FadeChunk(out, chunk, songGain);
    }
    samplesPlayed_ += static_cast<int64_t>(chunk);
    done += chunk;
    Advance(true, static_cast<int64_t>(chunk));
    if (fadeStep_ != 0 && fadeLevel_ == 0) {
      playing_ = false;
      return;
    }
  }
}

// Restarts the song and runs its ticks up to the target without rendering, so the cost grows with
// the distance from the beginning.
void Driver::SeekMs(int32_t ms) {
  if (!Loaded()) return;
  const bool wasFading = fadeStep_ != 0;
  // Start resets the fade, so its level and step are saved here and put back afterwards.
  const int64_t fade = fadeLevel_, step = fadeStep_;
  Start();
  const int64_t target = static_cast<int64_t>(std::max(ms, 0)) * kRate / 1000;
  // Register writes go to the chip so voices and volumes are right at the target.
  Advance(true, target);
  // Muting a part after a seek must not restart the song, which would throw the position away.
  untouched_ = false;
  seekBaseSamples_ = target;
  if (wasFading) {
    fadeLevel_ = fade;
    fadeStep_ = step;
  }
}

// Plays a copy of the song on a separate driver with its own sound sources, so this one is not
// disturbed. This driver's masks and tempo override are not copied. Without a loop the length is
// the time to the end, or to the limit, and the loop length is 0.
bool Driver::MeasureLength(int32_t* lengthMs, int32_t* loopMs, int32_t limitSeconds) const {
  if (!Loaded()) return false;
  Driver probe;
  probe.song_ = song_;
  probe.data_ = data_;
  probe.rhythmTable_ = rhythmTable_;
  probe.voiceTable_ = voiceTable_;
  probe.Start();
  // Has to follow Start, which turns sound on.
  probe.sound_ = false;
  const int64_t kLimit = int64_t{kRate} * std::max(limitSeconds, 0);
  int64_t samples = 0, first = -1;
  while (probe.playing_ && samples < kLimit) {
    const int64_t perTick = probe.SamplesPerTick();
    // Jumps a whole tick at a time. The tick length is taken before Tick, since the new tempo
    // applies to the time after it.
    samples += perTick - probe.sampleInTick_;
    probe.sampleInTick_ = 0;
    probe.Tick();
    const int32_t loops = probe.LoopCount();
    // The first pass of the slowest part marks the length and the second ends the search; the
    // difference is the loop time. If the limit comes between them, the loop time covers just the
    // part measured.
    if (loops >= 1 && first < 0) first = samples;
    if (loops >= 2) break;
  }
  if (first < 0) {
    *lengthMs = static_cast<int32_t>(samples * 1000 / kRate);
    *loopMs = 0;
  } else {
    *lengthMs = static_cast<int32_t>(first * 1000 / kRate);
    *loopMs = static_cast<int32_t>((samples - first) * 1000 / kRate);
  }
  return true;
}

}  // namespace hibiki::pmd
