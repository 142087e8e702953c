// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/AsioSetDlgLogic.h"

#include <algorithm>
#include <utility>

#include "engine/devices/OutASIO.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

// The lines of a warning in the active language, then its question.
std::string Lines(const std::vector<std::string>& statements, const std::string& question) {
  // Each statement is translated by itself and ends with CR LF, and an empty line parts them from
  // the question: S and Q give "S\r\n\r\nQ".
  std::string t;
  for (const std::string& s : statements) t += Tr(s) + "\r\n";
  return t + "\r\n" + Tr(question);
}

// Kept untranslated; Lines translates it at each use.
constexpr const char* kBack = TrNoop("設定画面に戻りますか？");

bool IsMsb(int32_t type) { return (type >= 0 && type <= 4) || (type >= 8 && type <= 11); }
bool IsInt32LsbPadded(int32_t type) { return type >= 24 && type <= 27; }

}  // namespace

// An empty result means no warning, and Ok then goes on without asking. Type 9 takes the first
// branch, 25 the second, and 18 neither.
std::string AsioFormatWarning(const std::string& side, int32_t type) {
  const std::string ch = Tr(side);
  // MSB types and the padded 32-bit types are not converted at all: those
  // channels would stay silent or play noise. Every other type is written
  // exactly (floats scaled by 1/32768), so it draws no warning.
  if (IsMsb(type))
    return Lines({TrArgs("%1チャネルがMSBシリーズの出力フォーマットになっています。", {ch}),
                  "仕様がよくわからないので対応していません。すいません…。"},
                 kBack);
  if (IsInt32LsbPadded(type))
    return Lines({TrArgs("%1チャネルが未サポートの出力フォーマットになっています。", {ch}),
                  "仕様がよくわからないので対応していません。すいません…。"},
                 kBack);
  return std::string();
}

// Edits stay in driver_, left_, right_ and position_; within this class only Ok and Cancel write
// settings_.
TAsioSetDlgLogic::TAsioSetDlgLogic(TOutASIO& asio, TOutAsioINI& settings)
    : asio_(asio), settings_(settings), saved_(settings) {}

void TAsioSetDlgLogic::Open() {
  okEnabled_ = asio_.IsBridgeLoaded();
  saved_ = settings_;
  driver_ = settings_.DriverIndex;
  // Has to come before the checks below, which need this driver's channel count and buffer sizes.
  Fill();
  left_ = settings_.LeftCh;
  right_ = settings_.RightCh;
  const auto count = static_cast<int32_t>(channelTexts_.size());
  // -1 stands for "not assigned"; Ok refuses to finish while either side has it.
  if (left_ < 0 || left_ >= count) left_ = -1;
  if (right_ < 0 || right_ >= count) right_ = -1;
  const int32_t stored = settings_.LatencyBuffer;
  // With sizes 64 to 1024 and 256 preferred, a stored 2048 starts the bar at 256.
  SetBarPosition(stored < sizes_.min || stored > sizes_.max ? sizes_.preferred : stored);
}

void TAsioSetDlgLogic::Fill() {
  driverNames_.clear();
  report_ = asio_.DriverReport(driver_);  // opens the driver, so the list is fresh
  for (const AsioDriverEntry& e : asio_.DriverList()) driverNames_.push_back(e.name);
  channelTexts_.clear();
  channelTypes_.clear();
  // An index outside the driver list leaves both channel lists empty, so Ok cannot succeed. The
  // two lists are filled in step, and one index serves both.
  if (driver_ >= 0 && driver_ < static_cast<int32_t>(driverNames_.size())) {
    for (const AsioChannelInfo& c : asio_.OutputChannels()) {
      channelTexts_.push_back("ch" + std::to_string(c.channel) + ":" + AsioSampleTypeName(c.type) +
                              " [" + c.name + "]");
      channelTypes_.push_back(c.type);
    }
  }
  sizes_ = asio_.GetBufferSizes(driver_);
}

void TAsioSetDlgLogic::SetBarPosition(int32_t position) {
  // The lower limit is applied last, so it wins if the range is ever empty.
  position_ = std::max(BarMin(), std::min(position, BarMax()));
}

int32_t TAsioSetDlgLogic::LatencyValue() const {
  // The bar's lowest position means the driver's preferred size, not the smallest one.
  if (position_ <= BarMin()) return sizes_.preferred;
  const int32_t g = sizes_.granularity > 0 ? sizes_.granularity : 1;
  // Rounds down to a multiple of the granularity: position 300 with granularity 64 gives 4 * 64 =
  // 256. A granularity of zero or less counts as 1, which also avoids dividing by zero.
  return position_ / g * g;
}

std::string TAsioSetDlgLogic::LatencyLabel() const {
  return TrArgs("レイテンシバッファ %1samples.", {std::to_string(LatencyValue())});
}

void TAsioSetDlgLogic::SelectDriver(int32_t index) {
  driver_ = index;
  Fill();
  const auto count = static_cast<int32_t>(channelTexts_.size());
  // Choices the new driver also has are kept: with two outputs, channel index 1 stays and 5
  // becomes unassigned.
  if (left_ >= count) left_ = -1;
  if (right_ >= count) right_ = -1;
  SetBarPosition(sizes_.preferred);
}

void TAsioSetDlgLogic::OpenControlPanel() {
  asio_.ShowControlPanel(driver_);
  // The panel can change the driver's buffer sizes and formats, so everything is read again.
  Fill();
}

// ask's second argument is true for a question, where a true answer means going back to the
// dialog, and false for a plain notice. Settings are written only after every check has passed, so
// a false return leaves them untouched.
bool TAsioSetDlgLogic::Ok(const Ask& ask) {
  const int32_t value = LatencyValue();
  if (value < sizes_.preferred &&
      ask(Lines({"警告！レイテンシがドライバ推奨値未満に設定されています。",
                 "重すぎて応答無しになって再起動を余儀なくされるかもしれません。"},
                kBack),
          true))
    return false;
  const auto count = static_cast<int32_t>(channelTypes_.size());
  // Guards the two index reads below.
  if (left_ < 0 || right_ < 0 || left_ >= count || right_ >= count) {
    ask(Lines({"左右の出力チャネルが割り当てられていません。"}, "設定画面に戻ります。"), false);
    return false;
  }
  const int32_t lt = channelTypes_[static_cast<size_t>(left_)];
  const int32_t rt = channelTypes_[static_cast<size_t>(right_)];
  if (lt != rt && ask(Lines({"左右チャネルの出力フォーマットが別々になっています。",
                             "対応できなくもないのですが余り意味が無さそうなので非対応です。"},
                            kBack),
                      true))
    return false;
  for (const auto& [side, type] :
       {std::pair<std::string, int32_t>{TrNoop("左"), lt}, {TrNoop("右"), rt}}) {
    const std::string warning = AsioFormatWarning(side, type);
    if (!warning.empty() && ask(warning, true)) return false;
  }
  settings_.DriverIndex = driver_;
  settings_.LeftCh = left_;
  settings_.RightCh = right_;
  // At the lowest position the position itself is stored, not the preferred size that LatencyValue
  // gives for it.
  settings_.LatencyBuffer = position_ <= BarMin() ? BarMin() : value;
  return true;
}

// Restores the copy Open made, which also undoes an Ok since then, as Ok does not renew saved_.
void TAsioSetDlgLogic::Cancel() { settings_ = saved_; }

}  // namespace hibiki
