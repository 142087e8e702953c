// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/Images.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gfx/Drawing.h"
#include "gfx/PictureFile.h"
#include "gfx/ScreenLayout.h"
#include "util/QDArc.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

constexpr int kTitleBarWidth = 636, kTitleBarHeight = 16;
// Icon, caption and buttons stand side by side and fill the title bar exactly: 16 + 564 + 56 =
// 636.
constexpr int kIconWidth = 16, kCaptionWidth = 564, kSysBtnWidth = 56;
constexpr int kCompactButtonsWidth = 115, kCompactButtonsHeight = 18;

// Names and widths are indexed in the order of TBarKind, so a new or moved kind has to change
// here, in that enum and in the alphas set by ComposeSkin.
const char* const kBarNames[] = {"SeekBar", "VolumeBar", "TempoBar", "NetPrgBar"};
constexpr int kBarWidths[] = {640, 64, 64, 384};
constexpr int kBarHeight = 16;

[[noreturn]] void ArchivePictureError(const std::string& name, const std::string& reason) {
  throw EQDAError(TrArgs("画像 '%1' を読み込めません (%2)", {name, reason}));
}

// The picture is returned only when decoding succeeds; otherwise the decoder's reason goes into
// the raised error.
TGreyPicture ArchiveGreyPicture(const std::string& archive, const std::string& name) {
  TGreyPicture picture;
  std::string reason;
  if (!DecodeGreyPicture(LoadArchiveEntry(archive, name), picture, reason))
    ArchivePictureError(name, reason);
  return picture;
}

TPicture ArchivePicture(const std::string& archive, const std::string& name) {
  TPicture picture;
  std::string reason;
  if (!DecodePicture(LoadArchiveEntry(archive, name), picture, reason))
    ArchivePictureError(name, reason);
  return picture;
}

// The match is exact: a green of 254 already counts as a button pixel and is drawn.
bool IsPureGreen(const uint8_t* p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; }

// The title bar of a skin: tinted background, icon and caption masks laid in their
// colours, the system buttons blended over it except their pure green pixels.
TPicture ComposeTitleBar(const TCSkin& skin, const TImages& images) {
  TPicture bar = skin.LoadSkinPicture("TitleBar_BG.bmp", kTitleBarWidth, kTitleBarHeight);
  const TGreyPicture icon =
      skin.LoadSkinGreyPicture("TitleBar_Icon.bmp", kIconWidth, kTitleBarHeight);
  TGreyPicture caption =
      skin.LoadSkinGreyPicture("TitleBar_Text.bmp", kCaptionWidth, kTitleBarHeight);
  const TPicture buttons =
      skin.LoadSkinPicture("TitleBar_SysBtn.bmp", kSysBtnWidth, kTitleBarHeight);

  const std::string version = TitleBarVersionText();
  const int versionX = kCaptionWidth - 8 * (static_cast<int>(version.size()) + 1);
  images.DrawAnkText(caption, versionX, 0, version, 255);

  FillBlend(bar, bar.Bounds(), skin.TitleBar.BG, skin.TitleBar.BGAlpha);
  BlendMask(bar, 0, 0, icon, icon.Bounds(), skin.TitleBar.Icon);
  BlendMask(bar, kIconWidth, 0, caption, caption.Bounds(), skin.TitleBar.Text);
  const int buttonsX = kIconWidth + kCaptionWidth;
  for (int y = 0; y < kTitleBarHeight; ++y) {
    for (int x = 0; x < kSysBtnWidth; ++x) {
      const uint8_t* b = buttons.Pixel(x, y);
      if (IsPureGreen(b)) continue;
      BlendPixel(bar.Pixel(buttonsX + x, y), RGBColour(b[2], b[1], b[0]),
                 skin.TitleBar.SysBtnAlpha);
    }
  }
  return bar;
}

