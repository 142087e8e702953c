// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/SkinPreview.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Drawing.h"
#include "gfx/MainPanels.h"
#include "gfx/ScreenLayout.h"
#include "util/QDArc.h"

namespace hibiki {
namespace {

// Draws a still main window of a skin from fixed sample values, and reads the small preview that a
// skin file brings along. RenderSkinPreview composes the skin into the caller's TImages, draws
// keyboards, names and displays onto its screen picture, then copies screen, title bar and
// function panel into one picture; the sample state stays behind in that TImages. ReadSkinPreview
// composes nothing: it loads the skin and takes its texts and Preview.bmp. ScaleDown stands apart
// and shrinks a picture by averaging.
struct Button {
  int w, x;
  const char* caption;
  bool lit;
};
// Width and position count in steps of 8 pixels, and PreviewFunctionPanel adds 8 to the width.
// HELP (5, 1) spans 8 to 56 and PLAY starts at 64, leaving a gap of 8; the last button ends at
// 632, inside the 640 of the window.
constexpr Button kButtons[] = {
    {5, 1, "HELP", false},  {5, 8, "PLAY", true},      {5, 15, "STOP", false},
    {6, 22, "MODE", false}, {5, 30, "44100", false},   {5, 37, "D_OFF", false},
    {5, 44, "3D", false},   {5, 51, "WAVE", false},    {5, 58, "SETUP", false},
    {5, 65, "MENU", false}, {6, 72, "Network", false},
};

// A resting keyboard in every track band: white keys in the flat colour, black
// keys in the sharp colour, laid at the note alpha.
void DrawRestingKeyboards(TPicture& screen, const TCSkin& skin) {
  const TRect area = layout::kTrackArea;
  constexpr int kKeyWidth = 4, kWhiteKeys = 7 * 8;
  for (int track = 0; track < 8; ++track) {
    // Eight bands of 34 rows fill the 272 rows of the track area. The keys start 19 rows into a
    // band and are 12 high, so they end at row 31 of it.
    const int top = area.Top + 34 * track + 19;
    // 56 white keys of 4 pixels take 224, so the keyboard runs from 290 - 8 - 224 = 58 to 282.
    const int left = area.Right - 8 - kWhiteKeys * kKeyWidth;
    for (int key = 0; key < kWhiteKeys; ++key) {
      const int x = left + key * kKeyWidth;
      // Three of the four columns are painted; the free one separates neighbouring keys.
      FillBlend(screen, {x, top, x + kKeyWidth - 1, top + 12}, skin.VisKey.Flat,
                skin.VisKey.NoteAlpha);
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

// Text in the ANK font one row down, as the strips place it.
TTextDrawer AnkText(const TImages& images) {
  // The drawer keeps a reference to images, so it must not outlive it; both uses here hand it
  // straight to a call.
  return [&images](TPicture& part, int x, int y, uint32_t colour, const std::string& text) {
    images.DrawAnkText(part, x, y + 1, text, colour);
  };
}

TPicture PreviewFunctionPanel(TImages& images, const TCSkin& skin) {
  std::vector<TFuncButtonFace> faces;
  for (const Button& b : kButtons)
    faces.push_back({{8 * b.x, 4, 8 * b.x + 8 * b.w + 8, 20}, b.caption, b.lit});
  TPicture panel;
  DrawFunctionPanel(panel, images, skin, faces,
                    {{8, 22, 616, 38}, {512, 22, 616, 38}, {624, 24, 640, 40}}, "", "AUTO 2 Loop.",
                    AnkText(images));
  return panel;
}

}  // namespace

TPicture RenderSkinPreview(const TCSkin& skin, TImages& images) {
  // Has to come first, as everything below draws on top of the composed screen.
  images.ComposeSkin(skin);
  TPicture& screen = images.Screen();
  DrawRestingKeyboards(screen, skin);
  DrawTrackNames(images, skin);
  TPanelLabels labels;
  labels.DriverMode = 0;
  labels.Rate = 44100;
  labels.SpeanaMode = 1;
  DrawPanelLabels(images, skin, labels);
  DrawVolumeDisplay(images, skin, 1024, " 1024 / 1024");
  DrawTempoDisplay(images, skin, 0, "    0 /  128");
  images.DrawSeekBar(layout::kSeekBar.Width() * 3 / 8, 0, layout::kSeekBar.Width());
  images.ShowTime(83750);
  images.ShowLoops(1);
  images.ShowCounter(4096);
  images.ShowTempo(200);
  DrawTitleStrip(images, skin, "Hibiki - skin preview", "", AnkText(images), {});

  TPicture preview(kSkinPreviewWidth, kSkinPreviewHeight);
  // Copied only after the last drawing call, since later changes to the screen would not reach the
  // preview. The title bar follows because it lies over the screen's top rows.
  preview.CopyFrom(screen, screen.Bounds(), 0, 0);
  const TPicture& title = images.TitleBar(true);
  preview.CopyFrom(title, title.Bounds(), layout::kTitleBar.Left, layout::kTitleBar.Top);
  const TPicture panel = PreviewFunctionPanel(images, skin);
  preview.CopyFrom(panel, panel.Bounds(), 0, layout::kScreenHeight);
  return preview;
}

bool ReadSkinPreview(const std::string& skinFile, TSkinPreviewInfo& info,
                     std::string& pictureError) {
  std::error_code ec;
  // LoadSkin reads a missing file as empty and would yield the default texts, so existence is
  // tested here. A folder also gives false.
  if (!std::filesystem::is_regular_file(skinFile, ec)) return false;
  TCSkin skin;
  skin.LoadSkin(skinFile);
  info.ID = skin.ID;
  // An empty text afterwards means the picture loaded, so one left from an earlier call must go.
  pictureError.clear();
  try {
    info.Preview =
        skin.LoadSkinPicture("Preview.bmp", kSkinPreviewPictureWidth, kSkinPreviewPictureHeight);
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
    // Source rows are shared out without gap or overlap: 10 rows onto 4 give 0-1, 2-4, 5-6 and
    // 7-9. The max keeps at least one row when the target is larger than the source, so n is never
    // 0.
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
