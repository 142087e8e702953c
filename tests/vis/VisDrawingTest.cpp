// SPDX-License-Identifier: GPL-3.0-or-later
// Golden pictures of the visualiser's areas for fixed snapshot sequences, with a
// few pixels checked by hand in each.
#include <gtest/gtest.h>

#include "VisFixture.h"
#include "vis/VisAreas.h"
#include "vis/VisColourTables.h"

namespace hibiki::test {
namespace {

class VisDrawing : public VisFixture {
 protected:
  // Bands rising towards the middle, a few peaks left behind.
  static void Bands(TVisual& v, int frame) {
    for (int k = 0; k < 64; ++k)
      v.Band[static_cast<size_t>(k)].Value = std::max(0, 255 - 8 * std::abs(k - 32) - 40 * frame);
  }
  uint32_t SpectrumPixel(int x, int y) const { return vis->SpectrumArea().ColourAt(x, y); }
  uint32_t BackgroundPixel(const TRect& area, int x, int y) const {
    return canvas.Background().ColourAt(area.Left + x, area.Top + y);
  }
};

TEST_F(VisDrawing, BarMode) {
  settings.SpeanaMode = 1;
  settings.BarDoubleSide = false;
  Start();
  for (int f = 0; f < 3; ++f) Frame([f](TVisual& v) { Bands(v, f); });
  Frame();
  // Shown: frame 2. Band 32 = 175: top segment 10 (row 20) lit, above it unlit.
  // Its peak (255 from frame 0, held) stays at segment 0.
  const int x = 16 * 9;
  EXPECT_EQ(SpectrumPixel(x, 20), colours.Bar0);
  EXPECT_EQ(SpectrumPixel(x, 18), colours.Bar1);
  EXPECT_EQ(SpectrumPixel(x, 0), colours.Bar0);
  EXPECT_EQ(SpectrumPixel(x, 19), BackgroundPixel(kSpectrumArea, x, 19));  // between segments
  EXPECT_EQ(SpectrumPixel(x + 8, 20), BackgroundPixel(kSpectrumArea, x + 8, 20));
  EXPECT_TRUE(MatchesGolden(vis->SpectrumArea(), 0xdb78a689e5f39b9bull, "spectrum_bar"));

  settings.BarDoubleSide = true;
  vis->ApplySettings(settings, colours);
  vis->Reset();
  for (int f = 0; f < 3; ++f) Frame([f](TVisual& v) { Bands(v, f); });
  Frame();
  EXPECT_TRUE(MatchesGolden(vis->SpectrumArea(), 0xa736b4373150be57ull, "spectrum_bar_double"));
}

TEST_F(VisDrawing, LineMode) {
  settings.SpeanaMode = 3;
  for (bool antialias : {false, true}) {
    settings.LineAntialias = antialias;
    Start();
    for (int f = 0; f < 2; ++f) Frame([f](TVisual& v) { Bands(v, f); });
    Frame();
    // Band 32 at 215, its neighbours 207: the point of band 32 lies at x 144, y
    // (255 - 211) / 4 = 11 in the values colour.
    EXPECT_EQ(SpectrumPixel(144, 11), colours.Line1) << antialias;
    EXPECT_TRUE(MatchesGolden(vis->SpectrumArea(),
                              antialias ? 0x43804126cf43350bull : 0xd08485e590efbc61ull,
                              antialias ? "spectrum_line_aa" : "spectrum_line"));
  }
}

TEST_F(VisDrawing, ScrollMode) {
  settings.SpeanaMode = 2;
  Start();
  for (int f = 0; f < 4; ++f) Frame([f](TVisual& v) { Bands(v, f); });
  Frame();
  TVisColourTables tables;
  tables.Build(colours);
  // The newest columns (frame 3): band 32 = 135 at row 31; a frame older two
  // columns to the left: 175.
  EXPECT_EQ(SpectrumPixel(287, 31), tables.ScrollRamp[135]);
  EXPECT_EQ(SpectrumPixel(286, 31), tables.ScrollRamp[135]);
  EXPECT_EQ(SpectrumPixel(285, 31), tables.ScrollRamp[175]);
  EXPECT_TRUE(MatchesGolden(vis->SpectrumArea(), 0xdbbc4e04b83dfdd7ull, "spectrum_scroll"));
}

TEST_F(VisDrawing, WaveMode) {
  settings.SpeanaMode = 0;
  settings.WaveZeroAjust = false;
  for (size_t i = 0; i < 1600; ++i) {
    const int phase = static_cast<int>(i % 200);
    const int tri = phase < 100 ? phase * 300 - 15000 : 15000 - (phase - 100) * 300;
    pcm[2 * i] = static_cast<int16_t>(tri);
  }
  for (bool antialias : {false, true}) {
    settings.WaveAntialias = antialias;
    Start();
    Frame();
    Frame();
    // Column 0: sample -15000 -> -29 -> y 60; columns 0..2 lie in the margin;
    // the segment from column 2 (y 57) to 3 (y 56) is one pixel at (3, 56).
    EXPECT_EQ(vis->Shown().Wave[0], -29);
    EXPECT_EQ(SpectrumPixel(3, 56), colours.SpeScr) << antialias;
    EXPECT_EQ(SpectrumPixel(2, 57), BackgroundPixel(kSpectrumArea, 2, 57)) << antialias;
    EXPECT_TRUE(MatchesGolden(vis->SpectrumArea(),
                              antialias ? 0xdd525c83139cb01dull : 0xdd75309b840c1cccull,
                              antialias ? "spectrum_wave_aa" : "spectrum_wave"));
  }
}

TEST_F(VisDrawing, MetersAndPanel) {
  settings.SpeanaMode = 3;
  Start();
  source.mutes[2] = true;
  Frame([this](TVisual& v) {
    for (int t = 0; t < 16; ++t) {
      vis->KeyOn(t, 16 * t);
      v.Channels[static_cast<size_t>(t)].Panpot = t % 4;
      v.Channels[static_cast<size_t>(t)].Voice = t;
      v.Channels[static_cast<size_t>(t)].KeyCode = 60 + t;
    }
  });
  Frame();
  const TPicture& meters = vis->MeterArea();
  // Track 15: velocity 240 -> 31, decayed to 30: step 30 (row 2) lit, 31 (row 0)
  // unlit from the reset; track 0 (level 0) shows only its peak step 0, row 62.
  EXPECT_EQ(meters.ColourAt(18 * 15, 2), colours.Bar0);
  EXPECT_EQ(meters.ColourAt(18 * 15, 0), colours.Bar1);
  EXPECT_EQ(meters.ColourAt(0, 62), colours.Bar0);
  EXPECT_EQ(meters.ColourAt(0, 60), colours.Bar1);
  EXPECT_TRUE(MatchesGolden(meters, 0xd6cbcf7a893fa24bull, "meters"));

  const TPicture& panel = vis->PanelArea();
  // Track 1 shows glyph column 1 (stripe at x 6); the muted track 2 shows column 0
  // (stripe at x 2) instead of column 2.
  EXPECT_EQ(panel.ColourAt(18 * 1 + 6, 5), colours.ParaText);
  EXPECT_EQ(panel.ColourAt(18 * 2 + 2, 5), colours.ParaText);
  EXPECT_NE(panel.ColourAt(18 * 2 + 10, 5), colours.ParaText);
  EXPECT_TRUE(MatchesGolden(panel, 0x1dea392be95d5f7aull, "panel"));
  EXPECT_EQ(canvas.smallTexts[canvas.smallTexts.size() - 2], "15");
  EXPECT_EQ(canvas.smallTexts.back(), "75");
}

TEST_F(VisDrawing, KeyboardWithRealKeys) {
  settings.RealKeys = true;
  Start();
  Frame([](TVisual& v) {
    v.Pitch[0] = 3840;  // key 63: octave 5, semitone 3 (black), left column 148
    v.Pitch[9] = 64 * 30;
    v.Channels[0].Line1 = "OPM 1";
  });
  Frame([](TVisual& v) { v.Pitch[0] = 3840 + 64 * 2; });
  Frame();
  const TPicture& area = vis->TrackArea();
  TVisColourTables tables;
  tables.Build(colours);
  // Pitch 3840 released one drawing ago: fade step 1.
  EXPECT_EQ(area.ColourAt(148, 18), tables.KeyRampFor(0, true)[1]);
  EXPECT_EQ(area.ColourAt(150, 24), tables.KeyRampFor(0, true)[1]);
  // The white key right of it (E, right column free) is unlit.
  EXPECT_EQ(area.ColourAt(152, 25), tables.KeyRampFor(0, false)[15]);
  EXPECT_EQ(canvas.trackLines[0], "OPM 1");
  EXPECT_TRUE(MatchesGolden(area, 0xd0e2ec78773658b7ull, "keyboard_keys"));
}

TEST_F(VisDrawing, KeyboardWithMarkers) {
  settings.RealKeys = false;
  Start();
  Frame([](TVisual& v) {
    v.Pitch[1] = 3840;  // x = 180
    v.Pitch[2] = 6000;  // x = 281: beyond 278, not drawn
  });
  Frame();
  const TPicture& area = vis->TrackArea();
  EXPECT_EQ(area.ColourAt(180, 34 + 17), colours.Key1to8);
  EXPECT_EQ(area.ColourAt(182, 34 + 31), colours.Key1to8);
  EXPECT_EQ(area.ColourAt(183, 34 + 17), canvas.TrackBackground().ColourAt(183, 34 + 17));
  for (int x = 270; x < 282; ++x)
    EXPECT_EQ(area.ColourAt(x, 68 + 20), canvas.TrackBackground().ColourAt(x, 68 + 20));
  Frame([this](TVisual&) { vis->KeyOff(1); });
  for (int f = 0; f < 15; ++f) Frame();
  // Faded out over 15 drawings.
  EXPECT_EQ(area.ColourAt(180, 34 + 17), canvas.TrackBackground().ColourAt(180, 34 + 17));
  EXPECT_TRUE(MatchesGolden(area, 0xc41b2a362c407211ull, "keyboard_markers"));
}

TEST_F(VisDrawing, Sonar) {
  settings.VisualMode = 7;
  settings.SonarBaseColorMorph = 0;
  Start();
  uint32_t clock = 0;
  const int32_t pitches[] = {3000, 3000, 5000, 5000, 0, 7000, 7000, 7000};
  for (int32_t pitch : pitches) {
    Frame([&clock, pitch](TVisual& v) {
      clock += 6;
      v.Position2 = clock;
      v.Pitch[0] = pitch;
      v.Pitch[3] = pitch ? pitch + 1000 : 0;
    });
  }
  Frame();
  const TPicture& area = vis->TrackArea();
  // The sweep line starts at the centre (140, 135).
  EXPECT_EQ(area.ColourAt(140, 135), TSonarView::kSweepColour);
  EXPECT_EQ(area.ColourAt(0, 0), 0u);
  EXPECT_TRUE(MatchesGolden(area, 0xf01290a0ba46d6bbull, "sonar"));
}

}  // namespace
}  // namespace hibiki::test
