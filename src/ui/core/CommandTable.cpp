// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/CommandTable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/FileUtil.h"
#include "util/SimpleDialog.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

// One table row. The ID macro fills the first two members from one name, so they cannot drift
// apart; a key of 0 means that no key is assigned.
struct TCommandRow {
  Cmd command;
  const char* identifier;
  const char* description;
  uint16_t key;
  bool shift, ctrl, alt;
};

// Digits and capital letters have virtual-key codes equal to their ASCII codes, so this works for
// '0'..'9' and 'A'..'Z' only. Other keys need a vk constant or a number.
constexpr uint16_t K(char c) { return static_cast<uint16_t>(c); }
// S and C are both simply true; the column they stand in decides whether Shift or Ctrl is meant.
// They keep the rows readable.
constexpr bool S = true, C = true, N = false;

// The enumerator of a command and its identifier: the identifier is the
// enumerator's name.
#define ID(name) Cmd::name, #name

// Every command with a definition, in ascending number. 721 and 725 are defined
// but not registered.
constexpr TCommandRow kCommands[] = {
    {ID(sdFadeout), "フェードアウト", K('N'), S, N, N},
    {ID(sdFadeoutStop), "フェードアウト後ストップ", K('V'), S, N, N},
    {ID(sdPlay), "プレイ", 0, N, N, N},
    {ID(sdStop), "ストップ", K('S'), S, N, N},
    {ID(sdPause), "ポーズ", K('P'), S, N, N},
    {ID(sdSeekTop), "先頭に戻る", K('X'), S, N, N},
    {ID(KeyCustomize), "キーカスタマイズ", K('Q'), S, N, N},
    {ID(DisableDisplay), "画面エフェクト停止", K('D'), S, N, N},
    {ID(ShowTitle), "タイトル表示", K('T'), S, N, N},
    {ID(ToggleCompactMode), "コンパクトモード切替", K('C'), S, N, N},
    {ID(ShowHelp), "ヘルプを表示", K('H'), S, N, N},
    {ID(ShowFileMenu), "ファイルメニューを開く", 0, N, N, N},
    {ID(ShowVisualMenu), "ヴィジュアルメニューを開く", 0, N, N, N},
    {ID(ShowPlayModeMenu), "プレイモードメニューを開く", 0, N, N, N},
    {ID(OpenFileOutputWindow), "ファイル出力ウィンドウを開く", 0, N, N, N},
    {ID(OpenCatalogCompressWindow), "カタログファイル最適化ウィンドウを開く", 0, N, N, N},
    {ID(ShowMainMenu), "メインメニューを開く", 0, N, N, N},
    {ID(ShowPCMOutMenu), "周波数設定／出力デバイスメニューを開く", 0, N, N, N},
    {ID(ReloadSKI), "スキンファイル再読込", 0, N, N, N},
    {ID(SelectSKI), "スキンファイル選択", 0, N, N, N},
    {ID(SaveListAsPlaylist), "ファイルリストをプレイリスト(M3U8)に保存", 0, N, N, N},
    {ID(VolumeUP), "ボリュームUP", vk::Up, S, N, N},
    {ID(VolumeDown), "ボリュームDOWN", vk::Down, S, N, N},
    {ID(TempoUP), "テンポUP", vk::Right, S, N, N},
    {ID(TempoDown), "テンポDOWN", vk::Left, S, N, N},
    {ID(LoopInc), "ループ回数増加", vk::Oem4, N, N, N},
    {ID(LoopDec), "ループ回数減少", vk::Oem6, N, N, N},
    {ID(PressF1), "F1キー(ヘルプを表示)", 112, N, N, N},
    {ID(PressF2), "F2キー(ポーズ)", 113, N, N, N},
    {ID(PressF3), "F3キー(ストップ)", 114, N, N, N},
    {ID(PressF4), "F4キー(演奏モード変更)", 115, N, N, N},
    {ID(PressF5), "F5キー(周波数変更)", 116, N, N, N},
    {ID(PressF6), "F6キー(画面エフェクト停止)", 117, N, N, N},
    {ID(PressF7), "F7キー(画面エフェクト変更)", 118, N, N, N},
    {ID(PressF8), "F8キー(WAVE出力)", 119, N, N, N},
    {ID(PressF9), "F9キー(セットアップ)", 120, N, N, N},
    {ID(PressF10), "F10キー(総合メニュー)", 121, N, N, N},
    {ID(PressF11), "F11キー(ネットワークメニュー)", 122, N, N, N},
    {ID(PressF12), "F12キー(未定義)", 123, N, N, N},
    {ID(Execute), "カーソル位置の項目を実行", vk::Return, N, N, N},
    {ID(MoveDirUpper), "ディレクトリを一つ上がる", vk::Back, N, N, N},
    {ID(MainClose), "終了", vk::Escape, N, N, N},
    {ID(ToWave), "WAVE出力に送る", vk::Return, S, N, N},
    {ID(ToWaveAndNext), "WAVE出力に送り次へ移動", vk::Space, S, N, N},
    {ID(ToWaveAndAll), "カーソル以下全てをWAVE出力に送る", vk::Space, N, C, N},
    {ID(NextPlayNext), "次の曲を再生", vk::Space, N, N, N},
    {ID(NextPlayBack), "前の曲を再生", K('Z'), S, N, N},
    {ID(NextPlayMode), "プレイモードに従って再生", K('B'), S, N, N},
    {ID(FilePageUP), "ファイルリストを上ページ移動", vk::Prior, N, N, N},
    {ID(FilePageDown), "ファイルリストを下ページ移動", vk::Next, N, N, N},
    {ID(FilePageTop), "ファイルリストの一番最初に移動", vk::Home, N, N, N},
    {ID(FilePageEnd), "ファイルリストの一番最後に移動", vk::End, N, N, N},
    {ID(MoveDefaultPath), "標準パスに移動", vk::Oem5, N, N, N},
    {ID(SetFileDialog), "ファイル名を指定して再生/移動", 0, N, N, N},
    {ID(SetFileClipboard), "クリップボードから再生/移動", 0, N, N, N},
    {ID(MuteShowMenu), "ミュートメニュー表示", 0, N, N, N},
    {ID(MuteToggleAll), "全チャネルミュート反転", K('0'), N, N, N},
    {ID(MuteSetAll), "全チャネルミュート有効", K('0'), S, N, N},
    {ID(MuteResetAll), "全チャネルミュート無効", K('0'), N, C, N},
    // 510..525 are made by MuteChannelCommand.
    {ID(CopyPlayFilename), "クリップボードに再生中のファイル名をコピー", 0, N, N, N},
    {ID(CopyPlayFilenameTitle), "クリップボードに再生中のファイル名＋タイトルをコピー", 0, N, N, N},
    {ID(CopyPlayTitle), "クリップボードに再生中のタイトルをコピー", 0, N, N, N},
    {ID(CopyPlayURL), "クリップボードに再生中のURLをコピー", 0, N, N, N},
    {ID(CopyPlayURLTitle), "クリップボードに再生中のURL＋タイトルをコピー", 0, N, N, N},
    {ID(CopyPlayHTMLURL), "クリップボードにHTML形式で再生中のURLをコピー", 0, N, N, N},
    {ID(CopyPlayHTMLURLTitle), "クリップボードにHTML形式で再生中のURL＋タイトルをコピー", 0, N, N,
     N},
    {ID(CopyPlayHTMLTitle), "クリップボードにHTML形式で再生中のタイトルをコピー", 0, N, N, N},
    {ID(CopyCursorFilename), "クリップボードにカーソル位置のファイル名をコピー", 0, N, N, N},
    {ID(CopyCursorFilenameTitle), "クリップボードにカーソル位置のファイル名＋タイトルをコピー", 0,
     N, N, N},
    {ID(CopyCursorTitle), "クリップボードにカーソル位置のタイトルをコピー", 0, N, N, N},
    {ID(CopyCursorURL), "クリップボードにカーソル位置のURLをコピー", 0, N, N, N},
    {ID(CopyCursorURLTitle), "クリップボードにカーソル位置のURL＋タイトルをコピー", 0, N, N, N},
    {ID(CopyCursorHTMLURL), "クリップボードにHTML形式でカーソル位置のURLをコピー", 0, N, N, N},
    {ID(CopyCursorHTMLURLTitle), "クリップボードにHTML形式でカーソル位置のURL＋タイトルをコピー", 0,
     N, N, N},
    {ID(CopyCursorHTMLTitle), "クリップボードにHTML形式でカーソル位置のタイトルをコピー", 0, N, N,
     N},
    {ID(SoundRateDialog), "出力周波数を数値設定する。", 0, N, N, N},
    {ID(SoundRate22050Hz), "出力周波数を22050Hzに設定する。", 0, N, N, N},
    {ID(SoundRate44100Hz), "出力周波数を44100Hzに設定する。", 0, N, N, N},
    {ID(SoundRate48000Hz), "出力周波数を48000Hzに設定する。", 0, N, N, N},
    {ID(SoundRate96000Hz), "出力周波数を96000Hzに設定する。", 0, N, N, N},
    {ID(SoundRate192000Hz), "出力周波数を192000Hzに設定する。", 0, N, N, N},
    {ID(SoundWADP_Enabled), "Enhancerプラグインを有効にする。", 0, N, N, N},
    {ID(SoundWADP_Disabled), "Enhancerプラグインを無効にする。", 0, N, N, N},
    {ID(SoundWADP_RegInit), "Enhancerプラグインの設定を初期化する。", 0, N, N, N},
    {ID(SoundMXDRV_SelectKirameki), "Kagura.so 私作MXDRVドライバを使う。", 0, N, N, N},
    {ID(SoundMXDRV_SelectTsubaki), "mxdrv.so Tsubaki様作MXDRVドライバを使う。", 0, N, N, N},
    {ID(SoundMXDRV_Config), "MXDRV設定ウィンドウを開く", 0, N, N, N},
    {ID(SoundOutNull), "出力デバイスを無出力に割り当てる。", 0, N, N, N},
    {ID(SoundOutWaveOut), "出力デバイスをWaveOutに割り当てる。", 0, N, N, N},
    {ID(SoundOutDS), "出力デバイスをPortAudioに割り当てる。", 0, N, N, N},
    {ID(SoundOutASIO), "出力デバイスをJACK（旧方式）に割り当てる。", 0, N, N, N},
    {ID(SoundOutASIO2), "出力デバイスをJACKに割り当てる。", 0, N, N, N},
    {ID(SoundOutASIO2Set), "出力デバイスJACKを設定する。", 0, N, N, N},
    {ID(SoundSRC_Nearest), "周波数変換アルゴリズムを最近傍補完にする。", 0, N, N, N},
    {ID(SoundSRC_Liner), "周波数変換アルゴリズムを線形補完にする。", 0, N, N, N},
    {ID(SoundSRC_Spline), "周波数変換アルゴリズムをスプライン補完にする。", 0, N, N, N},
    {ID(SetupMain), "Setup->全般セットアップ", 0, N, N, N},
    {ID(SetupDSPPlugin), "Setup->エンハンサープラグイン設定", 0, N, N, N},
    {ID(SetupNetwork), "Setup->ネットワーク設定", 0, N, N, N},
    {ID(SetupVisualEffect), "Setup->ヴィジュアルエフェクト設定", 0, N, N, N},
    {ID(SetupCompactShowFile), "SetupCompact->ファイルリストを表示する", 0, N, N, N},
    {ID(SetupCompactWithMain), "SetupCompact->メインウィンドウに近付くと吸着する", 0, N, N, N},
    {ID(SetVisMode_Keyboard), "ヴィジュアルモード->キーボード", 0, N, N, N},
    {ID(SetVisMode_Sonar), "ヴィジュアルモード->ソナー", 0, N, N, N},
    {ID(SetPlayMode_Single), "プレイモード->単曲リピート", 0, N, N, N},
    {ID(SetPlayMode_ALL), "プレイモード->全曲", 0, N, N, N},
    {ID(SetPlayMode_ALLRepeat), "プレイモード->全曲リピート", 0, N, N, N},
    {ID(SetPlayMode_Random), "プレイモード->ランダム", 0, N, N, N},
    {ID(SetPlayMode_None), "プレイモード->リピートしない", 0, N, N, N},
    {ID(Network_OpenDataFindWindow), "Network->データ検索ウィンドウを開く", 0, N, N, N},
};

