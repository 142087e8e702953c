// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The null device (kind 0): no sound; a UI-thread timer renders one block per
// block duration, so the song keeps real time and the display keeps running.

#include <memory>

#include "engine/output/OutputDevice.h"

namespace hibiki {

class IUiTimer;

class TNullDevice final : public IOutputDevice {
 public:
  static constexpr int32_t kKind = 0;
  static constexpr const char* kName = "無音ドライバ";

  explicit TNullDevice(IOutputEngine& engine);
  ~TNullDevice() override;

  int32_t Kind() const override { return kKind; }
  const char* Name() const override { return kName; }
  bool Open(const TOutputFormat& format) override;
  bool Start() override;
  void Stop() override;
  bool Running() const override;
  uint32_t Latency() const override { return format_.latencyMs; }
  int32_t Rate() const override { return format_.rate; }

 private:
  IOutputEngine& engine_;
  TOutputFormat format_;
  std::unique_ptr<IUiTimer> timer_;
};

}  // namespace hibiki
