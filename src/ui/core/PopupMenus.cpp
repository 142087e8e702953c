// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/PopupMenus.h"

#include <initializer_list>

#include "engine/driver/SndDrv.h"
#include "ui/core/CommandAvailability.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

using TKind = TPopupMenuItem::TKind;

// Builds the popup menus as plain data for others to show. BuildPopupMenu picks a builder by
// command number, and the builder puts its rows together from Item, Tick, Separator and SubMenu,
// reading ticks from the settings and the driver's mute state. A menu is therefore a snapshot and
// has to be built again to show later changes. Numbered groups get their commands through Nth,
// which relies on consecutive command numbers, and MenuCommands flattens a finished menu into the
// commands it holds.
TPopupMenuItem Item(std::string caption, Cmd command) {
  return {TKind::Command,
          std::move(caption),
          CommandNumber(command),
          false,
          false,
          {},
          CommandUnavailableReason(command)};
}
// Differs from Item in the fourth field, which is true even when the row is not ticked, so an
// unticked row can be told from a plain one.
TPopupMenuItem Tick(std::string caption, Cmd command, bool checked) {
  return {TKind::Command,
          std::move(caption),
          CommandNumber(command),
          true,
          checked,
          {},
          CommandUnavailableReason(command)};
}
// The command n places after first (the rows of a numbered group).
Cmd Nth(Cmd first, int32_t n) { return static_cast<Cmd>(CommandNumber(first) + n); }
// Command number 0 means no command; Collect passes over such rows.
TPopupMenuItem Separator() { return {TKind::Separator, {}, 0, false, false, {}, {}}; }
// A submenu row has no command of its own, only the rows inside it.
TPopupMenuItem SubMenu(std::string caption, TPopupMenu items) {
  return {TKind::SubMenu, std::move(caption), 0, false, false, std::move(items), {}};
}

TPopupMenu MuteMenu() {
  TPopupMenu menu = {Item("全てミュート (&E)", Cmd::MuteSetAll),
                     Item("全てミュート解除 (&D)", Cmd::MuteResetAll),
                     Item("全チャネル反転 (&T)", Cmd::MuteToggleAll), Separator()};
  for (int n = 0; n < 16; ++n) {
    const TChannelName name = sdGetChannelName(n);
    // Channels 8 to 15 use the access keys 0 to 7 again, so ch.3 and ch.11 share key 3.
    const int key = n < 8 ? n : n - 8;
    // The tick shows a channel that sounds, hence the negated mute state. Channel 0 belongs to
    // MuteCh01, as Nth counts from 0.
    menu.push_back(Tick("ch." + std::to_string(n) + " " + name.family + "." +
                            std::to_string(name.number) + " (&" + std::to_string(key) + ")",
                        Nth(Cmd::MuteCh01, n), !sdGetMute(n)));
  }
  return menu;
}

// Serves two groups, the playing file and the file under the cursor. Each needs eight consecutive
// commands from first, in the order of these captions.
TPopupMenu CopyItems(Cmd first) {
  const char* captions[8] = {"ファイル名をコピー (&F)",
                             "ファイル名＋タイトルをコピー (&A)",
                             "タイトルをコピー (&T)",
                             "URLをコピー (&U)",
                             "URL＋タイトルをコピー (&U)",
                             "HTML形式でURLをコピー (&H)",
                             "HTML形式でURL＋タイトルをコピー (&H)",
                             "HTML形式でタイトルをコピー (&H)"};
  TPopupMenu items;
  for (int32_t i = 0; i < 8; ++i) items.push_back(Item(captions[i], Nth(first, i)));
  return items;
}

TPopupMenu FileMenu() {
  return {Item("Wave/MP3/Ogg変換リストに送る", Cmd::ToWaveAndNext),
          Item("カーソル以下全てのファイルを送る", Cmd::ToWaveAndAll),
          Separator(),
          Item("ファイル名を指定して再生/移動 (&O)", Cmd::SetFileDialog),
          Item("クリップボードから再生/移動 (&O)", Cmd::SetFileClipboard),
          Item("ファイルリストをプレイリストに保存 (&L)", Cmd::SaveListAsPlaylist),
          Separator(),
          SubMenu("クリップボードに再生中の… (&P)", CopyItems(Cmd::CopyPlayFilename)),
          SubMenu("クリップボードにカーソル位置の… (&C)", CopyItems(Cmd::CopyCursorFilename))};
}

TPopupMenu VisualMenu() {
  // The keyboard is mode 0 and the sonar mode 7, whatever their access keys say; with another mode
  // neither row is ticked.
  const int32_t mode = VisINI.VisGlobal.VisualMode;
  return {Item("エフェクト設定 (&S)", Cmd::SetupVisualEffect), Separator(),
          Tick("キーボード (&0)", Cmd::SetVisMode_Keyboard, mode == 0),
          Tick("ソナー(レーダー) (&1)", Cmd::SetVisMode_Sonar, mode == 7)};
}

TPopupMenu PlayModeMenu() {
  const char* captions[5] = {"単曲リピート (&0)", "全曲 (&1)", "全曲リピート (&2)", "ランダム (&3)",
                             "リピートしない (&4)"};
  TPopupMenu menu;
  // The loop number is at once the caption index, the distance from SetPlayMode_Single and the
  // stored PlayMode, so all three must keep the same order.
  for (int32_t mode = 0; mode < 5; ++mode)
    menu.push_back(Tick(captions[mode], Nth(Cmd::SetPlayMode_Single, mode),
                        MainINI.SystemConfig.PlayMode == mode));
  return menu;
}

