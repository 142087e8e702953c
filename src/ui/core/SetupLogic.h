// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The general setup dialog (command 800) without a window: what its six pages
// show when it opens, the sample folder list with its buttons, the checks and
// conversions of OK, and Cancel. The Qt dialog shows these values and forwards
// the user's changes; folder and font choosers stay in the window.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/Settings.h"

namespace hibiki {

class IUiHost;

// The FMP and PMD sample folders in search order (at most 16).
class TSampleFolderList {
 public:
  static constexpr size_t kMax = 16;
  static constexpr const char* kFullText =
      "PCMフォルダスタックが一杯です。\nどれか削除してから再登録してください。";
  static constexpr const char* kDuplicateText =
      "同じフォルダ名が既に登録されています。\n登録追加はキャンセルされました。";

  std::vector<std::string> Folders;
  int32_t Selected = -1;

  bool Full() const { return Folders.size() >= kMax; }
  // Appends and selects the folder; a folder already listed (letter case aside)
  // is selected instead and its message returned.
  std::optional<std::string> Add(const std::string& folder);
  // The question asked before deleting the selected entry.
  std::string DeleteQuestion() const;
  // Deletes the selected entry; nothing stays selected.
  void DeleteSelected();
  void MoveUp();
  void MoveDown();
  bool DeleteEnabled() const;
  bool UpEnabled() const;
  bool DownEnabled() const;

  bool operator==(const TSampleFolderList&) const = default;
};

// The values the dialog's controls hold (texts as the user typed them).
struct TSetupValues {
  int32_t Page = 0;
  // "全般設定"
  bool SplashScreen = false;
  std::string BufferSizeText;
  std::string ServiceURL;    // the online catalog's address; "" contacts nothing
  std::string OutputName;    // the streaming device's output; "" = the system's default
  int32_t DelayItem = 0;     // "100".."1000": value div 100 - 1
  int32_t PriorityItem = 2;  // 0..5
  std::string Language;      // the program's texts: "auto", "ja" or "en"
  // "その他"
  bool UseESC = false;
  bool UseAnk2to1byte = false;
  std::string TitleFontName;
  // "演奏設定"
  std::string LoopText;
  bool LoudnessNormalize = false;
  bool FMCalc55k = false;
  bool Interpolation = false;
  std::array<int32_t, 5> VolumeSliders{};  // FM, SSG, Rhythm, ADPCM, PPZ: 255 - value
  bool PPSUse = false;
  bool RhythmWithSSGEffect = false;
  bool PMD86PCMMode = false;
  bool ADPCMPPZ8Emulate = false;
  bool DLLProgressLoad = false;  // shown, not changeable
  bool LoadInitADPCM = false;    // shown, not changeable
  // "フォルダ設定"
  std::string StartFolder;  // shown and written back unchanged
  std::string CatalogFolder;
  std::string WaveLocalFolder;
  bool WaveLocalEqualMDXFolder = false;
  std::string WaveNetworkFolder;
  std::string DefaultFolder;
  // "FMP用フォルダ設定"
  std::string YM2608Folder;
  TSampleFolderList SampleFolders;
  // "SPC"
  int32_t SpcIntMode = 0;
  int32_t DspPitch = 0;
  std::string SongLengthText;
  std::string FadeLengthText;
  bool EnabledID666Length = false;
  bool DSPOptAnalog = false;
  bool DSPOptNoEcho = false;
  bool DSPOptOldADPCM = false;
  bool DSPOptSurround = false;
  bool DSPOptReverseStereo = false;

  bool operator==(const TSetupValues&) const = default;
};

class TSetupLogic {
 public:
  static constexpr const char* kCaption = "Setup";
  static constexpr std::array<const char*, 6> kPageNames = {
      "全般設定", "その他", "演奏設定", "フォルダ設定", "FMP用フォルダ設定", "SPC"};
  static constexpr std::array<const char*, 11> kBufferSizes = {
      "64", "128", "256", "512", "1024", "2048", "4096", "8192", "16384", "32768", "65536"};
  static constexpr std::array<const char*, 6> kPriorities = {
      "低", "通常以下", "通常", "通常以上", "高 (推奨)", "リアルタイム"};
  static constexpr std::array<const char*, 4> kSpcIntModes = {
      "NONE 補完しない（非常に軽い）", "Linear 線形補完（軽い）", "Cubic ３次補完（標準）",
      "Gauss 分布補完（重い）"};
  static constexpr std::array<const char*, 3> kDspPitches = {
      "32000 標準音程", "32458 古いサウンドカード互換", "32768 古いZSNES互換"};
  static constexpr const char* kLoopWarning = "ループ回数の設定が異常です。（１以上９９以下）";
  static constexpr const char* kDelayWarning =
      "PortAudioの発音遅延時間の設定が異常です。（１００以上１０００以下）";
  static constexpr const char* kRestartText = "曲を再生する前にHibikiを再起動してください。";
  static constexpr const char* kCancelQuestion = "変更を保存せずに終了して良いですか？";
  static constexpr const char* kHelpMissingText =
      "オンラインHTMLヘルプファイルが見つかりませんでした。";

  // settingsFile: written when the dialog opens and when it closes.
  TSetupLogic(IUiHost& host, std::string settingsFile);

  // Opening: writes the settings file, keeps the records for Cancel and returns
  // what the controls show.
  TSetupValues Open();

  // The label of a volume slider: position - 255 (0 down to -255).
  static int32_t VolumeLabel(int32_t sliderPosition) { return sliderPosition - 255; }
  // Whether a typed character reaches the loop count text.
  static bool LoopKeyPasses(char32_t c);

  // OK: the loop count and delay checks (a warning, and false: the dialog stays
  // open with nothing stored); then every value is stored. The caller then
  // re-initialises the catalog and applies the loop maximum.
  bool Ok(const TSetupValues& values);
  // Cancel with what the controls show: asks first when something was changed
  // (a control, or the list font through its button); false when the answer is
  // No (the dialog stays open). Otherwise every setting the dialog can change is
  // restored, the list font included.
  bool Cancel(int32_t page, const TSetupValues& shown);
  // Whether the controls or the list font differ from what the dialog opened with.
  bool Changed(const TSetupValues& shown) const;
  // After OK or Cancel: the settings file is written again.
  void Closed();

 private:
  IUiHost& host_;
  std::string settingsFile_;
  TMainINI savedMain_{};
  TListFontINI savedFont_{};
  TFMPMDINI savedFmpmd_{};
  TSPCINI savedSpc_{};
  TSetupValues opened_{};
};

}  // namespace hibiki
