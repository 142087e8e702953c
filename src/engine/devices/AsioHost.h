#pragma once
// The professional output's "driver": a device of PortAudio's JACK host API seen
// through the operations of the ASIO driver interface that the output uses
// (channels, sample rates, buffer sizes, buffers, start and stop). JACK's ports
// carry 32-bit float, Float32LSB in ASIO's numbering.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/devices/AsioFormats.h"

namespace hibiki {

// One usable driver: a JACK device that has output ports.
struct AsioDriverEntry {
  int device = -1;          // PortAudio device index
  std::string name;         // device name, at most 512 characters
  std::string library;      // the host API that plays it
};

// The drivers of the JACK host API; PortAudio must be initialised.
std::vector<AsioDriverEntry> ListAsioDrivers();

struct AsioChannelInfo {
  int32_t channel = 0;
  int32_t type = -1;
  std::string name;  // at most 32 characters
};

// The buffer switch: frames frames for the left and right channel buffers.
using AsioBufferSwitch = std::function<void(int32_t type, long frames, void* left, void* right)>;

class PaAsioDriver {
 public:
  PaAsioDriver() = default;
  ~PaAsioDriver();
  PaAsioDriver(const PaAsioDriver&) = delete;
  PaAsioDriver& operator=(const PaAsioDriver&) = delete;

  // init: false when the device is gone or has no output.
  bool Init(const AsioDriverEntry& entry);
  int32_t Version() const;
  int32_t OutputChannels() const { return outputs_; }
  AsioChannelInfo ChannelInfo(int32_t channel) const;
  bool CanSampleRate(double rate) const;
  int32_t SetSampleRate(double rate);
  double SampleRate() const { return rate_; }
  AsioBufferSizes BufferSizes() const;
  void Latencies(int32_t& output, int32_t& input) const;

  // Opens the output on the two channels with buffers of size frames; the switch
  // runs on the audio thread. Returns an ASIO result code.
  int32_t CreateBuffers(int32_t left, int32_t right, int32_t size, AsioBufferSwitch onSwitch);
  void DisposeBuffers();
  int32_t Start();
  int32_t Stop();
  bool Running() const;

 private:
  static int Callback(const void*, void* output, unsigned long frames, const void*,
                      unsigned long, void* self);
  int device_ = -1;
  int32_t outputs_ = 0;
  std::string name_;
  double rate_ = 0;
  void* stream_ = nullptr;
  int32_t left_ = 0;
  int32_t right_ = 1;
  int32_t streamChannels_ = 0;
  AsioBufferSwitch onSwitch_;
};

// An ASIO result code for a PortAudio error.
int32_t AsioCodeForPaError(int paError);

}  // namespace hibiki
