// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image set: the off-screen pictures the main window is painted from, the
// bitmap fonts, and the drawing the live displays are made of. The pictures are
// composed once per skin; live displays then patch their own rectangle of the
// screen picture from the background and hand only that rectangle to the window.
//
// One instance lives for the whole run. Everything runs on the UI thread.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Picture.h"
#include "gfx/Skin.h"
#include "util/Version.h"

namespace hibiki {

// The caption text laid into the title bar's caption mask.
// The version on the title bar: the build's.
inline std::string TitleBarVersionText() { return std::string("Ver ") + ProgramVersion(); }

enum class TBarKind { Seek, Volume, Tempo, Download };

// The play time display's text "MM:SS:mmm" (minutes modulo 100); the separators
// are ":" when the milliseconds are above 499, blanks before. Negative is 0.
std::string FormatPlayTime(int64_t milliseconds);
// A counter display's text: digits places with leading zeros; negative values
// show 0, wider values keep their last digits.
std::string FormatCounter(int64_t value, int digits);
// Whether column i (0..63) of the tempo bar is lit for a tempo shift: the columns
// from the centre (32) towards 32 + shift.
constexpr bool TempoColumnLit(int i, int shift) {
  return i < 32 ? i >= 32 + shift : i <= 32 + shift;
}

// A two-state bar: the unlit and the lit picture, of the same size.
struct TBarPictures {
  TPicture Unlit, Lit;
};

// Receives a character the bitmap fonts do not hold (one CP932 character of one or
// two bytes) to draw it with the platform's text output at (x, y) of the picture.
using TFallbackText = std::function<void(TPicture& picture, int x, int y,
                                         std::string_view character, uint32_t colour)>;

class TImages {
 public:
  static constexpr int kAnkWidth = 8, kAnkHeight = 16, kAnkFirst = 32, kAnkLast = 127;
  static constexpr int kSmallWidth = 5, kSmallHeight = 8, kSmallFirst = 32;
  static constexpr int kDigitWidth = 13, kDigitHeight = 17, kDigitColon = 10, kDigitBlank = 11;
  static constexpr int kTrackLines = 16, kTrackLineChars = 50;

  // The pictures of the program archive ("Hibiki.qda"): fonts, colour map and
  // cursor. Raises EQDAError naming the entry that is missing or damaged.
  void LoadProgramPictures(const std::string& archivePath);
  // Takes the two bitmap fonts directly (glyph sheets as the archive holds them).
  void SetFonts(TGreyPicture ank, TGreyPicture small);
  // Rebuilds every composed picture from the skin. Raises EQDAError naming the
  // picture that is missing or damaged; the pictures held before stay as they were.
  void ComposeSkin(const TCSkin& skin);
  bool Composed() const { return composed_; }

  // ---- Pictures
  const TPicture& Background() const { return background_; }
  TPicture& Screen() { return screen_; }
  const TPicture& Screen() const { return screen_; }
  const TPicture& TitleBar(bool lit) const { return lit ? titleBarLit_ : titleBarUnlit_; }
  TPicture& FuncPanel() { return funcPanel_; }
  const TPicture& FuncPanelClean() const { return funcPanelClean_; }
  const TPicture& CompactPanel() const { return compactPanel_; }
  const TGreyPicture& DigitGlyphs() const { return digits_; }
  const TGreyPicture& PanpotGlyphs() const { return panpot_; }
  const TGreyPicture& GripMask() const { return grip_; }
  const TBarPictures& Bar(TBarKind kind) const { return bars_[static_cast<size_t>(kind)]; }
  const TBarPictures& CompactButtons() const { return compactButtons_; }
  const TPicture& TrackAreaBackground() const { return trackArea_; }
  // Labels the eight track rows of the track area's background (row i at y 34 i):
  // the channel family in the small font at (6, 34 i + 1), "Track." at
  // (0, 34 i + 10) and the channel number in digits at (30, 34 i). Rows past the
  // given ones, and every row for none, show the bare background.
  struct TTrackLabel {
    std::string Family;
    int Number = 0;
    bool operator==(const TTrackLabel&) const = default;
  };
  void DrawTrackLabels(const std::vector<TTrackLabel>& rows, uint32_t textColour,
                       uint32_t digitColour);
  // Where the labels of track row i (0..7) lie in the track area: above the
  // row's keyboard, which starts 18 rows down.
  static constexpr TRect TrackLabelRect(int i) {
    return {0, 34 * i, 30 + 2 * kDigitWidth, 34 * i + kDigitHeight + 1};
  }
  const TGreyPicture& AnkFont() const { return ankFont_; }
  const TGreyPicture& SmallFont() const { return smallFont_; }
  const TPicture& HSVMap() const { return hsvMap_; }
  // The bytes of "Hibiki.cur" for the window to make its cursor from.
  const std::vector<uint8_t>& CursorData() const { return cursor_; }
  // The download panel as last drawn by DrawDownloadPanel.
  const TPicture& DownloadPanel() const { return downloadPanel_; }

