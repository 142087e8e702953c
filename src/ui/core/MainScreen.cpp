// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/MainScreen.h"

#include <algorithm>
#include <cstdio>

#include "gfx/FontPack.h"
#include "gfx/ScreenLayout.h"
#include "play/PlayModes.h"
#include "ui/core/MainLayout.h"
#include "util/Cp932Text.h"

namespace hibiki {
// Draws the main window's own parts into pictures and reports which window rectangles have to be
// repainted. TMainScreen::Update compares the new state with last_, the one it was given before,
// and redraws only the parts whose inputs differ; an empty last_ makes it draw the whole current
// mode. Compact mode and full mode are separate branches, so going back to full mode redraws every
// panel part. The text helpers format the values, and FontCacheText supplies the drawer through
// which titles and panel texts reach the pictures.
std::array<TFuncButtonFace, 11> FunctionButtonFaces(const TMainScreenState& s) {
  const std::array<std::string, 11> captions = {"HELP",
                                                s.Stopped || !s.Paused ? "PLAY" : "PAUSE",
                                                "STOP",
                                                "MODE " + PlayModeCaption(s.PlayMode),
                                                std::to_string(s.Rate),
                                                "D_OFF",
                                                "3D",
                                                "WAVE",
                                                "SETUP",
                                                "MENU",
                                                "Network"};
  std::array<TFuncButtonFace, 11> faces;
  const auto& buttons = FunctionButtons();
  // Captions and rectangles are paired by index, so the captions above must stay in the order of
  // FunctionButtons.
  for (size_t i = 0; i < faces.size(); ++i) faces[i] = {buttons[i].Rect, captions[i], false};
  // Index 1 is PLAY or PAUSE, 2 is STOP and 5 is D_OFF. A paused song is not stopped, so its
  // button reads PAUSE and is lit.
  faces[1].Lit = !s.Stopped;
  faces[2].Lit = s.Stopped;
  faces[5].Lit = s.DisplayDisabled;
  return faces;
}

// Minutes are padded to two digits only after an hour: 205000 ms gives "3:25" and 3725000 ms gives
// "1:02:05".
std::string TitleLengthText(int32_t ms) {
  if (ms < 0) return {};
  const int32_t seconds = ms / 1000, hours = seconds / 3600;
  char text[24];
  if (hours > 0)
    std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

TTextDrawer FontCacheText(TTitleText& titles, const std::string& fontName, int escapeMode) {
  // The font name and mode are copied into the drawer but titles is held by reference, so it must
  // outlive the drawer.
  return [&titles, fontName, escapeMode](TPicture& picture, int x, int y, uint32_t colour,
                                         const std::string& text) {
    constexpr int kGlyph = TFontPack::kGlyphSize;
    if (picture.Height() >= kGlyph + y) {
      titles.DrawTitleText(picture, x, y, fontName, escapeMode, false, 0, colour, text, -1);
      return;
    }
    // Glyphs are drawn only whole: lay the picture into a glyph-high one, centred.
    const int cut = std::max((kGlyph - picture.Height()) / 2, 0);
    TPicture line(picture.Width(), kGlyph);
    // The existing picture goes in first, so that the text is drawn over its background and the
    // copy back does not erase it.
    line.CopyFrom(picture, picture.Bounds(), 0, cut);
    titles.DrawTitleText(line, x, y, fontName, escapeMode, false, 0, colour, text, -1);
    picture.CopyFrom(line, {0, cut, line.Width(), cut + picture.Height()}, 0, 0);
  };
}

// All three arguments are kept as references and must outlive this object.
TMainScreen::TMainScreen(TImages& images, const TCSkin& skin, TTitleText& titles)
    : images_(images), skin_(skin), titles_(titles) {}

// Only the corner comes from the layout's FunctionBar; the panel picture has its own size, 640 by
// 40. At window height 400 its rows are 358 to 397.
TRect TMainScreen::FunctionPanelAt(int windowHeight) {
  const TRect bar = MainLayoutFor(windowHeight).FunctionBar;
  return {bar.Left, bar.Top, bar.Left + kMainWidth, bar.Top + kFuncBarHeight - 1};
}

// The strip's place does not depend on the height, so 0 will do.
TRect TMainScreen::CompactStripAt() { return MainLayoutFor(0).CompactStrip; }

std::vector<TRect> TMainScreen::Update(const TMainScreenState& s, int windowHeight) {
  std::vector<TRect> changed;
  // Leaves last_ untouched, so whatever differs now is still found by the first call after the
  // images are composed.
  if (!images_.Composed()) return changed;
  const bool all = !last_;
  // The default state only gives old something to hold; when last_ is empty, all is true and
  // decides before old is compared.
  const TMainScreenState old = last_.value_or(TMainScreenState{});
  auto differs = [&](auto member) { return all || old.*member != s.*member; };

  if (differs(&TMainScreenState::Active)) changed.push_back(DrawTitleBar(images_, s.Active));

  const TTextDrawer title = FontCacheText(titles_, s.FontName, s.EscapeMode);
  // These inputs change the title's look, and both the compact strip and the title strip show it.
  const bool titleChanged =
      differs(&TMainScreenState::Title) || differs(&TMainScreenState::EscapeMode) ||
      differs(&TMainScreenState::FontName) || differs(&TMainScreenState::LengthMs);
  if (s.Compact) {
    // Compares the shown text and not the milliseconds, so the strip is not redrawn for each tick:
    // 1000 and 1400 both give "00:01", and 1500 gives "00 01".
    const bool timeChanged = all || CompactTimeText(old.PlayMs) != CompactTimeText(s.PlayMs);
    if (all || !old.Compact || titleChanged || timeChanged ||
        differs(&TMainScreenState::PressedCompactButton)) {
      std::array<TRect, 5> buttons;
      for (int i = 0; i < 5; ++i) buttons[static_cast<size_t>(i)] = CompactButtonRect(i);
      const TCompactFaces strip{buttons, s.PressedCompactButton, kCompactTitleRect,
                                kCompactTimeRect};
      DrawCompactStrip(strip_, images_, skin_, strip, s.Title, CompactTimeText(s.PlayMs), title);
      changed.push_back(CompactStripAt());
    }
  } else {
    // While compact, changes to volume, tempo and the rest went into last_ without being drawn, so
    // comparing members would miss them on the way back.
    const bool reshown = !all && old.Compact;  // the panel's parts come back whole
    if (all || reshown || differs(&TMainScreenState::DriverMode) ||
        differs(&TMainScreenState::MxdrvEnabled) || differs(&TMainScreenState::Rate) ||
        differs(&TMainScreenState::SpeanaMode)) {
      TPanelLabels labels;
      labels.DriverMode = s.DriverMode;
      labels.MxdrvName = s.MxdrvEnabled ? "MXDRVg" : "Kagura";
      labels.Rate = s.Rate;
      labels.SpeanaMode = s.SpeanaMode;
      changed.push_back(DrawPanelLabels(images_, skin_, labels));
    }
    if (all || reshown || differs(&TMainScreenState::TrackLabels))
      images_.DrawTrackLabels(s.TrackLabels, skin_.General.Mask, skin_.General.Bright);
    if (all || reshown || differs(&TMainScreenState::Volume))
      changed.push_back(DrawVolumeDisplay(images_, skin_, s.Volume, VolumeText(s.Volume)));
    if (all || reshown || differs(&TMainScreenState::Tempo))
      changed.push_back(DrawTempoDisplay(images_, skin_, s.Tempo, TempoText(s.Tempo)));
    if (all || reshown || titleChanged)
      changed.push_back(DrawTitleStrip(images_, skin_, s.Title, TitleLengthText(s.LengthMs), title,
                                       FontCacheText(titles_, s.FontName, 0)));
    const TRect seek = layout::kSeekBar;
    if (all || reshown) {
      images_.DrawSeekBar(s.SeekPixel, 0, seek.Width());
      changed.push_back(seek);
    } else if (old.SeekPixel != s.SeekPixel) {
      // Only the columns between the old and the new position.
      const int from = std::min(old.SeekPixel, s.SeekPixel),
                to = std::max(old.SeekPixel, s.SeekPixel);
      // Moving from 100 to 130 or back touches the same columns 100 to 129; the new position
      // passed along tells which of them are lit.
      images_.DrawSeekBar(s.SeekPixel, from, to);
      changed.push_back({seek.Left + from, seek.Top, seek.Left + to, seek.Bottom});
    }
    // The panel is one picture, so a change to any caption, lit state, message or loop count
    // redraws it whole. Rate counts here as well as in the panel labels because a button caption
    // shows it.
    const bool panelChanged =
        all || reshown || differs(&TMainScreenState::Stopped) ||
        differs(&TMainScreenState::Paused) || differs(&TMainScreenState::DisplayDisabled) ||
        differs(&TMainScreenState::PlayMode) || differs(&TMainScreenState::Rate) ||
        differs(&TMainScreenState::Message) || differs(&TMainScreenState::LoopMax);
    if (panelChanged) {
      const auto faces = FunctionButtonFaces(s);
      DrawFunctionPanel(funcPanel_, images_, skin_, faces,
                        {kFuncMessageRect, kFuncLoopRect, kFuncGripRect}, Utf8ToCp932(s.Message),
                        LoopText(s.LoopMax), FontCacheText(titles_, s.FontName, 0));
    }
    if (panelChanged || (!all && old.Compact)) changed.push_back(FunctionPanelAt(windowHeight));
  }
  // Stored last, since the comparisons above need the previous state.
  last_ = s;
  return changed;
}

}  // namespace hibiki
