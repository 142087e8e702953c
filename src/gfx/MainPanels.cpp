// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/MainPanels.h"

#include <algorithm>
#include <array>

#include "gfx/Drawing.h"
#include "gfx/FontPack.h"
#include "gfx/ScreenLayout.h"

namespace hibiki {
namespace {

// Paints the main window's panels in layers: a clean picture or background first, then tints and
// frames in the skin's colours, then text and grips. The information panel, title strip and title
// bar functions draw on the image set's shared screen and return the rectangle they cover; the
// others draw into a picture the caller passes. Text from a caller's drawer goes through
// DrawInside, which keeps it within its area, while button captions are laid out by FitCaption and
// painted by DrawCaption. No state is kept here between calls, so each call needs the full current
// values.
struct TLabel {
  int X, Y;
  const char* Text;
};

// The fixed texts of the information panel.
constexpr TLabel kPanelLabels[] = {
    {371, 30, "YM2151 / YM2608 / SPC700 emulation"},
    {299, 30, "Total Volume"},
    {299, 64, "Trans TEMPO"},
    {371, 46, "| Play Time"},
    {371, 54, "| (MIN:SEC)"},
    {567, 46, "| LOOP"},
    {567, 54, "| COUNT"},
    {371, 70, "| TimerB"},
    {534, 70, "| TimerB"},
    {371, 78, "| TotalClock"},
    {534, 78, "|  CYCLE"},
    {347, 186, "Tr01"},
    {491, 186, "Tr09"},
    {547, 186, "VELOCITY GRAPHICS"},
    {547, 106, "SPECTRUM ANALYZER"},
    {307, 261, " PANPOT"},
    {307, 269, " ON/OFF"},
    {307, 277, "PROGRAM"},
    {307, 285, "KEYCODE"},
    {11, 300, "NOW PLAYING"},
    {11, 308, " MUSIC DATA>"},
    {348, 106, "Driver"},
};
// The name has seven small cells: 383 + 7 * 5 = 418, where the first of the driver labels below
// begins.
constexpr int kMxdrvLabelX = 383;
// The order matters: entry i is lit for driver mode i + 1, mode 0 being the label at kMxdrvLabelX.
constexpr TLabel kDriverLabels[] = {{418, 106, "FMP"}, {438, 106, "PMD"}, {458, 106, "SPC"}};
constexpr int kRateX = 478, kRateY = 106;
// The order matters here too: the index is compared directly with SpeanaMode.
constexpr TLabel kModeLabels[] = {
    {295, 117, "Wave"}, {295, 132, "Bar"},    {295, 148, "Scroll"},
    {295, 164, "Line"}, {295, 180, "VisSet"},
};
// The part of the screen the labels cover.
constexpr TRect kLabelsRect{0, 24, 640, 316};

TRect Union(const TRect& a, const TRect& b) {
  // An empty rectangle is skipped rather than merged, since its coordinates would otherwise
  // stretch the result, for instance to (0, 0).
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

// Clears the cells of a small-font text of up to width characters before it is
// drawn again (the text may have become shorter).
void ClearSmall(TImages& images, int x, int y, int characters) {
  TPicture& screen = images.Screen();
  const TRect r = ClipTo({x, y, x + characters * TImages::kSmallWidth, y + TImages::kSmallHeight},
                         screen.Width(), screen.Height());
  // Background and screen share coordinates, so the same rectangle serves as source and
  // destination.
  screen.CopyFrom(images.Background(), r, r.Left, r.Top);
}

// Width in the 8-pixel face, counted in bytes, so it holds for single-byte text.
int TextWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }

// A copy of a picture's rectangle, drawn on, then put back: text cannot leave it.
template <class F>
void DrawInside(TPicture& picture, const TRect& rect, F&& draw) {
  // The drawer sees coordinates relative to the clipped rectangle, with (0, 0) at its top-left.
  // When nothing is left after clipping, the drawer is not called.
  const TRect r = ClipTo(rect, picture.Width(), picture.Height());
  if (r.Empty()) return;
  TPicture part(r.Width(), r.Height());
  // The part starts with the pixels already there, so anti-aliased text blends with the real
  // background and untouched pixels go back unchanged.
  part.CopyFrom(picture, r, 0, 0);
  draw(part);
  picture.CopyFrom(part, part.Bounds(), r.Left, r.Top);
}

// A caption in its button as FitCaption lays it out, each line centred.
void DrawCaption(TPicture& panel, const TImages& images, const TRect& button,
                 std::string_view caption, uint32_t colour) {
  // Leaves a pixel free on each side of the caption.
  const int room = button.Width() - 2;
  const TCaptionFit fit = FitCaption(caption, room, button.Height());
  if (fit.Face == TCaptionFace::Large) {
    const int width = TextWidth(fit.Lines[0]);
    images.DrawAnkText(panel, button.Left + (button.Width() - width) / 2, button.Top, fit.Lines[0],
                       colour);
    return;
  }
  constexpr int kW = TImages::kSmallWidth, kH = TImages::kSmallHeight;
  const int lines = static_cast<int>(fit.Lines.size());
  // The lines are centred as one block; each is then centred sideways by its own width.
  int top = button.Top + (button.Height() - lines * kH) / 2;
  if (!fit.Narrowed) {
    for (const std::string& line : fit.Lines) {
      const int width = kW * static_cast<int>(line.size());
      images.DrawSmallText(panel, button.Left + (button.Width() - width) / 2, top, line, colour);
      top += kH;
    }
    return;
  }
  const std::string& line = fit.Lines[0];
  const int width = kW * static_cast<int>(line.size());
  // The line is drawn at full width into a black off-screen mask, which is then sampled down to
  // the room. Only pixels that are not black are transferred, so the button's background stays
  // visible between the strokes.
  TPicture mask(width, kH, 0);
  images.DrawSmallText(mask, 0, 0, line, 0xFFFFFF);
  const int left = button.Left + (button.Width() - room) / 2;
  for (int y = 0; y < kH && top + y < panel.Height(); ++y)
    for (int x = 0; x < room && left + x < panel.Width(); ++x)
      if (mask.ColourAt(x * width / room, y) != 0) panel.SetColour(left + x, top + y, colour);
}

}  // namespace

// Tries the layouts from most to least readable and returns the first that fits. With room 58, 7
// characters take 56 pixels in the large face; 11 need 88 there but 55 in the small one. The
// result has one or two lines, and Narrowed comes only with a single small line, which DrawCaption
// relies on.
TCaptionFit FitCaption(std::string_view caption, int room, int height) {
  const std::string text(caption);
  if (TextWidth(text) <= room) return {TCaptionFace::Large, {text}, false};
  auto smallWidth = [](std::string_view t) {
    return TImages::kSmallWidth * static_cast<int>(t.size());
  };
  if (smallWidth(text) <= room) return {TCaptionFace::Small, {text}, false};
  if (height >= 2 * TImages::kSmallHeight) {
    size_t best = std::string::npos;
    int bestWidth = 0;
    // Tries each space as the break and drops that space from the text. For "LOOP COUNT SET" at 5
    // pixels a character, the first space gives lines of 20 and 45, the second 50 and 15, so the
    // first wins with 45. On a tie the earlier space stays.
    for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
      const int longer = std::max(smallWidth(std::string_view(text).substr(0, i)),
                                  smallWidth(std::string_view(text).substr(i + 1)));
      if (best == std::string::npos || longer < bestWidth) {
        best = i;
        bestWidth = longer;
      }
    }
    // Even the best split may be too wide, or there may be no space at all; both fall through to
    // the narrowed line.
    if (best != std::string::npos && bestWidth <= room)
      return {TCaptionFace::Small, {text.substr(0, best), text.substr(best + 1)}, false};
  }
  return {TCaptionFace::Small, {text}, true};
}

