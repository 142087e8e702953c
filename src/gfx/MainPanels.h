// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's own parts made of the image set, in the skin's colours: the
// fixed labels of the information panel, the volume and tempo displays, the
// title strip, the function panel, the compact strip, the file list rows and the
// floating window's frame. What is shown (captions, lit buttons, rows) is the
// caller's; these only draw it. UI thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Images.h"
#include "gfx/Picture.h"
#include "gfx/Skin.h"

namespace hibiki {

// Draws a text (CP932, escapes allowed) into a picture with its top-left at
// (x, y) in a colour; the title strip, the compact title and the list rows use
// the font cache through it.
using TTextDrawer =
    std::function<void(TPicture& picture, int x, int y, uint32_t colour, const std::string& text)>;

// ---- The information panel (onto the image set's screen) ----
struct TPanelLabels {
  int DriverMode = -1;  // 0 and 4 light the MDX driver's label
  std::string MxdrvName = "Kagura";
  int32_t Rate = 0;
  int SpeanaMode = 0;
  bool operator==(const TPanelLabels&) const = default;
};
// The fixed texts, the spectrum frame, the driver labels, the rate and the
// spectrum mode labels; returns the rectangle of the screen it changed.
TRect DrawPanelLabels(TImages& images, const TCSkin& skin, const TPanelLabels& labels);
// The volume text at (299, 38) and the bar lit up to volume div 32.
TRect DrawVolumeDisplay(TImages& images, const TCSkin& skin, int32_t volume, std::string_view text);
// The tempo text at (299, 72) and the bar lit from its centre towards the shift.
TRect DrawTempoDisplay(TImages& images, const TCSkin& skin, int32_t shift, std::string_view text);
// The title strip: the background tinted with the title colour, framed, and the
// title drawn through the text drawer; a length (ASCII, may be empty) sits at the
// strip's right end, drawn through its own drawer, and the title stops before it.
TRect DrawTitleStrip(TImages& images, const TCSkin& skin, const std::string& title,
                     const std::string& length, const TTextDrawer& text,
                     const TTextDrawer& lengthText);
// The title bar (lit or unlit) laid onto the screen.
TRect DrawTitleBar(TImages& images, bool active);

// ---- Button captions ----
// How a caption fits a button of room x height pixels, measured for any text:
// on one line of the 8-pixel face; else on one line of the 5-pixel face; else
// on two lines of it, split at the space that makes the longer line shortest;
// else on one line of the 5-pixel face narrowed column by column.
enum class TCaptionFace : uint8_t { Large, Small };
struct TCaptionFit {
  TCaptionFace Face = TCaptionFace::Large;
  std::vector<std::string> Lines;
  bool Narrowed = false;
  bool operator==(const TCaptionFit&) const = default;
};
TCaptionFit FitCaption(std::string_view caption, int room, int height);

// ---- The function panel (640 x 40, from the image set's clean panel) ----
struct TFuncButtonFace {
  TRect Rect;
  std::string Caption;
  bool Lit = false;
};
struct TFuncPanelAreas {
  TRect Message, Loop, Grip;
};
// Buttons in the lit or normal colours with centred captions, the message line
// (the message, or the loop text in the loop area when there is none) and the
// grip. The message goes through the text drawer (it may hold any character).
void DrawFunctionPanel(TPicture& panel, const TImages& images, const TCSkin& skin,
                       std::span<const TFuncButtonFace> buttons, const TFuncPanelAreas& areas,
                       const std::string& message, std::string_view loopText,
                       const TTextDrawer& text);

// ---- The compact strip (640 x 24) ----
struct TCompactFaces {
  std::span<const TRect> Buttons;  // five, in the strip
  int Pressed = -1;                // the button shown pressed, -1 none
  TRect Title, Time;
};
void DrawCompactStrip(TPicture& strip, const TImages& images, const TCSkin& skin,
                      const TCompactFaces& faces, const std::string& title, std::string_view time,
                      const TTextDrawer& text);

// ---- File list rows ----
// Row height of the file list: one line of the font cache's 18-pixel glyphs,
// whose blank top and bottom rows are left out.
inline constexpr int kListRowHeight = 18;
enum class TListRowKind : uint8_t { Empty, Drive, Folder, File };
struct TListRowFace {
  std::string Text;  // UTF-8
  TListRowKind Kind = TListRowKind::Empty;
  bool Selected = false, Playing = false;
  bool operator==(const TListRowFace&) const = default;
};
// The visible rows from the top of the picture, each rowHeight high and width
// wide: selection, playing-row or list background, the bottom line (solid for
// odd row numbers, dotted for even ones), the text 2 right and 1 down in its
// kind's colour. Rows below the last are background.
void DrawListRows(TPicture& list, int width, int rowHeight, int firstRow,
                  std::span<const TListRowFace> rows, const TCSkin& skin, const TTextDrawer& text);

// ---- The floating file window's frame ----
// Background with a frame, a caption strip and the grip at the bottom right.
void DrawFloatingFrame(TPicture& frame, const TImages& images, const TCSkin& skin);

}  // namespace hibiki