#undef ID

// Tests and arithmetic on this range take the sixteen mute commands to be numbered without gaps,
// in channel order.
constexpr int32_t kMuteFirst = CommandNumber(Cmd::MuteCh01);
constexpr int32_t kMuteLast = CommandNumber(Cmd::MuteCh16);

// The channel mute commands' description after their "Ch.NN".
constexpr const char* kMuteChannelText = TrNoop("ミュート反転");

// Stands in for a number without a definition. It keeps that number, so several nil entries can be
// told apart by number although they share the identifier "nil", which loading and saving treat
// specially.
TDefineCommand Nil(int32_t number) { return {number, "nil", "未定義", 0, false, false, false}; }

// Makes the definition from the number alone. Channel 1 becomes "MuteCh01" on key 1, channel 9
// "MuteCh09" on Shift+1, and channel 16 "MuteCh16" on Shift+8. The identifier is what the key file
// stores, so its two-digit form must stay.
TDefineCommand MuteChannelCommand(int32_t number) {
  const int channel = number - kMuteFirst + 1;  // 1..16
  char id[32], text[64];
  std::snprintf(id, sizeof id, "MuteCh%02d", channel);
  std::snprintf(text, sizeof text, "Ch.%02d %s", channel, kMuteChannelText);
  // Folds sixteen channels onto the keys 1 to 8: channel 9 gives 8 % 8 + 1 = 1 again, and Shift
  // tells the two halves apart.
  const int digit = (channel - 1) % 8 + 1;
  return {number, id, text, static_cast<uint16_t>('0' + digit), channel > 8, false, false};
}

