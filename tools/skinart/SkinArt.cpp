// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinArt.h"

#include <cmath>
#include <string>

#include "ArtFiles.h"
#include "Palette.h"
#include "Shapes.h"
#include "gfx/Drawing.h"

namespace hibiki::art {
namespace {

using namespace palette;

// ---- Background

// A sunken panel: darker inside, an outline, a lit lower-right edge and small
// corner brackets in the accent colour.
void Panel(TPicture& p, const TRect& r) {
  // The outer ring of pixels is left out because the outline and lit edges cover it. The blend
  // weight is out of 255, so 150 darkens what lies beneath without hiding it.
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
    for (int x = r.Left + 1; x < r.Right - 1; ++x) BlendPixel(p.Pixel(x, y), kInk, 150);
  DrawOutline(p, r, kLine);
  // The lit strips go over the outline and start one pixel in, so its top and left sides keep
  // kLine.
  FillRect(p, {r.Left + 1, r.Bottom - 1, r.Right, r.Bottom}, kLineLight);
  FillRect(p, {r.Right - 1, r.Top + 1, r.Right, r.Bottom}, kLineLight);
  const int n = 5;
  // dx and dy are +1 or -1 and point into the panel, so one routine serves all four corners. On
  // the 9-pixel-high caption row the upper arm covers rows 104 to 108 and the lower one 112 to
  // 108, so they just meet.
  auto corner = [&](int x, int y, int dx, int dy) {
    for (int i = 0; i < n; ++i) {
      p.SetColour(x + dx * i, y, kAccent);
      p.SetColour(x, y + dy * i, kAccent);
    }
  };
  corner(r.Left, r.Top, 1, 1);
  corner(r.Right - 1, r.Top, -1, 1);
  corner(r.Left, r.Bottom - 1, 1, -1);
  corner(r.Right - 1, r.Bottom - 1, -1, -1);
}

TPicture Background() {
  TPicture p(640, 480);
  for (int y = 0; y < 480; ++y) {
    const uint32_t row = Mix(kPanelTop, kPanelBottom, y / 340.0);
    FillRect(p, {0, y, 640, y + 1}, y % 2 ? Mix(row, kInk, 0.25) : row);
  }
  // The dots go down before the panels, so those inside a panel are darkened along with the rest
  // of it.
  for (int y = 4; y < 480; y += 8)
    for (int x = 4; x < 640; x += 8) BlendPixel(p.Pixel(x, y), kLine, 110);
  // A lit rule under the title bar, fading towards both ends.
  for (int x = 2; x < 638; ++x) {
    // t is 1 at the centre column 320 and 1 - 318 / 330 = 0.04 at x = 2. The divisor exceeds the
    // greatest distance, so t stays above 0.
    const double t = 1.0 - std::abs(x - 320) / 330.0;
    p.SetColour(x, 20, Mix(kLine, kAccent, t));
    p.SetColour(x, 21, Mix(kInk, kLine, t));
  }
  // Right and bottom are exclusive, so this panel and the spectrum modes, which share 293, touch
  // without overlapping. Keep new rectangles apart in the same way, since an overlap would be
  // darkened twice.
  Panel(p, {4, 22, 293, 297});     // track display
  Panel(p, {295, 24, 638, 100});   // play time, counters, volume and tempo
  Panel(p, {293, 104, 344, 195});  // spectrum modes
  Panel(p, {345, 104, 638, 113});  // driver and spectrum caption row
  Panel(p, {345, 184, 638, 295});  // track meters, panpots
  Panel(p, {293, 258, 344, 295});  // panpot captions
  Panel(p, {4, 298, 73, 317});     // now playing
  Panel(p, {0, 317, 640, 335});    // seek bar
  // Separators between the numeric displays.
  for (int y = 44; y < 96; ++y) {
    // Setting even rows only makes the separators dotted. They must follow the panel they cross,
    // or its darkening would dim them.
    if (y % 2) continue;
    p.SetColour(366, y, kLine);
    p.SetColour(560, y, kLine);
  }
  return p;
}

// ---- Title bar

TPicture TitleBarBG() {
  TPicture p(636, 16);
  VerticalGradient(p, {0, 0, 636, 16}, Rgb(46, 54, 124), Rgb(12, 14, 36));
  FillRect(p, {0, 0, 636, 1}, Rgb(104, 112, 210));
  FillRect(p, {0, 15, 636, 16}, kInk);
  for (int x = 0; x < 636; x += 2) BlendPixel(p.Pixel(x, 8), kInk, 40);
  return p;
}

TGreyPicture TitleBarIcon() {
  TGreyPicture m =
      Mask(16, 16, Minus(RoundRect(1, 1, 15, 15, 3), RoundRect(2.3, 2.3, 13.7, 13.7, 2)));
  const int heights[] = {5, 9, 7, 11};
  for (int i = 0; i < 4; ++i) {
    // Bars are 1.6 wide on a 2.5 pitch; their tops land at 8, 4, 6 and 2. The last one reaches
    // into the frame, and Merge keeps the higher value there.
    const double x = 3.5 + i * 2.5;
    Merge(m, Mask(16, 16, RoundRect(x, 13 - heights[i], x + 1.6, 12.5, 0.5)));
  }
  return m;
}

TGreyPicture TitleBarText(const TGreyPicture& ank) {
  TGreyPicture m(564, 16);
  auto write = [&](int x, const std::string& text, uint8_t value) {
    for (size_t i = 0; i < text.size(); ++i) {
      // The font sheet holds 8-pixel-wide glyphs side by side from code 32, so 'H' (72) starts at
      // column 320. A character below 32 would index left of the sheet.
      const int gx = (text[i] - 32) * 8;
      for (int y = 0; y < 16; ++y)
        for (int c = 0; c < 8; ++c)
          if (ank.At(gx + c, y)) m.Row(y)[x + static_cast<int>(i) * 8 + c] = value;
    }
  };
  write(4, "Hibiki", 255);
  write(4 + 7 * 8, "chip-tune music player", 150);
  return m;
}

TPicture TitleBarSysBtn() {
  // The green fill is the key for transparency, so the loops below write only where the face
  // covers at least half a pixel.
  TPicture p(56, 16, Rgb(0, 255, 0));
  const int lefts[] = {0, 18, 36};
  const int widths[] = {18, 18, 20};
  for (int i = 0; i < 3; ++i) {
    const double l = lefts[i] + 1, r = lefts[i] + widths[i] - 1;
    const TGreyPicture face = Mask(56, 16, RoundRect(l, 1, r, 15, 2.5));
    TPicture fill(56, 16);
    VerticalGradient(fill, fill.Bounds(), Rgb(40, 46, 108), Rgb(12, 14, 36));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 56; ++x) {
        const uint8_t a = face.At(x, y);
        // A keyed pixel is either shown or not, so coverage is cut at half instead of blended;
        // blending with the green would leave a tinted fringe that no longer matches the key.
        if (a < 128) continue;  // outside stays transparent green
        const uint8_t* f = fill.Pixel(x, y);
        p.SetColour(x, y, RGBColour(f[2], f[1], f[0]));
      }
    const TGreyPicture edge =
        Mask(56, 16, Minus(RoundRect(l, 1, r, 15, 2.5), RoundRect(l + 1, 2, r - 1, 14, 1.8)));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 56; ++x)
        if (face.At(x, y) >= 128 && edge.At(x, y))
          BlendPixel(p.Pixel(x, y), Rgb(104, 112, 210), edge.At(x, y));
    const double cx = (l + r) / 2;
    Shape glyph;
    if (i == 0) glyph = RoundRect(cx - 4, 10, cx + 4, 11.6, 0.5);  // minimise
    // The cut-out sits low: it leaves 2.4 pixels at the top, like a window's caption, and 1.2 on
    // the other sides.
    if (i == 1)
      glyph = Minus(RoundRect(cx - 5, 5, cx + 5, 11, 0.8),
                    RoundRect(cx - 3.8, 7.4, cx + 3.8, 9.8, 0.3));
    if (i == 2)
      glyph = Union(Polygon({{cx - 4.5, 4}, {cx - 3, 4}, {cx + 4.5, 12}, {cx + 3, 12}}),
                    Polygon({{cx + 4.5, 4}, {cx + 3, 4}, {cx - 4.5, 12}, {cx - 3, 12}}));
    const TGreyPicture g = Mask(56, 16, glyph);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 56; ++x)
        if (face.At(x, y) >= 128) BlendPixel(p.Pixel(x, y), kWhite, g.At(x, y));
  }
  return p;
}

