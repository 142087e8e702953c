// SPDX-License-Identifier: GPL-3.0-or-later
// The arena of the mxdrv library: the work areas the player reads (channel
// records, global work, key work, PCM8 switch) followed by the song buffer.
// Pointer fields hold offsets from the arena's start; offset 0 means none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mdx/MdxPlayer.h"

namespace hibiki::mxdrv {

class WorkArea {
 public:
  static constexpr size_t kChannels = 16;
  static constexpr size_t kChannelArea = 16;
  static constexpr size_t kGlobalArea = kChannelArea + 16 * 88;
  static constexpr size_t kKeyArea = kGlobalArea + 0x100;
  static constexpr size_t kPcm8Area = kKeyArea + 16;
  static constexpr size_t kSongArea = kPcm8Area + 16;
  static constexpr size_t kTail = 16;

  // false when the song buffer cannot be had.
  bool Allocate(size_t songBufferMax);
  uint8_t* Base() { return arena_.data(); }
  // Area 0..5 as MXDRV_GetWork returns it; null for areas without a record.
  uint8_t* Area(int32_t number);
  size_t SongBufferMax() const { return arena_.size() - kSongArea - kTail; }

  // Copies a song buffer into the arena; bodyOffset is where the body starts in it.
  void StoreSong(const uint8_t* buffer, size_t size, size_t bodyOffset);
  // Writes the player's state into the channel records and the global work.
  void Refresh(const mdx::MdxPlayer& player, bool hasSong);

  uint16_t ChannelMask() const;
  // The tempo offset the held keys ask for.
  int KeyTempoOffset() const;
  bool Pcm8Enabled() const { return arena_[kPcm8Area] != 0; }

 private:
  std::vector<uint8_t> arena_;
  size_t bodyAt_ = 0;  // arena offset of the song body
};

}  // namespace hibiki::mxdrv
