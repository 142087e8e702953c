/*
 * Logs the results of device calls and plays a StreamBuffer through PortAudio. Check turns an
 * error code into a text, which Send appends to a numbered log and may raise as an exception,
 * while PaBufferStream opens a stream whose callback pulls PCM from the buffer on the audio
 * thread. Open must succeed before Start, and its buffer must outlive the stream, since just a
 * pointer is kept.
 */
#include "engine/StreamDevice.h"

#include <portaudio.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace hibiki {
namespace {
// Messages of this run: the counter of the debug file (module-level, one per run).
std::atomic<int> gDebugCounter{0};
// Guards counter and file together, so that messages from several sinks are written in the order
// of their numbers.
std::mutex gDebugFileMutex;

// The folder of the running executable, with a trailing separator.
std::string ExecutableFolderOfProcess() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  return exe.parent_path().string() + "/";
}
}  // namespace

void DdsdDebugSink::ResetRun() { gDebugCounter = 0; }

void DdsdDebugSink::Send(const std::string& text) {
  if (options_ & dsoDebugMessage) {
    std::lock_guard<std::mutex> lock(gDebugFileMutex);
    const int n = ++gDebugCounter;
    const std::string folder = folder_.empty() ? ExecutableFolderOfProcess() : folder_;
    // Message 1 truncates the file and later ones append. The stream closes with this block, so
    // the text is written before the exception below is raised.
    std::ofstream out(folder + kDdsdDebugFileName,
                      n == 1 ? std::ios::binary | std::ios::trunc : std::ios::binary | std::ios::app);
    char head[32];
    std::snprintf(head, sizeof head, "debug#%.5d ... ", n);
    out << head << text << '\n';
  }
  if (options_ & dsoExceptOnError) throw EDDSD(text);
}

bool DdsdDebugSink::Check(int result, const std::string& what) {
  if (result == 0) return true;
  char code[48];
  std::snprintf(code, sizeof code, "(Error Code(%x))", static_cast<unsigned>(result));
  // Comes before Send, which may throw and would then leave halted_ unset.
  HaltIfAsked();
  Send(what + code);
  return false;
}

PaBufferStream::~PaBufferStream() { Close(); }

int PaBufferStream::Open(int device, uint32_t rate, int channels, int bits, StreamBuffer& buffer) {
  Close();
  PaSampleFormat format = paInt16;
  switch (bits) {
    case 8: format = paUInt8; break;
    case 16: format = paInt16; break;
    case 24: format = paInt24; break;
    case 32: format = paInt32; break;
    default: return paSampleFormatNotSupported;
  }
  const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
  if (!info || rate == 0 || channels < 1) return paInvalidDevice;
  frameBytes_ = static_cast<uint32_t>(channels * bits / 8);
  buffer_ = &buffer;
  // The device's own buffer stays shorter than a half, so that a half is
  // requested well before it is needed.
  const double halfSeconds = static_cast<double>(buffer.HalfSize()) / frameBytes_ / rate;
  // Adding 1 keeps the wait above zero: a half of 8192 bytes at 4 bytes a frame and 44100 Hz lasts
  // 46.4 ms and gives 47.
  maxWait_ = std::chrono::milliseconds(static_cast<long>(halfSeconds * 1000) + 1);
  PaStreamParameters out{};
  out.device = device;
  out.channelCount = channels;
  out.sampleFormat = format;
  // Asks for half the length of a half, at most 0.25 s, but not less than the device's own low
  // latency.
  out.suggestedLatency = std::max(info->defaultLowOutputLatency, std::min(halfSeconds / 2, 0.25));
  PaStream* s = nullptr;
  const PaError err = Pa_OpenStream(&s, nullptr, &out, rate, paFramesPerBufferUnspecified,
                                    paNoFlag, reinterpret_cast<PaStreamCallback*>(&Callback), this);
  if (err != paNoError) return err;
  stream_ = s;
  return paNoError;
}

int PaBufferStream::Callback(const void*, void* output, unsigned long frames, const void*,
                             unsigned long, void* self) {
  auto* me = static_cast<PaBufferStream*>(self);
  me->buffer_->Read(static_cast<uint8_t*>(output), static_cast<uint32_t>(frames) * me->frameBytes_,
                    me->maxWait_);
  return paContinue;
}

int PaBufferStream::Start() {
  if (!stream_) return paBadStreamPtr;
  // PortAudio returns an error when a running stream is started, so a repeated Start is answered
  // here as success.
  if (Pa_IsStreamActive(static_cast<PaStream*>(stream_)) == 1) return paNoError;
  return Pa_StartStream(static_cast<PaStream*>(stream_));
}

int PaBufferStream::Stop() {
  if (!stream_) return paNoError;
  if (Pa_IsStreamStopped(static_cast<PaStream*>(stream_)) == 1) return paNoError;
  return Pa_StopStream(static_cast<PaStream*>(stream_));
}

void PaBufferStream::Close() {
  if (!stream_) return;
  // Stop wakes a callback that waits for a half to be written.
  if (buffer_) buffer_->Close();
  Pa_AbortStream(static_cast<PaStream*>(stream_));
  Pa_CloseStream(static_cast<PaStream*>(stream_));
  // Makes a second Close do nothing, as both Open and the destructor call it.
  stream_ = nullptr;
}

bool PaBufferStream::IsActive() const {
  return stream_ && Pa_IsStreamActive(static_cast<PaStream*>(stream_)) == 1;
}

}  // namespace hibiki