  // ---- Text
  // 8-pixel cells, two for a double-byte character; characters 32..127 from the
  // ANK font (only the glyphs' set pixels are coloured), others through the
  // fallback. The text is cut to (picture width - x) div 8 - 1 characters.
  void DrawAnkText(TPicture& picture, int x, int y, std::string_view text, uint32_t colour) const;
  // The same into an 8-bit picture (a mask), glyph pixels set to value.
  void DrawAnkText(TGreyPicture& picture, int x, int y, std::string_view text, uint8_t value) const;
  // 5 x 8 glyphs onto the screen: glyph pixels in the colour, the others from the
  // background; then the region goes to the window.
  void DrawSmallText(int x, int y, std::string_view text, uint32_t colour);
  // 5 x 8 glyphs onto any picture: only the glyphs' set pixels are coloured.
  void DrawSmallText(TPicture& picture, int x, int y, std::string_view text, uint32_t colour) const;
  // The same onto the track area of the screen at (x, y) of the area, for text line
  // 0..15 of at most 50 characters, the other pixels from the track area
  // background; only characters that differ from the line's last text are drawn.
  void DrawTrackText(int x, int y, int line, std::string_view text, uint32_t colour);
  // The same onto a picture of the track area's size that the caller shows itself
  // (the visualiser's own copy of the area): no copy to the window.
  void DrawTrackText(TPicture& area, int x, int y, int line, std::string_view text,
                     uint32_t colour);
  // Forgets the track lines' last texts (the next texts are drawn whole).
  void ResetTrackText();
  void SetFallbackText(TFallbackText fallback) { fallback_ = std::move(fallback); }

  // ---- Digit displays (13 x 17 glyphs, each glyph value the alpha of the colour
  // over the background): "0".."9", ":" and anything else as a blank.
  void DrawDigits(int x, int y, std::string_view text, uint32_t colour);
  // The play time "MM:SS:mmm" at (435, 46); the separators are ":" in the second
  // half of every second, blanks in the first. Only changed digits are drawn.
  void ShowTime(int64_t milliseconds);
  // Seven digits at (435, 70), four at (581, 70), two at (607, 46); drawn only when
  // the value changed. Negative values show 0; wider values keep their last digits.
  void ShowCounter(int64_t value);
  void ShowTempo(int64_t value);
  void ShowLoops(int64_t value);
  // The digit colour (General/Bright of the composed skin).
  uint32_t DigitColour() const { return digitColour_; }

  // ---- Two-state bars
  // The seek bar filled to position fill (pixels), redrawing columns from..to-1.
  void DrawSeekBar(int fill, int from, int to);
  // The volume bar with columns 0..level lit (level = volume div 32; above 63 all).
  void DrawVolumeBar(int level);
  // The tempo bar lit from its centre (column 32) towards 32 + shift.
  void DrawTempoBar(int shift);
  // Draws columns from..to-1 of a bar at (x, y) of the target, lit where lit(j) is
  // true, each bar pixel blended over base (same size as the target) at the
  // bar's lit or unlit alpha.
  void DrawBar(TPicture& target, const TPicture& base, int x, int y, TBarKind kind,
               const std::function<bool(int)>& lit, int from, int to) const;

  // The download panel: the background under the panel tinted, framed, the
  // caption, the download bar filled to position / maximum, the status text.
  void DrawDownloadPanel(std::string_view caption, std::string_view status, int64_t position,
                         int64_t maximum);

  // ---- The window
  // Hands a changed rectangle of the screen picture to the window.
  void CopyToWindow(const TRect& rect) const {
    if (copyToWindow_) copyToWindow_(rect);
  }
  void SetCopyToWindow(std::function<void(const TRect&)> copy) { copyToWindow_ = std::move(copy); }

 private:
  void ForgetDisplays();
  // Draws the changed characters of a track line onto target, whose (0, 0) lies
  // at (offsetX, offsetY) of the track area; returns the changed rectangle.
  TRect DrawTrackLine(TPicture& target, int offsetX, int offsetY, int x, int y, int line,
                      std::string_view text, uint32_t colour);
  void DrawCounter(int x, int y, int digits, int64_t value, std::optional<int64_t>& last);
  uint8_t BarAlpha(TBarKind kind, bool lit) const;

  bool composed_ = false;
  TPicture background_, screen_, titleBarLit_, titleBarUnlit_;
  TPicture funcPanel_, funcPanelClean_, compactPanel_, trackArea_, trackAreaClean_, downloadPanel_;
  TGreyPicture digits_, panpot_, grip_;
  std::array<TBarPictures, 4> bars_;
  TBarPictures compactButtons_;
  TGreyPicture ankFont_, smallFont_;
  TPicture hsvMap_;
  std::vector<uint8_t> cursor_;

  // Values of the composed skin the live displays use.
  uint32_t digitColour_ = 0;
  std::array<uint8_t, 8> barAlphas_{};  // unlit, lit per bar kind
  TCSkin::TNetPrg netPrg_{};

  // Last drawn texts and values.
  std::array<std::string, kTrackLines> trackText_;
  std::string lastTime_;
  std::optional<int64_t> lastCounter_, lastTempo_, lastLoops_;

  TFallbackText fallback_;
  std::function<void(const TRect&)> copyToWindow_;
};

}  // namespace hibiki
