// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window shows outside the visualiser, kept up to date in the image
// set's pictures: the title bar, the panel labels, volume and tempo, the title
// strip and the seek bar on the screen picture, and the function panel and the
// compact strip as pictures of their own. Each part is drawn again only when
// what it shows changed; Update reports the window rectangles to repaint, so the
// window copies only those. UI thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Images.h"
#include "gfx/MainPanels.h"
#include "gfx/Picture.h"
#include "gfx/Skin.h"
#include "gfx/TitleText.h"

namespace hibiki {

// Everything the window's own parts show.
struct TMainScreenState {
  bool Active = true;
  bool Compact = false;
  std::string Title;  // CP932, with its escape sequences
  int EscapeMode = 0;
  std::string FontName;
  bool Stopped = true, Paused = false, DisplayDisabled = false;
  int32_t PlayMode = 0;
  int32_t Rate = 48000;
  std::string Message;  // UTF-8; empty: the loop text
  int32_t LoopMax = 0;
  int32_t Volume = 1024;
  int32_t Tempo = 0;
  int DriverMode = -1;
  std::vector<TImages::TTrackLabel> TrackLabels;  // the driver's channels of the 8 track rows
  bool MxdrvEnabled = false;
  int SpeanaMode = 0;
  int SeekPixel = 0;  // lit columns of the seek bar
  int PressedCompactButton = -1;
  int32_t PlayMs = 0;
  int32_t LengthMs = -1;  // the playing song's length; -1 unknown or nothing playing
  bool operator==(const TMainScreenState&) const = default;
};

// The song's length as the title strip shows it: "3:25", "1:02:03" from an hour
// on; nothing for an unknown length (below 0).
std::string TitleLengthText(int32_t ms);

// The eleven function buttons: captions ("PLAY" or "PAUSE", the play mode, the
// rate) and which are lit (PLAY while a song plays, STOP while stopped, D_OFF
// while the display is off), at their places in the panel.
std::array<TFuncButtonFace, 11> FunctionButtonFaces(const TMainScreenState& state);

// A text drawer over the font cache: the font's 18-pixel glyph line laid into a
// picture of any height (centred, its blank top and bottom rows cut), escape
// sequences read in the given mode.
TTextDrawer FontCacheText(TTitleText& titles, const std::string& fontName, int escapeMode);

class TMainScreen {
 public:
  TMainScreen(TImages& images, const TCSkin& skin, TTitleText& titles);

  // Everything is drawn again at the next Update (after the skin was composed).
  void Invalidate() { last_.reset(); }
  // Draws the parts whose content differs from the last Update and returns the
  // window rectangles (client pixels) that changed.
  std::vector<TRect> Update(const TMainScreenState& state, int windowHeight);

  const TPicture& FunctionPanel() const { return funcPanel_; }
  const TPicture& CompactStrip() const { return strip_; }
  // Where the pictures sit in a window of that height.
  static TRect FunctionPanelAt(int windowHeight);
  static TRect CompactStripAt();

 private:
  TImages& images_;
  const TCSkin& skin_;
  TTitleText& titles_;
  std::optional<TMainScreenState> last_;
  TPicture funcPanel_, strip_;
};

}  // namespace hibiki
