// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdx/MdxSequencer.h"

#include <algorithm>

namespace hibiki::mdx {
namespace {

// Plays a parsed song one tick at a time. Start resets the tracks and silences the chips; each
// Tick then ages the note of every active track and, once its length runs out, reads commands
// until one takes time. Notes go through StartNote to KeyOn, which starts an FM voice or a PCM
// sample, while later ticks move pitch and level and release the key. Tracks share timer B, the
// fade request and the sync flags they set for each other. With a null bus the same run makes no
// sound, which lets a song be timed silently.
constexpr int kCommandBudget = 20000;  // commands one track may read in one tick
// Indexed by the connection, the low three bits of the feedback byte. A set bit marks an operator
// that is heard directly and so follows the volume: connection 4 gives 0x0C, operators 2 and 3.
constexpr uint8_t kCarrierMask[8] = {0x08, 0x08, 0x08, 0x08, 0x0C, 0x0E, 0x0E, 0x0F};
// The YM2151 skips every fourth key code, so the 12 semitones map to 0 to 14 without 3, 7 and 11.
constexpr uint8_t kNoteCode[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
// Open repeats kept per track; at the limit the oldest is dropped.
constexpr int kMaxRepeats = 64;

bool IsFm(int t) { return t < 8; }

}  // namespace

// Pitch counts 64ths of a semitone, up to 0x17FF, the top of semitone 95. Pitch 3264 is semitone
// 51, octave 4 and note 3, which gives 0x44. The fraction is dropped here; UpdatePitch writes it
// separately.
uint8_t PitchToKeyCode(int pitch) {
  pitch = std::clamp(pitch, 0, 0x17FF);
  const int s = pitch >> 6;
  return static_cast<uint8_t>(((s / 12) << 4) | kNoteCode[s % 12]);
}

// ---- software LFO -------------------------------------------------------
// wave 0 saw, 1 square, 2 triangle; +4 multiplies the amplitude by 256.
// period = ticks of one quarter of the triangle / half of the saw and square.
void MdxSequencer::SoftLfo::Set(int w, int p, int a) {
  defined = true;
  on = true;
  wave = w & 3;
  // There are three shapes; a 3 falls back to the saw.
  if (wave == 3) wave = 0;
  // Step divides by the period, so 0 must not get through.
  period = std::max(1, p);
  // UpdatePitch drops the low 8 bits of the value, so the factor 256 makes the amplitude count
  // whole pitch steps there.
  amplitude = static_cast<int64_t>(a) * ((w & 4) ? 256 : 1);
  Reset();
}

// Works out the value for the current phase, then advances it modulo four periods, a whole number
// of cycles for every shape. Period 2 with amplitude 8 gives the triangle 0, 4, 8, 4, 0, -4, -8,
// -4.
void MdxSequencer::SoftLfo::Step() {
  const int64_t p = period;
  const int64_t n = phase;
  switch (wave) {
    case 1: value = (n % (2 * p)) < p ? amplitude : -amplitude; break;
    case 2: {
      const int64_t q = n % (4 * p);
      if (q < p)
        value = amplitude * q / p;
      else if (q < 3 * p)
        value = amplitude * (2 * p - q) / p;
      else
        value = amplitude * (q - 4 * p) / p;
      break;
    }
    // Adding one period starts the saw in the middle, at zero: period 2 with amplitude 8 gives 0,
    // 4, -8, -4.
    default: value = amplitude * (((n + p) % (2 * p)) - p) / p; break;
  }
  phase = static_cast<uint32_t>((n + 1) % (4 * p));
}

// ---- control --------------------------------------------------------------

void MdxSequencer::Start(const MdxFile* file, const PdxBank* pdx, ChipBus* bus) {
  // Only the pointers are kept, so file, bank and bus must outlive the playing. Bank and bus may
  // be null.
  file_ = file;
  pdx_ = pdx;
  bus_ = bus;
  for (auto& k : tracks_) k = Track{};
  timerB_ = kDefaultTimerB;
  loopCount_ = 0;
  clock_ = 0;
  fadeRequest_.reset();
  messages_.clear();
  reportedSamples_.clear();
  reportedVoices_.clear();
  trackCount_ = file ? file->TrackCount() : 0;
  // Stays true when no track has a start, and Tick then does nothing.
  finished_ = true;
  for (int t = 0; t < trackCount_; ++t) {
    auto& k = tracks_[static_cast<size_t>(t)];
    const auto start = file->TrackStart(t);
    // The mutes are kept apart from the tracks, so they survive a restart.
    k.muted = mutes_[static_cast<size_t>(t)];
    if (!start) continue;
    k.present = k.active = true;
    k.pos = *start;
    k.willLoop = ScanForLoop(*start);
    finished_ = false;
  }
  if (bus_) {
    // Brings the chips to a known silent state: all keys off, noise and LFO off, both pan bits set
    // and every operator at 0x7F, the greatest attenuation.
    for (int ch = 0; ch < 8; ++ch) Write(0x08, static_cast<uint8_t>(ch));
    for (int v = 0; v < 8; ++v) bus_->PcmStop(v);
    Write(0x01, 0x00);
    Write(0x0F, 0x00);
    Write(0x18, 0x00);
    // Register 0x19 holds two depths, picked by bit 7, so clearing both takes two writes.
    Write(0x19, 0x00);
    Write(0x19, 0x80);
    Write(0x1B, 0x00);
    for (int ch = 0; ch < 8; ++ch) {
      Write(static_cast<uint8_t>(0x20 + ch), 0xC0);
      Write(static_cast<uint8_t>(0x38 + ch), 0x00);
      for (int op = 0; op < 4; ++op) Write(static_cast<uint8_t>(0x60 + ch + 8 * op), 0x7F);
    }
  }
}

// Follows the track's commands in file order (no jumps) to its end command.
bool MdxSequencer::ScanForLoop(uint32_t p) const {
  const auto b = file_->Bytes();
  while (p < b.size()) {
    const uint8_t c = b[p];
    if (c < 0x80) {
      p += 1;
      continue;
    }
    if (c < 0xE0) {
      p += 2;
      continue;
    }
    switch (c) {
      case 0xE8:
      case 0xEE:
      case 0xF7:
      case 0xF9:
      case 0xFA: p += 1; break;
      case 0xE9:
      case 0xED:
      case 0xEF:
      case 0xF0:
      case 0xF8:
      case 0xFB:
      case 0xFC:
      case 0xFD:
      case 0xFF: p += 2; break;
      case 0xF2:
      case 0xF3:
      case 0xF4:
      case 0xF5:
      case 0xF6:
      case 0xFE: p += 3; break;
      case 0xEA:
      case 0xEB:
      case 0xEC:
        if (p + 1 >= b.size()) return false;
        p += (b[p + 1] & 0x80) ? 2 : 6;
        break;
      case 0xE7:
        if (p + 1 < b.size() && b[p + 1] == 0x01) {
          p += 3;
          break;
        }
        return false;
      case 0xF1: return p + 1 < b.size() && b[p + 1] != 0 && p + 2 < b.size();
      default: return false;
    }
  }
  return false;
}

void MdxSequencer::SetMute(int channel, bool muted) {
  if (channel < 0 || channel >= kTracks) return;
  mutes_[static_cast<size_t>(channel)] = muted;
  auto& k = tracks_[static_cast<size_t>(channel)];
  k.muted = muted;
  // Silences the running note at once. Unmuting does not bring it back; the track is heard again
  // from its next key-on.
  if (muted && bus_) {
    if (IsFm(channel))
      Write(0x08, static_cast<uint8_t>(channel));
    else
      bus_->PcmStop(channel - 8);
  }
}

bool MdxSequencer::Muted(int channel) const {
  return channel >= 0 && channel < kTracks && mutes_[static_cast<size_t>(channel)];
}

bool MdxSequencer::Loops() const {
  return std::any_of(tracks_.begin(), tracks_.end(), [](const Track& k) { return k.willLoop; });
}

std::optional<int> MdxSequencer::TakeFadeRequest() {
  auto r = fadeRequest_;
  fadeRequest_.reset();
  return r;
}

std::vector<std::string> MdxSequencer::TakeMessages() {
  std::vector<std::string> out;
  out.swap(messages_);
  return out;
}

void MdxSequencer::Message(std::string text) {
  // Once 32 are waiting, further messages are dropped until TakeMessages empties the list.
  if (messages_.size() < 32) messages_.push_back(std::move(text));
}

void MdxSequencer::Write(uint8_t reg, uint8_t value) {
  if (bus_) bus_->WriteOpm(reg, value);
}

// ---- ticking ----------------------------------------------------------------

void MdxSequencer::Tick() {
  if (finished_) return;
  ++clock_;
  // The order matters for syncs: one sent to a higher track is seen in this same tick, one sent to
  // a lower track in the next.
  for (int t = 0; t < trackCount_; ++t) TickTrack(t);
  bool any = false;
  bool anyRunning = false;
  for (int t = 0; t < trackCount_; ++t) {
    const auto& k = tracks_[static_cast<size_t>(t)];
    if (!k.active) continue;
    any = true;
    // A waiting track whose flag was set after its turn goes on in the next tick, so it still
    // counts as running.
    if (!k.waitSync || k.syncFlag) anyRunning = true;
  }
  // Nothing left, or every remaining track waits for a sync nobody can send.
  if (!any || !anyRunning) {
    finished_ = true;
    for (int t = 0; t < trackCount_; ++t) {
      if (tracks_[static_cast<size_t>(t)].keyed) KeyOff(t);
    }
  }
  UpdateLoopCount();
}

// The song has looped as often as its slowest looping track: 3, 2 and 2 loops give 2. Tracks that
// never loop, were stopped by an error or ended before their first loop are left out, as they
// would hold the count back.
void MdxSequencer::UpdateLoopCount() {
  int best = -1;
  for (int t = 0; t < trackCount_; ++t) {
    const auto& k = tracks_[static_cast<size_t>(t)];
    if (!k.willLoop || k.stoppedByError) continue;
    if (!k.active && k.loops == 0) continue;
    best = best < 0 ? k.loops : std::min(best, k.loops);
  }
  if (best > loopCount_) loopCount_ = best;
}

// One tick of one track, in a fixed order: sync wait, delayed key-on or pitch and level motion,
// gate, then length. The gate comes before new commands, so an ending note is released before the
// next one starts.
void MdxSequencer::TickTrack(int t) {
  auto& k = tracks_[static_cast<size_t>(t)];
  if (!k.active) return;
  if (k.waitSync) {
    if (!k.syncFlag) return;
    k.syncFlag = false;
    k.waitSync = false;
  }
  if (k.delayLeft > 0) {
    if (--k.delayLeft == 0) KeyOn(t);
  } else if (k.keyed && IsFm(t)) {
    bool changed = false;
    if (k.portaDelta != 0) {
      k.portaAcc += k.portaDelta;
      changed = true;
    }
    // The delay holds back both LFOs but not the portamento.
    if (k.lfoDelayLeft > 0) {
      --k.lfoDelayLeft;
    } else {
      if (k.pitchLfo.on) {
        k.pitchLfo.Step();
        changed = true;
      }
      if (k.ampLfo.on) {
        k.ampLfo.Step();
        UpdateVolume(t);
      }
    }
    if (changed) UpdatePitch(t);
  }
  // A tied note has a gateLeft of 0, so it is not released here and can run into the next note.
  if (k.gateLeft > 0 && --k.gateLeft == 0 && !k.tieCurrent && k.keyed) KeyOff(t);
  if (--k.lenLeft > 0) return;
  ReadCommands(t);
}

bool MdxSequencer::Fetch(uint32_t at, int count, const Track&) const {
  return static_cast<size_t>(at) + static_cast<size_t>(count) <= file_->Bytes().size();
}

void MdxSequencer::EndTrack(int t) {
  auto& k = tracks_[static_cast<size_t>(t)];
  if (k.keyed) KeyOff(t);
  k.active = false;
  k.delayLeft = 0;
}

// The other tracks play on. The error flag keeps this one out of the loop count.
void MdxSequencer::StopTrack(int t, const std::string& why) {
  Message("track " + std::to_string(t) + ": " + why + "; track stopped");
  tracks_[static_cast<size_t>(t)].stoppedByError = true;
  EndTrack(t);
}

// Reads on until a rest, a note or a sync wait takes time, or the track ends. Every command that
// goes on must first move k.pos past itself or to its jump target. One that does not fit in the
// file stops the track.
void MdxSequencer::ReadCommands(int t) {
  auto& k = tracks_[static_cast<size_t>(t)];
  const auto b = file_->Bytes();
  for (int budget = kCommandBudget; k.active; --budget) {
    if (budget <= 0) {
      StopTrack(t, "endless loop without time");
      return;
    }
    if (k.pos >= b.size()) {
      StopTrack(t, "runs past the end of the file");
      return;
    }
    const uint32_t p = k.pos;
    const uint8_t c = b[p];
    if (c < 0x80) {  // rest
      k.pos = p + 1;
      // A PCM sample is not cut by a rest; only the track's own key state is cleared.
      if (k.keyed && !IsFm(t)) k.keyed = false;
      if (k.keyed) KeyOff(t);
      k.tieCurrent = false;
      k.delayLeft = 0;
      // Lengths are stored less one: 0x2F rests for 48 ticks.
      k.lenLeft = c + 1;
      return;
    }
    auto need = [&](int n) {
      if (Fetch(p, n, k)) return true;
      StopTrack(t, "command cut off by the end of the file");
      return false;
    };
    auto s16 = [&](uint32_t at) { return static_cast<int16_t>((b[at] << 8) | b[at + 1]); };
    if (c < 0xE0) {  // note
      if (!need(2)) return;
      k.pos = p + 2;
      StartNote(t, c - 0x80, b[p + 1] + 1);
      return;
    }
    switch (c) {
      case 0xFF:  // tempo
        if (!need(2)) return;
        timerB_ = b[p + 1];
        k.pos = p + 2;
        break;
      case 0xFE:  // OPM register
        if (!need(3)) return;
        Write(b[p + 1], b[p + 2]);
        // Register 0x12 is timer B, so a direct write to it must change the tempo kept here as
        // well.
        if (b[p + 1] == 0x12) timerB_ = b[p + 2];
        k.pos = p + 3;
        break;
      case 0xFD:  // voice
        if (!need(2)) return;
        k.voice = b[p + 1];
        // The registers are loaded at the next key-on, so a sounding note keeps its old voice. The
        // flag also stops the next note from being played legato.
        k.voiceDirty = true;
        k.pos = p + 2;
        break;
      case 0xFC:  // pan
        if (!need(2)) return;
        k.pan = b[p + 1] & 3;
        if (IsFm(t)) {
          // Pan shares its register with feedback and connection, so those are written back from
          // the loaded voice, or as 0 before there is one.
          const uint8_t fc = k.voiceRec ? k.voiceRec->FeedbackConnection() : 0;
          Write(static_cast<uint8_t>(0x20 + t), static_cast<uint8_t>((k.pan << 6) | fc));
        } else if (bus_) {
          bus_->PcmPan(t - 8, k.pan);
        }
        k.pos = p + 2;
        break;
      case 0xFB:  // volume
        if (!need(2)) return;
        k.volume = b[p + 1];
        // With bit 7 set the low bits are a direct attenuation; without it the volume is a step
        // from 0 to 15.
        if (!(k.volume & 0x80) && k.volume > 15) k.volume = 15;
        k.pos = p + 2;
        break;
      case 0xFA:  // volume down (softer)
      case 0xF9:  // volume up (louder)
        // An attenuation runs the other way: louder means a smaller number.
        if (k.volume & 0x80) {
          int a = k.volume & 0x7F;
          a = c == 0xF9 ? std::max(0, a - 1) : std::min(127, a + 1);
          k.volume = static_cast<uint8_t>(0x80 | a);
        } else {
          int v = k.volume;
          v = c == 0xF9 ? std::min(15, v + 1) : std::max(0, v - 1);
          k.volume = static_cast<uint8_t>(v);
        }
        k.pos = p + 1;
        break;
      case 0xF8:  // gate
        if (!need(2)) return;
        k.gate = b[p + 1];
        k.pos = p + 2;
        break;
      case 0xF7:  // tie / legato
        k.tieNext = true;
        k.pos = p + 1;
        break;
      case 0xF6: {  // repeat start
        if (!need(3)) return;
        // The position of the counter byte identifies the repeat; F5 and F4 work out the same
        // position to find it. The count itself lives in the track, as the file is never written
        // to.
        const uint32_t counterPos = p + 2;
        int n = b[p + 1];
        if (n == 0) n = 1;
        auto it = std::find_if(k.repeats.begin(), k.repeats.end(),
                               [&](const Repeat& r) { return r.counterPos == counterPos; });
        if (it != k.repeats.end())
          it->remaining = n;
        else {
          if (k.repeats.size() >= kMaxRepeats) k.repeats.erase(k.repeats.begin());
          k.repeats.push_back({counterPos, n});
        }
        k.pos = p + 3;
        break;
      }
      case 0xF5: {  // repeat end
        if (!need(3)) return;
        // The offset counts from behind the command and leads to the first byte after the F6
        // command. An F5 at 100 with offset -53 goes to 50, so the F6 must be at 47 and its
        // counter byte at 49.
        const int64_t target = int64_t{p} + 3 + s16(p + 1);
        k.pos = p + 3;
        if (target < 3 || target >= static_cast<int64_t>(b.size()) ||
            b[static_cast<size_t>(target - 3)] != 0xF6) {
          StopTrack(t, "repeat end without its start");
          return;
        }
        const uint32_t counterPos = static_cast<uint32_t>(target - 1);
        auto it = std::find_if(k.repeats.begin(), k.repeats.end(),
                               [&](const Repeat& r) { return r.counterPos == counterPos; });
        if (it == k.repeats.end()) {
          // No open entry is found when, for example, a loop jumped into the middle of the body,
          // as F1 clears the list. The count is then taken afresh from the file.
          int n = std::max<int>(1, b[static_cast<size_t>(target - 2)]);
          if (k.repeats.size() >= kMaxRepeats) k.repeats.erase(k.repeats.begin());
          k.repeats.push_back({counterPos, n});
          it = k.repeats.end() - 1;
        }
        // A count of 2 plays the body twice: the first time 2 becomes 1 and jumps back, the second
        // time 1 becomes 0 and reading goes on.
        if (--it->remaining > 0) {
          k.pos = static_cast<uint32_t>(target);
        } else {
          k.repeats.erase(it);
        }
        break;
      }
      case 0xF4: {  // repeat escape on the last pass
        if (!need(3)) return;
        k.pos = p + 3;
        // Points at the offset word of the matching F5, one byte behind its command byte. From
        // there the body's start is worked out just as F5 does it, which gives the same counter
        // position.
        const int64_t x = int64_t{p} + 3 + s16(p + 1);
        if (x < 1 || x + 2 > static_cast<int64_t>(b.size()) ||
            b[static_cast<size_t>(x - 1)] != 0xF5) {
          StopTrack(t, "repeat escape without its repeat end");
          return;
        }
        const int64_t body = x + 2 + s16(static_cast<uint32_t>(x));
        if (body < 1) break;
        const uint32_t counterPos = static_cast<uint32_t>(body - 1);
        auto it = std::find_if(k.repeats.begin(), k.repeats.end(),
                               [&](const Repeat& r) { return r.counterPos == counterPos; });
        // One pass remaining means this is the last, so the repeat is closed and reading goes on
        // behind the F5.
        if (it != k.repeats.end() && it->remaining == 1) {
          k.repeats.erase(it);
          k.pos = static_cast<uint32_t>(x + 2);
        }
        break;
      }
      case 0xF3:  // detune
        if (!need(3)) return;
        k.detune = s16(p + 1);
        k.pos = p + 3;
        break;
      case 0xF2:  // portamento for the next note
        if (!need(3)) return;
        // Held until the next note, which takes it over and clears it.
        k.portaPending = s16(p + 1);
        k.pos = p + 3;
        break;
      case 0xF1: {  // end / loop
        if (!need(2)) return;
        if (b[p + 1] == 0) {
          EndTrack(t);
          return;
        }
        if (!need(3)) return;
        const int64_t target = int64_t{p} + 3 + s16(p + 1);
        if (target < 0 || target >= static_cast<int64_t>(b.size())) {
          StopTrack(t, "loop point outside the file");
          return;
        }
        // A second jump within one tick means the loop holds nothing that takes time, so it would
        // never end.
        if (k.lastLoopClock == clock_) {
          StopTrack(t, "loop that never advances time");
          return;
        }
        k.lastLoopClock = clock_;
        ++k.loops;
        // Counts left open by the pass just finished must not carry over into the next one.
        k.repeats.clear();
        k.pos = static_cast<uint32_t>(target);
        break;
      }
      case 0xF0:  // key-on delay
        if (!need(2)) return;
        k.keyOnDelay = b[p + 1];
        k.pos = p + 2;
        break;
      case 0xEF: {  // sync send
        if (!need(2)) return;
        const int to = b[p + 1];
        if (to < kTracks) tracks_[static_cast<size_t>(to)].syncFlag = true;
        k.pos = p + 2;
        break;
      }
      case 0xEE:  // sync wait
        k.pos = p + 1;
        // A sync that came before the wait is used up at once, without losing a tick.
        if (k.syncFlag) {
          k.syncFlag = false;
          break;
        }
        k.waitSync = true;
        // The tick that brings the sync then runs the length out and reads on immediately.
        k.lenLeft = 1;
        return;
      case 0xED:  // noise (FM) / sample rate (PCM)
        if (!need(2)) return;
        if (IsFm(t)) {
          Write(0x0F, b[p + 1]);
        } else {
          const int n = b[p + 1];
          // 0 to 4 are ADPCM rates, 5 and 6 are PCM at rate 4. From 0x10 on the high digit picks
          // the format and the low one the rate: 0x12 is Pcm16 at rate 2. Anything else becomes
          // ADPCM at rate 4.
          if (n <= 4) {
            k.pcmFormat = SampleFormat::Adpcm;
            k.pcmRate = n;
          } else if (n == 5) {
            k.pcmFormat = SampleFormat::Pcm16;
            k.pcmRate = 4;
          } else if (n == 6) {
            k.pcmFormat = SampleFormat::Pcm8;
            k.pcmRate = 4;
          } else if (n >= 0x10 && n <= 0x14) {
            k.pcmFormat = SampleFormat::Pcm16;
            k.pcmRate = n - 0x10;
          } else if (n >= 0x20 && n <= 0x24) {
            k.pcmFormat = SampleFormat::Pcm8;
            k.pcmRate = n - 0x20;
          } else if (n >= 0x30 && n <= 0x34) {
            k.pcmFormat = SampleFormat::Adpcm;
            k.pcmRate = n - 0x30;
          } else {
            k.pcmFormat = SampleFormat::Adpcm;
            k.pcmRate = 4;
          }
        }
        k.pos = p + 2;
        break;
      case 0xEC:    // software pitch LFO
      case 0xEB: {  // software amplitude LFO
        if (!need(2)) return;
        SoftLfo& lfo = c == 0xEC ? k.pitchLfo : k.ampLfo;
        if (b[p + 1] & 0x80) {
          // An LFO can be switched on again only if it was set up before, as there would be no
          // wave to run.
          lfo.on = (b[p + 1] & 1) && lfo.defined;
          if (!lfo.on) lfo.Reset();
          // Without these updates an LFO switched off would leave its last offset in the chip
          // until something else changed it.
          if (c == 0xEB && IsFm(t)) UpdateVolume(t);
          if (c == 0xEC && IsFm(t) && k.keyed) UpdatePitch(t);
          k.pos = p + 2;
          break;
        }
        if (!need(6)) return;
        lfo.Set(b[p + 1], (b[p + 2] << 8) | b[p + 3], s16(p + 4));
        k.pos = p + 6;
        break;
      }
      case 0xEA: {  // OPM hardware LFO
        if (!need(2)) return;
        const uint8_t w = b[p + 1];
        if (w & 0x80) {
          k.hwOn = w & 1;
          // hwSens is kept while off, so switching on restores the same sensitivity.
          if (IsFm(t)) Write(static_cast<uint8_t>(0x38 + t), k.hwOn ? k.hwSens : 0);
          k.pos = p + 2;
          break;
        }
        if (!need(6)) return;
        Write(0x1B, w & 3);
        Write(0x18, b[p + 2]);
        // Bit 7 picks the depth being set: pitch with it, amplitude without it.
        Write(0x19, static_cast<uint8_t>(b[p + 3] | 0x80));
        Write(0x19, b[p + 4] & 0x7F);
        k.hwSens = b[p + 5];
        k.hwSync = w & 0x40;
        k.hwOn = true;
        if (IsFm(t)) Write(static_cast<uint8_t>(0x38 + t), k.hwSens);
        k.pos = p + 6;
        break;
      }
      case 0xE9:  // LFO key-on delay
        if (!need(2)) return;
        k.lfoDelay = b[p + 1];
        k.pos = p + 2;
        break;
      case 0xE8:  // PCM8 mode
        k.pos = p + 1;
        break;
      case 0xE7:  // extension family: only the fade is known
        if (!need(2)) return;
        if (b[p + 1] == 0x01) {
          if (!need(3)) return;
          // Only noted here; the caller collects it with TakeFadeRequest and does the fading.
          fadeRequest_ = b[p + 2];
          k.pos = p + 3;
          break;
        }
        StopTrack(t, "unknown extension command E7 " + std::to_string(b[p + 1]));
        return;
      default: {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string code = {kHex[c >> 4], kHex[c & 15]};
        StopTrack(t, "unknown command " + code);
        return;
      }
    }
  }
}

// Ticks the key stays down, at least 1. Gates 1 to 8 are eighths: 4 with length 48 gives ((4 * 47)
// >> 3) + 1 = 24. Gate 0 holds the full length. Larger values count back from the end: 0xF8 with
// length 48 gives 47 + 248 = 295, then 295 - 256 + 1 = 40.
int MdxSequencer::GateTicks(const Track& k, int len) const {
  const int g = k.gate;
  if (g >= 1 && g <= 8) return ((g * (len - 1)) >> 3) + 1;
  if (g == 0) return len;
  const int sum = (len - 1) + g;  // two's complement: subtract (256 - g)
  return sum >= 256 ? std::max(1, sum - 256 + 1) : 1;
}

void MdxSequencer::StartNote(int t, int note, int len) {
  auto& k = tracks_[static_cast<size_t>(t)];
  // tieCurrent still belongs to the note before, so this must come ahead of the next line. If that
  // note was tied and still sounds, only pitch and level change; a PCM track or a new voice needs
  // a fresh key-on.
  const bool legato = k.tieCurrent && k.keyed && IsFm(t) && !k.voiceDirty;
  k.tieCurrent = k.tieNext;
  k.tieNext = false;
  k.note = note;
  k.lenLeft = len;
  k.gateLeft = k.tieCurrent ? 0 : GateTicks(k, len);
  k.portaDelta = k.portaPending;
  k.portaPending = 0;
  // The slide starts from the new note's own pitch, not from where the last one ended.
  k.portaAcc = 0;
  k.delayLeft = 0;
  if (legato) {
    UpdatePitch(t);
    UpdateVolume(t);
    return;
  }
  if (k.keyed) KeyOff(t);
  if (k.keyOnDelay > 0) {
    if (k.keyOnDelay < len) k.delayLeft = k.keyOnDelay;
    return;  // a delay as long as the note swallows it
  }
  KeyOn(t);
}

void MdxSequencer::KeyOn(int t) {
  auto& k = tracks_[static_cast<size_t>(t)];
  if (!IsFm(t)) {
    const int bank = 0;
    const int index = bank * PdxBank::kEntriesPerBank + k.note;
    const auto data = pdx_ ? pdx_->Sample(index) : std::span<const uint8_t>{};
    if (data.empty()) {
      // Each missing sample is reported once, and not at all without a bank, where every note
      // would lack one.
      if (pdx_ && !pdx_->Empty() &&
          std::find(reportedSamples_.begin(), reportedSamples_.end(), index) ==
              reportedSamples_.end()) {
        reportedSamples_.push_back(index);
        Message("PDX sample " + std::to_string(index) + " is missing");
      }
      return;
    }
    // Set even when muted or without a bus, so the track runs the same way whether heard or not.
    k.keyed = true;
    if (bus_ && !k.muted) {
      bus_->PcmPlay(t - 8, data.data(), data.size(), k.pcmFormat, k.pcmRate, PcmVolume(k), k.pan);
    }
    return;
  }
  if (k.voiceDirty) LoadVoice(t);
  if (!k.voiceRec) return;  // no usable voice: stays silent
  k.pitchLfo.Reset();
  k.ampLfo.Reset();
  k.lfoDelayLeft = k.lfoDelay;
  // Pitch and level must be in the chip before the key goes down, or the attack would begin with
  // those of the last note.
  UpdatePitch(t);
  UpdateVolume(t);
  if (k.hwSync && k.hwOn) {
    // Raising and dropping bit 1 restarts the chip's LFO, so each note meets the wave at the same
    // point.
    Write(0x01, 0x02);
    Write(0x01, 0x00);
  }
  k.keyed = true;
  // The operators to start go in bits 3 to 6, the channel in the low three bits.
  if (!k.muted) Write(0x08, static_cast<uint8_t>((k.voiceRec->SlotMask() << 3) | t));
}

void MdxSequencer::KeyOff(int t) {
  auto& k = tracks_[static_cast<size_t>(t)];
  k.keyed = false;
  // PCM voices get no command here, so a started sample is left to play out.
  if (IsFm(t)) Write(0x08, static_cast<uint8_t>(t));
}

void MdxSequencer::LoadVoice(int t) {
  auto& k = tracks_[static_cast<size_t>(t)];
  // Cleared even if the voice turns out to be missing, so the search is not repeated at every
  // note.
  k.voiceDirty = false;
  const Voice* v = file_->FindVoice(k.voice);
  if (!v) {
    if (std::find(reportedVoices_.begin(), reportedVoices_.end(), k.voice) ==
        reportedVoices_.end()) {
      reportedVoices_.push_back(k.voice);
      Message("voice " + std::to_string(k.voice) + " is not defined");
    }
    if (!k.voiceRec) return;  // keep the previous voice if there was one
    return;
  }
  k.voiceRec = v;
  const uint8_t carriers = kCarrierMask[v->FeedbackConnection() & 7];
  // The key goes up first, so that no sounding note is heard while its registers change.
  Write(0x08, static_cast<uint8_t>(t));
  for (int op = 0; op < 4; ++op) {
    const uint8_t o = static_cast<uint8_t>(t + 8 * op);
    Write(static_cast<uint8_t>(0x40 + o), v->Op(0, op));
    // Carriers start out silent, and the UpdateVolume that follows in KeyOn sets their real level.
    // lastTl must record what was written, as it decides which writes can be skipped.
    const bool carrier = carriers & (1 << op);
    Write(static_cast<uint8_t>(0x60 + o), carrier ? 0x7F : v->Op(1, op) & 0x7F);
    k.lastTl[static_cast<size_t>(op)] = carrier ? 0x7F : v->Op(1, op) & 0x7F;
    Write(static_cast<uint8_t>(0x80 + o), v->Op(2, op));
    Write(static_cast<uint8_t>(0xA0 + o), v->Op(3, op));
    Write(static_cast<uint8_t>(0xC0 + o), v->Op(4, op));
    Write(static_cast<uint8_t>(0xE0 + o), v->Op(5, op));
  }
  Write(static_cast<uint8_t>(0x20 + t),
        static_cast<uint8_t>((k.pan << 6) | v->FeedbackConnection()));
}

void MdxSequencer::UpdatePitch(int t) {
  auto& k = tracks_[static_cast<size_t>(t)];
  if (k.note < 0) return;
  // In 64ths of a semitone. The portamento keeps 8 bits of fraction, so a delta of 128 moves the
  // pitch by one step every two ticks.
  int64_t pitch = (int64_t{k.note} << 6) + 5 + k.detune + (k.portaAcc >> 8);
  if (k.pitchLfo.on) pitch += k.pitchLfo.value >> 8;
  const int p = static_cast<int>(std::clamp<int64_t>(pitch, 0, 0x17FF));
  if (p == k.lastPitch) return;
  k.lastPitch = p;
  k.kc = PitchToKeyCode(p);
  // The fraction sits in the upper six bits. Note 16 without detune gives pitch 1029: fraction 5
  // is written as 20, and the semitone becomes key code 0x15.
  Write(static_cast<uint8_t>(0x30 + t), static_cast<uint8_t>((p & 63) << 2));
  Write(static_cast<uint8_t>(0x28 + t), k.kc);
}

int MdxSequencer::Attenuation(const Track& k) const {
  if (k.volume & 0x80) return k.volume & 0x7F;
  return kVolumeAttenuation[std::min<size_t>(k.volume, 15)];
}

int MdxSequencer::PcmVolume(const Track& k) const {
  // A nine-track song plays its samples at a fixed volume of 8 unless plus17_ is set.
  if (!plus17_ && trackCount_ == 9) return 8;
  if (!(k.volume & 0x80)) return std::min<int>(k.volume, 15);
  // Nearest step of the 16-step table for a direct attenuation.
  const int a = k.volume & 0x7F;
  // Only a strictly smaller distance replaces the best, so a tie keeps the lower step.
  int best = 0;
  for (int v = 1; v < 16; ++v) {
    if (std::abs(kVolumeAttenuation[static_cast<size_t>(v)] - a) <
        std::abs(kVolumeAttenuation[static_cast<size_t>(best)] - a))
      best = v;
  }
  return best;
}

// Only the carriers are changed; the levels of the other operators shape the tone and stay as the
// voice has them.
void MdxSequencer::UpdateVolume(int t) {
  auto& k = tracks_[static_cast<size_t>(t)];
  if (!k.voiceRec) return;
  const uint8_t carriers = kCarrierMask[k.voiceRec->FeedbackConnection() & 7];
  int atten = Attenuation(k);
  // The value counts whole level steps here, unlike the pitch LFO, whose value is divided by 256.
  if (k.ampLfo.on) atten += static_cast<int>(std::clamp<int64_t>(k.ampLfo.value, -127, 127));
  for (int op = 0; op < 4; ++op) {
    if (!(carriers & (1 << op))) continue;
    // Total level is an attenuation, with 127 the quietest: a voice level of 20 and an attenuation
    // of 30 give 50.
    const int tl = std::clamp((k.voiceRec->Op(1, op) & 0x7F) + atten, 0, 127);
    if (k.lastTl[static_cast<size_t>(op)] == tl) continue;
    k.lastTl[static_cast<size_t>(op)] = tl;
    Write(static_cast<uint8_t>(0x60 + t + 8 * op), static_cast<uint8_t>(tl));
  }
}

ChannelView MdxSequencer::View(int channel) const {
  ChannelView v;
  if (channel < 0 || channel >= kTracks) return v;
  const auto& k = tracks_[static_cast<size_t>(channel)];
  v.noteOn = k.keyed && !k.muted;
  v.voice = k.voice;
  v.pan = k.pan;
  v.note = k.note;
  v.volume = k.volume;
  v.detune = k.detune;
  v.gate = k.gate;
  v.keyOnDelay = k.keyOnDelay;
  v.dataPos = k.pos;
  v.portamento = static_cast<int32_t>(std::clamp<int64_t>(k.portaAcc, INT32_MIN, INT32_MAX));
  if (k.pitchLfo.on)
    v.pitchLfoValue =
        static_cast<int32_t>(std::clamp<int64_t>(k.pitchLfo.value, INT32_MIN, INT32_MAX));
  v.ended = k.present && !k.active;
  v.muted = k.muted;
  v.pitchLfo = k.pitchLfo.on;
  v.ampLfo = k.ampLfo.on;
  v.hardwareLfo = k.hwOn;
  // Both kinds are shown on a scale up to 127, the loudest: PCM volume 8 becomes 8 * 127 / 15 =
  // 67.
  v.realVolume = IsFm(channel) ? std::clamp(127 - Attenuation(k), 0, 127) : PcmVolume(k) * 127 / 15;
  // Taking off the 5 that UpdatePitch adds puts FM on the PCM scale: note 15 without detune gives
  // 965 + 192 - 5 = 1152, the same as (15 + 3) * 64. A pitch of 0 is kept for no note yet, hence
  // the lower limit of 1.
  if (IsFm(channel)) {
    v.keyCode = k.kc;
    v.pitch =
        k.note < 0 ? 0 : std::max(1, (k.lastPitch < 0 ? k.note << 6 : k.lastPitch) + 3 * 64 - 5);
  } else {
    v.keyCode = static_cast<uint8_t>(std::max(0, k.note));
    v.pitch = k.note < 0 ? 0 : (k.note + 3) * 64;
  }
  return v;
}

}  // namespace hibiki::mdx
