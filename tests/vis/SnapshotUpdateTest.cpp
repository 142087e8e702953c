// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "vis/SnapshotUpdate.h"

namespace hibiki {
namespace {

TEST(SnapshotUpdate, KeyOnLevels) {
  // The level is a quarter of the velocity, rounded down and kept within 0 to 31: 100 gives 25,
  // 128 would give 32 and is capped, and -9 gives 0.
  const std::pair<int, int> cases[] = {{127, 31}, {128, 31}, {200, 31}, {255, 31}, {3, 0},
                                       {4, 1},    {100, 25}, {0, 0},    {-9, 0}};
  for (const auto& [velocity, level] : cases) EXPECT_EQ(KeyOnLevel(velocity), level) << velocity;
}

TEST(SnapshotUpdate, PeakHoldsTenUpdatesThenFalls) {
  TVisual v;
  v.TrackMeter[3] = {0, 20, 10, 0};  // key released under a peak just lifted
  std::vector<int> peaks;
  for (int i = 0; i < 12; ++i) {
    DecayTrackMeters(v);
    peaks.push_back(v.TrackMeter[3].Peak);
  }
  // The hold of 10 covers the first ten calls, and the eleventh takes the first step down.
  EXPECT_EQ(peaks, (std::vector<int>{20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 19, 18}));
}

TEST(SnapshotUpdate, RisingValueLiftsThePeak) {
  TVisual v;
  // Velocity 200 gives level 31, but the value decays before the peak is compared with it, so both
  // end at 30 and the hold restarts at 10.
  v.TrackMeter[0].Value = KeyOnLevel(200);
  DecayTrackMeters(v);
  EXPECT_EQ(v.TrackMeter[0].Value, 30);
  EXPECT_EQ(v.TrackMeter[0].Peak, 30);
  EXPECT_EQ(v.TrackMeter[0].Hold, 10);
}

TEST(SnapshotUpdate, IdleCarryOverKeepsTextsAndPeaks) {
  TVisual prev;
  prev.PlayTime = 1234;
  prev.TrackMeter[1] = {20, 25, 3, 0};
  prev.Band[2] = {100, 120, 4, 1};
  prev.Pitch[0] = 3840;
  prev.Channels[0].Line1 = "FM1";
  prev.Channels[0].KeyCode = 60;
  prev.NoteHistory[0][0] = {3840, 10, 0};
  prev.SonarClock = 99;
  TVisual next;
  // When idle, whatever shows a sounding note starts from zero, while the play time, texts and
  // peaks stay.
  CarryOverSnapshot(prev, next, true);
  EXPECT_EQ(next.PlayTime, 1234u);
  EXPECT_EQ(next.TrackMeter[1].Value, 0);
  EXPECT_EQ(next.TrackMeter[1].Peak, 25);
  EXPECT_EQ(next.Band[2].Value, 0);
  EXPECT_EQ(next.Band[2].Peak, 120);
  EXPECT_EQ(next.Pitch[0], 0);
  EXPECT_EQ(next.Channels[0].Line1, "FM1");
  EXPECT_EQ(next.Channels[0].KeyCode, 0);
  EXPECT_EQ(next.NoteHistory[0][0].Pitch, 0);
  EXPECT_EQ(next.SonarClock, 0u);

  // The same target is filled again, now as playing, so pitch and clock come across too.
  CarryOverSnapshot(prev, next, false);
  EXPECT_EQ(next.Pitch[0], 3840);
  EXPECT_EQ(next.SonarClock, 99u);
}

TEST(SonarHistory, NotesShiftOnANewSemitoneOnly) {
  TVisual v;
  v.Position2 = 100;
  // A semitone is 64 pitch units, so 2560 begins one and the bend to 2580 stays below the next at
  // 2624.
  v.Pitch[0] = 64 * 40;
  UpdateSonarHistory(v, 0);
  EXPECT_EQ(v.SonarClock, 100u);
  EXPECT_EQ(v.NoteHistory[0][0].Pitch, 64 * 40);

  v.Position2 = 110;
  v.Pitch[0] = 64 * 40 + 20;  // the same semitone, bent
  UpdateSonarHistory(v, 0);
  EXPECT_EQ(v.NoteHistory[0][0].Pitch, 64 * 40);
  // Length runs from the update that entered the note, 110 - 100, without the clock's first jump
  // from 0.
  EXPECT_EQ(v.NoteHistory[0][0].Length, 10);

  v.Position2 = 115;
  // A release counts as a change: silence takes slot 0 and the note moves to slot 1. The 5 ticks
  // up to 115 still go to the note, making 15.
  v.Pitch[0] = 0;  // released
  UpdateSonarHistory(v, 0);
  EXPECT_EQ(v.NoteHistory[0][0].Pitch, 0);
  EXPECT_EQ(v.NoteHistory[0][1].Pitch, 64 * 40);
  EXPECT_EQ(v.NoteHistory[0][1].Length, 15);

  v.Position2 = 125;
  UpdateSonarHistory(v, 0);
  EXPECT_EQ(v.NoteHistory[0][1].Age, 10);
  EXPECT_EQ(v.NoteHistory[0][0].Length, 10);
}

TEST(SonarHistory, SeekBackResetsTheClockOnly) {
  TVisual v;
  v.SonarClock = 500;
  v.NoteHistory[2][0] = {3000, 7, 0};
  v.NoteHistory[2][1] = {2000, 5, 9};
  v.Pitch[2] = 5000;
  // The position lies behind the clock, so there is no elapsed time to add. The clock is set back
  // to 100, and even the new pitch 5000 is not entered in this update.
  v.Position2 = 100;
  UpdateSonarHistory(v, 0);
  EXPECT_EQ(v.SonarClock, 100u);
  EXPECT_EQ(v.NoteHistory[2][0].Pitch, 3000);
  EXPECT_EQ(v.NoteHistory[2][0].Length, 7);
  EXPECT_EQ(v.NoteHistory[2][1].Age, 9);
}

TEST(SonarHistory, SpcClockCountsMilliseconds) {
  TVisual v;
  v.Position2 = 1000;
  // With 3 as the second argument the position is scaled, 1000 becoming 192 ticks; with 0 it is
  // taken as it is.
  UpdateSonarHistory(v, 3);
  EXPECT_EQ(v.SonarClock, 192u);
}

TEST(SonarHistory, HugeClockJumpsDoNotOverflow) {
  TVisual v;
  v.Pitch[0] = 3000;
  v.Position2 = 1;
  UpdateSonarHistory(v, 0);
  // This step is nearly 2^32 ticks and the next adds 15 more, yet the length must stay positive
  // and not wrap.
  v.Position2 = 0xFFFFFFF0u;
  UpdateSonarHistory(v, 0);
  v.Position2 = 0xFFFFFFFFu;
  UpdateSonarHistory(v, 0);
  EXPECT_GT(v.NoteHistory[0][0].Length, 0);
}

}  // namespace
}  // namespace hibiki
