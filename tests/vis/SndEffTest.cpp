// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/spectrum/SndEff.h"

namespace hibiki {
namespace {

// A stereo block of frames with the same tone on both channels; the FFT sees
// every second frame, so bin b lies at b / 4096 of the frame rate.
std::vector<int16_t> ToneAtBin(double bin, size_t frames, double amplitude = 8000.0) {
  // Samples are interleaved, left at 2 i and right at 2 i + 1, so the block needs two per frame.
  std::vector<int16_t> block(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    // Over 4096 frames the phase makes exactly bin turns, so a whole bin number leaves no partial
    // cycle. The default amplitude fits int16_t; above 32767 the cast would be undefined.
    const auto v =
        static_cast<int16_t>(amplitude * std::sin(2.0 * std::numbers::pi * bin * i / 4096.0));
    block[2 * i] = v;
    block[2 * i + 1] = v;
  }
  return block;
}

// On a tie max_element returns the first band, so an all-zero spectrum gives 0.
int LoudestBand(const TVisual& v) {
  return static_cast<int>(std::max_element(v.Band.begin(), v.Band.end(),
                                           [](auto& a, auto& b) { return a.Value < b.Value; }) -
                          v.Band.begin());
}

TEST(SndEff, SilenceGivesEmptyBands) {
  TSndEff eff;
  TVisual v;
  std::vector<int16_t> silence(2 * 1600, 0);
  eff.Analyze(1, v, 1600, 0, silence.size(), silence.data());
  for (const auto& band : v.Band) EXPECT_EQ(band.Value, 0);
}

TEST(SndEff, ToneLightsItsBand) {
  struct Case {
    double bin;
    int band;
  } cases[] = {{3.0, 0}, {100.0, 34}, {500.0, 55}, {1000.0, 63}};
  for (const auto& c : cases) {
    // A fresh analyser and snapshot for each tone keep the previous tone's history and falling
    // bands out of the result.
    TSndEff eff;
    TVisual v;
    const auto block = ToneAtBin(c.bin, 4096);
    eff.Analyze(1, v, 4096, 0, block.size(), block.data());
    EXPECT_EQ(LoudestBand(v), c.band) << "bin " << c.bin;
    // Without this check the bin 3 case would also pass on an empty spectrum, for which
    // LoudestBand returns 0.
    EXPECT_GT(v.Band[static_cast<size_t>(c.band)].Value, 100) << "bin " << c.bin;
    // The far end must stay dark: band 63 for the tone in band 0, band 0 for the other three.
    EXPECT_EQ(v.Band[static_cast<size_t>(c.band < 32 ? 63 : 0)].Value, 0) << "bin " << c.bin;
  }
}

TEST(SndEff, ThinningTransformsEveryThirdUpdate) {
  TSndEff eff;
  TVisual v;
  const auto block = ToneAtBin(100.0, 1600);
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    eff.Analyze(3, v, 1600, 0, block.size(), block.data());
    seen.push_back(v.Band[34].Value);
  }
  // With a thinning of 3 the first two calls leave the band at zero, the third transforms, and the
  // next two keep its value.
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_EQ(seen[3], seen[2]);
  EXPECT_EQ(seen[4], seen[2]);
}

TEST(SndEff, FallingBandAveragesDown) {
  TSndEff eff;
  TVisual v;
  const auto tone = ToneAtBin(100.0, 4096);
  eff.Analyze(1, v, 4096, 0, tone.size(), tone.data());
  const int lit = v.Band[34].Value;
  // As long as the whole history, so nothing of the tone is left to transform.
  std::vector<int16_t> silence(2 * 4096, 0);
  eff.Analyze(1, v, 4096, 0, silence.size(), silence.data());
  // The new level is 0, so the band shows (lit + 0) / 2, rounded down: 201 would give 100.
  EXPECT_EQ(v.Band[34].Value, lit / 2);
}

TEST(SndEff, HistoryKeepsTheLast4096Frames) {
  TSndEff eff;
  std::vector<int16_t> block(2 * 5000);
  // The 10000 samples stay below 30000, so each equals its own index and a misplaced frame shows
  // up.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<int16_t>(i % 30000);
  // More than the history: the first 4096 frames of the sub-block.
  eff.Feed(block.data(), block.size(), 0, 5000);
  EXPECT_TRUE(std::equal(eff.History().begin(), eff.History().end(), block.begin()));
  // A short sub-block moves the rest to the front.
  eff.Feed(block.data(), block.size(), 10, 2);
  // Frames 10 and 11 take the last two of the 4096 places, which leaves old frame 2 (samples 4 and
  // 5) in front.
  EXPECT_EQ(eff.History()[2 * 4094], block[2 * 10]);
  EXPECT_EQ(eff.History()[2 * 4095 + 1], block[2 * 11 + 1]);
  EXPECT_EQ(eff.History()[0], block[4]);
  // Frames beyond the block are never read.
  eff.Feed(block.data(), 20, 8, 100);
  // 20 samples are 10 frames, so from frame 8 only 8 and 9 exist of the 100 asked for, and 9 ends
  // up last.
  EXPECT_EQ(eff.History()[2 * 4095], block[2 * 9]);
}

TEST(BandPeaks, BarModeHoldsSixUpdatesThenFallsFaster) {
  TVisual v;
  v.Band[0].Value = 255;
  UpdateBandPeaks(v, true);
  std::vector<int> peaks{v.Band[0].Peak};
  v.Band[0].Value = 0;
  for (int i = 0; i < 9; ++i) {
    UpdateBandPeaks(v, true);
    peaks.push_back(v.Band[0].Peak);
  }
  // The first update lifts the peak to 255 and five more hold it; then the drop grows by one each
  // time: 1, 2, 3, 4.
  EXPECT_EQ(peaks, (std::vector<int>{255, 255, 255, 255, 255, 255, 254, 252, 249, 245}));
}

TEST(BandPeaks, OtherModesFallAtOnce) {
  TVisual v;
  v.Band[5].Value = 3;
  UpdateBandPeaks(v, false);
  // The peak rises to 3 and loses 1 within the same update; the two updates below take it from 2
  // to 0.
  EXPECT_EQ(v.Band[5].Peak, 2);
  v.Band[5].Value = 0;
  UpdateBandPeaks(v, false);
  UpdateBandPeaks(v, false);
  EXPECT_EQ(v.Band[5].Peak, 0);
}

TEST(WaveColumns, ColumnsFromEverySecondLeftSample) {
  std::vector<int16_t> block(2 * 1000, 0);
  block[0] = -700;    // -700 / 128 = -5, / 4 = -1
  block[4] = 32767;   // column 1: 63
  block[8] = -32768;  // column 2: -64
  block[1] = 9999;    // right channel: ignored
  TVisual v;
  ComputeWaveColumns(v, block.data(), block.size(), 0, 400, false);
  EXPECT_EQ(v.Wave[0], -1);
  EXPECT_EQ(v.Wave[1], 63);
  EXPECT_EQ(v.Wave[2], -64);
  EXPECT_EQ(v.Wave[199], 0);
  // 64 lies just outside the -64 to 63 a sample can give, so it can mark an empty column.
  EXPECT_EQ(v.Wave[200], 64);  // beyond the sub-block: no data
}

TEST(WaveColumns, ZeroAdjustStartsAtRisingCrossing) {
  std::vector<int16_t> block(2 * 1600, 0);
  for (size_t f = 0; f < 1600; ++f) block[2 * f] = 512;
  block[2 * 41] = -512;  // negative at 41, positive at 42
  TVisual v;
  // Drawing starts on the last negative frame: column 0 is frame 41, -512 / 128 / 4 = -1, and
  // column 1 is frame 43.
  ComputeWaveColumns(v, block.data(), block.size(), 0, 1600, true);
  EXPECT_EQ(v.Wave[0], -1);
  EXPECT_EQ(v.Wave[1], 1);

  // A sub-block shorter than 574 frames is drawn from its first frame.
  std::vector<int16_t> shortBlock(2 * 500, 0);
  shortBlock[2 * 100] = -512;
  shortBlock[2 * 101] = 512;
  // 1024 / 128 / 4 = 2 marks frame 0, where a start at the crossing would give -1. The 500 frames
  // fill columns 0 to 249.
  shortBlock[0] = 1024;
  ComputeWaveColumns(v, shortBlock.data(), shortBlock.size(), 0, 500, true);
  EXPECT_EQ(v.Wave[0], 2);
  EXPECT_EQ(v.Wave[250], 64);
}

TEST(WaveColumns, ExactlyOneSpanStartsAtItsFirstFrame) {
  std::vector<int16_t> block(2 * 1200, 0);
  TVisual v;
  // 574 frames make 287 columns, so a start two frames late would leave column 286 at 64. Offset
  // 600 runs first, while frame 0 is still 0, so the 2 can only come from frame 600.
  for (size_t first : {size_t{600}, size_t{0}}) {
    block[2 * first] = 1024;
    ComputeWaveColumns(v, block.data(), block.size(), first, 574, true);
    EXPECT_EQ(v.Wave[0], 2) << first;
    EXPECT_NE(v.Wave[286], 64) << first;
  }
}

}  // namespace
}  // namespace hibiki
