// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "pcm/Resampler.h"

namespace hibiki::chips::pcm {
namespace {

// Resamples the ramp 0, 1000, 2000, ... and returns `frames` outputs.
std::vector<int32_t> ResampleRamp(uint64_t step, Interpolation mode, size_t frames) {
  Resampler r;
  r.SetStep(step);
  int32_t next = 2000;
  r.Start(0, 1000);
  std::vector<int32_t> out;
  for (size_t i = 0; i < frames; ++i) {
    out.push_back(r.Sample(mode));
    r.Advance([&] {
      const int32_t v = next;
      next += 1000;
      return v;
    });
  }
  return out;
}

TEST(ResamplerTest, StepsAndInterpolatesAsConfigured) {
  struct Case {
    double source, output;
    Interpolation mode;
    std::vector<int32_t> expected;
  };
  const Case kCases[] = {
      {1, 2, Interpolation::Linear, {0, 500, 1000, 1500, 2000}},
      {1, 2, Interpolation::Nearest, {0, 0, 1000, 1000, 2000}},
      {2, 1, Interpolation::Linear, {0, 2000, 4000, 6000}},
      {3, 4, Interpolation::Linear, {0, 750, 1500, 2250, 3000}},
      {1, 1, Interpolation::Nearest, {0, 1000, 2000}},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(ResampleRamp(StepFor(c.source, c.output), c.mode, c.expected.size()), c.expected)
        << c.source << " -> " << c.output;
}

TEST(ResamplerTest, PullsOneSourceSamplePerStepOverLongRuns) {
  // 16 kHz into 55467 Hz for ten seconds: the source position drifts by less than a sample.
  Resampler r;
  r.SetStep(StepFor(16000, 55467));
  r.Start(0, 0);
  uint64_t pulled = 0;
  for (int i = 0; i < 554670; ++i) r.Advance([&] { return static_cast<int32_t>(++pulled); });
  EXPECT_NEAR(static_cast<double>(pulled), 160000.0, 1.0);
}

// RenderOver (a chunk at a time, four outputs at once in the linear mode)
// must give exactly what Run gives one sample at a time, also where a jump
// between full-scale samples meets a weight near 1 (the widest products).
TEST(ResamplerTest, RenderOverMatchesRunSampleBySample) {
  std::vector<int16_t> source(3000);
  for (size_t k = 0; k < source.size(); ++k)
    source[k] = k % 3 == 0   ? int16_t{-32768}
                : k % 3 == 1 ? int16_t{32767}
                             : static_cast<int16_t>(k * 7919);
  struct Case {
    uint64_t step;
    Interpolation mode;
  };
  const Case kCases[] = {
      {StepFor(16000, 55467), Interpolation::Linear},
      {StepFor(44100, 55466), Interpolation::Linear},
      {(uint64_t{1} << 32) - 1, Interpolation::Linear},
      {uint64_t{1} << 32, Interpolation::Linear},
      {StepFor(96000, 44100), Interpolation::Linear},
      {StepFor(22050, 55466), Interpolation::Nearest},
      {StepFor(99000, 20000), Interpolation::Nearest},
      {StepFor(1000, 55466), Interpolation::Linear},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.step);
    // One sample at a time, past the end of the source on zeros.
    Resampler bySample;
    bySample.SetStep(c.step);
    bySample.Start(source[0], source[1]);
    size_t next = 2;
    auto pull = [&] {
      return next < source.size() ? static_cast<int32_t>(source[next++]) : (++next, 0);
    };
    std::vector<int32_t> expected;
    auto emit = [&](size_t, int32_t v) { expected.push_back(v); };
    while (next <= source.size()) {
      if (c.mode == Interpolation::Linear)
        bySample.Run<Interpolation::Linear>(1, emit, pull, [] { return false; });
      else
        bySample.Run<Interpolation::Nearest>(1, emit, pull, [] { return false; });
    }
    // In chunks over the source in memory, up to its end.
    Resampler byChunk;
    byChunk.SetStep(c.step);
    byChunk.Start(source[0], source[1]);
    std::vector<int32_t> actual;
    size_t at = 2;
    int32_t out[37];
    for (size_t n = 1; n > 0;) {
      size_t pulled = 0;
      n = c.mode == Interpolation::Linear ? byChunk.RenderOver<Interpolation::Linear>(
                                                source.data(), at, source.size(), 37, out, &pulled)
                                          : byChunk.RenderOver<Interpolation::Nearest>(
                                                source.data(), at, source.size(), 37, out, &pulled);
      actual.insert(actual.end(), out, out + n);
      at += pulled;
    }
    EXPECT_GE(at + (c.step >> 32) + 1, source.size())
        << "RenderOver should run up to the end of the source";
    ASSERT_LE(actual.size(), expected.size());
    expected.resize(actual.size());
    EXPECT_EQ(actual, expected);
  }
}

}  // namespace
}  // namespace hibiki::chips::pcm