// The order made here is the order of the entries in TKeyDef and of the lines in the key file,
// with the nil commands first.
std::vector<int32_t> BuildRegisteredNumbers() {
  std::vector<int32_t> numbers = {CommandNumber(Cmd::nil), CommandNumber(Cmd::nil1050),
                                  CommandNumber(Cmd::nil1051), CommandNumber(Cmd::nil1052)};
  for (const TCommandRow& row : kCommands) {
    // DefaultCommand still finds these two, but TKeyDef holds no entry for them, so no key can be
    // bound to them.
    if (row.command == Cmd::SoundOutWaveOut || row.command == Cmd::SoundOutASIO) continue;
    // The mute commands have no rows of their own and are put in just before this one, where their
    // numbers belong. Removing or renaming this row without moving the test would drop all sixteen
    // from the list.
    if (row.command == Cmd::CopyPlayFilename)
      for (int32_t n = kMuteFirst; n <= kMuteLast; ++n) numbers.push_back(n);
    numbers.push_back(CommandNumber(row.command));
  }
  return numbers;
}

const std::array<const char*, 256>& KeyNames() {
  static const std::array<const char*, 256> names = [] {
    std::array<const char*, 256> n{};
    // Codes without a name must hold an empty string, not the null pointer of the value
    // initialisation, because KeyName makes a std::string from whatever it finds here.
    n.fill("");
    const std::pair<int, const char*> named[] = {{3, "CANCEL"},
                                                 {8, "BACK"},
                                                 {9, "TAB"},
                                                 {12, "CLEAR"},
                                                 {13, "RETURN"},
                                                 {16, "SHIFT"},
                                                 {17, "CONTROL"},
                                                 {18, "MENU"},
                                                 {19, "PAUSE"},
                                                 {20, "CAPITAL"},
                                                 {27, "ESCAPE"},
                                                 {32, "SPACE"},
                                                 {33, "PRIOR"},
                                                 {34, "NEXT"},
                                                 {35, "END"},
                                                 {36, "HOME"},
                                                 {37, "LEFT"},
                                                 {38, "UP"},
                                                 {39, "RIGHT"},
                                                 {40, "DOWN"},
                                                 {41, "SELECT"},
                                                 {42, "PRINT"},
                                                 {43, "EXECUTE"},
                                                 {44, "SNAPSHOT"},
                                                 {45, "INSERT"},
                                                 {46, "DELETE"},
                                                 {47, "HELP"},
                                                 {91, "LWIN"},
                                                 {92, "RWIN"},
                                                 {93, "APPS"},
                                                 {106, "MULTIPLY"},
                                                 {107, "ADD"},
                                                 {108, "SEPARATOR"},
                                                 {109, "SUBTRACT"},
                                                 {110, "DECIMAL"},
                                                 {111, "DIVIDE"},
                                                 {144, "NUMLOCK"},
                                                 {173, "VOLUME_MUTE"},
                                                 {174, "VOLUME_DOWN"},
                                                 {175, "VOLUME_UP"},
                                                 {176, "MEDIA_NEXT_TRACK"},
                                                 {177, "MEDIA_PREV_TRACK"},
                                                 {178, "MEDIA_STOP"},
                                                 {179, "MEDIA_PLAY_PAUSE"},
                                                 {145, "SCROLL"},
                                                 {219, "OEM_4-["},
                                                 {220, "OEM_5-\\"},
                                                 {221, "OEM_6-]"},
                                                 {222, "OEM_7-^"},
                                                 {223, "OEM_8-_"},
                                                 {224, "OEM_9"},
                                                 {225, "OEM_AX"},
                                                 {226, "OEM_102-_"},
                                                 {229, "PROCESSKEY"},
                                                 {246, "ATTN"},
                                                 {247, "CRSEL"},
                                                 {248, "EXSEL"},
                                                 {249, "EREOF"},
                                                 {250, "PLAY"},
                                                 {251, "ZOOM"},
                                                 {252, "NONAME"},
                                                 {253, "PA1"},
                                                 {254, "OEM_CLEAR"}};
    // Each name is placed by its code, so the list above need not be sorted.
    for (const auto& [code, name] : named) n[static_cast<size_t>(code)] = name;
    return n;
  }();
  return names;
}

}  // namespace

