// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/DDSD.h"

#include <cstdio>
#include <fstream>

#include "engine/devices/PaHost.h"
#include "engine/devices/PortAudioLibrary.h"
#include "engine/devices/StreamDevice.h"
#include "util/ProgramFolders.h"

namespace hibiki {
namespace {
// The counter of debug messages of this run (one per run, as the file is).
std::atomic<int> gDebugCounter{0};
// Held across the number step and the append, because the notification threads, the device's
// thread and ordinary callers all write here; lines stay whole and their numbers rise in file
// order.
std::mutex gDebugFileMutex;
}  // namespace

// ---- TDDSD ----

TDDSD::TDDSD() = default;

TDDSD::~TDDSD() {
  // Each channel's destructor stops the wave still attached to it, so the channels go while the
  // PortAudio session is still open.
  channels_.clear();
  session_.reset();
}

void TDDSD::ResetDebugRun() { gDebugCounter = 0; }

void TDDSD::WriteDebugLine(const std::string& text) const {
  std::lock_guard<std::mutex> lock(gDebugFileMutex);
  const int n = ++gDebugCounter;
  const std::string folder = debugFolder_.empty() ? StateFolder() : debugFolder_;
  if (folder.empty()) return;
  // Message 1 truncates the old file and later ones append. The file is reopened for each message,
  // so a line has left the program by the time the call returns.
  std::ofstream out(folder + kDDSDDebugFileName,
                    std::ios::binary | (n == 1 ? std::ios::trunc : std::ios::app));
  char head[32];
  // The number is padded to five digits: message 7 starts with "debug#00007 ... ".
  std::snprintf(head, sizeof head, "debug#%.5d ... ", n);
  out << head << text << '\n';
}

// Writing comes before throwing, so the line is in the file even when EDDSD unwinds the caller.
void TDDSD::Debug(const std::string& text) const {
  if (Has(TDDSDDebugOption::DebugMessage)) WriteDebugLine(text);
  if (Has(TDDSDDebugOption::ExceptOnError)) throw EDDSD(text);
}

void TDDSD::Trace(const std::string& text) const {
  if (Has(TDDSDDebugOption::DebugMessage)) WriteDebugLine(text);
}

bool TDDSD::Check(int result, const std::string& what) const {
  if (result == 0) return true;
  char code[48];
  // The code is printed as its unsigned bit pattern, so -9999 reads ffffd8f1.
  std::snprintf(code, sizeof code, "(Error Code(%x))", static_cast<unsigned>(result));
  // Set before Debug, which may throw and would otherwise leave the component running.
  if (Has(TDDSDDebugOption::HaltOnError)) halted_ = true;
  Debug(what + code);
  return false;
}

void TDDSD::Lost(const std::string& what) const {
  // Unlike Check, this halts whatever DebugOption says.
  halted_ = true;
  if (Has(TDDSDDebugOption::DebugMessage)) WriteDebugLine(what);
}

bool TDDSD::Initialize() {
  // The channels are built before the device is looked for, so GetChannel finds them even when
  // this returns false; their SetWave then does nothing.
  channels_.clear();
  for (uint32_t i = 0; i < ChannelCount; ++i)
    channels_.push_back(std::make_unique<TDDSDChannel>(*this));
  initialized_ = false;
  halted_ = false;
  outputMissing_ = false;
  // The chosen output, else the default device of the streaming host API; none
  // means no sound output, which is not an error of the component.
  auto session = std::make_unique<PaSession>();
  if (!session->Ok()) return false;
  const TStreamOutputChoice choice = ChooseStreamOutput(PaStreamOutputs(), OutputName);
  if (choice.Device == paNoDevice) return false;
  outputMissing_ = choice.FellBack;
  // The session is kept only once a device has been chosen; on the returns above, the local one is
  // destroyed.
  session_ = std::move(session);
  device_ = choice.Device;
  initialized_ = true;
  return true;
}

// Opens nothing: it asks PortAudio whether the format would play and passes the answer to Check,
// so a refusal can halt the component.
void TDDSD::SetPrimaryFormat(int32_t rate, int bits, bool stereo) {
  if (!initialized_) return;
  PaStreamParameters p{};
  p.device = device_;
  p.channelCount = stereo ? 2 : 1;
  p.sampleFormat = bits == 8 ? paUInt8 : bits == 24 ? paInt24 : bits == 32 ? paInt32 : paInt16;
  p.suggestedLatency = 0;
  const PaError err =
      rate > 0 ? PortAudio().Pa_IsFormatSupported(nullptr, &p, rate) : paInvalidSampleRate;
  Check(err == paFormatIsSupported ? 0 : err,
        "プライマリ・バッファのフォーマットの設定に失敗しました");
}

TDDSDChannel* TDDSD::GetChannel(uint32_t index) { return ChannelAt(index); }

TDDSDChannel* TDDSD::ChannelAt(uint32_t index) const {
  // The bound is the number of channels built, so before Initialize every index is reported as
  // invalid.
  if (index < channels_.size()) return channels_[index].get();
  char text[160];
  std::snprintf(text, sizeof text, "チャンネル番号%dは無効です、%d～%dの範囲で指定してください",
                static_cast<int>(index), 0, static_cast<int>(ChannelCount) - 1);
  if (Has(TDDSDDebugOption::HaltOnError)) halted_ = true;
  Debug(text);
  return nullptr;
}

void TDDSD::SetWave(uint32_t channel, TDDSDWaveData* wave) {
  if (TDDSDChannel* c = GetChannel(channel)) c->SetWave(wave);
}

void TDDSD::Play(uint32_t channel) {
  if (TDDSDChannel* c = GetChannel(channel)) c->Play();
}

void TDDSD::Stop(uint32_t channel) {
  if (TDDSDChannel* c = GetChannel(channel)) c->Stop();
}

uint32_t TDDSD::IsPlaying(uint32_t channel) const {
  const TDDSDChannel* c = ChannelAt(channel);
  return c ? c->IsPlaying() : 0;
}

// ---- TDDSDChannel ----

TDDSDChannel::~TDDSDChannel() {
  // Only a wave that still points back here is stopped; attaching it to another channel has moved
  // that pointer.
  if (wave_ && wave_->channel_ == this) {
    wave_->StopPlaying();
    wave_->channel_ = nullptr;
  }
}

void TDDSDChannel::SetWave(TDDSDWaveData* wave) {
  if (!component_.Initialized()) return;
  if (wave_ != nullptr) {
    // Attaching the same wave again leaves its playback undisturbed.
    if (wave_ == wave) return;
    // The wave owns its buffer: stop it and drop the reference.
    wave_->StopPlaying();
    if (wave_->channel_ == this) wave_->channel_ = nullptr;
  }
  wave_ = wave;
  streaming_ = wave != nullptr;
  rate_ = wave ? wave->Rate() : 0;
  if (wave) wave->channel_ = this;
}

void TDDSDChannel::Play() {
  // A halted component starts nothing, while Stop still reaches the wave.
  if (wave_ && !component_.Halted()) wave_->StartPlaying();
}

void TDDSDChannel::Stop() {
  if (wave_) wave_->StopPlaying();
}

uint32_t TDDSDChannel::IsPlaying() const {
  return wave_ && wave_->Playing() ? kDDSDStatusPlaying : 0;
}

// ---- TDDSDWaveData ----

TDDSDWaveData::TDDSDWaveData(TDDSD& component, uint32_t sizeBytes, bool stereo, int bits,
                             int32_t rate)
    : component_(component), sizeBytes_(sizeBytes), rate_(rate) {
  // Leaves buffer_ and stream_ null and starts no thread; the other methods test for that.
  if (!component.Initialized() || component.Halted()) return;
  const int channels = stereo ? 2 : 1;
  // Bytes of one frame, with at least one byte per sample: 16-bit stereo gives 2 * 16 / 8 = 4,
  // 8-bit mono gives 1.
  const uint32_t frameBytes = static_cast<uint32_t>(channels * std::max(bits, 8) / 8);
  auto buffer = std::make_unique<StreamBuffer>(sizeBytes, frameBytes);
  auto stream = std::make_unique<PaBufferStream>();
  // An empty buffer or a rate of 0 or less never reaches the device; it becomes an error code and
  // fails through Check like a refused open.
  const int err =
      buffer->Size() == 0 || rate <= 0
          ? static_cast<int>(paBufferTooSmall)
          : stream->Open(component.Device(), static_cast<uint32_t>(rate), channels, bits, *buffer);
  if (!component.Check(err, "サウンドバッファの作成に失敗しました")) return;
  // The size the buffer really has replaces the one asked for, so HalfSize matches it.
  sizeBytes_ = buffer->Size();
  buffer_ = std::move(buffer);
  stream_ = std::move(stream);
  stream_->SetOnLost([this] {
    component_.Lost("PortAudioのストリームの再生が止まりました");
    // The handler is copied and called with handlerMutex_ released, so it may itself call
    // SetLostHandler.
    std::function<void()> handler;
    {
      std::lock_guard<std::mutex> lock(handlerMutex_);
      handler = lostHandler_;
    }
    if (handler) handler();
  });
  // Started last, because NotifyLoop uses buffer_ without testing it.
  notifyThread_ = std::thread([this] { NotifyLoop(); });
}

TDDSDWaveData::~TDDSDWaveData() {
  terminated_ = true;
  if (buffer_) buffer_->Close();
  // The loop reads buffer_ and calls back into the owner, so it must have ended before anything
  // below is released.
  if (notifyThread_.joinable()) notifyThread_.join();
  if (channel_) {
    // The channel plays this buffer: leave it empty.
    TDDSDChannel* c = channel_;
    // SetWave stops the stream and clears channel_, so it has to run while stream_ and buffer_
    // still exist.
    c->SetWave(nullptr);
  }
  // The stream was opened on the buffer and goes first.
  stream_.reset();
  buffer_.reset();
}

void TDDSDWaveData::SetHandler(TDDSDNotifyHandler handler) {
  // Once this returns, the old handler runs no more: whatever it reaches may go.
  // (From inside the handler itself the call in progress is the caller's own.)
  std::unique_lock<std::mutex> call(callMutex_, std::defer_lock);
  // On the notification thread callMutex_ is already held by NotifyLoop, and a std::mutex cannot
  // be locked twice by one thread.
  if (std::this_thread::get_id() != notifyThread_.get_id()) call.lock();
  std::lock_guard<std::mutex> lock(handlerMutex_);
  handler_ = std::move(handler);
}

void TDDSDWaveData::SetLostHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(handlerMutex_);
  lostHandler_ = std::move(handler);
}

