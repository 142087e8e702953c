// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the professional-output settings dialog decides, without a window: the
// driver, the two output channels and the latency buffer, with the report of the
// chosen driver and the warnings of OK. The window itself (Qt) shows these
// values and forwards the user's actions here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/devices/AsioFormats.h"
#include "util/Settings.h"

namespace hibiki {

class TOutASIO;

// The warning OK gives for a channel ("左" or "右") of this sample type; empty
// where the output is exact (Int16LSB, Int24LSB, Int32LSB, Float32LSB and
// Float64LSB all carry the 16-bit samples without loss).
std::string AsioFormatWarning(const std::string& side, int32_t type);

class TAsioSetDlgLogic {
 public:
  static constexpr const char* kLatencyHint = "一番左でドライバ推奨値を使います";
  static constexpr const char* kCopyReportButton = "情報をクリップボードにコピー";
  static constexpr const char* kControlPanelButton = "JACKコントロールパネルを開く";

  TAsioSetDlgLogic(TOutASIO& asio, TOutAsioINI& settings);

  // Opening the dialog: keeps the settings for Cancel and fills everything for
  // the configured driver.
  void Open();
  bool OkEnabled() const { return okEnabled_; }

  const std::vector<std::string>& DriverNames() const { return driverNames_; }
  const std::string& Report() const { return report_; }
  // "ch" + number + ":" + type name + " [" + name + "]", for both channel boxes.
  const std::vector<std::string>& ChannelTexts() const { return channelTexts_; }
  int32_t Driver() const { return driver_; }
  int32_t Left() const { return left_; }  // -1: none chosen
  int32_t Right() const { return right_; }
  void SetLeft(int32_t channel) { left_ = channel; }
  void SetRight(int32_t channel) { right_ = channel; }

  // The latency bar: BarMin() (the driver's preferred size) .. BarMax() in steps.
  int32_t BarMin() const { return sizes_.min - 1; }
  int32_t BarMax() const { return sizes_.max; }
  int32_t BarStep() const { return sizes_.granularity; }
  int32_t BarPosition() const { return position_; }
  void SetBarPosition(int32_t position);
  // The buffer size the bar stands for, and its label.
  int32_t LatencyValue() const;
  std::string LatencyLabel() const;

  // Choosing another driver refills everything for it.
  void SelectDriver(int32_t index);
  // Opens the driver's control panel, then refills.
  void OpenControlPanel();

  // OK: runs the checks; ask shows a warning (yesNo: Yes/No, else only OK) and
  // returns true to go back to the dialog. Returns true when the values were
  // stored and the dialog closes.
  using Ask = std::function<bool(const std::string& text, bool yesNo)>;
  bool Ok(const Ask& ask);
  // Cancel: the settings as they were when the dialog opened.
  void Cancel();

 private:
  void Fill();

  TOutASIO& asio_;
  TOutAsioINI& settings_;
  TOutAsioINI saved_;
  bool okEnabled_ = false;
  std::vector<std::string> driverNames_;
  std::string report_;
  std::vector<std::string> channelTexts_;
  std::vector<int32_t> channelTypes_;
  AsioBufferSizes sizes_;
  int32_t driver_ = 0;
  int32_t left_ = -1;
  int32_t right_ = -1;
  int32_t position_ = 0;
};

}  // namespace hibiki