// Redraws all the labels whatever changed and returns the same rectangle each time. Only the name
// and the rate are cleared first, as their text can vary in length; the other labels keep their
// text and just change colour.
TRect DrawPanelLabels(TImages& images, const TCSkin& skin, const TPanelLabels& labels) {
  const uint32_t normal = skin.General.Mask, lit = skin.General.Bright;
  TPicture& screen = images.Screen();
  DrawFrame(screen, layout::kSpectrumFrame, skin.Frame.Bright, skin.Frame.Mask);
  for (const TLabel& l : kPanelLabels) images.DrawSmallText(l.X, l.Y, l.Text, normal);
  // Mode 4 shares the label of mode 0. A mode with no label, such as the default -1, leaves them
  // all in the normal colour.
  const int current = labels.DriverMode == 4 ? 0 : labels.DriverMode;
  ClearSmall(images, kMxdrvLabelX, 106, 7);
  images.DrawSmallText(kMxdrvLabelX, 106, labels.MxdrvName, current == 0 ? lit : normal);
  for (size_t i = 0; i < std::size(kDriverLabels); ++i) {
    const TLabel& l = kDriverLabels[i];
    images.DrawSmallText(l.X, l.Y, l.Text, current == static_cast<int>(i) + 1 ? lit : normal);
  }
  ClearSmall(images, kRateX, kRateY, 13);
  images.DrawSmallText(kRateX, kRateY, std::to_string(labels.Rate) + "Hz", normal);
  for (size_t i = 0; i < std::size(kModeLabels); ++i) {
    const TLabel& l = kModeLabels[i];
    images.DrawSmallText(l.X, l.Y, l.Text, static_cast<int>(i) == labels.SpeanaMode ? lit : normal);
  }
  return kLabelsRect;
}

