// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/OutASIO.h"

#include <cstdio>

#include "util/SimpleDialog.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {
// Plays through a JACK driver object with an ASIO-like interface. Start opens the driver, checks
// channels and rate, creates the buffers and sets it running; a failed step closes everything and
// returns its message, while an empty string means success. From then on buffer switches call the
// installed handler under lock_. News from the server's threads is posted to the UI thread, where
// a reset request reopens the driver with the running settings. Stopping the driver waits for a
// buffer switch that itself needs lock_, so the stop calls are made before the lock is taken.
constexpr const char* kCrLf = "\r\n";
}  // namespace

TOutASIO::TOutASIO() : alive_(std::make_shared<bool>(true)) {
  RefreshDriverList();
  if (!bridgeLoaded_)
    SimpleMessage(kMessageCaption, "JACKのクライアントライブラリが見つかりませんでした。");
}

// Clearing the shared flag first turns tasks still queued for the UI thread into no-ops.
TOutASIO::~TOutASIO() {
  *alive_ = false;
  StopAsio();
  CloseDriver();
}

void TOutASIO::RefreshDriverList() {
  bridgeLoaded_ = true;  // the JACK client library is part of the program
  drivers_ = ListAsioDrivers();
}

// Any open driver is stopped and closed first, so ShowControlPanel, DriverReport and
// GetBufferSizes also end a running output.
bool TOutASIO::OpenDriver(int32_t index) {
  if (driver_) {
    StopAsio();
  }
  RWLock::WriteGuard guard(lock_);
  drivers_ = ListAsioDrivers();  // the server running now
  // Emptied before the index is checked, so a failed open leaves no channels or rates of the
  // previous driver behind.
  channels_.clear();
  for (bool& a : accepted_) a = false;
  if (index < 0 || index >= static_cast<int32_t>(drivers_.size())) return false;
  auto driver = std::make_unique<JackAsioDriver>();
  // The server's news arrives on its threads; both are handed to the UI thread.
  AsioServerEvents events;
  events.lost = [this] { DriverMessage(kAsioResetRequest, 0); };
  events.rateChanged = [this, alive = std::weak_ptr<bool>(alive_)](double rate) {
    if (IUiHost* host = ShowMessageHandle())
      host->RunOnUiThread([this, alive, rate] {
        // The lock fails once the object is gone, and the flag is false while its destructor runs;
        // either way the task does nothing.
        if (auto a = alive.lock(); a && *a) SampleRateChanged(rate);
      });
  };
  if (!driver->Init(drivers_[static_cast<size_t>(index)], std::move(events))) return false;
  // Stored only after Init succeeded, so a non-null driver_ has always been initialised.
  driver_ = std::move(driver);
  driverIndex_ = index;
  for (int32_t c = 0; c < driver_->OutputChannels(); ++c)
    channels_.push_back(driver_->ChannelInfo(c));
  // Index i of accepted_ answers for the rate kRates[i]; both rate lookups rely on this pairing.
  for (int i = 0; i < kRateCount; ++i) accepted_[i] = driver_->CanSampleRate(kRates[i]);
  return true;
}

void TOutASIO::CloseDriver() {
  RWLock::WriteGuard guard(lock_);
  driver_.reset();
  driverIndex_ = -1;
}

bool TOutASIO::CreateBuffers(int32_t left, int32_t right, int32_t bufferSize) {
  RWLock::WriteGuard guard(lock_);
  const auto count = static_cast<int32_t>(channels_.size());
  // Marked as having no buffers before the checks, so every failure leaves BufferSwitch ignoring
  // calls.
  bufferType_ = -1;
  bufferSize_ = 0;
  if (!driver_ || left < 0 || right < 0 || left >= count || right >= count || left == right)
    return false;
  // One bufferType_ describes both sides, so the two channels must share a sample type.
  if (channels_[static_cast<size_t>(left)].type != channels_[static_cast<size_t>(right)].type)
    return false;
  const int32_t size = AsioBufferSizeFor(bufferSize, driver_->BufferSizes());
  const int32_t result = driver_->CreateBuffers(
      left, right, size,
      [this](int32_t type, long frames, void* l, void* r) { BufferSwitch(type, frames, l, r); });
  if (result != kAseOK) return false;
  // Filled in only after the driver agreed; HandleUiMessage later reuses these values for a
  // restart.
  bufferType_ = channels_[static_cast<size_t>(left)].type;
  bufferSize_ = size;
  left_ = left;
  right_ = right;
  return true;
}

void TOutASIO::DisposeBuffers() {
  // Stopping waits for a buffer switch in progress, which takes the lock.
  if (driver_) driver_->Stop();
  RWLock::WriteGuard guard(lock_);
  bufferType_ = -1;
  bufferSize_ = 0;
  if (driver_) driver_->DisposeBuffers();
}