// ---- Masks

// Seven-segment digits leaned like a liquid-crystal display; segments that are
// off glow faintly, so every digit keeps its cell.
TGreyPicture Digits() {
  TGreyPicture sheet(156, 17);
  // L, R, T, M and B are the centre lines of the segments, t their thickness, and g the length cut
  // from each end so that neighbours stay apart: segment a runs from 3.75 to 9.65.
  const double L = 3.2, R = 10.2, T = 1.6, M = 8.5, B = 15.4, t = 2.1, g = 0.55;
  const Shape seg[7] = {
      Segment(L + g, T, R - g, T, t),  // a
      Segment(R, T + g, R, M - g, t),  // b
      Segment(R, M + g, R, B - g, t),  // c
      Segment(L + g, B, R - g, B, t),  // d
      Segment(L, M + g, L, B - g, t),  // e
      Segment(L, T + g, L, M - g, t),  // f
      Segment(L + g, M, R - g, M, t),  // g
  };
  const char* on[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  constexpr double kSlant = 0.1;
  for (int d = 0; d < 10; ++d) {
    TGreyPicture cell(13, 17);
    for (int s = 0; s < 7; ++s) {
      const bool lit = std::string(on[d]).find(static_cast<char>('a' + s)) != std::string::npos;
      // Merge keeps the higher value, so a faint segment (0.11, about 28 of 255) can't dim a lit
      // one and their order doesn't matter. The lean pivots on 8.5, mid-cell: the top line at 1.6
      // moves right by 0.69 and the bottom one at 15.4 left by as much, which keeps the digit
      // inside its cell.
      Merge(cell, Mask(13, 17, Slanted(seg[s], kSlant, 8.5), lit ? 1.0 : 0.11));
    }
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 13; ++x) sheet.Row(y)[d * 13 + x] = cell.At(x, y);
  }
  const TGreyPicture colon =
      Mask(13, 17, Slanted(Union(Circle(6.6, 5.2, 1.35), Circle(6.6, 11.8, 1.35)), kSlant, 8.5));
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 13; ++x) sheet.Row(y)[10 * 13 + x] = colon.At(x, y);
  return sheet;  // index 11 stays blank
}

