// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An output device as the output engine drives it, and what a device may ask
// of the engine. Every device kind is one class behind IOutputDevice and one
// row of the device table (engine/devices/DeviceTable.h); the engine holds one
// device at a time and knows nothing else about it.
//
// Threads: the engine opens, starts and stops its device on the UI thread,
// never with the output lock held. A device asks for audio from its own thread
// (a UI-thread timer, a refill thread, a server's process thread) through
// IOutputEngine, which takes the output lock itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hibiki {

class IUiHost;

// The geometry of one configuration of the engine (see TPCMOut).
struct TOutputFormat {
  int32_t rate = 48000;             // Hz
  uint32_t latencyMs = 200;         // the configured output latency
  int32_t blockMs = 200;            // audio of one block (latency in 100 ms steps)
  int32_t halfBufferBytes = 38400;  // bytes of one block: a whole number of sub-blocks
};

// Receives a rendered block: the engine's block buffer and its capacity in samples.
using TBlockDelivery = std::function<void(const int16_t* block, size_t capacity)>;

class IOutputEngine {
 public:
  virtual ~IOutputEngine() = default;
  // Renders one block of lengthBytes in sub-blocks of 1/fps second under the
  // output lock; deliver (may be empty) gets the block while the lock is held.
  virtual void RenderForDevice(uint32_t lengthBytes, const TBlockDelivery& deliver) = 0;
  // The low-latency variant: the block is one sub-block with the visualiser
  // updated at most fps times a second; deliver gets it after the lock is released.
  virtual void RenderDirectForDevice(uint32_t lengthBytes, const TBlockDelivery& deliver) = 0;
  // Timers, messages and the UI thread; null when none is attached.
  virtual IUiHost* UiHost() = 0;
  // On the UI thread: the device stopped working by itself while it played.
  virtual void DeviceLost() = 0;
  // What the playing song is called (UTF-8), for a device whose stream the
  // system shows by name; empty before the first song.
  virtual std::string MediaName() const { return {}; }
};

class IOutputDevice {
 public:
  virtual ~IOutputDevice() = default;
  // The device kind of the settings (0 null, 2 streaming, 3 professional).
  virtual int32_t Kind() const = 0;
  // The name shown to the user.
  virtual const char* Name() const = 0;
  // Prepares the device for a format; false: there is no such device here.
  virtual bool Open(const TOutputFormat& format) = 0;
  // Starts asking the engine for audio; false when it could not (a message of
  // the device's own may have been shown).
  virtual bool Start() = 0;
  // Stops; returns once the device calls the engine no more. A stopped device
  // may be started again.
  virtual void Stop() = 0;
  virtual bool Running() const = 0;
  // On the UI thread, between songs: the engine's media name changed. A device
  // whose stream carries the name opens its stream again under the new one;
  // false when it could not start again.
  virtual bool MediaNameChanged() { return true; }
  virtual uint32_t Latency() const = 0;
  virtual int32_t Rate() const = 0;
};

// Hands a device's loss to the engine on the UI thread. A loss reported after
// Disarm (the device was stopped or replaced) is ignored; the handler may be
// called from any thread.
class TDeviceLossReporter {
 public:
  void Arm(IOutputEngine& engine);
  void Disarm() { token_.reset(); }
  std::function<void()> Handler() const;

 private:
  IOutputEngine* engine_ = nullptr;
  std::shared_ptr<int> token_;
};

}  // namespace hibiki