TRect DrawVolumeDisplay(TImages& images, const TCSkin& skin, int32_t volume,
                        std::string_view text) {
  ClearSmall(images, 299, 38, 13);
  images.DrawSmallText(299, 38, text, skin.PlayCnt.VolumeText);
  // The bar has 256 steps: 4000 lights 125, 8192 and above light all 256, and a negative volume
  // lights none.
  images.DrawVolumeBar(std::clamp(volume / 32, 0, 256));
  // Covers the cleared text cells as well as the bar, so a text that became shorter is also
  // refreshed.
  return Union({299, 38, 299 + 13 * TImages::kSmallWidth, 38 + TImages::kSmallHeight},
               layout::kVolumeBar);
}

TRect DrawTempoDisplay(TImages& images, const TCSkin& skin, int32_t shift, std::string_view text) {
  // Thirteen cells are cleared, so a longer text would leave remains behind when a shorter one
  // follows.
  ClearSmall(images, 299, 72, 13);
  images.DrawSmallText(299, 72, text, skin.PlayCnt.TempoText);
  images.DrawTempoBar(shift);
  return Union({299, 72, 299 + 13 * TImages::kSmallWidth, 72 + TImages::kSmallHeight},
               layout::kTempoBar);
}

TRect DrawTitleStrip(TImages& images, const TCSkin& skin, const std::string& title,
                     const std::string& length, const TTextDrawer& text,
                     const TTextDrawer& lengthText) {
  TPicture& screen = images.Screen();
  const TRect r = layout::kTitleStrip;
  // The background is restored first because the tint is blended: over the previous strip it would
  // grow stronger with each call and the old title would show through.
  screen.CopyFrom(images.Background(), r, r.Left, r.Top);
  FillBlend(screen, r, skin.Title.BG, skin.General.TitleBGAlpha);
  DrawFrame(screen, r, skin.Frame.Bright, skin.Frame.Mask);
  int titleRight = r.Right - 2;
  if (!length.empty() && lengthText) {
    // Half cells of the title glyphs, one of them a gap before the length.
    constexpr int kCell = TFontPack::kGlyphSize / 2;
    // Works from the right end inwards. With 18-pixel glyphs a cell is 9, so "03:25" takes 45
    // pixels and the title ends 9 pixels before it. Without a length or its drawer, the title
    // keeps the whole width.
    const int left = titleRight - static_cast<int>(length.size()) * kCell;
    DrawInside(screen, {left, r.Top, titleRight, r.Bottom},
               [&](TPicture& part) { lengthText(part, 0, 0, skin.Title.Text, length); });
    titleRight = left - kCell;
  }
  if (text)
    DrawInside(screen, {r.Left + 4, r.Top, titleRight, r.Bottom},
               [&](TPicture& part) { text(part, 0, 0, skin.Title.Text, title); });
  return r;
}

TRect DrawTitleBar(TImages& images, bool active) {
  const TPicture& bar = images.TitleBar(active);
  images.Screen().CopyFrom(bar, bar.Bounds(), layout::kTitleBar.Left, layout::kTitleBar.Top);
  return layout::kTitleBar;
}

void DrawFunctionPanel(TPicture& panel, const TImages& images, const TCSkin& skin,
                       std::span<const TFuncButtonFace> buttons, const TFuncPanelAreas& areas,
                       const std::string& message, std::string_view loopText,
                       const TTextDrawer& text) {
  // Replaces the whole picture, size included, so tints and text of the previous drawing do not
  // build up.
  panel = images.FuncPanelClean();
  for (const TFuncButtonFace& b : buttons) {
    FillBlend(panel, b.Rect, b.Lit ? skin.Func.EnabledBG : skin.Func.DisabledBG,
              b.Lit ? skin.Func.BGEnabledAlpha : skin.Func.BGDisabledAlpha);
    DrawCaption(panel, images, b.Rect, b.Caption,
                b.Lit ? skin.Func.EnabledText : skin.Func.DisabledText);
  }
  // Stops where the loop area begins, so that area gets only its own tint from the next call and
  // not both.
  FillBlend(panel, {areas.Message.Left, areas.Message.Top, areas.Loop.Left, areas.Message.Bottom},
            skin.Func.TextBG, skin.Func.TextAlpha);
  FillBlend(panel, areas.Loop, skin.Func.LoopBG, skin.Func.LoopAlpha);
  // The message and the loop text exclude each other; a message hides the loop text until it is
  // empty again.
  if (!message.empty()) {
    if (text)
      DrawInside(panel,
                 {areas.Message.Left + 4, areas.Message.Top - 1, areas.Message.Right,
                  std::min(areas.Message.Top + 17, panel.Height())},
                 [&](TPicture& part) { text(part, 0, 0, skin.Func.Text, message); });
  } else {
    images.DrawAnkText(panel, areas.Loop.Left + 4, areas.Loop.Top, loopText, skin.Func.Loop);
  }
  const TGreyPicture& grip = images.GripMask();
  BlendMask(panel, areas.Grip.Left, areas.Grip.Top, grip, grip.Bounds(), skin.Frame.Grip);
}