// A rate outside kRates counts as refused, whatever the driver could play.
bool TOutASIO::IsRateAccepted(int32_t rate) const {
  RWLock::ReadGuard guard(lock_);
  for (int i = 0; i < kRateCount; ++i)
    if (kRates[i] == rate) return accepted_[i];
  return false;
}

// The order of kRates decides which rate wins; 0 means that none is accepted.
int32_t TOutASIO::FirstAcceptedRate() const {
  RWLock::ReadGuard guard(lock_);
  for (int i = 0; i < kRateCount; ++i)
    if (accepted_[i]) return kRates[i];
  return 0;
}

// The write lock waits for a buffer switch in progress, so a call from another thread returns only
// when the old handler has finished.
void TOutASIO::SetBufferHandler(TAsioBufferHandler handler) {
  RWLock::WriteGuard guard(lock_);
  handler_ = std::move(handler);
}

std::string TOutASIO::Start(uint32_t latencyMs, int32_t rate, int32_t bufferSize,
                            int32_t rightChannel, int32_t leftChannel, int32_t driverIndex) {
  // A zero keeps the value of the last start.
  if (latencyMs != 0) latency_ = latencyMs;
  if (rate != 0) rate_ = rate;
  auto fail = [this](std::string text) {
    StopAsio();
    CloseDriver();
    return text;
  };
  if (!OpenDriver(driverIndex)) return fail("JACKドライバが開始できませんでした。");
  const auto count = static_cast<int32_t>(channels_.size());
  if (leftChannel < 0 || leftChannel >= count)
    return fail(TrArgs("左出力%1は存在しないチャネルです。", {std::to_string(leftChannel)}));
  if (rightChannel < 0 || rightChannel >= count)
    return fail(TrArgs("右出力%1は存在しないチャネルです。", {std::to_string(rightChannel)}));
  if (leftChannel == rightChannel)
    return fail("左出力と右出力が同じチャネルに割り当てられています。");
  if (channels_[static_cast<size_t>(leftChannel)].type !=
      channels_[static_cast<size_t>(rightChannel)].type)
    return fail("左出力チャネルと右出力チャネルのフォーマットが違います。");
  // Tests rate_, not the argument, so a rate kept from before is checked against the newly opened
  // driver too.
  if (!IsRateAccepted(rate_))
    return fail("対応していない周波数でJACKドライバを開始しようとしたため失敗しました。");
  {
    RWLock::WriteGuard guard(lock_);
    if (driver_->SetSampleRate(rate_) != kAseOK)
      return fail("対応していない周波数でJACKドライバを開始したため失敗しました。");
  }
  if (!CreateBuffers(leftChannel, rightChannel, bufferSize)) {
    DisposeBuffers();
    return fail("JACKバッファが作成できませんでした。");
  }
  int32_t result = kAseOK;
  {
    RWLock::WriteGuard guard(lock_);
    result = driver_->Start();
  }
  if (result != kAseOK) {
    DisposeBuffers();
    return fail(
        TrArgs("JACKドライバからエラーを受け取りました。\r\n"
               "JACKドライバを使用中のアプリケーションがあるかもしれません。\r\n\r\n%1",
               {AsioErrorDescription(result)}));
  }
  return std::string();
}

// Ends by closing the driver as well, so IsRunning is false afterwards and another start has to
// open it again.
void TOutASIO::StopAsio() {
  if (!driver_) return;
  driver_->Stop();  // outside the lock: a buffer switch may be waiting for it
  DisposeBuffers();
  CloseDriver();
}

// True as soon as a driver is open, even before its buffers exist.
bool TOutASIO::IsRunning() const {
  RWLock::ReadGuard guard(lock_);
  return driver_ != nullptr;
}

void TOutASIO::BufferSwitch(int32_t type, long frames, void* left, void* right) {
  RWLock::WriteGuard guard(lock_);
  // Without buffers or a handler the switch is dropped and the two channel blocks are left as they
  // came.
  if (bufferType_ < 0 || !handler_) return;
  handler_(type, static_cast<int32_t>(frames), left, right);
}

void TOutASIO::Convert(const int16_t* block, size_t capacity, void* left, void* right,
                       int32_t frames, int32_t sampleType) const {
  RWLock::WriteGuard guard(lock_);
  // A negative count would turn into a huge size_t in the cast below.
  if (frames <= 0) return;
  AsioConvertBlock(block, capacity, left, right, static_cast<size_t>(frames), sampleType);
}

void TOutASIO::ShowControlPanel(int32_t index) {
  if (!OpenDriver(index)) {
    SimpleMessage(kMessageCaption, "JACKドライバが開けませんでした。");
    return;
  }
  SimpleMessage(kMessageCaption, "このドライバにはコントロールパネルがありません。");
  CloseDriver();
}