TPicture ComposeBackground(const TCSkin& skin) {
  const TPicture bg = skin.LoadSkinPicture("BG.bmp", 640, 480);
  TPicture background(layout::kScreenWidth, layout::kScreenHeight);
  background.CopyFrom(bg, background.Bounds(), 0, 0);
  // The tint of the whole screen goes below the panel tints, and where two of the rectangles
  // overlap the later one lies on top.
  FillBlend(background, background.Bounds(), skin.General.BG, skin.General.BGAlpha);
  FillBlend(background, layout::kSpectrumFrame, skin.Win.SpeFrameBG, skin.Win.SpeFrameAlpha);
  FillBlend(background, layout::kSpectrum, skin.Win.SpeBG, skin.Win.SpeAlpha);
  FillBlend(background, layout::kVelocity, skin.Win.VelBG, skin.Win.VelAlpha);
  FillBlend(background, layout::kParameter, skin.Win.ParamBG, skin.Win.ParamAlpha);
  return background;
}

// The track display's background: one band of 34 rows per track, its separator
// line tinted more strongly.
TPicture ComposeTrackArea(const TCSkin& skin, const TPicture& background) {
  const TRect area = layout::kTrackArea;
  TPicture track(area.Width(), area.Height());
  track.CopyFrom(background, area, 0, 0);
  for (int i = 0; i < track.Height(); ++i) {
    // Hits rows 32, 66, 100 and so on, the last but one row of each 34-row band. The colour is the
    // same as elsewhere; only the alpha changes.
    const uint8_t alpha = (i + 2) % 34 == 0 ? skin.VisKey.BGLineAlpha : skin.VisKey.BGAlpha;
    FillBlend(track, {0, i, track.Width(), i + 1}, skin.VisKey.BG, alpha);
  }
  return track;
}

// Compact buttons: rows 0..17 lit, the 18 rows below unlit. A picture without the
// lower half shows its lit faces dimmed as the unlit state.
TBarPictures SplitCompactButtons(const TCSkin& skin) {
  const TPicture both = skin.LoadSkinPicture("CompactButton.bmp", kCompactButtonsWidth, -1);
  TBarPictures buttons;
  buttons.Lit = TPicture(kCompactButtonsWidth, kCompactButtonsHeight);
  buttons.Lit.CopyFrom(both, {0, 0, kCompactButtonsWidth, kCompactButtonsHeight}, 0, 0);
  buttons.Unlit = TPicture(kCompactButtonsWidth, kCompactButtonsHeight);
  if (both.Height() >= 2 * kCompactButtonsHeight) {
    buttons.Unlit.CopyFrom(
        both, {0, kCompactButtonsHeight, kCompactButtonsWidth, 2 * kCompactButtonsHeight}, 0, 0);
  } else {
    buttons.Unlit = buttons.Lit;
    FillBlend(buttons.Unlit, buttons.Unlit.Bounds(), 0, 128);
  }
  return buttons;
}

}  // namespace

// Everything is loaded into locals first, so an entry that raises leaves the fonts, map and cursor
// held before untouched.
void TImages::LoadProgramPictures(const std::string& archivePath) {
  TGreyPicture ank = ArchiveGreyPicture(archivePath, "X68kAnkFont.bmp");
  TGreyPicture small = ArchiveGreyPicture(archivePath, "SmallFont.bmp");
  TPicture hsv = ArchivePicture(archivePath, "HSVMap.bmp");
  std::vector<uint8_t> cursor = LoadArchiveEntry(archivePath, "Hibiki.cur");
  ForceSize(ank, -1, kAnkHeight);
  ForceSize(small, -1, kSmallHeight);
  ankFont_ = std::move(ank);
  smallFont_ = std::move(small);
  hsvMap_ = std::move(hsv);
  cursor_ = std::move(cursor);
}

// Nothing is redrawn here: title bars composed earlier keep their old glyphs until the next
// ComposeSkin.
void TImages::SetFonts(TGreyPicture ank, TGreyPicture small) {
  ForceSize(ank, -1, kAnkHeight);
  ForceSize(small, -1, kSmallHeight);
  ankFont_ = std::move(ank);
  smallFont_ = std::move(small);
}

