// SPDX-License-Identifier: GPL-3.0-or-later
// Presses on the main window's parts: each becomes a command or the mouse work
// it starts, decided without the window.
#include <gtest/gtest.h>

#include "ui/core/MainPress.h"

namespace hibiki {
namespace {

// Takes the centre of a layout rectangle as the mouse position, asks PanelPress what a button does
// there and compares the answer with a table. A press that starts mouse work has Cmd::nil as its
// command, and some kinds carry a Value saying which label or button was meant. The compact strip
// needs two steps: CompactStripPress gives the held button's number, and CompactButtonCommand
// turns that number into the command.
struct TPoint {
  int X, Y;
};
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

TEST(MainPressTest, PanelPartsGiveTheirCommandsOrMouseWork) {
  const TMainLayout l = MainLayoutFor(451);
  using K = TPress::TKind;
  struct Case {
    TRect part;
    TMouseButton button;
    K kind;
    Cmd command;
  };
  // One column wide, so that Centre falls on the left edge of the mute display: (Left + Left + 1)
  // / 2 is Left. The centre of the whole display would test another column.
  const TRect mute{l.MuteDisplay.Left, l.MuteDisplay.Top, l.MuteDisplay.Left + 1,
                   l.MuteDisplay.Bottom};
  const Case cases[] = {
      {l.TitleStrip, TMouseButton::Left, K::Command, Cmd::ShowTitle},
      {l.TitleStrip, TMouseButton::Right, K::Command, Cmd::ShowTitle},
      {mute, TMouseButton::Right, K::Command, Cmd::MuteShowMenu},
      {mute, TMouseButton::Left, K::ToggleMute, Cmd::nil},
      {mute, TMouseButton::Middle, K::SoloChannel, Cmd::nil},
      {l.SpectrumLabels[4], TMouseButton::Left, K::Command, Cmd::ShowVisualMenu},
      {l.SpectrumLabels[1], TMouseButton::Left, K::SpectrumMode, Cmd::nil},
      {l.SpectrumLabels[1], TMouseButton::Right, K::None, Cmd::nil},
      {l.VolumeBar, TMouseButton::Left, K::VolumeDrag, Cmd::nil},
      {l.VolumeBar, TMouseButton::Right, K::VolumeUnity, Cmd::nil},
      {l.TempoBar, TMouseButton::Right, K::TempoDrag, Cmd::nil},
      {l.SeekBar, TMouseButton::Left, K::SeekDrag, Cmd::nil},
  };
  for (const Case& c : cases) {
    const TPoint p = Centre(c.part);
    const TPress press = PanelPress(l, p.X, p.Y, c.button);
    EXPECT_EQ(press.Kind, c.kind) << p.X << "," << p.Y;
    EXPECT_EQ(press.Command, c.command) << p.X << "," << p.Y;
  }
  // Kind alone does not tell the labels apart; Value carries the index, here 1 for
  // SpectrumLabels[1].
  const TPoint label = Centre(l.SpectrumLabels[1]);
  EXPECT_EQ(PanelPress(l, label.X, label.Y, TMouseButton::Left).Value, 1);
}

TEST(MainPressTest, CompactStripTitleBarAndFunctionBar) {
  const TPress outside = CompactStripPress(0, 0, TMouseButton::Right);
  EXPECT_EQ(outside.Command, Cmd::ShowMainMenu);
  EXPECT_EQ(CompactStripPress(0, 0, TMouseButton::Left).Command, Cmd::ShowTitle);
  // The buttons: a right press opens the play mode menu, a left press holds the
  // button until its release runs it.
  int x = -1, y = -1;
  // Searches row by row for the first pixel of button 1 instead of fixing its place here. Both
  // loops stop once x is set; if no pixel matches, x stays -1 and the ASSERT below ends the test.
  for (int yy = 0; yy < kCompactStripHeight && x < 0; ++yy)
    for (int xx = 0; xx < 640 && x < 0; ++xx)
      if (CompactButtonAt(xx, yy) == 1) x = xx, y = yy;
  ASSERT_GE(x, 0);
  EXPECT_EQ(CompactStripPress(x, y, TMouseButton::Right).Command, Cmd::ShowPlayModeMenu);
  const TPress held = CompactStripPress(x, y, TMouseButton::Left);
  EXPECT_EQ(held.Kind, TPress::TKind::CompactButton);
  EXPECT_EQ(CompactButtonCommand(held.Value), Cmd::sdPlay);
  // Buttons 0 and 4 have commands, and 5 shows that a number past them gives nil instead of a
  // neighbour's command.
  EXPECT_EQ(CompactButtonCommand(0), Cmd::NextPlayBack);
  EXPECT_EQ(CompactButtonCommand(4), Cmd::NextPlayNext);
  EXPECT_EQ(CompactButtonCommand(5), Cmd::nil);
  // Function buttons count from zero, so index 7 is F8.
  EXPECT_EQ(FunctionButtonCommand(7), Cmd::PressF8);
  EXPECT_EQ(FunctionButtonCommand(11), Cmd::nil);
  EXPECT_EQ(TitleActionCommand(TTitleAction::Menu), Cmd::ShowMainMenu);
  EXPECT_EQ(TitleActionCommand(TTitleAction::ToggleCompact), Cmd::ToggleCompactMode);
  EXPECT_EQ(TitleActionCommand(TTitleAction::Close), Cmd::nil);
}

}  // namespace
}  // namespace hibiki