// Panpot glyphs: a rail with a knob at the left, right or centre; glyph 0 (off)
// shows the rail with a hollow ring.
TGreyPicture Panpot() {
  TGreyPicture sheet(64, 16);
  // Entry 0 is never read, since glyph 0 draws the ring. The others are the knob's centre for
  // left, right and centre, in that order.
  const double knob[4] = {-1, 3.5, 12.5, 8};
  for (int i = 0; i < 4; ++i) {
    TGreyPicture g = Mask(16, 16, RoundRect(1.5, 7.2, 14.5, 8.8, 0.8), 0.35);
    Merge(g,
          Mask(16, 16, Union(RoundRect(7.5, 4, 8.5, 5.5, 0.2), RoundRect(7.5, 10.5, 8.5, 12, 0.2)),
               0.5));
    if (i == 0)
      Merge(g, Mask(16, 16, Minus(Circle(8, 8, 3.2), Circle(8, 8, 2)), 0.8));
    else
      Merge(g, Mask(16, 16, Circle(knob[i], 8, 3)));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) sheet.Row(y)[i * 16 + x] = g.At(x, y);
  }
  return sheet;
}

TGreyPicture Grip() {
  TGreyPicture g(16, 16);
  // Dots sit where both coordinates leave 1 on division by 3, in the lower-right half only: (13,
  // 4) is set, (13, 1) is not. The dimmer pixel beside each falls on remainder 2, so it never
  // overwrites a dot.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (x + y >= 15 && x % 3 == 1 && y % 3 == 1) {
        g.Row(y)[x] = 255;
        if (x + 1 < 16 && y + 1 < 16) g.Row(y + 1)[x + 1] = 96;
      }
  return g;
}

