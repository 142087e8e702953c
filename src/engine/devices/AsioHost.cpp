#include "engine/devices/AsioHost.h"

#include <portaudio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hibiki {

std::vector<AsioDriverEntry> ListAsioDrivers() {
  std::vector<AsioDriverEntry> list;
  const PaHostApiIndex api = Pa_HostApiTypeIdToHostApiIndex(paJACK);
  if (api < 0) return list;
  const PaHostApiInfo* hostInfo = Pa_GetHostApiInfo(api);
  if (!hostInfo) return list;
  for (int i = 0; i < hostInfo->deviceCount; ++i) {
    const PaDeviceIndex dev = Pa_HostApiDeviceIndexToDeviceIndex(api, i);
    const PaDeviceInfo* info = Pa_GetDeviceInfo(dev);
    if (!info || info->maxOutputChannels < 1) continue;
    AsioDriverEntry e;
    e.device = dev;
    e.name = std::string(info->name).substr(0, 512);
    e.library = std::string(hostInfo->name).substr(0, 512);
    list.push_back(std::move(e));
  }
  return list;
}

int32_t AsioCodeForPaError(int paError) {
  switch (paError) {
    case paNoError: return kAseOK;
    case paDeviceUnavailable:
    case paInvalidDevice: return kAseNotPresent;
    case paInvalidSampleRate: return kAseNoClock;
    case paInsufficientMemory: return kAseNoMemory;
    case paInvalidChannelCount:
    case paBadIODeviceCombination:
    case paInvalidFlag: return kAseInvalidParameter;
    case paStreamIsNotStopped:
    case paStreamIsStopped: return kAseInvalidMode;
    default: return kAseHWMalfunction;
  }
}

PaAsioDriver::~PaAsioDriver() { DisposeBuffers(); }

bool PaAsioDriver::Init(const AsioDriverEntry& entry) {
  const PaDeviceInfo* info = Pa_GetDeviceInfo(entry.device);
  if (!info || info->maxOutputChannels < 1) return false;
  const PaHostApiInfo* host = Pa_GetHostApiInfo(info->hostApi);
  if (!host || host->type != paJACK) return false;
  device_ = entry.device;
  outputs_ = info->maxOutputChannels;
  name_ = info->name;
  rate_ = info->defaultSampleRate;
  return true;
}

int32_t PaAsioDriver::Version() const { return static_cast<int32_t>(Pa_GetVersion()); }

AsioChannelInfo PaAsioDriver::ChannelInfo(int32_t channel) const {
  AsioChannelInfo c;
  c.channel = channel;
  if (channel < 0 || channel >= outputs_) return c;
  c.type = ASIOSTFloat32LSB;
  c.name = (name_ + " " + std::to_string(channel + 1)).substr(0, 32);
  return c;
}

bool PaAsioDriver::CanSampleRate(double rate) const {
  if (device_ < 0) return false;
  PaStreamParameters p{};
  p.device = device_;
  p.channelCount = std::min<int32_t>(outputs_, 2);
  p.sampleFormat = paFloat32 | paNonInterleaved;
  p.suggestedLatency = 0;
  return Pa_IsFormatSupported(nullptr, &p, rate) == paFormatIsSupported;
}

int32_t PaAsioDriver::SetSampleRate(double rate) {
  if (!CanSampleRate(rate)) return kAseNoClock;
  rate_ = rate;
  return kAseOK;
}

AsioBufferSizes PaAsioDriver::BufferSizes() const {
  // The server's own period is what the device reports as its low latency;
  // PortAudio adapts any whole number of frames to it.
  AsioBufferSizes s;
  const PaDeviceInfo* info = device_ >= 0 ? Pa_GetDeviceInfo(device_) : nullptr;
  if (!info) return s;
  const long period = std::lround(info->defaultLowOutputLatency * info->defaultSampleRate);
  s.min = 64;
  s.max = 8192;
  s.preferred = static_cast<int32_t>(std::clamp<long>(period, s.min, s.max));
  s.granularity = 64;
  return s;
}

void PaAsioDriver::Latencies(int32_t& output, int32_t& input) const {
  output = input = 0;
  const PaDeviceInfo* info = device_ >= 0 ? Pa_GetDeviceInfo(device_) : nullptr;
  if (!info) return;
  output = static_cast<int32_t>(std::lround(info->defaultLowOutputLatency * info->defaultSampleRate));
  input = static_cast<int32_t>(std::lround(info->defaultLowInputLatency * info->defaultSampleRate));
}

int32_t PaAsioDriver::CreateBuffers(int32_t left, int32_t right, int32_t size,
                                    AsioBufferSwitch onSwitch) {
  DisposeBuffers();
  if (device_ < 0 || left < 0 || right < 0 || left >= outputs_ || right >= outputs_ || size < 1)
    return kAseInvalidParameter;
  left_ = left;
  right_ = right;
  streamChannels_ = std::max(left, right) + 1;
  onSwitch_ = std::move(onSwitch);
  const PaDeviceInfo* info = Pa_GetDeviceInfo(device_);
  PaStreamParameters p{};
  p.device = device_;
  p.channelCount = streamChannels_;
  p.sampleFormat = paFloat32 | paNonInterleaved;
  p.suggestedLatency = info ? info->defaultLowOutputLatency : 0;
  PaStream* s = nullptr;
  const PaError err = Pa_OpenStream(&s, nullptr, &p, rate_, static_cast<unsigned long>(size),
                                    paClipOff | paDitherOff,
                                    reinterpret_cast<PaStreamCallback*>(&Callback), this);
  if (err != paNoError) return AsioCodeForPaError(err);
  stream_ = s;
  return kAseOK;
}

int PaAsioDriver::Callback(const void*, void* output, unsigned long frames, const void*,
                           unsigned long, void* self) {
  auto* me = static_cast<PaAsioDriver*>(self);
  auto** channels = static_cast<float**>(output);
  for (int32_t c = 0; c < me->streamChannels_; ++c)
    if (c != me->left_ && c != me->right_) std::memset(channels[c], 0, frames * sizeof(float));
  if (me->onSwitch_)
    me->onSwitch_(ASIOSTFloat32LSB, static_cast<long>(frames), channels[me->left_],
                  channels[me->right_]);
  return paContinue;
}

void PaAsioDriver::DisposeBuffers() {
  if (!stream_) return;
  Pa_AbortStream(static_cast<PaStream*>(stream_));
  Pa_CloseStream(static_cast<PaStream*>(stream_));
  stream_ = nullptr;
}

int32_t PaAsioDriver::Start() {
  if (!stream_) return kAseInvalidMode;
  return AsioCodeForPaError(Pa_StartStream(static_cast<PaStream*>(stream_)));
}

int32_t PaAsioDriver::Stop() {
  if (!stream_) return kAseOK;
  if (Pa_IsStreamStopped(static_cast<PaStream*>(stream_)) == 1) return kAseOK;
  return AsioCodeForPaError(Pa_AbortStream(static_cast<PaStream*>(stream_)));
}

bool PaAsioDriver::Running() const {
  return stream_ && Pa_IsStreamActive(static_cast<PaStream*>(stream_)) == 1;
}

}  // namespace hibiki
