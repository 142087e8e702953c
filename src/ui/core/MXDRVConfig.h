// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MDX driver settings dialog without its window: the settings of both MDX
// drivers as the dialog's controls hold them, filled from the records when it
// opens and checked and stored when OK is pressed. The window shows the texts
// below and forwards to these functions.

#include <array>
#include <string>

#include "util/Settings.h"

namespace hibiki {

struct TMXDRVConfigFields {
  std::string marcuryVolume;  // edit text
  int adpcmSrcMode = 2;       // item index of the drop-down list
  bool mxdrvgEnabled = false;
  bool mxdrvgUsePCM8 = true;
  std::string mdxBufMax;  // edit text
  std::string pdxBufMax;  // edit text
  std::string pdxPath;    // read-only; changed by the folder button
};

class TMXDRVConfig {
 public:
  static constexpr const char* kCaption = "MXDRVConfig";
  static constexpr const char* kKaguraGroup = "Kagura.so設定";
  static constexpr const char* kMarcuryVolumeLabel = "Marcury音量";
  static constexpr const char* kMarcuryVolumeRange = "0 < 1024 < 8192";
  static constexpr const char* kMarcuryVolumeHint =
      "MarcuryUnitのボリュームを調整します。(1024が標準値)";
  static constexpr const char* kAdpcmSrcModeLabel = "ADPCM変換方式";
  static constexpr std::array<const char*, 3> kAdpcmSrcModeItems = {
      "無効 （無音）", "最近傍補完 (汚い/軽い)", "線形補完 (綺麗/重い)"};
  static constexpr const char* kAdpcmSrcModeHint =
      "PCM8以外はマーキュリーユニットで再生します。本来の音とは全然違うので注意して下さい。";
  static constexpr const char* kMXDRVgGroup = "mxdrv.so設定";
  static constexpr const char* kEnabledText = "mxdrv.soを有効にする。";
  static constexpr const char* kEnabledHint = "mxdrv.soを使うようになります。再起動後に有効です。";
  static constexpr const char* kUsePCM8Text = "PCM8を有効にする。";
  static constexpr const char* kUsePCM8Hint =
      "mxdrv.soでPCM8を使うようになります。再起動後に有効です。";
  static constexpr const char* kMdxBufMaxLabel = "MDXバッファサイズ";
  static constexpr const char* kPdxBufMaxLabel = "PDXバッファサイズ";
  static constexpr const char* kBufferUnit = "byte";
  static constexpr const char* kPdxPathLabel = "PDXデータ検索フォルダ";
  static constexpr const char* kPdxPathHint = "ＰＤＸを検索するディレクトリを選択します。";
  static constexpr const char* kPdxFolderDialogCaption = "PDXファイルフォルダ";
  static constexpr const char* kNoRestartNote = "このウィンドウの変更は再起動不要です。";

  static constexpr const char* kBadMarcuryVolume =
      "Marcury-Unitのボリュームバイアス値の設定が異常です。（０以上８１９２以下）";
  static constexpr const char* kBadMdxBufMax = "MXDRVgのMDXバッファサイズの設定が異常です。";
  static constexpr const char* kBadPdxBufMax = "MXDRVgのPDXバッファサイズの設定が異常です。";

  // The controls filled from the records.
  static TMXDRVConfigFields Fill(const TKaguraINI& kagura, const TMXDRVgINI& mxdrvg);
  // The dialog opening: the settings file is saved first (when a name is given),
  // then the controls are filled from the program's records.
  static TMXDRVConfigFields Open(const std::string& settingsFile);
  // The warning of the first check that fails, in the dialog's order; "" when
  // every check passes.
  static std::string Validate(const TMXDRVConfigFields& fields);
  // Stores all seven settings; call after Validate passed.
  static void Store(const TMXDRVConfigFields& fields, TKaguraINI& kagura, TMXDRVgINI& mxdrvg);
  // OK: validates and, when every check passes, stores into the program's
  // records. Returns the warning to show (the dialog stays open), or "".
  static std::string Accept(const TMXDRVConfigFields& fields);
};

}  // namespace hibiki
