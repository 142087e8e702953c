#include "ui/core/PopupMenus.h"

#include <initializer_list>

#include "engine/driver/SndDrv.h"
#include "ui/core/CommandAvailability.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

using TKind = TPopupMenuItem::TKind;

TPopupMenuItem Item(std::string caption, int32_t command) {
  return {TKind::Command, std::move(caption), command, false, false, {}, CommandUnavailableReason(command)};
}
TPopupMenuItem Tick(std::string caption, int32_t command, bool checked) {
  return {TKind::Command, std::move(caption), command, true, checked, {}, CommandUnavailableReason(command)};
}
TPopupMenuItem Separator() { return {TKind::Separator, {}, 0, false, false, {}, {}}; }
TPopupMenuItem SubMenu(std::string caption, TPopupMenu items) {
  return {TKind::SubMenu, std::move(caption), 0, false, false, std::move(items), {}};
}

TPopupMenu MuteMenu() {
  TPopupMenu menu = {Item("全てミュート (&E)", 502), Item("全てミュート解除 (&D)", 503),
                     Item("全チャネル反転 (&T)", 501), Separator()};
  for (int n = 0; n < 16; ++n) {
    const TChannelName name = sdGetChannelName(n);
    const int key = n < 8 ? n : n - 8;
    menu.push_back(Tick("ch." + std::to_string(n) + " " + name.family + "." +
                            std::to_string(name.number) + " (&" + std::to_string(key) + ")",
                        510 + n, !sdGetMute(n)));
  }
  return menu;
}

TPopupMenu CopyItems(int32_t first) {
  const char* captions[8] = {"ファイル名をコピー (&F)",           "ファイル名＋タイトルをコピー (&A)",
                             "タイトルをコピー (&T)",             "URLをコピー (&U)",
                             "URL＋タイトルをコピー (&U)",        "HTML形式でURLをコピー (&H)",
                             "HTML形式でURL＋タイトルをコピー (&H)", "HTML形式でタイトルをコピー (&H)"};
  TPopupMenu items;
  for (int32_t i = 0; i < 8; ++i) items.push_back(Item(captions[i], first + i));
  return items;
}

TPopupMenu FileMenu() {
  return {Item("Wave/MP3/Ogg変換リストに送る", 404),
          Item("カーソル以下全てのファイルを送る", 405),
          Separator(),
          Item("ファイル名を指定して再生/移動 (&O)", 414),
          Item("クリップボードから再生/移動 (&O)", 415),
          Separator(),
          SubMenu("クリップボードに再生中の… (&P)", CopyItems(600)),
          SubMenu("クリップボードにカーソル位置の… (&C)", CopyItems(610))};
}

TPopupMenu VisualMenu() {
  const int32_t mode = VisINI.VisGlobal.VisualMode;
  return {Item("エフェクト設定 (&S)", 805), Separator(), Tick("キーボード (&0)", 1000, mode == 0),
          Tick("ソナー(レーダー) (&1)", 1001, mode == 7)};
}

TPopupMenu PlayModeMenu() {
  const char* captions[5] = {"単曲リピート (&0)", "全曲 (&1)", "全曲リピート (&2)", "ランダム (&3)",
                             "リピートしない (&4)"};
  TPopupMenu menu;
  for (int32_t mode = 0; mode < 5; ++mode)
    menu.push_back(Tick(captions[mode], 1100 + mode, MainINI.SystemConfig.PlayMode == mode));
  return menu;
}

TPopupMenu MainMenu() {
  const auto& compact = MainINI.CompactWindow;
  return {Item("ヘルプを表示 (&H)", 205),
          Item("キーカスタマイズ (&K)", 200),
          Separator(),
          Item("全般セットアップ (&S)", 800),
          Item("DSPプラグイン設定 (&D)", 803),
          Item("ネットワーク設定 (&N)", 804),
          Item("ビジュアルエフェクト設定 (&V)", 208),
          Separator(),
          Item("プレイモードメニュー (&P)", 209),
          Item("ウェーブファイル作成 (&W)", 210),
          Item("カタログファイルの最適化 (&C)", 211),
          Item("タイトル表示 (&T)", 202),
          Separator(),
          Item("スキンファイル再読込 (&R)", 214),
          Item("スキンファイル選択 (&S)", 215),
          Separator(),
          Item("コンパクトモード切替 (&C)", 203),
          SubMenu("コンパクト設定 (&S)",
                  {Tick("ファイルリストを表示する (&F)", 806, compact.FlortEnabled),
                   Tick("メインウィンドウに近付くと吸着する (&D)", 807, compact.FlortDockMain)}),
          Separator(),
          Item("閉じる (&X)", 402)};
}

TPopupMenu OutputMenu() {
  const auto& sys = MainINI.SystemConfig;
  TPopupMenu menu;
  const int32_t rates[5] = {22050, 44100, 48000, 96000, 192000};
  for (int32_t i = 0; i < 5; ++i)
    menu.push_back(Tick("rate " + std::to_string(rates[i]) + "Hz", 701 + i, sys.DSoundRate == rates[i]));
  const bool dsp = MainINI.WinAMPDSPPlugin.Enabled;
  const bool mxdrvg = MXDRVgINI.Enabled;
  const int32_t src = sys.UseSRCMode;
  TPopupMenu more = {
      Item("rate 数値指定", 700),
      Separator(),
      Tick("Enhancerプラグイン有効", 707, dsp),
      Tick("Enhancerプラグイン無効", 708, !dsp),
      Item("Enhancerプラグイン設定初期化", 709),
      Separator(),
      Tick("Kagura.dll 私作ドライバ", 710, !mxdrvg),
      Tick("MXDRVg.dll Tsubaki様作ドライバ", 711, mxdrvg),
      Item("MXDRV設定ウィンドウを開く", 712),
      Separator(),
      SubMenu("周波数変換アルゴリズム", {Tick("最近傍補完 (CPU軽/音質低)", 740, src == 0),
                                         Tick("線形補完 (CPU中/音質中)", 741, src == 1),
                                         Tick("スプライン補完 (CPU重/音質高)", 742, src == 2)}),
      Separator(),
      Tick("output Null", 720, sys.UseDSound == 0),
      Tick("output DirectSound", 724, sys.UseDSound == 2),
      Tick("output ASIO2", 726, sys.UseDSound == 3),
      Item("output ASIO2 Setting", 727)};
  menu.insert(menu.end(), more.begin(), more.end());
  return menu;
}

void Collect(const TPopupMenu& menu, std::vector<int32_t>& out) {
  for (const TPopupMenuItem& item : menu) {
    if (item.Command != 0) out.push_back(item.Command);
    Collect(item.Items, out);
  }
}

}  // namespace

TPopupMenu BuildPopupMenu(int32_t command) {
  switch (command) {
    case 206: return FileMenu();
    case 208: return VisualMenu();
    case 209: return PlayModeMenu();
    case 212: return MainMenu();
    case 213: return OutputMenu();
    case 500: return MuteMenu();
    case 804: return {Item("データ検索 (&F)", 1305)};
    default: return {};
  }
}

std::vector<int32_t> MenuCommands(const TPopupMenu& menu) {
  std::vector<int32_t> out;
  Collect(menu, out);
  return out;
}

}  // namespace hibiki