// ---- Panels

void Slot(TPicture& p, const TRect& r) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) BlendPixel(p.Pixel(x, y), kInk, 120);
  DrawOutline(p, r, kLine);
  FillRect(p, {r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 2}, Mix(kLine, kLineLight, 0.5));
}

void PanelGradient(TPicture& p) {
  VerticalGradient(p, p.Bounds(), Rgb(26, 30, 66), Rgb(7, 8, 20));
  FillRect(p, {0, 0, p.Width(), 1}, kLineLight);
  FillRect(p, {0, 1, p.Width(), 2}, kLine);
  FillRect(p, {0, p.Height() - 1, p.Width(), p.Height()}, kInk);
}

TPicture FuncBG() {
  TPicture p(640, 40);
  PanelGradient(p);
  const int xs[] = {1, 8, 15, 22, 30, 37, 44, 51, 58, 65, 72};
  const int ws[] = {5, 5, 5, 6, 5, 5, 5, 5, 5, 5, 6};
  // xs and ws count 8-pixel columns, and each slot is one column wider than its ws entry. The
  // first runs from 8 to 56 and the second starts at 64, so widening one means moving the later
  // ones.
  for (int i = 0; i < 11; ++i) Slot(p, {8 * xs[i], 4, 8 * xs[i] + 8 * ws[i] + 8, 20});
  Slot(p, {8, 22, 616, 38});
  return p;
}

TPicture CompactBG() {
  TPicture p(640, 24);
  PanelGradient(p);
  // These slots have the size of the faces made in CompactButtons, 23 x 18, and adjoin without a
  // gap from 4 to 119.
  for (int i = 0; i < 5; ++i) Slot(p, {4 + 23 * i, 4, 4 + 23 * i + 23, 22});
  Slot(p, {128, 3, 576, 21});
  Slot(p, {590, 5, 630, 21});
  return p;
}

// Five transport buttons of 23 x 18: previous, play, pause, stop, next; the lit
// faces in rows 0..17, the unlit ones below.
TPicture CompactButtons() {
  TPicture p(115, 36);
  // Coordinates are within one 23 x 18 face. Previous and next mirror each other (x becomes 23 -
  // x), so change them as a pair.
  const Shape icons[5] = {
      Union(RoundRect(6, 5, 7.6, 13, 0.3),
            Union(Polygon({{15, 5}, {15, 13}, {8, 9}}), Polygon({{19, 5}, {19, 13}, {12, 9}}))),
      Polygon({{8.5, 4.5}, {8.5, 13.5}, {16, 9}}),
      Union(RoundRect(8, 5, 10.4, 13, 0.4), RoundRect(12.6, 5, 15, 13, 0.4)),
      RoundRect(7.5, 5, 15.5, 13, 0.8),
      Union(RoundRect(15.4, 5, 17, 13, 0.3),
            Union(Polygon({{4, 5}, {4, 13}, {11, 9}}), Polygon({{8, 5}, {8, 13}, {15, 9}}))),
  };
  for (int state = 0; state < 2; ++state) {
    const bool lit = state == 0;
    for (int i = 0; i < 5; ++i) {
      TPicture face(23, 18);
      VerticalGradient(face, face.Bounds(), lit ? Rgb(112, 116, 220) : Rgb(40, 46, 104),
                       lit ? Rgb(44, 48, 120) : Rgb(12, 14, 34));
      DrawOutline(face, face.Bounds(), lit ? kBright : kLine);
      FillRect(face, {1, 1, 22, 2}, lit ? kWhite : kLineLight);
      Paint(face, 0, 0, Mask(23, 18, icons[i]), lit ? kWhite : kBright);
      p.CopyFrom(face, face.Bounds(), 23 * i, 18 * state);
    }
  }
  return p;
}