// Looks in the mute range first, then in the table, and falls back to a nil definition, so every
// number gets a usable result. The description is the untranslated text; ShownDescription gives
// the one for display.
TDefineCommand DefaultCommand(int32_t number) {
  if (number >= kMuteFirst && number <= kMuteLast) return MuteChannelCommand(number);
  for (const TCommandRow& row : kCommands)
    if (CommandNumber(row.command) == number)
      return {number, row.identifier, row.description, row.key, row.shift, row.ctrl, row.alt};
  return Nil(number);
}

// A mute command's description is put together from a number and a fixed text, so only the fixed
// text can be looked up for translation. The "Ch.NN" head is made anew and set in front of it.
std::string ShownDescription(const TDefineCommand& command) {
  if (command.Number < kMuteFirst || command.Number > kMuteLast) return Tr(command.Description);
  char head[16];
  std::snprintf(head, sizeof head, "Ch.%02d ", command.Number - kMuteFirst + 1);
  return head + std::string(Tr(kMuteChannelText));
}

// Built once at the first call; the reference stays valid, and RestoreDefaults relies on getting
// the same order each time.
const std::vector<int32_t>& RegisteredCommandNumbers() {
  static const std::vector<int32_t> numbers = BuildRegisteredNumbers();
  return numbers;
}

