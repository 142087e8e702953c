// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The professional device (kind 3): the program's JACK client, TOutASIO. The
// device object is the driver layer's (created on first use and kept, as the
// settings window edits it); this device starts and stops it and renders one
// block for every buffer JACK's process thread asks for.

#include "engine/output/OutputDevice.h"

namespace hibiki {

class TOutASIO;

class TProDevice final : public IOutputDevice {
 public:
  static constexpr int32_t kKind = 3;
  static constexpr const char* kName = "JACK";

  explicit TProDevice(IOutputEngine& engine);
  ~TProDevice() override;

  int32_t Kind() const override { return kKind; }
  const char* Name() const override { return kName; }
  bool Open(const TOutputFormat& format) override;
  // Shows "ASIOError:" and the reason when the driver does not start.
  bool Start() override;
  void Stop() override;
  bool Running() const override;
  uint32_t Latency() const override { return format_.latencyMs; }
  int32_t Rate() const override { return format_.rate; }

  // The server runs at one rate: a rate it does not accept becomes the first it
  // does, with a message.
  static int32_t ChooseRate(int32_t rate);

 private:
  IOutputEngine& engine_;
  TOutASIO& asio_;
  TOutputFormat format_;
  TDeviceLossReporter loss_;
};

}  // namespace hibiki
