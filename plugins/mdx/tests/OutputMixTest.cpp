// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "mdx/OutputMix.h"

namespace hibiki::mdx {
namespace {

// Checks the last step of the output, where FM and PCM samples are scaled by two gains and rounded
// to 16 bits. The first test pins the rounding and clamping of RoundToSample, and the second holds
// the buffer-wide MixFrames to the results of MixSample.
TEST(OutputMixTest, RoundsHalvesAwayFromZeroAndClamps) {
  struct Case {
    double in;
    int16_t out;
  };
  // 2.5 must give 3, where rounding to even would give 2. -32768.6 would round to -32769 and so
  // has to be clamped.
  const Case cases[] = {{0.0, 0},         {0.49, 0},       {0.5, 1},           {-0.5, -1},
                        {-0.49, 0},       {2.5, 3},        {-2.5, -3},         {32766.5, 32767},
                        {32767.4, 32767}, {1e9, 32767},    {-32768.4, -32768}, {-32768.6, -32768},
                        {-1e9, -32768},   {1234.75, 1235}, {-1234.25, -1234}};
  for (const auto& c : cases) EXPECT_EQ(RoundToSample(c.in), c.out) << c.in;
}

// The frame-wise mix must give the bits of the per-sample reference, at the
// rounding edges, the clamps and both signs.
TEST(OutputMixTest, FramesMatchTheSampleReference) {
  const int16_t fmValues[] = {0, 1, -1, 2, -2, 100, -100, 32767, -32768, 12345, -23456};
  const int32_t pcmValues[] = {0, 1, -1, 512, -512, 1023, -1025, 65536, -65536, 400000, -400000};
  const double pcmGains[] = {1.0, 0.5, 1.5, 3.0 / 1024, 0.0};
  const double gains[] = {1.0, 0.5, 0.25, 0.7071, 1.9, 0.0, 1e-3};
  std::vector<int16_t> fm;
  std::vector<int32_t> pcm;
  for (auto f : fmValues)
    for (auto p : pcmValues) {
      fm.push_back(f);
      pcm.push_back(p);
    }
  // The 11 by 11 values make 121 pairs, but stereo frames need an even number of samples. One more
  // pair gives 122 samples, or 61 frames.
  if (fm.size() % 2) {
    fm.push_back(-7);
    pcm.push_back(3);
  }
  const size_t frames = fm.size() / 2;
  for (double pg : pcmGains)
    for (double g : gains) {
      // The fill value 99 makes a sample that MixFrames leaves unwritten show up as a mismatch.
      std::vector<int16_t> out(fm.size(), 99);
      MixFrames(fm.data(), pcm.data(), frames, pg, g, out.data());
      for (size_t i = 0; i < fm.size(); ++i)
        ASSERT_EQ(out[i], MixSample(fm[i], pcm[i], pg, g))
            << "fm " << fm[i] << " pcm " << pcm[i] << " gains " << pg << ' ' << g;
    }
}

}  // namespace
}  // namespace hibiki::mdx
