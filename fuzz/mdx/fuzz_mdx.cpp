// SPDX-License-Identifier: GPL-3.0-or-later
// Input: a 2-byte big-endian MDX length, the MDX bytes, then PDX bytes (optional).
// Loads both (measuring at most a short first pass) and renders a short slice of
// the song, seeking and starting the fade on the way: every path of loading,
// sequencing, the chips and the fade, with little work per input. A length whose
// high byte is 0xFF (the whole input is MDX) also renders the fade to its end,
// some forty times the work of the other inputs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mdx/MdxPlayer.h"

namespace {
// Work per input: a few short blocks (a hundredth of a second of song at
// 62500 Hz), a seek over 64 timer-B ticks, and the length measured over at most
// 400 ticks. The sequencer's commands run in the measuring pass and the seek,
// the chips in the blocks.
constexpr size_t kBlockFrames = 160;
constexpr int kBlocks = 4;
constexpr uint64_t kSeekTicks = 64;
constexpr uint64_t kLengthScanTicks = 400;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool fadeToTheEnd = data[0] == 0xFF;
  size_t mdxSize = (static_cast<size_t>(data[0]) << 8) | data[1];
  data += 2;
  size -= 2;
  if (mdxSize > size) mdxSize = size;
  static hibiki::mdx::MdxPlayer player;
  player.SetLengthScanLimit(kLengthScanTicks);
  if (!player.LoadMdx(std::vector<uint8_t>(data, data + mdxSize))) {
    player.ClearMessages();
    return 0;
  }
  if (size > mdxSize) player.LoadPdx(std::vector<uint8_t>(data + mdxSize, data + size));
  player.Reset();
  static std::vector<int16_t> buffer(kBlockFrames * 2);
  for (int block = 0; block < kBlocks && !player.Ended(); ++block) {
    player.Render(buffer.data(), kBlockFrames);
    if (block == 1) player.Seek(player.Clock() + kSeekTicks);
    if (block == 2) player.StartFadeout(0);
  }
  if (fadeToTheEnd) {
    const size_t fadeFrames = static_cast<size_t>(hibiki::mdx::MdxPlayer::kFadeSteps + 1) * 250;
    for (size_t done = 0; done < fadeFrames && !player.Ended(); done += kBlockFrames)
      player.Render(buffer.data(), kBlockFrames);
  }
  (void)player.Messages();
  (void)player.View(0);
  player.ClearMessages();
  return 0;
}