std::string TOutASIO::DriverReport(int32_t index) {
  if (!OpenDriver(index)) return "JACKドライバが開けませんでした。";
  std::string r;
  auto line = [&r](const std::string& s) { r += s + kCrLf; };
  {
    RWLock::ReadGuard guard(lock_);
    char version[16];
    std::snprintf(version, sizeof version, "%08X", static_cast<unsigned>(driver_->Version()));
    const AsioBufferSizes sizes = driver_->BufferSizes();
    int32_t outLatency = 0;
    int32_t inLatency = 0;
    driver_->Latencies(outLatency, inLatency);
    line("Name:" + drivers_[static_cast<size_t>(index)].name);
    line(std::string("DriverVersion:$") + version);
    line("OutputChannels:" + std::to_string(channels_.size()));
    line("BufferSize(min):" + std::to_string(sizes.min));
    line("BufferSize(max):" + std::to_string(sizes.max));
    line("BufferSize(pref):" + std::to_string(sizes.preferred));
    line("BufferSize(gran):" + std::to_string(sizes.granularity));
    line("Latency(Output):" + std::to_string(outLatency));
    line("Latency(Input):" + std::to_string(inLatency));
    line("");
    for (int i = 0; i < kRateCount; ++i)
      line(accepted_[i] ? "○ " + std::to_string(kRates[i]) + "Hz supported."
                        : "× " + std::to_string(kRates[i]) + "Hz not supported.");
    line("");
    for (const AsioChannelInfo& c : channels_) {
      const char* mark = "× ";
      // The three integer formats get the circle, the two float formats the triangle, and every
      // other type keeps the cross.
      if (c.type == ASIOSTInt16LSB || c.type == ASIOSTInt24LSB || c.type == ASIOSTInt32LSB)
        mark = "○ ";
      else if (c.type == ASIOSTFloat32LSB || c.type == ASIOSTFloat64LSB)
        mark = "△ ";
      line(std::string(mark) + "ch" + std::to_string(c.channel) + ":" + AsioSampleTypeName(c.type) +
           " [" + c.name + "]");
    }
  }
  CloseDriver();
  return r;
}

AsioBufferSizes TOutASIO::GetBufferSizes(int32_t index) {
  AsioBufferSizes s;  // without a driver: all 0, granularity 1
  if (!OpenDriver(index)) return s;
  {
    RWLock::ReadGuard guard(lock_);
    s = AsioReportedBufferSizes(driver_->BufferSizes());
  }
  CloseDriver();
  return s;
}

long TOutASIO::DriverMessage(int32_t selector, int32_t value) {
  const AsioMessageAnswer a = AsioAnswerMessage(selector, value);
  // Codes for HandleUiMessage: 0 reopens, 3 reports changed latencies, and -1 posts nothing.
  const int param = a.action == AsioHostAction::Reopen             ? 0
                    : a.action == AsioHostAction::LatenciesChanged ? 3
                                                                   : -1;
  if (param >= 0) {
    if (IUiHost* host = ShowMessageHandle()) {
      std::weak_ptr<bool> alive = alive_;
      host->RunOnUiThread([this, alive, param] {
        if (auto a2 = alive.lock(); a2 && *a2) HandleUiMessage(param);
      });
    }
  }
  // The answer goes back at once; the posted task is not waited for.
  return a.answer;
}

void TOutASIO::HandleUiMessage(int param) {
  if (param != 0) return;  // latencies changed: nothing to do
  // Reset request: reopen the current driver with the running settings.
  if (!IsRunning()) return;
  // Copied first, because StopAsio resets driverIndex_ to -1 and bufferSize_ to 0.
  const int32_t index = driverIndex_;
  const int32_t left = left_;
  const int32_t right = right_;
  const int32_t size = bufferSize_;
  StopAsio();
  // Start takes the right channel before the left.
  const std::string error = Start(latency_, rate_, size, right, left, index);
  if (error.empty()) return;
  SimpleMessage(kMessageCaption, "JACKError:" + Tr(error));
  // The device is gone for good (a server that went away, say): the output
  // engine plays on without it.
  if (lostHandler_) lostHandler_();
}

void TOutASIO::SetLostHandler(std::function<void()> handler) { lostHandler_ = std::move(handler); }

// Only tells the user and leaves rate_ alone; the cast drops the fraction, so 44100.7 is shown as
// 44100.
void TOutASIO::SampleRateChanged(double rate) {
  SimpleMessage(kMessageCaption,
                "周波数が変更されました。" + std::to_string(static_cast<long>(rate)) + "Hz.");
}

}  // namespace hibiki
