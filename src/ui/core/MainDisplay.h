// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's skinned display: the skin, the image set composed from it,
// the font cache for titles, the visualiser drawing into the image set's screen
// and the window's own parts (TMainScreen). The window copies the changed
// rectangles of these pictures to the screen. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GridScroll.h"
#include "gfx/Images.h"
#include "gfx/ListFont.h"
#include "gfx/MainPanels.h"
#include "gfx/Skin.h"
#include "gfx/TitleText.h"
#include "ui/core/DownloadPanel.h"
#include "ui/core/MainScreen.h"
#include "vis/ImagesCanvas.h"
#include "vis/Vis.h"
#include "vis/VisSource.h"

namespace hibiki {

class TMainDisplay {
 public:
  explicit TMainDisplay(const std::string& dataFolder);
  ~TMainDisplay();
  TMainDisplay(const TMainDisplay&) = delete;
  TMainDisplay& operator=(const TMainDisplay&) = delete;

  // Loads the program archive from the install folder and the skin file (empty:
  // the install folder's default skin) and composes the pictures. An empty text: done; otherwise
  // what was missing or damaged.
  std::string Load(const std::string& installFolder, const std::string& skinFile);
  // Reads the skin file again (or another one) and composes the pictures anew;
  // on a failure (the text says what) the pictures and colours stay as they were.
  std::string ReloadSkin(const std::string& skinFile);
  bool Loaded() const { return loaded_; }

  // Receives every rectangle of the screen picture that changed.
  void SetChangedArea(std::function<void(const TRect&)> changed);

  // The visualiser, fed by the renderer once started (after the spectrum engine
  // exists); stopped before the spectrum engine goes.
  void StartVisualiser();
  void StopVisualiser();
  // The visual settings read again and the visualiser drawn afresh (a new mode).
  void ResetVisualiser();
  TVis* Visualiser() { return vis_.get(); }
  // A spectrum label was pressed: that drawing mode (0 Wave .. 3 Line) at once.
  void SetSpectrumMode(int32_t mode);

  // How much of the visualiser a redraw tick draws.
  enum class TVisualDraw {
    None,        // compact mode: the compact strip shows the time itself
    StatusOnly,  // the display is off, or the program inactive without AlreadyRefresh
    All,
  };
  static TVisualDraw VisualDrawFor(bool compact, bool displayDisabled, bool active,
                                   bool alreadyRefresh);
  // Picks the snapshot heard now and draws as much of it as asked; false when no
  // new frame was due. When the drawing stops being live the visualiser is reset,
  // so no lit key or peak mark stays frozen on the screen.
  bool Tick(uint32_t nowMs, uint32_t latencyMs, TVisualDraw draw);

  // Brings the window's own parts up to the state; the changed window rectangles.
  std::vector<TRect> UpdateParts(const TMainScreenState& state, int windowHeight) {
    std::vector<TRect> changed = parts_.Update(state, windowHeight);
    // New track labels are part of the background the visualiser's copy shows;
    // the keyboards below them stay as they are drawn.
    if (vis_ && state.TrackLabels != visLabels_)
      for (int i = 0; i < 8; ++i) vis_->TrackBackgroundChanged(TImages::TrackLabelRect(i));
    visLabels_ = state.TrackLabels;
    return changed;
  }
  void InvalidateParts() { parts_.Invalidate(); }

  // Draws the download panel as the state has it (shown by the window while visible).
  void DrawDownloadPanel(const TDownloadPanelState& panel) {
    images_.DrawDownloadPanel(panel.Caption, panel.Status, panel.Position, panel.Maximum);
  }
  const TPicture& DownloadPanel() const { return images_.DownloadPanel(); }

  const TPicture& Screen() const { return images_.Screen(); }
  const TPicture& FunctionPanel() const { return parts_.FunctionPanel(); }
  const TPicture& CompactStrip() const { return parts_.CompactStrip(); }
  const TImages& Images() const { return images_; }
  const TCSkin& Skin() const { return skin_; }
  std::shared_ptr<const TGridScrollPictures> BarPictures() const { return bars_; }
  // The file list's font taken again from the list-font setting (`ListFont`
  // Name and Size); until then, and when no font can be opened, the list is
  // drawn in the title font at the glyphs' height.
  void ReflectListFont();
  // UTF-8 text (no escapes) for the file list, in the list font of the moment.
  TTextDrawer ListText();
  // The height of a list row: the list font's line + 2.
  int ListRowHeight() const;

 private:
  TCSkin skin_;
  TImages images_;
  TTitleText titles_;
  std::shared_ptr<TListFont> listFont_;  // drawers keep the font they were given
  TMainScreen parts_;
  TImagesVisCanvas canvas_;
  TDriverLayerVisSource source_;
  std::unique_ptr<TVis> vis_;
  std::shared_ptr<const TGridScrollPictures> bars_;
  std::vector<TImages::TTrackLabel> visLabels_;  // the labels the visualiser's copy has
  bool loaded_ = false;
  bool drawingLive_ = false;  // the last tick drew everything
};

}  // namespace hibiki
