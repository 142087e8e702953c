// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/PaHost.h"

#include <cstdlib>
#include <mutex>

#include "engine/devices/AudioLibraryLog.h"
#include "engine/devices/PortAudioLibrary.h"
#include "engine/devices/StreamName.h"

namespace hibiki {
namespace {
// Pa_Initialize/Pa_Terminate keep their own count but are not thread-safe.
std::mutex& SessionMutex() {
  static std::mutex m;
  return m;
}

// The name the sound server shows for our stream instead of "ALSA Playback": the
// ALSA plug-ins of PulseAudio and PipeWire take it from these variables (a value
// the user set is kept).
void NameStreamForSoundServer() {
  ::setenv("PULSE_PROP_application.name", "Hibiki", 0);
  ::setenv("PULSE_PROP_application.icon_name", "hibiki", 0);
  ::setenv("PULSE_PROP_media.role", "music", 0);
  ::setenv(kStreamPropertiesVariable, StreamProperties(kStreamDefaultMediaName).c_str(), 0);
}

}  // namespace

void NameStreamMedia(const std::string& mediaName) {
  std::lock_guard<std::mutex> lock(SessionMutex());
  // Replacing the value of a variable that exists swaps one pointer of the
  // environment; the old text stays where it was for a reader that holds it.
  if (IsOwnStreamProperties(::getenv(kStreamPropertiesVariable)))
    ::setenv(kStreamPropertiesVariable, StreamProperties(mediaName).c_str(), 1);
}

PaSession::PaSession() {
  // Without the library there is no streaming output, as without a sound card.
  if (LoadPortAudio() == nullptr) {
    error_ = paNotInitialized;
    return;
  }
  RouteAudioLibraryMessages();
  std::lock_guard<std::mutex> lock(SessionMutex());
  NameStreamForSoundServer();
  // The name our ports carry in the JACK graph ("Hibiki:out_0", …).
  PortAudio().PaJack_SetClientName("Hibiki");
  error_ = PortAudio().Pa_Initialize();
}

PaSession::~PaSession() {
  std::lock_guard<std::mutex> lock(SessionMutex());
  if (error_ == paNoError) PortAudio().Pa_Terminate();
}

std::string PaErrorText(int error) {
  if (LoadPortAudio() == nullptr) return "PortAudio cannot be loaded: " + PortAudioLibraryError();
  const char* t = PortAudio().Pa_GetErrorText(static_cast<PaError>(error));
  return t ? std::string(t) : std::string();
}

int PaDefaultOutputOf(int hostApiType) {
  const PaHostApiIndex api =
      PortAudio().Pa_HostApiTypeIdToHostApiIndex(static_cast<PaHostApiTypeId>(hostApiType));
  if (api < 0) return paNoDevice;
  const PaHostApiInfo* info = PortAudio().Pa_GetHostApiInfo(api);
  if (!info) return paNoDevice;
  const PaDeviceIndex dev = info->defaultOutputDevice;
  if (dev == paNoDevice) return paNoDevice;
  const PaDeviceInfo* d = PortAudio().Pa_GetDeviceInfo(dev);
  if (!d || d->maxOutputChannels < 1) return paNoDevice;
  return dev;
}

int PaDefaultHostApiType() {
  const PaHostApiIndex api = PortAudio().Pa_GetDefaultHostApi();
  if (api < 0) return -1;
  const PaHostApiInfo* info = PortAudio().Pa_GetHostApiInfo(api);
  return info ? static_cast<int>(info->type) : -1;
}

std::vector<TStreamOutput> PaStreamOutputs() {
  std::vector<TStreamOutput> outputs;
  const int fallback = PaDefaultOutputOf(paALSA);
  const PaDeviceIndex count = PortAudio().Pa_GetDeviceCount();
  for (PaDeviceIndex i = 0; i < count; ++i) {
    const PaDeviceInfo* d = PortAudio().Pa_GetDeviceInfo(i);
    const PaHostApiInfo* api = d ? PortAudio().Pa_GetHostApiInfo(d->hostApi) : nullptr;
    if (!api || d->maxOutputChannels < 1 || api->type == paJACK) continue;
    TStreamOutput o;
    o.Name = std::string(api->name ? api->name : "?") + ": " + (d->name ? d->name : "?");
    o.Device = i;
    o.Default = i == fallback;
    if (o.Default)
      outputs.insert(outputs.begin(), o);
    else
      outputs.push_back(o);
  }
  return outputs;
}

}  // namespace hibiki
