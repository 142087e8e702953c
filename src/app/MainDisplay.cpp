/*
 * Loads the pictures and the skin, runs the visualiser on the composed screen and copies the
 * changing parts of that screen to the window. Load has to succeed first, since StartVisualiser
 * and PaintOnto do nothing without it. Once started, the visualiser is the driver's visual sink;
 * Tick picks a frame and draws it into images_, from where PaintOnto copies it.
 */
#include "app/MainDisplay.h"

#include "engine/driver/SndDrv.h"
#include "gfx/ScreenLayout.h"
#include "util/QDArc.h"
#include "util/Settings.h"
#include "vis/VisAreas.h"
#include "vis/VisSettings.h"

namespace hibiki::app {
namespace {

// The digit displays: 13 x 17 glyphs from their top-left corners.
constexpr TRect DigitsAt(int x, int y, int count) { return {x, y, x + 13 * count, y + 17}; }

// Right and bottom edges are exclusive: nine digits from x = 100 reach to 217.
constexpr TRect kLiveAreas[] = {
    layout::kTrackArea,
    layout::kSpectrumFrame,
    kMeterArea,
    kPanelArea,
    DigitsAt(layout::kTimeX, layout::kTimeY, 9),
    DigitsAt(layout::kCounterX, layout::kCounterY, 7),
    DigitsAt(layout::kTempoX, layout::kTempoY, 4),
    DigitsAt(layout::kLoopsX, layout::kLoopsY, 2),
};

}  // namespace

TMainDisplay::TMainDisplay() : canvas_(images_, {}) {}

TMainDisplay::~TMainDisplay() { StopVisualiser(); }

std::string TMainDisplay::Load(const std::string& installFolder) {
  try {
    images_.LoadProgramPictures(installFolder + "Hibiki.qda");
    skin_.LoadSkin(installFolder + "Hibiki.ski");
    images_.ComposeSkin(skin_);
  } catch (const EQDAError& e) {
    loaded_ = false;
    return e.what();
  }
  loaded_ = true;
  return {};
}

void TMainDisplay::StartVisualiser() {
  if (!loaded_ || vis_) return;
  vis_ = std::make_unique<TVis>(canvas_, source_, sdSndEff());
  vis_->ApplySettings(VisSettingsFromRecords(), VisColoursFromSkin(skin_));
  vis_->Init(VisINI.VisGlobal.AnalyzeFrame);
  sdSetVisualSink(vis_.get());
}

void TMainDisplay::StopVisualiser() {
  if (!vis_) return;
  // The driver must let go of the pointer before the object it points to is destroyed.
  sdSetVisualSink(nullptr);
  vis_.reset();
}

bool TMainDisplay::Tick(uint32_t nowMs, uint32_t latencyMs) {
  // What is heard now was rendered latencyMs ago: at 5000 ms with 120 ms latency the frame for
  // 4880 is wanted.
  if (!vis_ || !vis_->Select(nowMs - latencyMs)) return false;
  vis_->Draw(false);
  return true;
}

void TMainDisplay::PaintOnto(TPicture& window, bool active) const {
  if (!loaded_) return;
  const TPicture& title = images_.TitleBar(active);
  window.CopyFrom(title, title.Bounds(), layout::kTitleBar.Left, layout::kTitleBar.Top);
  for (const TRect& area : kLiveAreas) window.CopyFrom(images_.Screen(), area, area.Left, area.Top);
}

}  // namespace hibiki::app
