// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The streaming device (kind 2): TDDSD over the output chosen in the settings
// ([SystemConfig] DSoundDevice), else PortAudio's default ALSA output. A
// looping buffer of two halves; when the device enters a half, the buffer's
// refill thread asks the engine for the other half and writes it back.

#include <memory>

#include "engine/output/OutputDevice.h"

namespace hibiki {

class TDDSD;
class TDDSDWaveData;

class TStreamingDevice final : public IOutputDevice {
 public:
  static constexpr int32_t kKind = 2;
  static constexpr const char* kName = "PortAudio";

  explicit TStreamingDevice(IOutputEngine& engine);
  ~TStreamingDevice() override;

  int32_t Kind() const override { return kKind; }
  const char* Name() const override { return kName; }
  // Fails without a message when there is no output device; a chosen output
  // that is gone plays on the default output, with a message.
  bool Open(const TOutputFormat& format) override;
  bool Start() override;
  // Returns as soon as the stream has stopped and the refill thread has ended.
  void Stop() override;
  bool Running() const override;
  // The stream opens again, so that the sound server shows the new song's name.
  bool MediaNameChanged() override;
  uint32_t Latency() const override { return format_.latencyMs; }
  int32_t Rate() const override { return format_.rate; }

 private:
  IOutputEngine& engine_;
  TOutputFormat format_;
  std::unique_ptr<TDDSD> ddsd_;
  std::unique_ptr<TDDSDWaveData> wave_;
  TDeviceLossReporter loss_;
};

}  // namespace hibiki