// The ranges with a regular pattern are worked out and the rest comes from the name table. A code
// without a name gives an empty string, which differs from "NoAssign" for 0.
std::string KeyName(uint16_t key) {
  if (key == 0) return "NoAssign";
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    return std::string("'") + static_cast<char>(key) + "'";
  // 112 gives F1 and 135 gives F24.
  if (key >= 112 && key <= 135) return "F" + std::to_string(key - 111);
  if (key >= 96 && key <= 105) return "NUMPAD" + std::to_string(key - 96);
  // The name table has 256 places while a key has 16 bits, so this test must come before the
  // lookup.
  if (key > 255) return {};
  return KeyNames()[key];
}

// Tells two refusals apart: -1 for a mouse button or a modifier pressed alone, and 0, the value
// for no assigned key, for a code beyond the 8-bit range. Other codes come back unchanged.
int32_t CapturedKeyCode(uint32_t code) {
  if (code == 1 || code == 2 || code == 4) return -1;     // mouse buttons
  if (code == 16 || code == 17 || code == 18) return -1;  // Shift, Ctrl, Alt alone
  if (code > 255) return 0;
  return static_cast<int32_t>(code);
}

std::string KeyText(const TDefineCommand& entry) {
  std::string text;
  if (entry.Shift) text += "Shift+";
  if (entry.Ctrl) text += "Ctrl+";
  if (entry.Alt) text += "Alt+";
  return text + KeyName(entry.Key);
}