// ---- Bars

TPicture TrackBar(int width, bool lit) {
  TPicture p(width, 16);
  if (!lit) {
    FillRect(p, p.Bounds(), kDeep);
    FillRect(p, {0, 0, width, 1}, kInk);
    FillRect(p, {0, 15, width, 16}, kLine);
    FillRect(p, {0, 7, width, 9}, Rgb(24, 28, 62));
    for (int x = 0; x < width; x += 16) FillRect(p, {x, x % 64 ? 11 : 9, x + 1, 14}, kLineLight);
    return p;
  }
  // The upper gradient ends lighter than the lower one begins, and this jump between rows 7 and 8
  // gives the bar its glossy look.
  VerticalGradient(p, {0, 0, width, 8}, Rgb(200, 200, 255), Rgb(96, 100, 210));
  VerticalGradient(p, {0, 8, width, 16}, Rgb(64, 68, 170), Rgb(128, 132, 236));
  FillRect(p, {0, 1, width, 2}, kWhite);
  for (int x = 3; x < width; x += 4) FillRect(p, {x, 2, x + 1, 15}, Rgb(56, 60, 150));
  FillRect(p, {0, 0, width, 1}, kInk);
  FillRect(p, {0, 15, width, 16}, kInk);
  return p;
}

// A light-emitting segment bar: a segment every two columns.
TPicture SegmentBar(bool lit, bool centred) {
  TPicture p(64, 16, kInk);
  for (int x = 0; x < 64; ++x) {
    if (x % 2) continue;
    // The lit colours brighten from the centre outwards or from left to right: with centred,
    // column 32 gives 0 and column 0 gives 1. Unlit bars ignore t.
    const double t = centred ? std::abs(x - 32) / 32.0 : x / 63.0;
    const uint32_t top = lit ? Mix(Rgb(120, 124, 230), Rgb(224, 224, 255), t) : Rgb(34, 38, 84);
    const uint32_t bottom = lit ? Mix(Rgb(60, 64, 160), Rgb(150, 150, 240), t) : Rgb(18, 20, 46);
    VerticalGradient(p, {x, 2, x + 1, 14}, top, bottom);
  }
  FillRect(p, {0, 15, 64, 16}, kLine);
  return p;
}

// ---- List scroll bar (14 pixels wide)

TPicture ScrollTrack() {
  TPicture p(14, 16, kDeep);
  FillRect(p, {0, 0, 1, 16}, kLine);
  FillRect(p, {13, 0, 14, 16}, kInk);
  for (int y = 0; y < 16; y += 4) p.SetColour(7, y, kLine);
  return p;
}

