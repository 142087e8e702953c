// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image set as the visualiser's canvas, and the skin's colours as the
// visualiser's. The window supplies what only it can do (redrawing its
// background, refreshing its driver labels).

#include <functional>

#include "gfx/Images.h"
#include "gfx/Skin.h"
#include "vis/VisCanvas.h"
#include "vis/VisColours.h"

namespace hibiki {

class TImagesVisCanvas final : public IVisCanvas {
 public:
  struct TWindowHooks {
    std::function<void()> redrawBackground;
    std::function<void()> refreshModeLabels;
  };
  TImagesVisCanvas(TImages& images, TWindowHooks hooks)
      : images_(images), hooks_(std::move(hooks)) {}

  TPicture& Screen() override { return images_.Screen(); }
  const TPicture& Background() const override { return images_.Background(); }
  const TPicture& TrackBackground() const override { return images_.TrackAreaBackground(); }
  const TGreyPicture& PanpotGlyphs() const override { return images_.PanpotGlyphs(); }
  void DrawSmallText(int x, int y, std::string_view text, uint32_t colour) override {
    images_.DrawSmallText(x, y, text, colour);
  }
  void DrawTrackText(TPicture& area, int x, int y, int line, std::string_view text,
                     uint32_t colour) override {
    images_.DrawTrackText(area, x, y, line, text, colour);
  }
  void ForgetTrackText() override { images_.ResetTrackText(); }
  void ShowTime(uint32_t milliseconds) override { images_.ShowTime(milliseconds); }
  void ShowCounter(int64_t value) override { images_.ShowCounter(value); }
  void ShowTempo(int64_t value) override { images_.ShowTempo(value); }
  void ShowLoops(int64_t value) override { images_.ShowLoops(value); }
  void CopyToWindow(const TRect& rect) override { images_.CopyToWindow(rect); }
  void RedrawWindowBackground() override {
    if (hooks_.redrawBackground) hooks_.redrawBackground();
  }
  void RefreshModeLabels() override {
    if (hooks_.refreshModeLabels) hooks_.refreshModeLabels();
  }

 private:
  TImages& images_;
  TWindowHooks hooks_;
};

// The visualiser's colours from the skin's Vis, VisKey and Win sections.
TVisColours VisColoursFromSkin(const TCSkin& skin);

}  // namespace hibiki
