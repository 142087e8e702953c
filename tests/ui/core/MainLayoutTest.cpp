// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ui/core/MainLayout.h"

namespace hibiki {
namespace {

TEST(MainLayout, FunctionBarHits) {
  const auto& b = FunctionButtons();
  EXPECT_EQ(b[0].Rect.Left, 8);
  EXPECT_EQ(b[3].Rect.Width(), 56);
  EXPECT_EQ(b[10].Command, 310);
  // Commands are not the same as button indexes: index 10 carries command 310. A hit gives the
  // index, which has to be looked up in this table to get the command.
  const auto hit = FunctionBarHit(8 * 15 + 3, 10, 41);
  EXPECT_EQ(hit.Kind, TFuncHit::Button);
  EXPECT_EQ(b[static_cast<size_t>(hit.Button)].Command, 302);
  EXPECT_EQ(FunctionBarHit(520, 30, 41).Kind, TFuncHit::Loop);
  EXPECT_EQ(FunctionBarHit(630, 30, 41).Kind, TFuncHit::Grip);
  // The same x gives nothing at y 30, so here the height alone decides between the edge and empty
  // space.
  EXPECT_EQ(FunctionBarHit(300, 39, 41).Kind, TFuncHit::BottomEdge);
  EXPECT_EQ(FunctionBarHit(300, 30, 41).Kind, TFuncHit::None);
}

TEST(MainLayout, FileListFollowsTheWindowHeight) {
  const TMainLayout l = MainLayoutFor(500);
  // The list ends where the function bar begins, at 458 for a window height of 500, which leaves
  // it 122 pixels.
  EXPECT_EQ(l.FileList.Top, 336);
  EXPECT_EQ(l.FileList.Bottom, 458);
  EXPECT_EQ(l.FunctionBar.Top, 458);
  EXPECT_EQ(SpectrumLabelAt(l, 300, 150), 2);
  EXPECT_EQ(SpectrumLabelAt(l, 300, 100), -1);
}

TEST(MainLayout, TitleBarBoxes) {
  const int w = 640;
  EXPECT_EQ(TitleBarPress(10, w, false), TTitleAction::Menu);
  // With the third argument true, a press in the middle opens the menu; with it false, the same
  // press starts a drag.
  EXPECT_EQ(TitleBarPress(300, w, true), TTitleAction::Menu);
  EXPECT_EQ(TitleBarPress(300, w, false), TTitleAction::StartDrag);
  EXPECT_EQ(TitleBarPress(w - 56, w, false), TTitleAction::None);
  EXPECT_EQ(TitleBarRelease(w - 45, w), TTitleAction::None);
  // The compact and close boxes act on release, while a press at w - 56 already starts no drag.
  EXPECT_EQ(TitleBarRelease(w - 30, w), TTitleAction::ToggleCompact);
  EXPECT_EQ(TitleBarRelease(w - 10, w), TTitleAction::Close);
  EXPECT_TRUE(TitleBarDoubleClickToggles(18, w));
  EXPECT_FALSE(TitleBarDoubleClickToggles(w - 34, w));
}

TEST(MainLayout, VolumeAndTempoBars) {
  EXPECT_EQ(VolumeFromBar(400), 8192);  // dragging past the end keeps raising to the top
  EXPECT_EQ(VolumeFromBar(-5), 0);
  // The scale is not linear: eight times the volume lights only twice as many columns.
  EXPECT_EQ(VolumeLitColumns(1024), 32);
  EXPECT_EQ(VolumeLitColumns(8192), 64);
  // Column 32 is the centre, so the tempo is the column minus 32 and column 48 gives 16.
  EXPECT_EQ(TempoFromBar(0), -32);
  EXPECT_EQ(TempoFromBar(48), 16);
  // Columns are lit between the centre and the tempo's own column: 32 up to 48 for 16, and 28 up
  // to 32 for -4. So 40 and 30 are lit, 49 and 27 are not.
  EXPECT_TRUE(TempoColumnLit(40, 16));
  EXPECT_FALSE(TempoColumnLit(49, 16));
  EXPECT_TRUE(TempoColumnLit(30, -4));
  EXPECT_FALSE(TempoColumnLit(27, -4));
  EXPECT_EQ(VolumeText(1024), " 1024 / 1024");
  EXPECT_EQ(TempoText(-16), " - 16 /  128");
  EXPECT_EQ(TempoText(0), "    0 /  128");
}

TEST(MainLayout, SeekBarKeepsItsPlaceWithoutALength) {
  // With a length of 0 there is nothing to divide by, so the last argument, the present pixel,
  // comes back unchanged.
  EXPECT_EQ(SeekBarPixel(5000, 0, 636, 123), 123);
  EXPECT_EQ(SeekBarPixel(5000, 10000, 636, 0), 318);
  EXPECT_EQ(SeekPositionFromBar(318, 636, 10000), 5000);
  EXPECT_FALSE(SeekPositionFromBar(637, 636, 10000).has_value());
}

TEST(MainLayout, CompactStrip) {
  EXPECT_EQ(CompactButtonAt(4, 10), 0);
  // Buttons are 23 pixels apart from x 4, so this is x 118, the last pixel of button 4; x 119 is
  // past the strip.
  EXPECT_EQ(CompactButtonAt(4 + 23 * 4 + 22, 10), 4);
  EXPECT_EQ(CompactButtonAt(4 + 23 * 5, 10), -1);
  // The colon blinks with the time: it shows at 200 ms into the second and is blank at 700 ms.
  EXPECT_EQ(CompactTimeText(83'200), "01:23");
  EXPECT_EQ(CompactTimeText(83'700), "01 23");
  EXPECT_EQ(MuteChannelAt(18 * 15 + 17), 15);
  EXPECT_EQ(MuteChannelAt(18 * 16), -1);
}

TEST(MainLayout, ScreenFittingAndDocking) {
  // The right edge would be at 2140, so the left moves to 1920 - 640 = 1280. At the bottom, 24
  // pixels of the screen are kept free.
  const TRect fitted = FitToScreen({1500, 900, 1500 + 640, 900 + 450}, 1920, 1080);
  EXPECT_EQ(fitted.Left, 1280);
  EXPECT_EQ(fitted.Top, 1080 - 24 - 450);
  const TRect main{100, 100, 740, 143};
  bool docked = false;
  // The window is 5 pixels off the main window's left and 10 below its bottom, near enough to snap
  // to both; its size stays. At 27 pixels below, it no longer docks.
  const TRect moved = DockFloating({105, 153, 105 + 400, 153 + 200}, main, true, &docked);
  EXPECT_TRUE(docked);
  EXPECT_EQ(moved.Left, 100);
  EXPECT_EQ(moved.Top, 143);
  EXPECT_EQ(moved.Width(), 400);
  DockFloating({105, 170, 505, 370}, main, true, &docked);
  EXPECT_FALSE(docked);
  DockFloating({105, 153, 505, 353}, main, false, &docked);
  EXPECT_FALSE(docked);
  // A width 10 short of the main window's is taken up to it only when the flag is set.
  EXPECT_EQ(DockFloatingWidth(630, 640, true), 640);
  EXPECT_EQ(DockFloatingWidth(630, 640, false), 630);
}

}  // namespace
}  // namespace hibiki
