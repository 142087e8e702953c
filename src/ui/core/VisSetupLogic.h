// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The visual effect setup dialog (command 805) without a window: what its
// controls show when it opens, its defaults buttons, the sonar page's texts and
// colour test strip, and what OK and Cancel do to the settings. The Qt dialog
// shows these values and forwards the user's changes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/Settings.h"

namespace hibiki {

class IUiHost;

// The values the dialog's controls hold.
struct TVisSetupValues {
  int32_t Page = 0;  // 0..3
  // "全般設定"
  bool AlreadyRefresh = false;
  bool EffectUse = false;
  bool GradEnabled = false;
  int32_t FrameItem = 0;  // index into kFrameChoices
  int32_t FftItem = 0;    // 0..7 for 1..8
  // "キーボード"
  bool UseFadeout = false;
  bool Draw9to16trk = false;
  bool RealKeys = false;
  // "スペアナ"
  bool WaveAntialias = false;
  bool WaveZeroAjust = false;
  bool BarDoubleSide = false;
  bool LineAntialias = false;
  // "ソナー"
  bool SonarAntialias = false;
  uint32_t BaseColour = 0;  // 0x00BBGGRR, the colour being edited
  int32_t Morph = 0;        // 0..kMorphMax

  bool operator==(const TVisSetupValues&) const = default;
};

class TVisSetupLogic {
 public:
  static constexpr const char* kCaption = "VisualEffectSetup";
  static constexpr std::array<const char*, 4> kPageNames = {"全般設定", "キーボード", "スペアナ",
                                                            "ソナー"};
  static constexpr std::array<int32_t, 8> kFrameChoices = {10, 20, 30, 50, 60, 70, 90, 100};
  static constexpr int32_t kFftChoices = 8;
  static constexpr int32_t kFallbackFrameItem = 1;  // "20", for a stored rate not in the list
  static constexpr int32_t kMorphMax = 127;
  static constexpr int32_t kStripWidth = 288, kStripHeight = 12, kStripCellWidth = 4;
  static constexpr uint32_t kSonarDefaultColour = 0xFFC0C0;  // BBGGRR
  static constexpr int32_t kSonarDefaultMorph = 64;
  static constexpr const char* kRestartText =
      "画面エフェクト秒間フレーム、FFTアナライザー解析間引きが変更されました。\n"
      "曲を再生する前にHibikiを再起動してください。";

  // settingsFile: where the settings are written when the dialog opens.
  TVisSetupLogic(IUiHost& host, std::string settingsFile);

  // Opening: writes the settings file, keeps the records for Cancel and returns
  // what the controls show.
  TVisSetupValues Open();

  // The defaults buttons of the keyboard and the sonar page.
  static void KeyboardDefaults(TVisSetupValues& values);
  static void SonarDefaults(TVisSetupValues& values);

  // The sonar page's labels.
  static std::string MorphLabel(int32_t morph);
  static std::string BaseColourLabel(uint32_t colour);
  // The colour test strip: one colour per 4-pixel cell (72 cells). random(n)
  // gives 0..n-1 (n > 0); every byte of the base colour moves by
  // random(morph) - morph / 2, clamped to 0..255.
  static std::vector<uint32_t> TestStrip(uint32_t baseColour, int32_t morph,
                                         const std::function<int32_t(int32_t)>& random);

  // OK: stores every value; shows the restart message when the frame rate or
  // the FFT thinning changed. The caller then starts the visualiser again.
  // Returns whether the restart message was shown.
  bool Ok(const TVisSetupValues& values);
  // Cancel: every visual setting as it was when the dialog opened; only the page
  // shown last is kept.
  void Cancel(int32_t page);

 private:
  IUiHost& host_;
  std::string settingsFile_;
  TVisINI saved_{};
};

}  // namespace hibiki