// Packs a binding into one number for the key file: the key in the low 16 bits, then Shift, Ctrl
// and Alt in bits 16, 17 and 18. Shift+N is 78 + 65536 = 65614. LoadText takes it apart again, so
// both must change together.
int32_t KeyValue(const TDefineCommand& entry) {
  return entry.Key + (entry.Shift ? 65536 : 0) + (entry.Ctrl ? 131072 : 0) +
         (entry.Alt ? 262144 : 0);
}

// Without a path the object works on the defaults in memory, and Load and Save return false
// without touching a file.
TKeyDef::TKeyDef() { RestoreDefaults(); }

TKeyDef::TKeyDef(std::string keyFilePath) : path_(std::move(keyFilePath)) { RestoreDefaults(); }

// The modifiers must match exactly: Space alone and Shift+Space are different bindings. When two
// entries hold the same combination, the earlier one in the list wins.
int32_t TKeyDef::FindBinding(uint16_t key, bool shift, bool ctrl, bool alt) const {
  // Unassigned entries all hold key 0, so without this test a key of 0 would find the first of
  // them.
  if (key == 0) return -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TDefineCommand& e = entries_[i];
    if (e.Key == key && e.Shift == shift && e.Ctrl == ctrl && e.Alt == alt)
      return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TKeyDef::NumberAt(int32_t index) const {
  // An index outside the list gives 0, so the -1 of FindBinding can be passed in directly.
  if (index < 0 || index >= Count()) return 0;
  return entries_[static_cast<size_t>(index)].Number;
}

// Searches by number because identifiers are not unique: the nil entries share one. A command that
// is not registered gives -1.
int32_t TKeyDef::IndexOf(int32_t number) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Number == number) return static_cast<int32_t>(i);
  return -1;
}

void TKeyDef::RestoreDefaults() {
  entries_.clear();
  for (int32_t number : RegisteredCommandNumbers()) entries_.push_back(DefaultCommand(number));
}

// Resets one entry and leaves the others alone, so the restored key may now equal one the user
// gave to another command; FindBinding then takes the earlier entry.
void TKeyDef::RestoreDefault(int32_t index) {
  if (index < 0 || index >= Count()) return;
  TDefineCommand& e = entries_[static_cast<size_t>(index)];
  e = DefaultCommand(e.Number);
}

