// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/MainToolTips.h"

#include <array>

#include "ui/core/CommandTable.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

// Finds the tool tip for a point of the main window by testing the layout's rectangles one after
// another and returning the first match's text. Drawn buttons and title bar boxes take the
// description of their command, while the bars, mute columns and spectrum labels have translated
// texts of their own. No state is kept.
bool Inside(const TRect& r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

std::string CommandTip(Cmd command) {
  return ShownDescription(DefaultCommand(CommandNumber(command)));
}

// The spectrum labels from the top: the four drawings, then the visual menu.
constexpr std::array<const char*, 5> kSpectrumTips = {
    TrNoop("スペアナ表示: 波形"), TrNoop("スペアナ表示: バー"), TrNoop("スペアナ表示: スクロール"),
    TrNoop("スペアナ表示: ライン"), TrNoop("ヴィジュアルメニューを開く")};

}  // namespace

std::string MainToolTipAt(int x, int y, int width, int height, bool compact) {
  const TMainLayout l = MainLayoutFor(height);
  // The title bar comes first because it is there in both modes; the rows above it count as part
  // of it. The box limits are those of TitleBarPress and TitleBarRelease.
  if (Inside(l.TitleBar, x, y) || y < l.TitleBar.Top) {
    if (x <= 17) return CommandTip(Cmd::ShowMainMenu);
    if (x > width - 38 && x <= width - 20) return CommandTip(Cmd::ToggleCompactMode);
    if (x > width - 20) return Tr("終了");
    return {};
  }
  if (compact) return {};
  if (Inside(l.FunctionBar, x, y)) {
    const TFuncHitResult hit =
        FunctionBarHit(x - l.FunctionBar.Left, y - l.FunctionBar.Top, kFuncBarHeight);
    if (hit.Kind == TFuncHit::Button)
      return ShownDescription(
          DefaultCommand(FunctionButtons()[static_cast<size_t>(hit.Button)].Command));
    if (hit.Kind == TFuncHit::Loop)
      return Tr("ループ回数: 左クリックで減らし、右クリックで増やします");
    // The grip, the bottom edge and the gaps between buttons have no tip.
    return {};
  }
  if (Inside(l.VolumeBar, x, y))
    return Tr("ボリューム: クリックかドラッグで変更、右クリックで標準に戻します");
  if (Inside(l.TempoBar, x, y)) return Tr("テンポ: クリックかドラッグで変更します");
  if (Inside(l.SeekBar, x, y)) return Tr("演奏位置: クリックした位置から再生します");
  if (Inside(l.MuteDisplay, x, y) && MuteChannelAt(x - l.MuteDisplay.Left) >= 0)
    return Tr("チャネル: クリックでミュート、中クリックでソロ、右クリックでミュートメニュー");
  // The label index picks the tip, so kSpectrumTips must keep the order of SpectrumLabels.
  if (const int label = SpectrumLabelAt(l, x, y); label >= 0)
    return Tr(kSpectrumTips[static_cast<size_t>(label)]);
  return {};
}

}  // namespace hibiki
