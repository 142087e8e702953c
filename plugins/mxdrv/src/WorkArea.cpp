// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkArea.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "abi/MxdrvEntryPoints.h"

namespace hibiki::mxdrv {
namespace {

// Keeps the block of memory that shows a host the player's state and takes its switches back.
// Allocate must succeed before the other methods touch the arena, though Area returns null without
// one. StoreSong places the song in it and notes where the body begins, and Refresh uses that to
// turn song offsets into arena offsets. ChannelMask and KeyTempoOffset read what the host wrote.
// Values go in by memcpy, since record fields need not be aligned.
template <typename T>
void Put(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

bool WorkArea::Allocate(size_t songBufferMax) {
  try {
    // A little room after the song buffer: the bytes shown after a pointer to
    // the song's last command stay inside the arena.
    arena_.assign(kSongArea + songBufferMax + kTail, 0);
  } catch (const std::bad_alloc&) {
    arena_.clear();
    return false;
  }
  // PCM8 starts switched on, while the other switches start at zero.
  arena_[kPcm8Area] = 1;
  bodyAt_ = 0;
  return true;
}

uint8_t* WorkArea::Area(int32_t number) {
  if (arena_.empty()) return nullptr;
  switch (number) {
    case 0: return &arena_[kChannelArea];
    // Area 1 is the tail of the same channel table, beginning at channel 9.
    case 1: return &arena_[kChannelArea + 9 * kChannelRecordSize];
    case 2: return &arena_[kGlobalArea];
    case 3: return &arena_[kKeyArea];
    case 5: return &arena_[kPcm8Area];
    default: return nullptr;
  }
}

// The whole buffer is stored, header included, and size must not exceed the songBufferMax given to
// Allocate.
void WorkArea::StoreSong(const uint8_t* buffer, size_t size, size_t bodyOffset) {
  std::memcpy(&arena_[kSongArea], buffer, size);
  bodyAt_ = kSongArea + bodyOffset;
}

void WorkArea::Refresh(const mdx::MdxPlayer& player, bool hasSong) {
  const mdx::MdxFile& file = player.File();
  // Pointers shown to the host are 32-bit offsets from the arena base. With a body at 10 in the
  // buffer, position 20 becomes kSongArea + 30.
  const auto arenaOffset = [&](size_t bodyOffset) {
    return static_cast<uint32_t>(bodyAt_ + bodyOffset);
  };
  for (size_t c = 0; c < kChannels; ++c) {
    uint8_t* r = &arena_[kChannelArea + c * kChannelRecordSize];
    // Each record is rebuilt from zero, so no values of an earlier song remain when there is none
    // now.
    std::memset(r, 0, kChannelRecordSize);
    if (!hasSong) continue;
    const mdx::ChannelView v = player.View(static_cast<int>(c));
    const bool present = file.TrackStart(static_cast<int>(c)).has_value();
    Put<uint32_t>(r + kChDataPointer, present ? arenaOffset(v.dataPos) : 0);
    r[kChSampleVoice] = static_cast<uint8_t>(v.voice);
    const auto voiceAt = file.VoiceOffset(v.voice);
    Put<uint32_t>(r + kChVoicePointer, voiceAt ? arenaOffset(*voiceAt) : 0);
    Put<int32_t>(r + kChPortamento, v.portamento);
    Put<int16_t>(r + kChDetune, static_cast<int16_t>(std::clamp(v.detune, -32768, 32767)));
    // Notes are shown in 1/64 semitones, so note 54 becomes 3456, and a negative note becomes 0.
    Put<uint16_t>(r + kChNote, static_cast<uint16_t>(v.note < 0 ? 0 : v.note * 64));
    Put<uint16_t>(r + kChPitch, static_cast<uint16_t>(std::clamp(v.pitch, 0, 0xFFFF)));
    r[kChFlags] = v.noteOn ? 0x08 : 0x00;
    r[kChPan] = static_cast<uint8_t>((v.pan & 3) << 6);
    r[kChVolume] = static_cast<uint8_t>(v.volume);
    Put<int32_t>(r + kChPitchLfo, v.pitchLfoValue);
  }
  // The global area is not cleared like the channel records, because the host's channel mask lives
  // in it and must survive.
  uint8_t* g = &arena_[kGlobalArea];
  Put<uint32_t>(g + kGlClock, static_cast<uint32_t>(player.Clock()));
  g[kGlTempo] = static_cast<uint8_t>(player.EffectiveTimerB());
  g[kGlEnded] = (!hasSong || player.Ended()) ? 1 : 0;
  Put<uint32_t>(g + kGlVoiceTable, hasSong ? arenaOffset(file.VoiceTableOffset()) : 0);
  Put<uint16_t>(g + kGlLoops, static_cast<uint16_t>(std::clamp(player.LoopCount(), 0, 0xFFFF)));
  // One count per 1024 clocks of the OPM's 4 MHz: 16 frames at 62500 Hz.
  Put<uint32_t>(g + kGlPlayTime, static_cast<uint32_t>(player.FramesPlayed() / 16));
}

uint16_t WorkArea::ChannelMask() const {
  uint16_t mask;
  std::memcpy(&mask, &arena_[kGlobalArea + kGlChannelMask], 2);
  return mask;
}

int WorkArea::KeyTempoOffset() const {
  const uint8_t* k = &arena_[kKeyArea];
  int32_t exact = 0;
  std::memcpy(&exact, k + kKeyTempoOffset, sizeof exact);
  // A nonzero exact offset overrides the keys and is limited to 128 either way, so 300 acts as
  // 128.
  if (exact != 0) return std::clamp(exact, -128, 128);
  // The large step wins if both step keys are held. With neither, the speed keys have no effect.
  const int step = k[kKeyLargeStep]   ? kKeyLargeStepOffset
                   : k[kKeySmallStep] ? kKeySmallStepOffset
                                      : 0;
  // Holding faster and slower together cancels out to 0.
  if (k[kKeyFaster] && !k[kKeySlower]) return step;
  if (k[kKeySlower] && !k[kKeyFaster]) return -step;
  return 0;
}

}  // namespace hibiki::mxdrv