namespace {

// Accepts a decimal number that fills the text to its end. stoll throws when there are no digits
// or the number does not fit, and the count of used characters refuses a tail as in "12x". After a
// false result, value may already have been overwritten.
bool ParseKeyValue(const std::string& text, long long& value) {
  if (text.empty()) return false;
  try {
    size_t used = 0;
    value = std::stoll(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

// Starts from the defaults, so commands the text does not mention keep their default keys.
// Readable bindings are applied even when other lines are damaged; the result only says whether
// the whole text was sound.
bool TKeyDef::LoadText(const std::string& text) {
  RestoreDefaults();
  const std::string header = std::string("[") + kSection + "]";
  struct Binding {
    std::string name;
    long long value;
    bool inSection;
  };
  // The bindings are collected first because whether lines outside the section count depends on a
  // header that may still follow, which is known only at the end of the text.
  std::vector<Binding> bindings;
  std::istringstream in(text);
  std::string line;
  bool inSection = false, sawHeader = false, damaged = false;
  while (std::getline(in, line)) {
    // SaveText ends lines with CR LF and getline removes only the LF. A CR left over would spoil
    // both the header comparison and the check that the number fills its text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      // Any other line starting with "[" ends the section, even one without its closing bracket,
      // which also counts as damage.
      inSection = line == header;
      sawHeader = sawHeader || inSection;
      if (line.back() != ']') damaged = true;
      continue;
    }
    const size_t eq = line.find('=');
    long long value = 0;
    // The first test must come first: with no "=" found, eq + 1 would wrap round to 0 and the
    // whole line would be parsed as the number.
    if (eq == std::string::npos || eq == 0 || !ParseKeyValue(line.substr(eq + 1), value)) {
      damaged = true;
      continue;
    }
    bindings.push_back({line.substr(0, eq), value, inSection});
  }
  // Bindings without the section line mean damage, but an empty text does not: it loads as the
  // plain defaults.
  if (!sawHeader && !bindings.empty()) damaged = true;
  for (const Binding& b : bindings) {
    // Without its section line (a damaged one, say) the file's bindings still count:
    // the key file holds no other section.
    if (sawHeader && !b.inSection) continue;
    // Only the key and the three modifier bits mean anything; other bits are dropped.
    if (b.value <= 0 || b.value > 0x7FFFF || b.name == "nil") continue;
    // An identifier that matches no entry is passed over without counting as damage. If a name
    // appears twice in the text, the later line wins.
    for (TDefineCommand& e : entries_) {
      if (e.Identifier != b.name) continue;
      // For 65614 the remainder is 78, the key N, and bit 16 is set, which gives Shift+N.
      e.Key = static_cast<uint16_t>(b.value % 65536);
      e.Shift = (b.value >> 16) & 1;
      e.Ctrl = (b.value >> 17) & 1;
      e.Alt = (b.value >> 18) & 1;
    }
  }
  return !damaged;
}

// Returns true only when the file was read and found sound. With no path or no file the defaults
// stand and no message appears; an unreadable or damaged file is moved aside and the user is told.
bool TKeyDef::Load() {
  RestoreDefaults();
  keptAs_.clear();
  if (path_.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return false;
  std::string text;
  const bool read = ReadRegularFile(path_, text, kMaxFileBytes);
  // LoadText runs only on a complete read. If it reports damage, the bindings it could read stay
  // in force, although Load returns false.
  if (read && LoadText(text)) return true;
  // A damaged key file is kept, not written over at close with the defaults.
  std::string why;
  // An empty result means the move failed, with the cause in why; the message below is chosen by
  // that.
  keptAs_ = MoveAsideNumbered(path_, kOldFileSuffix, why);
  SimpleMessage(kMessageCaption,
                keptAs_.empty()
                    ? Tr(std::string(kDamagedNotMovedText)) + "\n" + path_ + " (" + why + ")"
                    : Tr(std::string(kDamagedKeptText)) + "\n" + keptAs_);
  // The damaged file still lies at path_, so this flag makes Save refuse to replace it. Load does
  // not reset it.
  if (keptAs_.empty()) keptInPlace_ = true;
  return false;
}

// Writes every entry, changed or not, in list order. Nil entries are written as 0 and LoadText
// skips them by name, so the text can be read back.
std::string TKeyDef::SaveText() const {
  std::string text = std::string("[") + kSection + "]\r\n";
  for (const TDefineCommand& e : entries_)
    text += e.Identifier + "=" + std::to_string(e.Identifier == "nil" ? 0 : KeyValue(e)) + "\r\n";
  return text;
}

// Writes a temporary file beside the key file and renames it over the old one at the end, so a
// failure on the way leaves the previous key file whole. With no path it returns false and leaves
// reason untouched.
bool TKeyDef::Save(std::string* reason) const {
  std::string ignored;
  // Gives the steps below a string to write to even when the caller passes no reason.
  std::string& why = reason != nullptr ? *reason : ignored;
  if (path_.empty()) return false;
  if (keptInPlace_) {
    why = "the damaged key file there is kept as it is";
    return false;
  }
  const std::string temporary = path_ + ".new";
  {
    // Binary mode keeps the CR LF of SaveText unchanged. The enclosing block closes the file
    // before it is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      why = std::strerror(errno);
      return false;
    }
    out << SaveText();
    // Pushes the buffered text out now, so that a full disk, for example, shows in the test below
    // and not unnoticed when the stream closes.
    out.flush();
    if (!out) {
      // errno is read before the clean-up, because removing the file may change it.
      why = std::strerror(errno);
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path_, ec);
  if (ec) {
    // The message must be taken before the removal, which reuses ec and would overwrite the cause.
    why = ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

// The variant for callers that do not handle the reason themselves: it shows the path and the
// cause in a message and still returns the result.
bool TKeyDef::SaveTellingFailure() const {
  std::string why;
  if (Save(&why)) return true;
  SimpleMessage(kMessageCaption,
                Tr(std::string(kSaveFailedText)) + "\n" + path_ + " (" + why + ")");
  return false;
}

}  // namespace hibiki
