#include "pcm/Resampler.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace hibiki::chips::pcm