TPopupMenu MainMenu() {
  // The two rows of the compact submenu are independent switches, each ticked from its own
  // setting.
  const auto& compact = MainINI.CompactWindow;
  return {Item("ヘルプを表示 (&H)", Cmd::ShowHelp),
          Item("キーカスタマイズ (&K)", Cmd::KeyCustomize),
          Separator(),
          Item("全般セットアップ (&S)", Cmd::SetupMain),
          Item("DSPプラグイン設定 (&D)", Cmd::SetupDSPPlugin),
          Item("ネットワーク設定 (&N)", Cmd::SetupNetwork),
          Item("ビジュアルエフェクト設定 (&V)", Cmd::ShowVisualMenu),
          Separator(),
          Item("プレイモードメニュー (&P)", Cmd::ShowPlayModeMenu),
          Item("ウェーブファイル作成 (&W)", Cmd::OpenFileOutputWindow),
          Item("カタログファイルの最適化 (&C)", Cmd::OpenCatalogCompressWindow),
          Item("タイトル表示 (&T)", Cmd::ShowTitle),
          Separator(),
          Item("スキンファイル再読込 (&R)", Cmd::ReloadSKI),
          Item("スキンファイル選択 (&S)", Cmd::SelectSKI),
          Separator(),
          Item("コンパクトモード切替 (&C)", Cmd::ToggleCompactMode),
          SubMenu("コンパクト設定 (&S)", {Tick("ファイルリストを表示する (&F)",
                                               Cmd::SetupCompactShowFile, compact.FlortEnabled),
                                          Tick("メインウィンドウに近付くと吸着する (&D)",
                                               Cmd::SetupCompactWithMain, compact.FlortDockMain)}),
          Separator(),
          Item("閉じる (&X)", Cmd::MainClose)};
}

TPopupMenu OutputMenu() {
  const auto& sys = MainINI.SystemConfig;
  TPopupMenu menu;
  // The order must match the commands that follow SoundRate22050Hz. When the set rate is not in
  // this table, none of the five rows is ticked.
  const int32_t rates[5] = {22050, 44100, 48000, 96000, 192000};
  for (int32_t i = 0; i < 5; ++i)
    menu.push_back(Tick("rate " + std::to_string(rates[i]) + "Hz", Nth(Cmd::SoundRate22050Hz, i),
                        sys.DSoundRate == rates[i]));
  // The plugin rows, and likewise the driver rows, form a pair over one flag, so exactly one of
  // each pair is ticked.
  const bool dsp = MainINI.WinAMPDSPPlugin.Enabled;
  const bool mxdrvg = MXDRVgINI.Enabled;
  const int32_t src = sys.UseSRCMode;
  // The output rows are ticked for UseDSound 0, 2 and 3, and the conversion rows for src 0 to 2;
  // another value leaves its group without a tick.
  TPopupMenu more = {
      Item("rate 数値指定", Cmd::SoundRateDialog),
      Separator(),
      Tick("Enhancerプラグイン有効", Cmd::SoundWADP_Enabled, dsp),
      Tick("Enhancerプラグイン無効", Cmd::SoundWADP_Disabled, !dsp),
      Item("Enhancerプラグイン設定初期化", Cmd::SoundWADP_RegInit),
      Separator(),
      Tick("Kagura.so 私作ドライバ", Cmd::SoundMXDRV_SelectKirameki, !mxdrvg),
      Tick("mxdrv.so Tsubaki様作ドライバ", Cmd::SoundMXDRV_SelectTsubaki, mxdrvg),
      Item("MXDRV設定ウィンドウを開く", Cmd::SoundMXDRV_Config),
      Separator(),
      SubMenu("周波数変換アルゴリズム",
              {Tick("最近傍補完 (CPU軽/音質低)", Cmd::SoundSRC_Nearest, src == 0),
               Tick("線形補完 (CPU中/音質中)", Cmd::SoundSRC_Liner, src == 1),
               Tick("スプライン補完 (CPU重/音質高)", Cmd::SoundSRC_Spline, src == 2)}),
      Separator(),
      Tick("output Null", Cmd::SoundOutNull, sys.UseDSound == 0),
      Tick("output PortAudio", Cmd::SoundOutDS, sys.UseDSound == 2),
      Tick("output JACK", Cmd::SoundOutASIO2, sys.UseDSound == 3),
      Item("output JACK Setting", Cmd::SoundOutASIO2Set)};
  menu.insert(menu.end(), more.begin(), more.end());
  return menu;
}

// Goes depth first, so the commands of a submenu appear where its row stands in the menu. The
// recursion ends at rows whose Items are empty.
void Collect(const TPopupMenu& menu, std::vector<int32_t>& out) {
  for (const TPopupMenuItem& item : menu) {
    if (item.Command != 0) out.push_back(item.Command);
    Collect(item.Items, out);
  }
}

}  // namespace

// Some commands taken here, such as ShowVisualMenu, ShowPlayModeMenu and SetupNetwork, are also
// plain rows of the main menu. A command without a menu gives an empty one.
TPopupMenu BuildPopupMenu(int32_t command) {
  switch (static_cast<Cmd>(command)) {
    case Cmd::ShowFileMenu: return FileMenu();
    case Cmd::ShowVisualMenu: return VisualMenu();
    case Cmd::ShowPlayModeMenu: return PlayModeMenu();
    case Cmd::ShowMainMenu: return MainMenu();
    case Cmd::ShowPCMOutMenu: return OutputMenu();
    case Cmd::MuteShowMenu: return MuteMenu();
    case Cmd::SetupNetwork: return {Item("データ検索 (&F)", Cmd::Network_OpenDataFindWindow)};
    default: return {};
  }
}

// Rows come in display order, and a command used by two rows is listed twice.
std::vector<int32_t> MenuCommands(const TPopupMenu& menu) {
  std::vector<int32_t> out;
  Collect(menu, out);
  return out;
}

}  // namespace hibiki
