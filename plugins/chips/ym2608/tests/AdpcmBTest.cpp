// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "OpnaTestRig.h"

namespace hibiki::chips::testing {
namespace {

// Sets start/stop (32-byte units), delta-N, level and pan, then starts playback.
void Play(Ym2608& chip, uint16_t start, uint16_t stop, uint16_t deltaN, bool repeat = false,
          uint8_t pan = 0xC0, uint8_t level = 0xFF) {
  // Bit 0 resets the voice, so that playback starts from rest even if the chip was already
  // playing.
  chip.Write(0x100, 0x01);
  chip.Write(0x101, pan);
  // The 16-bit values are split over two registers, low byte first: delta-N 0x49BA writes 0xBA to
  // 0x109 and 0x49 to 0x10A.
  chip.Write(0x102, static_cast<uint8_t>(start));
  chip.Write(0x103, static_cast<uint8_t>(start >> 8));
  chip.Write(0x104, static_cast<uint8_t>(stop));
  chip.Write(0x105, static_cast<uint8_t>(stop >> 8));
  chip.Write(0x109, static_cast<uint8_t>(deltaN));
  chip.Write(0x10A, static_cast<uint8_t>(deltaN >> 8));
  chip.Write(0x10B, level);
  // The start command comes last because the addresses, rate and level must be in place by then.
  // Bit 0x10 is the only difference between repeating and playing once.
  chip.Write(0x100, repeat ? 0xB0 : 0xA0);
}

std::vector<int16_t> RenderSide(Ym2608& chip, size_t frames, int side) {
  std::vector<int16_t> buf(2 * frames), out(frames);
  chip.Render(buf.data(), frames);
  // Frames are interleaved, so side 0 (left) sits at even and side 1 (right) at odd positions.
  for (size_t i = 0; i < frames; ++i) out[i] = buf[2 * i + static_cast<size_t>(side)];
  return out;
}

TEST(AdpcmBTest, DecodesAKnownStream) {
  Ym2608 chip;
  // Without interpolation the output shows the decoded values themselves, not blends of
  // neighbours.
  chip.SetAdpcmInterpolation(pcm::Interpolation::Nearest);
  std::vector<uint8_t> data(32, 0x08);  // after the known part: +/- smallest steps
  data[0] = 0x77;
  data[1] = 0xF0;
  data[2] = 0x48;
  // Start and stop unit 5 cover exactly the 32 bytes from byte 160, since the stop unit is
  // included.
  ASSERT_TRUE(chip.LoadAdpcmMemory(32 * 5, data));
  Play(chip, 5, 5, 65535);  // just under one nibble per sample: each arrives a sample late
  const std::vector<int16_t> left = RenderSide(chip, 7, 0);
  // Hand-decoded 238, 806, -551, -335, 1397, scaled by level 255/256; the voice starts from 0.
  const int16_t expected[] = {0, 0, 237, 802, -549, -334, 1391};
  // Level scaling rounds down: 806 · 255/256 = 802.85 gives 802, and -551 gives -548.85 and so
  // -549.
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(left[i], expected[i]) << "sample " << i;
}

TEST(AdpcmBTest, DeltaNSetsThePlaybackRate) {
  // 4096 bytes = 8192 nibbles; at delta-N n they last 8192 · 65536 / n samples.
  for (uint16_t deltaN : {0x49BA, 0x2000, 0x8000}) {
    Ym2608 chip;
    ASSERT_TRUE(chip.LoadAdpcmMemory(0, std::vector<uint8_t>(4096, 0x71)));
    // The stop unit is the last one played, hence 4096 / 32 - 1 = 127.
    Play(chip, 0, 4096 / 32 - 1, deltaN);
    // Delta-N 0x8000 moves half a nibble per sample, so 8192 nibbles last 16384 samples; 0x2000
    // takes 65536.
    const double expected = 8192.0 * 65536 / deltaN;
    size_t played = 0;
    std::vector<int16_t> buf(2 * 256);
    // Rendering one sample at a time makes the count exact. The limit of 200000, well above the
    // longest case, ends the loop if playback never stops.
    while ((chip.ReadExtendedStatus() & Ym2608::kAdpcmBusy) && played < 200000) {
      chip.Render(buf.data(), 1);
      ++played;
    }
    EXPECT_NEAR(static_cast<double>(played), expected, 2.0) << "delta-N " << deltaN;
    EXPECT_TRUE(chip.ReadExtendedStatus() & Ym2608::kAdpcmEnd);
    EXPECT_FALSE(chip.ReadStatus() & Ym2608::kAdpcmEnd);  // the first bank shows the timers only
  }
}

TEST(AdpcmBTest, RepeatRestartsAtTheStartAddress) {
  Ym2608 chip;
  chip.SetAdpcmInterpolation(pcm::Interpolation::Nearest);
  std::vector<uint8_t> data(32, 0x00);
  data[0] = 0x77;
  ASSERT_TRUE(chip.LoadAdpcmMemory(0, data));
  Play(chip, 0, 0, 65535, true);
  const std::vector<int16_t> x = RenderSide(chip, 200, 0);
  // When repeating, the end flag goes up at each pass although the voice keeps playing, so both
  // bits are set.
  EXPECT_TRUE(chip.ReadExtendedStatus() & Ym2608::kAdpcmBusy);
  EXPECT_TRUE(chip.ReadExtendedStatus() & Ym2608::kAdpcmEnd);
  EXPECT_EQ(x[2], 237);
  EXPECT_EQ(x[2 + 64], 237);  // 32 bytes = 64 nibbles later it starts over
  // Getting 237 again also shows that the decoder state starts over with the address; a
  // carried-over value would shift the later passes.
  EXPECT_EQ(x[2 + 128], 237);
}

TEST(AdpcmBTest, PanAndResetSilence) {
  Ym2608 chip;
  ASSERT_TRUE(chip.LoadAdpcmMemory(0, std::vector<uint8_t>(64, 0x77)));
  // Pan 0x80 is left only, so the loud data must leave the right side at exactly 0.
  Play(chip, 0, 1, 0x4000, false, 0x80);
  const std::vector<int16_t> right = RenderSide(chip, 32, 1);
  for (int16_t v : right) EXPECT_EQ(v, 0);
  // The 128 nibbles at a quarter nibble per sample would last 512 samples. After only 32 the voice
  // is still playing, so it is this reset that clears the busy bit.
  chip.Write(0x100, 0x01);
  EXPECT_FALSE(chip.ReadExtendedStatus() & Ym2608::kAdpcmBusy);
}

TEST(AdpcmBTest, MemoryWritesAndReadsThroughTheDataRegister) {
  Ym2608 chip;
  chip.Write(0x100, 0x01);
  chip.Write(0x102, 2);  // start at byte 64
  chip.Write(0x103, 0);
  chip.Write(0x104, 2);  // stop after 32 bytes
  chip.Write(0x105, 0);
  chip.Write(0x100, 0x60);  // memory write
  // Only 32 of the 40 bytes fit between start and stop; the values 33 to 40 must be dropped.
  for (int i = 0; i < 40; ++i) chip.Write(0x108, static_cast<uint8_t>(i + 1));
  EXPECT_TRUE(chip.ReadExtendedStatus() & Ym2608::kAdpcmReady);
  const auto memory = chip.AdpcmMemory();
  EXPECT_EQ(memory[63], 0);
  EXPECT_EQ(memory[64], 1);
  EXPECT_EQ(memory[95], 32);
  EXPECT_EQ(memory[96], 0);  // nothing past the stop address
  chip.Write(0x100, 0x20);   // memory read
  // Choosing read mode goes back to the start address, and the first read already returns the byte
  // at 64.
  EXPECT_EQ(chip.Read(0x108), 1);
  EXPECT_EQ(chip.Read(0x108), 2);
}

TEST(AdpcmBTest, LoadOutsideTheMemoryIsRefused) {
  Ym2608 chip;
  // Four bytes from here would end one byte past the memory.
  EXPECT_FALSE(chip.LoadAdpcmMemory(Ym2608::kAdpcmMemoryBytes - 3, std::vector<uint8_t>(4, 1)));
  // A start beyond the end is refused even when there is nothing to copy.
  EXPECT_FALSE(chip.LoadAdpcmMemory(Ym2608::kAdpcmMemoryBytes + 1, {}));
  EXPECT_TRUE(chip.LoadAdpcmMemory(Ym2608::kAdpcmMemoryBytes - 4, std::vector<uint8_t>(4, 1)));
  // The byte just below the accepted block must be untouched.
  EXPECT_EQ(chip.AdpcmMemory()[Ym2608::kAdpcmMemoryBytes - 5], 0);
}

}  // namespace
}  // namespace hibiki::chips::testing