TPicture ScrollGrip(int part) {  // 0 top, 1 middle, 2 bottom
  TPicture p(14, 6);
  for (int y = 0; y < 6; ++y) {
    FillRect(p, {1, y, 13, y + 1}, Mix(Rgb(112, 116, 220), Rgb(64, 68, 160), y / 5.0 * 0.3 + 0.35));
    p.SetColour(1, y, kBright);
    p.SetColour(12, y, Rgb(40, 44, 110));
    p.SetColour(0, y, kDeep);
    p.SetColour(13, y, kDeep);
  }
  // The end parts are finished after the loop because they overwrite its edge pixels: two corners
  // set to the track's background colour round the grip.
  if (part == 0) {
    FillRect(p, {2, 0, 12, 1}, kBright);
    p.SetColour(1, 0, kDeep);
    p.SetColour(12, 0, kDeep);
  }
  if (part == 2) {
    FillRect(p, {2, 5, 12, 6}, Rgb(40, 44, 110));
    p.SetColour(1, 5, kDeep);
    p.SetColour(12, 5, kDeep);
  }
  if (part == 1)
    for (int x = 4; x <= 9; x += 1) p.SetColour(x, 2, x % 2 ? kWhite : Rgb(150, 150, 240));
  return p;
}

TPicture ScrollButton(bool up) {
  TPicture p(14, 14);
  VerticalGradient(p, p.Bounds(), Rgb(40, 46, 104), Rgb(12, 14, 34));
  DrawOutline(p, p.Bounds(), kLine);
  FillRect(p, {1, 1, 13, 2}, kLineLight);
  // The down arrow is the up arrow flipped, y becoming 14 - y.
  const Shape arrow = up ? Polygon({{7, 3.5}, {11.5, 9.5}, {2.5, 9.5}})
                         : Polygon({{7, 10.5}, {11.5, 4.5}, {2.5, 4.5}});
  Paint(p, 0, 0, Mask(14, 14, arrow), kBright);
  return p;
}

}  // namespace

// Only the title text needs the font sheet. In main the folder is created before this call, and
// the preview is composed after it from the pictures written here.
void WriteSkinPictures(const std::string& folder, const TGreyPicture& ank) {
  const std::string f = folder + "/";
  WriteGreyBmp(f + "TitleBar_Text.bmp", TitleBarText(ank));
  WriteBmp(f + "BG.bmp", Background());
  WriteBmp(f + "TitleBar_BG.bmp", TitleBarBG());
  WriteGreyBmp(f + "TitleBar_Icon.bmp", TitleBarIcon());
  WriteBmp(f + "TitleBar_SysBtn.bmp", TitleBarSysBtn());
  WriteGreyBmp(f + "Grip.bmp", Grip());
  WriteGreyBmp(f + "MathDig.bmp", Digits());
  WriteGreyBmp(f + "Panpot.bmp", Panpot());
  WriteBmp(f + "FuncBG.bmp", FuncBG());
  WriteBmp(f + "CompactBG.bmp", CompactBG());
  WriteBmp(f + "CompactButton.bmp", CompactButtons());
  // Each Nega and Posi pair comes from one function at one size and differs only in lit, so change
  // both calls together.
  WriteBmp(f + "SeekBarNega.bmp", TrackBar(640, false));
  WriteBmp(f + "SeekBarPosi.bmp", TrackBar(640, true));
  WriteBmp(f + "NetPrgBarNega.bmp", TrackBar(384, false));
  WriteBmp(f + "NetPrgBarPosi.bmp", TrackBar(384, true));
  WriteBmp(f + "VolumeBarNega.bmp", SegmentBar(false, false));
  WriteBmp(f + "VolumeBarPosi.bmp", SegmentBar(true, false));
  WriteBmp(f + "TempoBarNega.bmp", SegmentBar(false, true));
  WriteBmp(f + "TempoBarPosi.bmp", SegmentBar(true, true));
  WriteBmp(f + "SB_BG.bmp", ScrollTrack());
  WriteBmp(f + "SB_GripTop.bmp", ScrollGrip(0));
  WriteBmp(f + "SB_GripBG.bmp", ScrollGrip(1));
  WriteBmp(f + "SB_GripBottom.bmp", ScrollGrip(2));
  WriteBmp(f + "SB_UpBtn.bmp", ScrollButton(true));
  WriteBmp(f + "SB_DownBtn.bmp", ScrollButton(false));
}

}  // namespace hibiki::art
