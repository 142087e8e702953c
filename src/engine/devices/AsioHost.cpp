// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/AsioHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/devices/AudioLibraryLog.h"
#include "engine/devices/JackLibrary.h"

namespace hibiki {
namespace {

// Presents a JACK server's playback clients as devices operated through ASIO-style calls. Listing
// uses a short-lived client, while JackAsioDriver opens its own in Init and keeps it until
// destruction. The working order is Init, CreateBuffers, Start; DisposeBuffers stops playback and
// drops the ports. While active, Process runs on JACK's thread, asks the switch callback for
// blocks of the chosen size and copies them into the server's periods. Once Shutdown has set
// lost_, creating, starting and stopping no longer call the server.
constexpr const char* kClientName = "Hibiki";
constexpr const char* kLibraryName = "JACK";

// A client for one look at the server, closed when it goes out of scope.
struct ProbeClient {
  jack_client_t* client = nullptr;
  ProbeClient() {
    if (LoadJack() == nullptr) return;
    // Installed before the open, because libjack reports a missing server while trying to connect.
    RouteAudioLibraryMessages();
    jack_status_t status{};
    // JackNoStartServer keeps a mere listing from launching a server. With none running the client
    // stays null and the destructor has nothing to close.
    client = Jack().jack_client_open("HibikiList", JackNoStartServer, &status);
  }
  ~ProbeClient() {
    if (client) Jack().jack_client_close(client);
  }
  ProbeClient(const ProbeClient&) = delete;
  ProbeClient& operator=(const ProbeClient&) = delete;
};

// The physical playback ports grouped by client, in the server's order.
std::vector<AsioDriverEntry> PlaybackDevices(jack_client_t* client) {
  std::vector<AsioDriverEntry> list;
  // Playback ports receive data, so JACK counts them as inputs; the physical flag leaves out the
  // ports of ordinary programs. The result is null when nothing matches.
  const char** ports = Jack().jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                             JackPortIsPhysical | JackPortIsInput);
  if (!ports) return list;
  for (const char** p = ports; *p; ++p) {
    const std::string port = *p;
    // JACK names ports as client:port, so "system:playback_1" belongs to "system".
    const std::string owner = port.substr(0, port.find(':'));
    auto it = std::find_if(list.begin(), list.end(), [&](const AsioDriverEntry& e) {
      // Compared in shortened form because the entry stores only the first 512 characters;
      // otherwise each port of a longer-named client would open a new entry.
      return e.name == owner.substr(0, 512);
    });
    if (it == list.end()) {
      list.push_back({owner.substr(0, 512), kLibraryName, {}});
      // push_back may have moved the entries, so the iterator is taken anew.
      it = list.end() - 1;
    }
    it->ports.push_back(port);
  }
  // Frees the array JACK allocated; the names were copied into the entries above.
  Jack().jack_free(ports);
  return list;
}

}  // namespace

std::vector<AsioDriverEntry> ListAsioDrivers() {
  ProbeClient probe;
  if (!probe.client) return {};
  return PlaybackDevices(probe.client);
}

JackAsioDriver::~JackAsioDriver() {
  // Ports are unregistered through the client, so this must precede closing it. The close itself
  // also happens after a lost server, since the client handle still has to be released.
  DisposeBuffers();
  if (client_) Jack().jack_client_close(client_);
}

bool JackAsioDriver::Init(const AsioDriverEntry& entry, AsioServerEvents events) {
  if (LoadJack() == nullptr) return false;
  RouteAudioLibraryMessages();
  jack_status_t status{};
  client_ = Jack().jack_client_open(kClientName, JackNoStartServer, &status);
  if (!client_) return false;
  // The ports are looked up again by name, because the entry may come from an earlier listing; its
  // own port list is not used.
  for (const AsioDriverEntry& e : PlaybackDevices(client_))
    if (e.name == entry.name) ports_ = e.ports;
  // The client stays open on this failure and is closed by the destructor.
  if (ports_.empty()) return false;
  name_ = entry.name;
  rate_ = Jack().jack_get_sample_rate(client_);
  period_ = Jack().jack_get_buffer_size(client_);
  // Stored before the callbacks are registered, since they read it from JACK's threads. The
  // callbacks in turn must be set before Start activates the client.
  events_ = std::move(events);
  Jack().jack_on_shutdown(client_, &Shutdown, this);
  Jack().jack_set_sample_rate_callback(client_, &RateChanged, this);
  Jack().jack_set_process_callback(client_, &Process, this);
  return true;
}

int32_t JackAsioDriver::Version() const {
  int major = 0, minor = 0, micro = 0;
  if (LoadJack() == nullptr) return 0;
  std::sscanf(Jack().jack_get_version_string(), "%d.%d.%d", &major, &minor, &micro);
  // Two decimal digits each for minor and micro: "1.9.22" becomes 10922.
  return major * 10000 + minor * 100 + micro;
}

AsioChannelInfo JackAsioDriver::ChannelInfo(int32_t channel) const {
  AsioChannelInfo c;
  c.channel = channel;
  // An unknown channel keeps type -1 and an empty name. Valid ones are numbered from 1 in the
  // name, so channel 0 of "system" is "system 1".
  if (channel < 0 || channel >= OutputChannels()) return c;
  c.type = ASIOSTFloat32LSB;
  c.name = (name_ + " " + std::to_string(channel + 1)).substr(0, 32);
  return c;
}

// The server runs at one rate, which a client cannot change.
bool JackAsioDriver::CanSampleRate(double rate) const {
  return client_ && !lost_ && rate == rate_.load();
}

