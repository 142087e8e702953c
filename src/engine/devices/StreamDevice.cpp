// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/StreamDevice.h"

#include <algorithm>

#include "engine/devices/PortAudioLibrary.h"

namespace hibiki {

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
  const PaDeviceInfo* info = PortAudio().Pa_GetDeviceInfo(device);
  if (!info || rate == 0 || channels < 1) return paInvalidDevice;
  frameBytes_ = static_cast<uint32_t>(channels * bits / 8);
  buffer_ = &buffer;
  // The device's own buffer stays shorter than a half, so that a half is
  // requested well before it is needed.
  const double halfSeconds = static_cast<double>(buffer.HalfSize()) / frameBytes_ / rate;
  // A half that is late is waited for up to two half periods (the device then
  // runs dry and recovers, which is heard either way); after that the callback
  // plays silence and the half follows when it comes, so nothing is skipped.
  maxWait_ = std::chrono::milliseconds(std::max(200L, static_cast<long>(halfSeconds * 2000)));
  PaStreamParameters out{};
  out.device = device;
  out.channelCount = channels;
  out.sampleFormat = format;
  out.suggestedLatency = std::max(info->defaultLowOutputLatency, std::min(halfSeconds / 2, 0.25));
  PaStream* s = nullptr;
  const PaError err =
      PortAudio().Pa_OpenStream(&s, nullptr, &out, rate, paFramesPerBufferUnspecified,
                                paPrimeOutputBuffersUsingStreamCallback,
                                reinterpret_cast<PaStreamCallback*>(&Callback), this);
  if (err != paNoError) return err;
  stream_ = s;
  PortAudio().Pa_SetStreamFinishedCallback(s, &Finished);
  return paNoError;
}

void PaBufferStream::Finished(void* self) {
  auto* me = static_cast<PaBufferStream*>(self);
  if (!me->stopping_ && me->onLost_) me->onLost_();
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
  if (PortAudio().Pa_IsStreamActive(static_cast<PaStream*>(stream_)) == 1) return paNoError;
  // A stream that ended by itself is stopped before it starts again.
  stopping_ = true;
  if (PortAudio().Pa_IsStreamStopped(static_cast<PaStream*>(stream_)) == 0)
    PortAudio().Pa_AbortStream(static_cast<PaStream*>(stream_));
  stopping_ = false;
  return PortAudio().Pa_StartStream(static_cast<PaStream*>(stream_));
}

int PaBufferStream::Stop() {
  if (!stream_) return paNoError;
  stopping_ = true;
  if (PortAudio().Pa_IsStreamStopped(static_cast<PaStream*>(stream_)) == 1) return paNoError;
  return PortAudio().Pa_AbortStream(static_cast<PaStream*>(stream_));
}

void PaBufferStream::Close() {
  if (!stream_) return;
  // Stop wakes a callback that waits for a half to be written.
  if (buffer_) buffer_->Close();
  stopping_ = true;
  PortAudio().Pa_AbortStream(static_cast<PaStream*>(stream_));
  PortAudio().Pa_CloseStream(static_cast<PaStream*>(stream_));
  stream_ = nullptr;
}

bool PaBufferStream::IsActive() const {
  return stream_ && PortAudio().Pa_IsStreamActive(static_cast<PaStream*>(stream_)) == 1;
}

}  // namespace hibiki
