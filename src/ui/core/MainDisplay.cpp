// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/MainDisplay.h"

#include "engine/driver/SndDrv.h"
#include "util/Cp932Text.h"
#include "util/QDArc.h"
#include "util/Settings.h"
#include "vis/VisSettings.h"

namespace hibiki {

// The initialisers rely on the declaration order in the class: skin_, images_ and titles_ are
// built before parts_ and canvas_, which are given them. No skin is read until Load.
TMainDisplay::TMainDisplay(const std::string& dataFolder)
    : titles_(dataFolder), parts_(images_, skin_, titles_), canvas_(images_, {}) {}

TMainDisplay::~TMainDisplay() {
  StopVisualiser();
  titles_.ReleaseFont();
}

std::string TMainDisplay::Load(const std::string& installFolder, const std::string& skinFile) {
  const std::string archive = installFolder + "Hibiki.qda";
  try {
    images_.LoadProgramPictures(archive);
  } catch (const EQDAError& e) {
    loaded_ = false;
    const std::string what = e.what();
    return what.find(archive) != std::string::npos ? what : archive + ": " + what;
  }
  std::string error = ReloadSkin(skinFile);
  // A requested skin that fails is replaced by the default one; if that loads, the result is empty
  // and the first error is dropped. An empty skinFile gets no second try.
  if (!error.empty() && !skinFile.empty()) error = ReloadSkin(installFolder + "Hibiki.ski");
  loaded_ = error.empty();
  return error;
}

// The new skin and bar pictures are built in locals; bars_ and skin_ change only after ComposeSkin
// has succeeded, so they always belong together.
std::string TMainDisplay::ReloadSkin(const std::string& skinFile) {
  TCSkin skin;
  try {
    skin.LoadSkin(skinFile);
    auto bars = LoadBarPictures(skin);
    images_.ComposeSkin(skin);
    bars_ = std::move(bars);
  } catch (const EQDAError& e) {
    return e.what();
  }
  skin_ = skin;
  parts_.Invalidate();
  if (vis_) vis_->ApplySettings(VisSettingsFromRecords(), VisColoursFromSkin(skin_));
  return {};
}

void TMainDisplay::SetChangedArea(std::function<void(const TRect&)> changed) {
  images_.SetCopyToWindow(std::move(changed));
}

void TMainDisplay::StartVisualiser() {
  if (!loaded_ || vis_) return;
  vis_ = std::make_unique<TVis>(canvas_, source_, sdSndEff());
  vis_->ApplySettings(VisSettingsFromRecords(), VisColoursFromSkin(skin_));
  vis_->Init(VisINI.VisGlobal.AnalyzeFrame);
  // Registered last, so the renderer gets a visualiser that already has its settings and is
  // initialised. StopVisualiser goes the other way: sink first, then the object.
  sdSetVisualSink(vis_.get());
}

void TMainDisplay::ResetVisualiser() {
  if (!vis_) return;
  vis_->ApplySettings(VisSettingsFromRecords(), VisColoursFromSkin(skin_));
  vis_->Reset();
}

void TMainDisplay::StopVisualiser() {
  if (!vis_) return;
  sdSetVisualSink(nullptr);
  vis_.reset();
}

void TMainDisplay::SetSpectrumMode(int32_t mode) {
  VisINI.VisGlobal.SpeanaMode = mode;
  ResetVisualiser();
}

TMainDisplay::TVisualDraw TMainDisplay::VisualDrawFor(bool compact, bool displayDisabled,
                                                      bool active, bool alreadyRefresh) {
  if (compact) return TVisualDraw::None;
  // An inactive program still gets the full drawing when alreadyRefresh is set, but a disabled
  // display never does.
  if (displayDisabled || (!active && !alreadyRefresh)) return TVisualDraw::StatusOnly;
  return TVisualDraw::All;
}

bool TMainDisplay::Tick(uint32_t nowMs, uint32_t latencyMs, TVisualDraw draw) {
  if (!vis_) return false;
  const bool live = draw == TVisualDraw::All;
  // The renderer stops updating the snapshots' notes and meters while the
  // drawing is held: what the screen shows would stay lit.
  if (drawingLive_ && !live) vis_->Reset();
  drawingLive_ = live;
  // The sound heard now is latencyMs old: at 5000 ms with 200 ms latency the snapshot for 4800 is
  // chosen. drawingLive_ is updated before this return, so the reset above happens once per
  // change.
  if (!vis_->Select(nowMs - latencyMs)) return false;
  if (draw != TVisualDraw::None) vis_->Draw(!live);
  return true;
}

void TMainDisplay::ReflectListFont() {
  auto font = std::make_shared<TListFont>(ListFontINI.Name, ListFontINI.Size);
  if (font->Ready()) listFont_ = std::move(font);
  else listFont_.reset();
}

TTextDrawer TMainDisplay::ListText() {
  if (!listFont_) {
    // Without a list font the title glyphs draw the rows, which know code page 932 only.
    return [cp932 = FontCacheText(titles_, MainINI.TitleText.FontName, 0)](
               TPicture& picture, int x, int y, uint32_t colour, const std::string& text) {
      cp932(picture, x, y, colour, Utf8ToCp932(text));
    };
  }
  // The drawer holds its own share of the font, so ReflectListFont can replace listFont_ while an
  // older drawer is still in use.
  return [font = listFont_](TPicture& picture, int x, int y, uint32_t colour,
                           const std::string& text) {
    font->Draw(picture, x, y, colour, text);
  };
}

int TMainDisplay::ListRowHeight() const {
  return listFont_ ? listFont_->RowHeight() : kListRowHeight;
}

}  // namespace hibiki
