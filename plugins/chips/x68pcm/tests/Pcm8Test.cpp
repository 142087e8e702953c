// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "x68pcm/Msm6258.h"
#include "x68pcm/Pcm8.h"

namespace hibiki::chips {
namespace {

// Unity volume mixes a 16-bit-scale sample at a quarter of its value.
constexpr int32_t Mixed(int32_t sample16) { return (sample16 * 4096) >> 14; }

// Mix adds to its buffer, so this starts from zeros. The result is interleaved: frame i has its
// left value at 2 * i and its right value at 2 * i + 1.
std::vector<int32_t> MixFrames(Pcm8& pcm, size_t frames) {
  std::vector<int32_t> acc(2 * frames, 0);
  pcm.Mix(acc.data(), frames);
  return acc;
}

TEST(Pcm8, Pcm16IsBigEndianSigned) {
  const uint8_t data[] = {0x12, 0x34, 0xFE, 0xDC};  // 0x1234, -0x0124
  Pcm8 pcm;
  pcm.SetInterpolation(1);
  pcm.Play(0, data, sizeof data, PcmFormat::Pcm16, 4, 8, 3);
  // 15625 Hz into 62500 Hz is a step of exactly a quarter sample, so frames 0..3 hold the first
  // sample and 4..7 the second: 4660 mixes to 1165, -292 to -73.
  const auto acc = MixFrames(pcm, 8);
  EXPECT_EQ(acc[0], Mixed(0x1234));
  EXPECT_EQ(acc[1], Mixed(0x1234));
  EXPECT_EQ(acc[2 * 4], Mixed(-0x0124));
  EXPECT_EQ(acc[2 * 7], Mixed(-0x0124));
}

TEST(Pcm8, Pcm8IsSigned) {
  // The two extremes: 0x80 is -128, scaled by 256 to -32768 and mixed to -8192; 0x7F is 127, mixed
  // to 8128.
  const uint8_t data[] = {0x80, 0x7F};
  Pcm8 pcm;
  pcm.SetInterpolation(1);
  pcm.Play(3, data, sizeof data, PcmFormat::Pcm8, 4, 8, 3);
  const auto acc = MixFrames(pcm, 8);
  EXPECT_EQ(acc[0], Mixed(-128 * 256));
  EXPECT_EQ(acc[2 * 4], Mixed(127 * 256));
}

TEST(Pcm8, AdpcmVoiceDecodesLikeTheChip) {
  std::vector<uint8_t> data(64);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<int16_t> decoded(128);
  AdpcmState state;
  Msm6258::Decode(state, data.data(), data.size(), decoded.data());
  // Small pieces make the voice decode a nibble or two at a time, from odd
  // positions (the high nibble of a byte) as well as even ones.
  for (size_t piece : {size_t{128 * 4}, size_t{3}, size_t{7}}) {
    Pcm8 pcm;
    // Nearest mode leaves each source sample unblended, so it can be compared exactly with the
    // decoder's output.
    pcm.SetInterpolation(1);
    pcm.Play(0, data.data(), data.size(), PcmFormat::Adpcm, 4, 8, 3);
    std::vector<int32_t> acc(2 * 128 * 4, 0);
    // The 512 frames are exactly 128 samples at four frames each. Pieces of 3 or 7 frames do not
    // divide that evenly, so the last call is shortened to stay inside acc.
    for (size_t done = 0; done < 128 * 4; done += piece)
      pcm.Mix(acc.data() + 2 * done, std::min(piece, 128 * 4 - done));
    // Played through the chip's 10-bit DAC: the top 10 of the 12 bits.
    for (size_t n = 0; n < 128; ++n)
      EXPECT_EQ(acc[2 * (4 * n + 1)], Mixed((decoded[n] >> 2) * 64))
          << "sample " << n << ", pieces of " << piece;
    // The voice stops in the very call that reaches the end of the data, without needing a further
    // Mix.
    EXPECT_FALSE(pcm.IsPlaying(0));
  }
}

// Mixing in pieces of any size gives the same samples as one long call.
TEST(Pcm8, ResultDoesNotDependOnCallSizes) {
  std::vector<uint8_t> data(3000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7919) >> 3);
  // Long enough for both notes to end inside the run: the ADPCM note has 6000 samples at about six
  // frames each, some 36000 frames, and the 1500 PCM samples last about 4252.
  const size_t frames = 40000;
  for (int mode : {1, 2}) {
    Pcm8 whole, pieces;
    whole.SetInterpolation(mode);
    pieces.SetInterpolation(mode);
    for (Pcm8* p : {&whole, &pieces}) {
      p->Play(0, data.data(), data.size(), PcmFormat::Adpcm, 3, 8, 3);
      // Left-only at a level other than unity, so the masked mixing path is compared along with
      // the centred one of voice 0.
      p->Play(5, data.data(), data.size(), PcmFormat::Pcm16, 6, 11, 1);
    }
    const auto expected = MixFrames(whole, frames);
    std::vector<int32_t> acc(2 * frames, 0);
    size_t done = 0, size = 1;
    while (done < frames) {
      const size_t n = std::min(size, frames - done);
      pieces.Mix(acc.data() + 2 * done, n);
      done += n;
      // Sizes run 1, 6, 31, 156, 168, 228 and so on, within 1..613, so some calls fit in one
      // 256-frame pass of the voice and others need several.
      size = size * 5 % 613 + 1;
    }
    EXPECT_EQ(acc, expected) << "mode " << mode;
    EXPECT_FALSE(whole.IsPlaying(0));
    EXPECT_FALSE(pieces.IsPlaying(0));
  }
}

TEST(Pcm8, DurationFollowsTheRate) {
  struct Case {
    PcmFormat fmt;
    int rate;
    double hz;
  };
  // The last case asks for an index ADPCM does not have; it is clamped to 4 and plays at 15625 Hz.
  const Case cases[] = {{PcmFormat::Adpcm, 0, 3906.25}, {PcmFormat::Adpcm, 1, 5208.333},
                        {PcmFormat::Adpcm, 2, 7812.5},  {PcmFormat::Adpcm, 3, 10416.67},
                        {PcmFormat::Adpcm, 4, 15625},   {PcmFormat::Pcm8, 5, 16000},
                        {PcmFormat::Pcm8, 6, 22050},    {PcmFormat::Adpcm, 6, 15625}};
  std::vector<uint8_t> data(500, 0x11);
  for (const Case& c : cases) {
    Pcm8 pcm;
    pcm.Play(1, data.data(), data.size(), c.fmt, c.rate, 8, 3);
    const double samples = c.fmt == PcmFormat::Adpcm ? 1000 : 500;
    const double expected = samples * 62500.0 / c.hz;
    size_t frames = 0;
    std::vector<int32_t> acc(2);
    // One frame a call makes the count exact to the frame where the voice ends. The limit stops
    // the loop if a voice never ends; the longest case needs 16000 frames.
    while (pcm.IsPlaying(1) && frames < 100000) {
      pcm.Mix(acc.data(), 1);
      ++frames;
    }
    // A length is rarely a whole number of frames: 500 samples at 22050 Hz take 1417.2, and the
    // voice ends on frame 1418.
    EXPECT_NEAR(static_cast<double>(frames), expected, 1.5) << "rate " << c.rate;
  }
}

// Bit 0 of pan opens the left side and bit 1 the right, so 0 is silent on both. The equal samples
// keep the level constant under the default linear mode.
TEST(Pcm8, PanSelectsSides) {
  const uint8_t data[] = {0x40, 0x00, 0x40, 0x00};
  for (int pan = 0; pan < 4; ++pan) {
    Pcm8 pcm;
    pcm.Play(2, data, sizeof data, PcmFormat::Pcm16, 4, 8, pan);
    const auto acc = MixFrames(pcm, 2);
    EXPECT_EQ(acc[0] != 0, (pan & 1) != 0) << pan;
    EXPECT_EQ(acc[1] != 0, (pan & 2) != 0) << pan;
  }
}

TEST(Pcm8, VolumeLevelsFollowPcm8Steps) {
  const uint8_t data[] = {0x10, 0x00, 0x10, 0x00};
  // Mixes one frame of a constant signal in a new Pcm8, so the value depends on the volume alone.
  auto level = [&](int volume) {
    Pcm8 pcm;
    pcm.Play(0, data, sizeof data, PcmFormat::Pcm16, 4, volume, 3);
    return static_cast<double>(MixFrames(pcm, 1)[0]);
  };
  const double unity = level(8);
  EXPECT_EQ(unity, Mixed(0x1000));
  // Level 0 lies 21 fine steps below unity, about -17.4 dB, and level 15 lies 17 above, about
  // +14.1 dB. The tolerance covers rounding of the gain and the mixed integer.
  EXPECT_NEAR(20 * std::log10(level(0) / unity), (0x6B - 0x80) * 0.828, 0.05);
  EXPECT_NEAR(20 * std::log10(level(15) / unity), (0x91 - 0x80) * 0.828, 0.05);
  for (int v = 1; v < 16; ++v) EXPECT_GT(level(v), level(v - 1));
}

TEST(Pcm8, InterpolationModes) {
  const uint8_t ramp[] = {0x00, 0x00, 0x3E,
                          0x80, 0x00, 0x00};  // 0, 16000, 0 at 15.6 kHz: four frames each
  const int32_t step = Mixed(16000);
  // Renders 16 frames although the data lasts 12, so the note must end within the call even when
  // silent. Pan 1 fills only the left side, which is the side returned.
  auto render = [&](int mode) {
    Pcm8 pcm;
    pcm.SetInterpolation(mode);
    pcm.Play(0, ramp, sizeof ramp, PcmFormat::Pcm16, 4, 8, 1);
    auto acc = MixFrames(pcm, 16);
    EXPECT_FALSE(pcm.IsPlaying(0)) << "mode " << mode;  // time runs in every mode
    std::vector<int32_t> left;
    for (size_t i = 0; i < 16; ++i) left.push_back(acc[2 * i]);
    return left;
  };
  const auto silent = render(0);
  for (int32_t v : silent) EXPECT_EQ(v, 0);
  const auto nearest = render(1);
  EXPECT_EQ(nearest[1], 0);
  EXPECT_EQ(nearest[3], 0);
  EXPECT_EQ(nearest[4], step);
  EXPECT_EQ(nearest[7], step);
  const auto linear = render(2);
  // Frame 1 is a quarter of the way from 0 to 4000, so about 1000; frame 6 is halfway back down,
  // about 2000. The margin of 1 allows for rounding down.
  EXPECT_NEAR(linear[1], step / 4, 1);
  EXPECT_NEAR(linear[2], step / 2, 1);
  EXPECT_EQ(linear[4], step);
  EXPECT_NEAR(linear[6], step / 2, 1);
}

TEST(Pcm8, VoicesMixTogetherAndStopIndependently) {
  const uint8_t data[] = {0x10, 0x00, 0x10, 0x00, 0x10, 0x00, 0x10, 0x00};
  Pcm8 pcm;
  for (int v = 0; v < Pcm8::kVoices; ++v) pcm.Play(v, data, sizeof data, PcmFormat::Pcm16, 4, 8, 3);
  pcm.Stop(3);
  EXPECT_FALSE(pcm.IsPlaying(3));
  EXPECT_TRUE(pcm.IsPlaying(4));
  const auto acc = MixFrames(pcm, 1);
  // Each voice contributes 1024, so the seven left give 7168.
  EXPECT_EQ(acc[0], 7 * Mixed(0x1000));
  // One frame of sixteen has been mixed, so seven voices are still sounding when Reset stops them.
  pcm.Reset();
  for (int v = 0; v < Pcm8::kVoices; ++v) EXPECT_FALSE(pcm.IsPlaying(v));
}

TEST(Pcm8, BadArgumentsAreHarmless) {
  const uint8_t data[] = {0x10, 0x00, 0x10};
  Pcm8 pcm;
  pcm.Play(-1, data, sizeof data, PcmFormat::Pcm16, 4, 8, 3);
  pcm.Play(8, data, sizeof data, PcmFormat::Pcm16, 4, 8, 3);
  // Null data counts as zero bytes whatever length is given, so the voice never starts.
  pcm.Play(0, nullptr, 100, PcmFormat::Adpcm, 4, 8, 3);
  EXPECT_FALSE(pcm.IsPlaying(0));
  pcm.Play(1, data, 1, PcmFormat::Pcm16, 4, 8, 3);  // shorter than one sample
  EXPECT_FALSE(pcm.IsPlaying(1));
  // Rate is clamped to 6 and volume to 15, while pan uses its low two bits, here both sides. Three
  // bytes hold one whole sample, over after 3 frames, well within the 64 mixed below.
  pcm.Play(2, data, sizeof data, PcmFormat::Pcm16, 99, 99, 99);  // odd trailing byte ignored
  pcm.SetVolume(9, 3);
  pcm.SetPan(-2, 1);
  pcm.SetRate(100, 1);
  EXPECT_FALSE(pcm.IsPlaying(77));
  MixFrames(pcm, 64);
  EXPECT_FALSE(pcm.IsPlaying(2));
}

}  // namespace
}  // namespace hibiki::chips
