// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the image set: a patterned background, a track background, a
// panpot strip whose cells differ, text drawn as one block per character and
// every call recorded.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gfx/Picture.h"
#include "vis/VisCanvas.h"

namespace hibiki::test {

class TTestCanvas final : public IVisCanvas {
 public:
  TTestCanvas();

  TPicture& Screen() override { return screen_; }
  const TPicture& Background() const override { return background_; }
  const TPicture& TrackBackground() const override { return trackBackground_; }
  const TGreyPicture& PanpotGlyphs() const override { return panpot_; }

  void DrawSmallText(int x, int y, std::string_view text, uint32_t colour) override;
  void DrawTrackText(TPicture& area, int x, int y, int line, std::string_view text,
                     uint32_t colour) override;
  void ForgetTrackText() override { trackLines.clear(); }
  void ShowTime(uint32_t ms) override { times.push_back(ms); }
  void ShowCounter(int64_t v) override { counters.push_back(v); }
  void ShowTempo(int64_t v) override { tempos.push_back(v); }
  void ShowLoops(int64_t v) override { loops.push_back(v); }
  void CopyToWindow(const TRect& rect) override { copies.push_back(rect); }
  void RedrawWindowBackground() override { ++backgroundRedraws; }
  void RefreshModeLabels() override { ++modeLabelRefreshes; }

  std::map<int, std::string> trackLines;
  std::vector<std::string> smallTexts;
  std::vector<uint32_t> times;
  std::vector<int64_t> counters, tempos, loops;
  std::vector<TRect> copies;
  int backgroundRedraws = 0;
  int modeLabelRefreshes = 0;

 private:
  TPicture screen_;
  TPicture background_;
  TPicture trackBackground_;
  TGreyPicture panpot_;
};

// FNV-1a of a picture's size and bytes.
uint64_t PictureHash(const TPicture& picture);
// Writes the picture as a PNG (for looking at a failed comparison).
bool WritePng(const TPicture& picture, const std::string& path);
// Compares a picture with its expected hash; on a mismatch writes it as
// <test output folder>/<name>.png and says where.
::testing::AssertionResult MatchesGolden(const TPicture& picture, uint64_t expected,
                                         const std::string& name);

}  // namespace hibiki::test