int32_t JackAsioDriver::SetSampleRate(double rate) {
  // Nothing is changed on the server: asking for 44100 while it runs at 48000 gives kAseNoClock.
  return CanSampleRate(rate) ? kAseOK : kAseNoClock;
}

AsioBufferSizes JackAsioDriver::BufferSizes() const {
  // The server's period is the device's own size; any whole number of frames
  // is played through the blocks below.
  AsioBufferSizes s;
  if (!client_) return s;
  s.min = 64;
  s.max = 8192;
  // A period of 2048 is offered unchanged, 32 is raised to 64 and 16384 is lowered to 8192.
  s.preferred = std::clamp<int32_t>(static_cast<int32_t>(period_), s.min, s.max);
  s.granularity = 64;
  return s;
}

void JackAsioDriver::Latencies(int32_t& output, int32_t& input) const {
  output = input = client_ ? static_cast<int32_t>(period_) : 0;
}

int32_t JackAsioDriver::CreateBuffers(int32_t left, int32_t right, int32_t size,
                                      AsioBufferSwitch onSwitch) {
  // Stops any earlier playback first, because Process reads the ports, sizes and blocks set below
  // without a lock.
  DisposeBuffers();
  if (!client_ || lost_) return kAseNotPresent;
  if (left < 0 || right < 0 || left >= OutputChannels() || right >= OutputChannels() || size < 1)
    return kAseInvalidParameter;
  out_[0] =
      Jack().jack_port_register(client_, "out_left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
  out_[1] =
      Jack().jack_port_register(client_, "out_right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
  if (!out_[0] || !out_[1]) {
    // Releases the one port that may have been registered.
    DisposeBuffers();
    return kAseNoMemory;
  }
  left_ = left;
  right_ = right;
  size_ = size;
  for (auto& b : block_) b.assign(static_cast<size_t>(size), 0.0f);
  blockUsed_ = size;  // the first period asks for a block
  onSwitch_ = std::move(onSwitch);
  return kAseOK;
}

void JackAsioDriver::DisposeBuffers() {
  Stop();
  for (jack_port_t*& port : out_) {
    if (port && client_ && !lost_) Jack().jack_port_unregister(client_, port);
    port = nullptr;
  }
  // Cleared only after Stop, because Process calls it on the server's thread.
  onSwitch_ = nullptr;
}

int32_t JackAsioDriver::Start() {
  if (!out_[0] || lost_) return kAseInvalidMode;
  if (active_) return kAseOK;
  // Activation precedes the connections below, since JACK connects only ports of active clients.
  // Process may therefore run before they exist.
  if (Jack().jack_activate(client_) != 0) return kAseHWMalfunction;
  active_ = true;
  // Connecting is a courtesy: a device that refuses still plays to whoever
  // connects to our ports.
  Jack().jack_connect(client_, Jack().jack_port_name(out_[0]),
                      ports_[static_cast<size_t>(left_)].c_str());
  Jack().jack_connect(client_, Jack().jack_port_name(out_[1]),
                      ports_[static_cast<size_t>(right_)].c_str());
  return kAseOK;
}

int32_t JackAsioDriver::Stop() {
  if (!active_) return kAseOK;
  active_ = false;
  // Deactivating waits for the process thread; a lost server has none.
  if (!lost_ && Jack().jack_deactivate(client_) != 0) return kAseHWMalfunction;
  return kAseOK;
}

int JackAsioDriver::Process(jack_nframes_t frames, void* self) {
  auto* me = static_cast<JackAsioDriver*>(self);
  if (!me->out_[0] || !me->out_[1]) return 0;
  auto* out0 = static_cast<float*>(Jack().jack_port_get_buffer(me->out_[0], frames));
  auto* out1 = static_cast<float*>(Jack().jack_port_get_buffer(me->out_[1], frames));
  jack_nframes_t done = 0;
  while (done < frames) {
    // Block and period sizes are independent. With blocks of 768 and periods of 512, the first
    // period plays frames 0 to 511; the second plays the remaining 256, has a new block rendered
    // and takes 256 from it. CreateBuffers refuses sizes below 1, so each pass advances.
    if (me->blockUsed_ >= me->size_) {
      if (me->onSwitch_) {
        me->onSwitch_(ASIOSTFloat32LSB, me->size_, me->block_[0].data(), me->block_[1].data());
      } else {
        for (auto& b : me->block_) std::fill(b.begin(), b.end(), 0.0f);
      }
      me->blockUsed_ = 0;
    }
    const auto n = std::min<jack_nframes_t>(
        frames - done, static_cast<jack_nframes_t>(me->size_ - me->blockUsed_));
    std::memcpy(out0 + done, me->block_[0].data() + me->blockUsed_, n * sizeof(float));
    std::memcpy(out1 + done, me->block_[1].data() + me->blockUsed_, n * sizeof(float));
    me->blockUsed_ += static_cast<int32_t>(n);
    done += n;
  }
  return 0;
}

void JackAsioDriver::Shutdown(void* self) {
  auto* me = static_cast<JackAsioDriver*>(self);
  // Set before the event, so that a handler asking ServerLost already gets true.
  me->lost_ = true;
  if (me->events_.lost) me->events_.lost();
}

int JackAsioDriver::RateChanged(jack_nframes_t rate, void* self) {
  auto* me = static_cast<JackAsioDriver*>(self);
  // The server also reports its rate when the callback is set.
  if (static_cast<double>(rate) != me->rate_.load()) {
    // Updated first, so that SampleRate already gives the new rate inside the handler.
    me->rate_ = rate;
    if (me->events_.rateChanged) me->events_.rateChanged(rate);
  }
  return 0;
}

}  // namespace hibiki