void TDDSDWaveData::Write(uint32_t offset, const void* source, uint32_t length) {
  if (!component_.Initialized() || !buffer_) return;
  const bool ok = buffer_->Write(offset, static_cast<const uint8_t*>(source), length);
  component_.Check(ok ? 0 : static_cast<int>(paBadBufferPtr),
                   "PortAudioのストリームのロックに失敗しました");
}

bool TDDSDWaveData::StartPlaying() {
  if (!buffer_ || !stream_) return false;
  buffer_->Play();
  return component_.Check(stream_->Start(), "PortAudioのストリームの再生に失敗しました");
}

void TDDSDWaveData::StopPlaying() {
  if (!buffer_ || !stream_) return;
  buffer_->Stop();
  component_.Check(stream_->Stop(), "PortAudioのストリームの停止に失敗しました");
}

// Tells the buffer's state, without asking the stream.
bool TDDSDWaveData::Playing() const { return buffer_ && buffer_->IsPlaying(); }

void TDDSDWaveData::NotifyLoop() {
  StreamNotifyLogic logic;
  std::string trace;
  while (!terminated_) {
    StreamEvent event{};
    // The timeout lets the loop look at terminated_ again when no event comes.
    if (!buffer_->WaitEvent(event, std::chrono::milliseconds(100))) continue;
    uint32_t play = 0;
    uint32_t write = 0;
    buffer_->Cursors(play, write);
    // The logic object lives as long as the loop and so can carry state between events; an event
    // without a request is still traced.
    const auto request = logic.OnEvent(event, buffer_->Size(), play, write, trace);
    component_.Trace(trace);
    if (!request) continue;
    std::lock_guard<std::mutex> call(callMutex_);
    // Calling a copy with handlerMutex_ free lets the handler replace itself through SetHandler
    // without destroying the function that is running.
    TDDSDNotifyHandler handler;
    {
      std::lock_guard<std::mutex> lock(handlerMutex_);
      handler = handler_;
    }
    if (handler) {
      handler(request->offset, request->length);
      component_.Trace("バッファ更新イベント送信");
    }
  }
}

}  // namespace hibiki
