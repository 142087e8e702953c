#include "gfx/SkinPreview.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "gfx/Drawing.h"
#include "gfx/ScreenLayout.h"
#include "util/QDArc.h"

namespace hibiki {
namespace {

struct Label {
  int x, y;
  const char* text;
};

// The fixed texts of the information panel.
constexpr Label kPanelLabels[] = {
    {371, 30, "YM2151 / YM2608 / SPC700 emulation"},
    {299, 30, "Total Volume"}, {299, 64, "Trans TEMPO"}, {371, 46, "| Play Time"},
    {371, 54, "| (MIN:SEC)"}, {567, 46, "| LOOP"}, {567, 54, "| COUNT"}, {371, 70, "| TimerB"},
    {534, 70, "| TimerB"}, {371, 78, "| TotalClock"}, {534, 78, "|  CYCLE"}, {347, 186, "Tr01"},
    {491, 186, "Tr09"}, {547, 186, "VELOCITY GRAPHICS"}, {547, 106, "SPECTRUM ANALYZER"},
    {307, 261, " PANPOT"}, {307, 269, " ON/OFF"}, {307, 277, "PROGRAM"}, {307, 285, "KEYCODE"},
    {11, 300, "NOW PLAYING"}, {11, 308, " MUSIC DATA>"}, {478, 106, "44100Hz"},
    {348, 106, "Driver"}, {418, 106, "FMP"}, {438, 106, "PMD"}, {458, 106, "SPC"},
};
constexpr Label kModeLabels[] = {
    {295, 117, "Wave"}, {295, 132, "Bar"}, {295, 148, "Scroll"}, {295, 164, "Line"}, {295, 180, "VisSet"},
};

struct Button {
  int w, x;
  const char* caption;
  bool lit;
};
constexpr Button kButtons[] = {
    {5, 1, "HELP", false}, {5, 8, "PLAY", true},  {5, 15, "STOP", false}, {6, 22, "MODE", false},
    {5, 30, "44100", false}, {5, 37, "D_OFF", false}, {5, 44, "3D", false}, {5, 51, "WAVE", false},
    {5, 58, "SETUP", false}, {5, 65, "MENU", false}, {6, 72, "Network", false},
};

// A resting keyboard in every track band: white keys in the flat colour, black
// keys in the sharp colour, laid at the note alpha.
void DrawRestingKeyboards(TPicture& screen, const TCSkin& skin) {
  const TRect area = layout::kTrackArea;
  constexpr int kKeyWidth = 4, kWhiteKeys = 7 * 8;
  for (int track = 0; track < 8; ++track) {
    const int top = area.Top + 34 * track + 19;
    const int left = area.Right - 8 - kWhiteKeys * kKeyWidth;
    for (int key = 0; key < kWhiteKeys; ++key) {
      const int x = left + key * kKeyWidth;
      FillBlend(screen, {x, top, x + kKeyWidth - 1, top + 12}, skin.VisKey.Flat, skin.VisKey.NoteAlpha);
      const int inOctave = key % 7;  // C D E F G A B: black keys after C, D, F, G, A
      if (inOctave != 2 && inOctave != 6 && key + 1 < kWhiteKeys)
        FillBlend(screen, {x + 2, top, x + kKeyWidth + 1, top + 7}, skin.VisKey.Sharp, 255);
    }
  }
}

void DrawTrackNames(TImages& images, const TCSkin& skin) {
  for (int track = 0; track < 8; ++track) {
    char name[16], number[8];
    std::snprintf(name, sizeof name, "FM%d", track + 1);
    std::snprintf(number, sizeof number, "%02d", track + 1);
    images.DrawTrackText(6, 34 * track + 1, 2 * track, name, skin.VisKey.TrackText);
    images.DrawTrackText(0, 34 * track + 10, 2 * track + 1, std::string("Track.") + number,
                         skin.VisKey.InfoText);
  }
}

void DrawTitleStrip(TImages& images, const TCSkin& skin) {
  TPicture& screen = images.Screen();
  const TRect r = layout::kTitleStrip;
  FillBlend(screen, r, skin.Title.BG, skin.General.TitleBGAlpha);
  DrawFrame(screen, r, skin.Frame.Bright, skin.Frame.Mask);
  TPicture text(r.Width() - 8, 16);
  text.CopyFrom(screen, {r.Left + 4, r.Top + 1, r.Right - 4, r.Top + 17}, 0, 0);
  images.DrawAnkText(text, 0, 0, "Hibiki - skin preview", skin.Title.Text);
  screen.CopyFrom(text, text.Bounds(), r.Left + 4, r.Top + 1);
}

TPicture DrawFunctionPanel(TImages& images, const TCSkin& skin) {
  TPicture panel = images.FuncPanelClean();
  for (const Button& b : kButtons) {
    const TRect r{8 * b.x, 4, 8 * b.x + 8 * b.w + 8, 20};
    FillBlend(panel, r, b.lit ? skin.Func.EnabledBG : skin.Func.DisabledBG,
              b.lit ? skin.Func.BGEnabledAlpha : skin.Func.BGDisabledAlpha);
    const int width = 8 * static_cast<int>(std::string(b.caption).size());
    images.DrawAnkText(panel, r.Left + (r.Width() - width) / 2, r.Top, b.caption,
                       b.lit ? skin.Func.EnabledText : skin.Func.DisabledText);
  }
  FillBlend(panel, {8, 22, 512, 38}, skin.Func.TextBG, skin.Func.TextAlpha);
  FillBlend(panel, {512, 22, 616, 38}, skin.Func.LoopBG, skin.Func.LoopAlpha);
  images.DrawAnkText(panel, 12, 22, "Ready.", skin.Func.Text);
  images.DrawAnkText(panel, 516, 22, "AUTO 2 Loop.", skin.Func.Loop);
  BlendMask(panel, 624, 24, images.GripMask(), images.GripMask().Bounds(), skin.Frame.Grip);
  return panel;
}

}  // namespace

TPicture RenderSkinPreview(const TCSkin& skin, TImages& images) {
  images.ComposeSkin(skin);
  TPicture& screen = images.Screen();
  DrawFrame(screen, layout::kSpectrumFrame, skin.Frame.Bright, skin.Frame.Mask);
  DrawRestingKeyboards(screen, skin);
  DrawTrackNames(images, skin);
  for (const Label& l : kPanelLabels) images.DrawSmallText(l.x, l.y, l.text, skin.General.Mask);
  images.DrawSmallText(383, 106, "Kagura", skin.General.Bright);
  for (const Label& l : kModeLabels)
    images.DrawSmallText(l.x, l.y, l.text, l.y == 132 ? skin.General.Bright : skin.General.Mask);
  images.DrawSmallText(299, 38, " 1024 / 1024", skin.PlayCnt.VolumeText);
  images.DrawSmallText(299, 72, "    0 /  128", skin.PlayCnt.TempoText);
  images.DrawVolumeBar(1024 / 32);
  images.DrawTempoBar(0);
  images.DrawSeekBar(layout::kSeekBar.Width() * 3 / 8, 0, layout::kSeekBar.Width());
  images.ShowTime(83750);
  images.ShowLoops(1);
  images.ShowCounter(4096);
  images.ShowTempo(200);
  DrawTitleStrip(images, skin);

  TPicture preview(kSkinPreviewWidth, kSkinPreviewHeight);
  preview.CopyFrom(screen, screen.Bounds(), 0, 0);
  const TPicture& title = images.TitleBar(true);
  preview.CopyFrom(title, title.Bounds(), layout::kTitleBar.Left, layout::kTitleBar.Top);
  const TPicture panel = DrawFunctionPanel(images, skin);
  preview.CopyFrom(panel, panel.Bounds(), 0, layout::kScreenHeight);
  return preview;
}

bool ReadSkinPreview(const std::string& skinFile, TSkinPreviewInfo& info, std::string& pictureError) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(skinFile, ec)) return false;
  TCSkin skin;
  skin.LoadSkin(skinFile);
  info.ID = skin.ID;
  pictureError.clear();
  try {
    info.Preview = skin.LoadSkinPicture("Preview.bmp", kSkinPreviewPictureWidth, kSkinPreviewPictureHeight);
  } catch (const EQDAError& e) {
    pictureError = e.what();
    info.Preview = TPicture(kSkinPreviewPictureWidth, kSkinPreviewPictureHeight);
  }
  return true;
}

TPicture ScaleDown(const TPicture& picture, int width, int height) {
  TPicture out(width, height);
  if (picture.Empty() || width <= 0 || height <= 0) return out;
  for (int y = 0; y < height; ++y) {
    const int y0 = y * picture.Height() / height;
    const int y1 = std::max(y0 + 1, (y + 1) * picture.Height() / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * picture.Width() / width;
      const int x1 = std::max(x0 + 1, (x + 1) * picture.Width() / width);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += picture.Pixel(sx, sy)[c];
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 3; ++c) out.Pixel(x, y)[c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
  return out;
}

}  // namespace hibiki