void DrawCompactStrip(TPicture& strip, const TImages& images, const TCSkin& skin,
                      const TCompactFaces& faces, const std::string& title, std::string_view time,
                      const TTextDrawer& text) {
  strip = images.CompactPanel();
  DrawFrame(strip, skin.Compact.FrameBright, skin.Compact.FrameMask);
  const TBarPictures& buttons = images.CompactButtons();
  for (size_t i = 0; i < faces.Buttons.size(); ++i) {
    // The face pictures hold the buttons side by side, so button i is cut out at i times its
    // width: at width 20, button 3 starts at 60. This needs buttons of equal width.
    const TRect& r = faces.Buttons[i];
    const TPicture& face = static_cast<int>(i) == faces.Pressed ? buttons.Lit : buttons.Unlit;
    const int sx = static_cast<int>(i) * r.Width();
    strip.CopyFrom(face, {sx, 0, sx + r.Width(), r.Height()}, r.Left, r.Top);
  }
  FillBlend(strip, faces.Title, skin.Compact.TitleBG, 255);
  if (text)
    DrawInside(strip, faces.Title,
               [&](TPicture& part) { text(part, 2, 0, skin.Compact.Title, title); });
  FillBlend(strip, faces.Time, skin.Compact.TimeBG, 255);
  images.DrawAnkText(strip, faces.Time.Left, faces.Time.Top, time, skin.Compact.Time);
}

void DrawListRows(TPicture& list, int width, int rowHeight, int firstRow,
                  std::span<const TListRowFace> rows, const TCSkin& skin, const TTextDrawer& text) {
  width = std::min(width, list.Width());
  // Clears the full height, which also leaves the space below the last row as background.
  FillBlend(list, {0, 0, width, list.Height()}, skin.Grid.BG, 255);
  // Without a positive height every row would land at or above the top; the list stays blank
  // instead.
  if (rowHeight <= 0) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TListRowFace& row = rows[i];
    const int top = static_cast<int>(i) * rowHeight;
    if (top >= list.Height()) break;
    const TRect r{0, top, width, std::min(top + rowHeight, list.Height())};
    // Selection wins over playing when a row is both.
    if (row.Selected)
      FillBlend(list, r, skin.Grid.SelectBG, 255);
    else if (row.Playing)
      FillBlend(list, r, skin.Grid.PlayBG, 255);
    // The line is the row's last pixel row, so a row cut off by the bottom of the picture has
    // none.
    const int lineY = top + rowHeight - 1;
    if (lineY < list.Height()) {
      // Uses the row's number in the list, not its place on screen, so a row keeps its solid or
      // dotted line while scrolling: firstRow 3 and i = 2 make row 5, solid.
      const bool solid = (firstRow + static_cast<int>(i)) % 2 != 0;
      for (int x = 0; x < width; ++x)
        if (solid || x % 2 == 0) list.SetColour(x, lineY, skin.Grid.Line);
    }
    uint32_t colour = skin.Grid.BG;
    switch (row.Kind) {
      case TListRowKind::Drive: colour = skin.Grid.Drive; break;
      case TListRowKind::Folder: colour = skin.Grid.Dir; break;
      case TListRowKind::File: colour = skin.Grid.File; break;
      default: break;
    }
    // The text area leaves out the row's first pixel row and its line, so a row of 18 has 16 for
    // text. Empty rows keep their background and line.
    if (text && row.Kind != TListRowKind::Empty)
      DrawInside(list, {2, top + 1, width, std::min(top + rowHeight - 1, list.Height())},
                 [&](TPicture& part) { text(part, 0, 0, colour, row.Text); });
  }
}

void DrawFloatingFrame(TPicture& frame, const TImages& images, const TCSkin& skin) {
  // Covers the whole picture, so nothing from an earlier drawing or size remains.
  frame.Fill(skin.EtcGeneral.BG);
  DrawFrame(frame, skin.EtcFrame.Bright, skin.EtcFrame.Mask);
  FillBlend(frame, {2, 2, frame.Width() - 2, 14}, skin.EtcGeneral.Mask, 96);
  const TGreyPicture& grip = images.GripMask();
  BlendMask(frame, frame.Width() - 18, frame.Height() - 18, grip, grip.Bounds(),
            skin.EtcFrame.Grip);
}

}  // namespace hibiki
