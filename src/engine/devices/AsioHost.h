// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The professional output's "driver": a JACK server's playback device seen
// through the operations of the ASIO driver interface that the output uses
// (channels, sample rates, buffer sizes, buffers, start and stop). JACK's ports
// carry 32-bit float, Float32LSB in ASIO's numbering.
//
// The driver is a JACK client of its own (libjack), so that the server's going
// away and its rate changes reach the output as they happen; a client whose
// server has gone is closed without waiting for it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <jack/jack.h>
#include <string>
#include <vector>

#include "engine/devices/AsioFormats.h"

namespace hibiki {

// One usable driver: a client of the server with physical playback ports
// ("system" on most machines).
struct AsioDriverEntry {
  std::string name;                // the client's name, at most 512 characters
  std::string library;             // what plays it
  std::vector<std::string> ports;  // its playback ports, in the server's order
};

// The drivers of the JACK server this process reaches; empty without a server.
std::vector<AsioDriverEntry> ListAsioDrivers();

struct AsioChannelInfo {
  int32_t channel = 0;
  int32_t type = -1;
  std::string name;  // at most 32 characters
};

// The buffer switch: frames frames for the left and right channel buffers.
using AsioBufferSwitch = std::function<void(int32_t type, long frames, void* left, void* right)>;

// What the server tells while the driver is open; called on JACK's threads.
struct AsioServerEvents {
  std::function<void()> lost;  // the server went away
  std::function<void(double rate)> rateChanged;
};

class JackAsioDriver {
 public:
  JackAsioDriver() = default;
  ~JackAsioDriver();
  JackAsioDriver(const JackAsioDriver&) = delete;
  JackAsioDriver& operator=(const JackAsioDriver&) = delete;

  // init: false when there is no server or the device is gone or has no output.
  bool Init(const AsioDriverEntry& entry, AsioServerEvents events);
  int32_t Version() const;
  int32_t OutputChannels() const { return static_cast<int32_t>(ports_.size()); }
  AsioChannelInfo ChannelInfo(int32_t channel) const;
  bool CanSampleRate(double rate) const;
  int32_t SetSampleRate(double rate);
  double SampleRate() const { return rate_.load(); }
  AsioBufferSizes BufferSizes() const;
  void Latencies(int32_t& output, int32_t& input) const;

  // Prepares the output on the two channels with buffers of size frames; the
  // switch runs on the server's process thread. Returns an ASIO result code.
  int32_t CreateBuffers(int32_t left, int32_t right, int32_t size, AsioBufferSwitch onSwitch);
  void DisposeBuffers();
  int32_t Start();
  int32_t Stop();
  bool Running() const { return active_ && !lost_; }
  bool ServerLost() const { return lost_; }

 private:
  static int Process(jack_nframes_t frames, void* self);
  static void Shutdown(void* self);
  static int RateChanged(jack_nframes_t rate, void* self);

  jack_client_t* client_ = nullptr;
  std::string name_;
  std::vector<std::string> ports_;  // the device's playback ports
  std::atomic<double> rate_{0};
  uint32_t period_ = 0;
  AsioServerEvents events_;
  std::atomic<bool> lost_{false};
  bool active_ = false;

  // Our two output ports and the blocks the switch fills: the server asks for
  // its own period, the switch renders the chosen buffer size.
  jack_port_t* out_[2] = {nullptr, nullptr};
  int32_t left_ = 0;
  int32_t right_ = 1;
  int32_t size_ = 0;
  std::vector<float> block_[2];
  int32_t blockUsed_ = 0;  // frames of the current blocks already played
  AsioBufferSwitch onSwitch_;
};

}  // namespace hibiki
