// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's drawing: the state its own parts show, the redraw loop and
// the copy of the changed rectangles of the display's pictures to the screen.
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include "app/FileListView.h"
#include "app/FloatingFileWindow.h"
#include "app/MainWindow.h"
#include "app/MainWindowFlags.h"
#include "app/PictureBlit.h"
#include "engine/driver/SndDrv.h"
#include "gfx/ScreenLayout.h"
#include "play/PlayModes.h"
#include "records/Visual.h"
#include "ui/core/MainDisplay.h"
#include "ui/core/MainLayout.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

// QRect takes a corner and a size, so the edges of a TRect are turned into a width and height
// here.
QRect Q(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

QColor Colour(uint32_t c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

// Takes a snapshot of the play state, settings and window fields, which the display compares and
// draws from. It is const, yet refreshes the mutable label cache on the way.
TMainScreenState TMain::PartsState() const {
  TMainScreenState s;
  s.Active = active_;
  s.Compact = MainINI.CompactWindow.Enabled;
  s.Title = titleCp932_;
  s.EscapeMode = escapeMode_;
  s.FontName = MainINI.TitleText.FontName;
  s.Stopped = sdIsStopped();
  s.Paused = sdIsPaused();
  s.DisplayDisabled = sdGetDisplayDisabled();
  s.PlayMode = MainINI.SystemConfig.PlayMode;
  s.Rate = MainINI.SystemConfig.DSoundRate;
  s.Message = message_;
  s.LoopMax = MainINI.SystemConfig.LoopMax;
  s.Volume = sdGetTotalVolume();
  s.Tempo = sdGetTempo();
  s.DriverMode = sdGetDriverMode();
  // The cache starts as dmUnknown with an empty list, so the two agree before any driver runs. A
  // change back to dmUnknown only empties the list.
  if (s.DriverMode != labelsMode_) {
    trackLabels_.clear();
    if (s.DriverMode != dmUnknown) {
      for (int t = 0; t < 8; ++t) {
        const auto name = sdGetChannelName(t);
        trackLabels_.push_back({name.family, name.number});
      }
    }
    labelsMode_ = s.DriverMode;
  }
  s.TrackLabels = trackLabels_;
  s.MxdrvEnabled = MXDRVgINI.Enabled;
  s.SpeanaMode = VisINI.VisGlobal.SpeanaMode;
  s.SeekPixel = seekPixel_;
  s.PressedCompactButton = pressedCompactButton_;
  s.LengthMs = s.Stopped ? -1 : lengthMs_;
  // The play time is fetched only for a running song in the compact window; otherwise PlayMs keeps
  // its initial value.
  if (s.Compact && !s.Stopped) {
    TVisual song;
    sdGetSongInfo(song);
    s.PlayMs = static_cast<int32_t>(song.PlayTime);
  }
  return s;
}

void TMain::ResetVisual() {
  if (closing_ || !display_) return;
  display_->ResetVisualiser();
  RefreshParts();
}

void TMain::RefreshParts() {
  if (closing_) return;
  if (!display_) return;
  for (const TRect& r : display_->UpdateParts(PartsState(), height())) update(Q(r));
}

void TMain::paintEvent(QPaintEvent* event) {
  if (closing_ || width() <= 0 || height() <= 0) return;
  QPainter painter(this);
  // Without a skin there is nothing to copy or take colours from.
  if (!display_) return;
  // Parts changed since the last refresh (a resize, a first showing) are drawn now.
  for (const TRect& r : display_->UpdateParts(PartsState(), height())) update(Q(r));
  const bool compact = MainINI.CompactWindow.Enabled;
  // Holds what is still unpainted. Pictures are copied front to back and each takes its area out,
  // so a later one can't cover an earlier one.
  QRegion rest = event->region();
  auto copy = [&](const TPicture& picture, const QRect& at, const QRect& visible) {
    const QRegion part = rest.intersected(visible);
    if (part.isEmpty()) return;
    for (const QRect& r : part) blit_.Draw(painter, picture, at.topLeft(), r);
    rest -= part;
  };
  // Copied before the screen picture, whose area it overlaps; in the other order the screen would
  // claim the panel's pixels.
  if (download_.Visible && !compact) {
    const QRect at = Q(layout::kNetPanel);
    copy(display_->DownloadPanel(), at, at);
  }
  const TPicture& screen = display_->Screen();
  // In the compact window the screen picture ends where the strip begins.
  const int screenRows = compact ? MainLayoutFor(0).CompactStrip.Top : layout::kScreenHeight;
  copy(screen, QRect(0, 0, screen.Width(), screen.Height()), QRect(0, 0, kMainWidth, screenRows));
  if (compact) {
    const QRect at = Q(TMainScreen::CompactStripAt());
    copy(display_->CompactStrip(), at, at);
  } else {
    const QRect at = Q(TMainScreen::FunctionPanelAt(height()));
    // The clip leaves the two rightmost columns and the bottom row to the frame: at a width of 100
    // the panel reaches column 97 at most.
    copy(display_->FunctionPanel(), at, at.intersected(QRect(0, 0, width() - 2, height() - 1)));
  }
  if (rest.isEmpty()) return;
  // Around the file list and the function bar: the list's background in the frame.
  const TCSkin& skin = display_->Skin();
  // Keeps the fill and the outlines off the pictures already copied.
  painter.setClipRegion(rest);
  painter.fillRect(rect(), Colour(skin.Grid.BG));
  painter.setPen(Colour(skin.Frame.Mask));
  // The two outlines are offset by one pixel: at a width of 100 the first spans columns 0 to 98,
  // the second 1 to 99, drawn over the first where they cross.
  painter.drawRect(0, 0, width() - 2, height() - 2);
  painter.setPen(Colour(skin.Frame.Bright));
  painter.drawRect(1, 1, width() - 2, height() - 2);
}

void TMain::RewriteTick() {
  if (closing_) return;
  if (!isVisible() || drag_ == TDrag::Title || flags_->playStarting) return;
  const uint64_t now = host_.NowMs();
  const bool compact = MainINI.CompactWindow.Enabled;
  // Drawn only when the visualiser has a new frame for the time heard now.
  const auto draw = TMainDisplay::VisualDrawFor(compact, sdGetDisplayDisabled(), active_,
                                                VisINI.VisGlobal.AlreadyRefresh);
  // When no frame is due, the seek bar and the parts wait for a later tick too. The safe time is
  // held at 0 or more because a negative value would become huge as unsigned.
  if (display_ &&
      !display_->Tick(static_cast<uint32_t>(now),
                      static_cast<uint32_t>(std::max(MainINI.SystemConfig.DSoundSafeTime, 0)),
                      draw))
    return;
  // While stopped or compact, seekPixel_ keeps its last value.
  if (!sdIsStopped() && !compact) {
    TVisual song;
    sdGetSongInfo(song);
    seekPixel_ = SeekBarPixel(song.Position, song.Length, layout::kSeekBar.Width(), seekPixel_);
  }
  RefreshParts();
}

void TMain::ReloadSkin() {
  if (closing_ || !display_) return;
  const std::string error = display_->ReloadSkin(MainINI.SystemConfig.SKIFilename);
  // On failure the list and the floating window are left as they are.
  if (!error.empty()) {
    host_.ShowMessage(error, kMessageCaption);
    return;
  }
  // Must follow the successful reload, since the list takes its skin and bar pictures from the
  // display.
  listView_->SetSkin(display_->Skin(), display_->BarPictures(), host_);
  if (floating_) floating_->RedrawFrame();
  update();
}

void TMain::OnTransferStart(const std::string& caption) {
  download_.Start(Tr(caption));
  ShowDownloadPanel();
}

void TMain::OnTransferProgress(bool setText, bool setPosition, int64_t position, int64_t maximum,
                               const std::string& text) {
  download_.Progress(setText, setPosition, position, maximum, Tr(text));
  ShowDownloadPanel();
}

void TMain::OnTransferEnd() {
  download_.End();
  ShowDownloadPanel();
}

void TMain::ShowDownloadPanel() {
  if (closing_ || !display_) return;
  // A hidden panel isn't drawn; the repaint then lets paintEvent put the screen picture back in
  // its place.
  if (download_.Visible) display_->DrawDownloadPanel(download_);
  repaint(Q(layout::kNetPanel));
}

void TMain::SetRedrawInterval() {
  // One tick per visualiser frame; a frame is drawn only when one is due.
  const int fps = std::clamp(VisINI.VisGlobal.AnalyzeFrame, 1, 60);
  rewriteTimer_->setInterval(std::max(1000 / fps, 16));
}

}  // namespace hibiki::app
