// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The professional low-latency output (device kind 3): a JACK client of its
// own, seen through the operations of an ASIO host. The driver list is the list
// of the server's playback devices; JACK's ports carry 32-bit float
// (Float32LSB). On every buffer the output engine renders one block, which is
// converted into the two channel buffers. A server that goes away is a reset
// request: the driver is reopened on the UI thread, and when that fails the
// lost handler tells the output engine to play on without the device.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/devices/AsioFormats.h"
#include "engine/devices/AsioHost.h"
#include "util/RWLock.h"

namespace hibiki {

// Called on the device's thread for every buffer: sample type, frame count and
// the left and right channel buffers to fill.
using TAsioBufferHandler =
    std::function<void(int32_t sampleType, int32_t frames, void* left, void* right)>;

// The driver list element.
using TAsioDriverList = std::vector<AsioDriverEntry>;

class TOutASIO {
 public:
  static constexpr int kRateCount = 9;
  static constexpr int32_t kRates[kRateCount] = {11025, 22050, 32000,  44100, 48000,
                                                 88200, 96000, 176400, 192000};
  // The message number of requests handed to the UI thread.
  static constexpr int kAsioMessage = 2676;

  TOutASIO();
  ~TOutASIO();
  TOutASIO(const TOutASIO&) = delete;
  TOutASIO& operator=(const TOutASIO&) = delete;

  bool IsBridgeLoaded() const { return bridgeLoaded_; }
  const TAsioDriverList& DriverList() const { return drivers_; }
  // Rebuilds the driver list (PortAudio lists JACK devices when it starts up, so
  // a server started later is seen once no device holds PortAudio).
  void RefreshDriverList();

  bool OpenDriver(int32_t index);
  void CloseDriver();
  bool CreateBuffers(int32_t left, int32_t right, int32_t bufferSize);
  void DisposeBuffers();
  bool IsRateAccepted(int32_t rate) const;
  int32_t FirstAcceptedRate() const;

  void SetBufferHandler(TAsioBufferHandler handler);
  // Empty text: running. Otherwise why it could not start.
  std::string Start(uint32_t latencyMs, int32_t rate, int32_t bufferSize, int32_t rightChannel,
                    int32_t leftChannel, int32_t driverIndex);
  void StopAsio();
  bool IsRunning() const;

  // Opens the driver and its control panel; JACK devices have none, which is
  // answered with a message.
  void ShowControlPanel(int32_t index);
  std::string DriverReport(int32_t index);
  AsioBufferSizes GetBufferSizes(int32_t index);

  // Converts frames of the interleaved block into the two device buffers.
  void Convert(const int16_t* block, size_t capacity, void* left, void* right, int32_t frames,
               int32_t sampleType) const;

  // Messages of the driver (ASIO selectors); requests that need the UI thread
  // are handed to it. Returns the answer to the driver.
  long DriverMessage(int32_t selector, int32_t value);
  // The driver changed its sample rate.
  void SampleRateChanged(double rate);
  // Called on the UI thread when a reset request could not reopen the driver.
  void SetLostHandler(std::function<void()> handler);

  // State of the open driver.
  int32_t DriverIndex() const { return driverIndex_; }
  int32_t OutputChannelCount() const { return static_cast<int32_t>(channels_.size()); }
  const std::vector<AsioChannelInfo>& OutputChannels() const { return channels_; }
  int32_t BufferSampleType() const { return bufferType_; }
  int32_t BufferSize() const { return bufferSize_; }
  uint32_t Latency() const { return latency_; }
  int32_t Rate() const { return rate_; }

 private:
  void HandleUiMessage(int param);  // message 2676 on the UI thread
  void BufferSwitch(int32_t type, long frames, void* left, void* right);

  mutable RWLock lock_;
  uint32_t latency_ = 200;
  int32_t rate_ = 48000;
  bool accepted_[kRateCount] = {};
  bool bridgeLoaded_ = false;
  TAsioDriverList drivers_;
  int32_t driverIndex_ = -1;
  std::unique_ptr<JackAsioDriver> driver_;
  std::vector<AsioChannelInfo> channels_;
  int32_t bufferType_ = -1;
  int32_t bufferSize_ = 0;
  int32_t left_ = 0;
  int32_t right_ = 1;
  TAsioBufferHandler handler_;
  std::function<void()> lostHandler_;
  std::shared_ptr<bool> alive_;  // lets posted UI-thread work see that the object is gone
};

}  // namespace hibiki
