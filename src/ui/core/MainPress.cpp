// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/MainPress.h"

#include <array>

namespace hibiki {
namespace {

using TKind = TPress::TKind;

// Decides what a mouse press means and returns it as a TPress, without running anything or keeping
// state. PanelPress and CompactStripPress find the part under the point with the layout's hit
// tests and fill in either a command or a kind of mouse work with its value. The remaining
// functions turn button indexes and title bar actions into commands, with nil where there is none.
// A compact button takes two steps: the press gives its index, and CompactButtonCommand gives its
// command later.
TPress Run(Cmd command) { return {TKind::Command, command, 0}; }

bool Inside(const TRect& r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace

TPress PanelPress(const TMainLayout& l, int x, int y, TMouseButton button) {
  const bool left = button == TMouseButton::Left;
  const bool right = button == TMouseButton::Right;
  if (Inside(l.VolumeBar, x, y)) {
    if (left) return {TKind::VolumeDrag, Cmd::nil, VolumeFromBar(x - l.VolumeBar.Left)};
    if (right) return {TKind::VolumeUnity, Cmd::nil, 0};
    return {};
  }
  // The button is not looked at here, nor for the seek bar and title strip below, so each mouse
  // button acts alike.
  if (Inside(l.TempoBar, x, y))
    return {TKind::TempoDrag, Cmd::nil, TempoFromBar(x - l.TempoBar.Left)};
  // Value stays 0, as the position is only known when the mouse is released.
  if (Inside(l.SeekBar, x, y)) return {TKind::SeekDrag, Cmd::nil, 0};
  if (Inside(l.TitleStrip, x, y)) return Run(Cmd::ShowTitle);
  if (Inside(l.MuteDisplay, x, y)) {
    const int channel = MuteChannelAt(x - l.MuteDisplay.Left);
    if (channel < 0) return {};
    if (left) return {TKind::ToggleMute, Cmd::nil, channel};
    if (right) return Run(Cmd::MuteShowMenu);
    if (button == TMouseButton::Middle) return {TKind::SoloChannel, Cmd::nil, channel};
    return {};
  }
  if (const int label = SpectrumLabelAt(l, x, y); label >= 0 && left) {
    // The fifth label ("VisSet") opens the visual menu; the others choose the mode.
    if (label == 4) return Run(Cmd::ShowVisualMenu);
    return {TKind::SpectrumMode, Cmd::nil, label};
  }
  return {};
}

TPress CompactStripPress(int x, int y, TMouseButton button) {
  const int pressed = CompactButtonAt(x, y);
  const bool right = button == TMouseButton::Right;
  if (pressed < 0) return Run(right ? Cmd::ShowMainMenu : Cmd::ShowTitle);
  // A right press opens the same menu on each of the five buttons.
  if (right) return Run(Cmd::ShowPlayModeMenu);
  return {TKind::CompactButton, Cmd::nil, pressed};
}

Cmd CompactButtonCommand(int button) {
  static constexpr std::array<Cmd, 5> kCommands = {Cmd::NextPlayBack, Cmd::sdPlay, Cmd::sdPause,
                                                   Cmd::sdStop, Cmd::NextPlayNext};
  // Lets a caller pass the -1 of a missed hit straight in.
  if (button < 0 || button >= static_cast<int>(kCommands.size())) return Cmd::nil;
  return kCommands[static_cast<size_t>(button)];
}

Cmd FunctionButtonCommand(int button) {
  const auto& buttons = FunctionButtons();
  if (button < 0 || button >= static_cast<int>(buttons.size())) return Cmd::nil;
  return static_cast<Cmd>(buttons[static_cast<size_t>(button)].Command);
}

Cmd TitleActionCommand(TTitleAction action) {
  switch (action) {
    case TTitleAction::Menu: return Cmd::ShowMainMenu;
    case TTitleAction::ToggleCompact: return Cmd::ToggleCompactMode;
    // StartDrag and Close end up here too, so nil does not mean that nothing was hit.
    default: return Cmd::nil;
  }
}

}  // namespace hibiki
