// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "VisFixture.h"

namespace hibiki::test {
namespace {

using VisRing = VisFixture;

// Drives a visualiser with scripted song and track data, then checks which snapshot it shows and
// what reaches the test canvas. Start comes before the other calls, since it creates the
// visualiser and makes the drawing that answers the reset. The selection tests call Update and
// Select with chosen times, while the others mostly go through Frame, which writes one snapshot
// and shows an earlier one. The ring has one slot more than eight seconds need: 60 * 8 + 1 = 481.
TEST_F(VisRing, HoldsEightSecondsOfSnapshots) {
  Start();
  EXPECT_EQ(vis->RingSize(), 241u);
  settings.AnalyzeFrame = 60;
  vis->ApplySettings(settings, colours);
  vis->Init(60);
  EXPECT_EQ(vis->RingSize(), 481u);
}

TEST_F(VisRing, SelectsTheNearestStampWithinTwiceTheLatency) {
  settings.LatencyMs = 100;
  Start();
  for (uint32_t t : {1000u, 1100u, 1200u, 1300u}) {
    source.song = [t](TVisual& v) { v.PlayTime = t; };
    vis->Update(t, 0, false, false, 1, pcm.data(), pcm.size(), 0, 1600);
  }
  // 1300 is the slot being written and never chosen; 1200 is 300 ms away.
  EXPECT_FALSE(vis->Select(1500));
  // 1140 lies 40 ms from 1100 and 60 ms from 1200, so 1100 wins.
  EXPECT_TRUE(vis->Select(1140));
  EXPECT_EQ(vis->ShownPlayTime(), 1100u);
  EXPECT_FALSE(vis->Select(1120));  // the same snapshot again
  EXPECT_TRUE(vis->Select(1190));
  EXPECT_EQ(vis->ShownPlayTime(), 1200u);
  EXPECT_FALSE(vis->Select(1290));  // nearer to 1300, which is still being written
  EXPECT_EQ(vis->ShownPlayTime(), 1200u);
}

TEST_F(VisRing, TiesKeepTheLowerSlot) {
  settings.LatencyMs = 100;
  Start();
  for (uint32_t t : {1000u, 1100u, 1200u, 1300u}) {
    source.song = [t](TVisual& v) { v.PlayTime = t; };
    vis->Update(t, 0, false, false, 1, pcm.data(), pcm.size(), 0, 1600);
  }
  // 1150 is 50 ms from both 1100 and 1200; the slot filled first is kept.
  EXPECT_TRUE(vis->Select(1150));
  EXPECT_EQ(vis->ShownPlayTime(), 1100u);
}

TEST_F(VisRing, SuppressedUpdateKeepsSongInfoOnly) {
  Start();
  vis->Update(1000, 0, false, true, 1, pcm.data(), pcm.size(), 0, 1600);
  EXPECT_EQ(source.songCalls, 1);
  EXPECT_EQ(source.trackCalls, 0);
  // Here the idle flag is set instead of the suppress flag of the update before.
  vis->Update(1033, 0, true, false, 1, pcm.data(), pcm.size(), 0, 1600);
  EXPECT_EQ(source.trackCalls, 0);  // idle: no track info
  vis->Update(1066, 0, false, false, 1, pcm.data(), pcm.size(), 0, 1600);
  EXPECT_EQ(source.trackCalls, 1);
}

TEST_F(VisRing, KeyEventsWriteTheSnapshotBeingWritten) {
  Start();
  Frame([&](TVisual& v) {
    v.Pitch[4] = 3000;
    v.Pitch[5] = 3000;
    vis->KeyOn(4, 200);
    vis->KeyOn(5, 40);
    vis->KeyOff(5);
    vis->KeyOn(99, 200);  // no such track: ignored
  });
  // A second frame is needed because a snapshot is shown only once the next one is being written.
  Frame();
  // Decayed once after the key-on.
  EXPECT_EQ(vis->Shown().TrackMeter[4].Value, 30);
  EXPECT_EQ(vis->Shown().Pitch[4], 3000);
  EXPECT_EQ(vis->Shown().TrackMeter[5].Value, 0);
  EXPECT_EQ(vis->Shown().Pitch[5], 0);
}

TEST_F(VisRing, ResetRequestForgetsOlderSnapshots) {
  Start();
  Frame();
  Frame();
  EXPECT_EQ(canvas.modeLabelRefreshes, 1);  // only the first drawing after Reset
  vis->Reset();
  vis->Draw(false);
  EXPECT_EQ(canvas.modeLabelRefreshes, 2);
  // This is the time of the last Frame, 1033, whose snapshot Select could find before the reset.
  EXPECT_FALSE(vis->Select(now - kFrameMs));
}

TEST_F(VisRing, StatusDigitsEveryFourthAndSixteenthDrawing) {
  Start();
  source.song = [](TVisual& v) {
    v.PlayTime = 83750;
    v.Position2 = 77;
    v.Tempo = 200;
    v.LoopCount = 2;
  };
  for (int i = 0; i < 17; ++i) Frame();
  // With the fixture's first drawing: drawings 0, 4, ..., 16 of 18.
  EXPECT_EQ(canvas.times.size(), 5u);
  // Only drawings 0 and 16 of the 18 refresh the tempo.
  EXPECT_EQ(canvas.tempos.size(), 2u);
  EXPECT_EQ(canvas.times.back(), 83750u);
  EXPECT_EQ(canvas.counters.back(), 77);
  EXPECT_EQ(canvas.tempos.back(), 200);
  EXPECT_EQ(canvas.loops.back(), 2);
}

TEST_F(VisRing, SpectrumFollowsTheSound) {
  Start(true);
  for (size_t i = 0; i < 1600; ++i) {
    // The sign flips every 10 samples, so one period is 20 samples, the same on both channels.
    const auto v = static_cast<int16_t>((i / 10) % 2 ? 8000 : -8000);  // a square wave
    pcm[2 * i] = v;
    pcm[2 * i + 1] = v;
  }
  for (int i = 0; i < 4; ++i) Frame();
  int lit = 0;
  for (const auto& band : vis->Shown().Band) lit += band.Value > 0;
  EXPECT_GT(lit, 0);

  settings.EffectUse = false;
  vis->ApplySettings(settings, colours);
  // The PCM is now silent, so a band that keeps its value shows that the new sound was not looked
  // at.
  std::fill(pcm.begin(), pcm.end(), int16_t{0});
  const auto before = vis->Shown().Band;
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(vis->Shown().Band[10].Value, before[10].Value);  // nothing analysed
}

}  // namespace
}  // namespace hibiki::test