void TImages::ComposeSkin(const TCSkin& skin) {
  // Everything is made aside first, so a picture that fails leaves the set whole.
  TPicture titleLit = ComposeTitleBar(skin, *this);
  // The unlit bar is the finished lit one with a further tint over it, icon, text and buttons
  // included.
  TPicture titleUnlit = titleLit;
  FillBlend(titleUnlit, titleUnlit.Bounds(), skin.TitleBar.Nega, skin.TitleBar.NegaAlpha);

  TPicture background = ComposeBackground(skin);
  TGreyPicture grip = skin.LoadSkinGreyPicture("Grip.bmp", 16, 16);
  TGreyPicture digits = skin.LoadSkinGreyPicture("MathDig.bmp", 12 * kDigitWidth, kDigitHeight);
  TGreyPicture panpot = skin.LoadSkinGreyPicture("Panpot.bmp", 64, 16);

  TPicture func = skin.LoadSkinPicture("FuncBG.bmp", 640, 40);
  FillBlend(func, func.Bounds(), skin.Func.BG, skin.Func.BGAlpha);
  TPicture compact = skin.LoadSkinPicture("CompactBG.bmp", 640, 24);
  FillBlend(compact, compact.Bounds(), skin.Compact.BG, skin.Compact.BGAlpha);
  TBarPictures compactButtons = SplitCompactButtons(skin);

  std::array<TBarPictures, 4> bars;
  for (size_t i = 0; i < bars.size(); ++i) {
    const std::string name = kBarNames[i];
    bars[i].Unlit = skin.LoadSkinPicture(name + "Nega.bmp", kBarWidths[i], kBarHeight);
    bars[i].Lit = skin.LoadSkinPicture(name + "Posi.bmp", kBarWidths[i], kBarHeight);
  }
  // Needs the tinted background, since the track area is copied out of it before its own bands are
  // laid on.
  TPicture track = ComposeTrackArea(skin, background);

  titleBarLit_ = std::move(titleLit);
  titleBarUnlit_ = std::move(titleUnlit);
  background_ = std::move(background);
  // Copied from the member, because the local background has just been moved from.
  screen_ = background_;
  grip_ = std::move(grip);
  digits_ = std::move(digits);
  panpot_ = std::move(panpot);
  funcPanelClean_ = std::move(func);
  funcPanel_ = funcPanelClean_;
  compactPanel_ = std::move(compact);
  compactButtons_ = std::move(compactButtons);
  bars_ = std::move(bars);
  trackAreaClean_ = std::move(track);
  trackArea_ = trackAreaClean_;

  digitColour_ = skin.General.Bright;
  // Pairs of unlit and lit alpha in TBarKind order, the layout BarAlpha computes its index from.
  barAlphas_ = {skin.PlayCnt.SeekBarNegaAlpha,   skin.PlayCnt.SeekBarPosiAlpha,
                skin.PlayCnt.VolumeBarNegaAlpha, skin.PlayCnt.VolumeBarPosiAlpha,
                skin.PlayCnt.TempoBarNegaAlpha,  skin.PlayCnt.TempoBarPosiAlpha,
                skin.NetPrg.NegaAlpha,           skin.NetPrg.PosiAlpha};
  netPrg_ = skin.NetPrg;
  // The old panel was drawn with the previous skin's colours and bar.
  downloadPanel_ = TPicture();
  ForgetDisplays();
  composed_ = true;
}

// An empty text or optional differs from whatever is shown next, so each display draws itself in
// full even if its value has not changed.
void TImages::ForgetDisplays() {
  ResetTrackText();
  lastTime_.clear();
  lastCounter_.reset();
  lastTempo_.reset();
  lastLoops_.reset();
}

}  // namespace hibiki
