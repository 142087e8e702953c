// SPDX-License-Identifier: GPL-3.0-or-later
// A device kind is one class and one row: a stand-in capture device, added to
// the table by the test alone, plays a song through the output engine.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "SpineFixture.h"
#include "engine/devices/DeviceTable.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

constexpr int32_t kCaptureKind = 9;

// Asks for a block whenever the last one is taken, on a thread of its own, as a
// sound card's thread would.
class TCaptureDevice final : public IOutputDevice {
 public:
  explicit TCaptureDevice(IOutputEngine& engine) : engine_(engine) {}
  ~TCaptureDevice() override { Stop(); }

  int32_t Kind() const override { return kCaptureKind; }
  const char* Name() const override { return "Capture"; }
  bool Open(const TOutputFormat& format) override {
    format_ = format;
    return true;
  }
  bool Start() override {
    Stop();
    running_ = true;
    thread_ = std::thread([this] {
      while (running_) {
        engine_.RenderForDevice(
            static_cast<uint32_t>(format_.halfBufferBytes), [this](const int16_t* block, size_t) {
              std::lock_guard<std::mutex> lock(Mutex());
              Captured().insert(Captured().end(), block, block + format_.halfBufferBytes / 2);
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    return true;
  }
  void Stop() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  bool Running() const override { return running_; }
  uint32_t Latency() const override { return format_.latencyMs; }
  int32_t Rate() const override { return format_.rate; }

  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<int16_t>& Captured() {
    static std::vector<int16_t> samples;
    return samples;
  }

 private:
  IOutputEngine& engine_;
  TOutputFormat format_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

class DeviceTableTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    RegisterOutputDeviceRow({kCaptureKind, "Capture", "capture",
                             [](IOutputEngine& e) -> std::unique_ptr<IOutputDevice> {
                               return std::make_unique<TCaptureDevice>(e);
                             },
                             nullptr});
    std::lock_guard<std::mutex> lock(TCaptureDevice::Mutex());
    TCaptureDevice::Captured().clear();
  }
  void TearDown() override {
    SpineFixture::TearDown();
    ResetOutputDeviceRows();
  }
  size_t CapturedSamples() {
    std::lock_guard<std::mutex> lock(TCaptureDevice::Mutex());
    return TCaptureDevice::Captured().size();
  }
};

TEST_F(DeviceTableTest, AStandInDeviceKindPlaysASongByItsRowAlone) {
  ASSERT_NE(FindOutputDeviceByOption("capture"), nullptr);
  constexpr int32_t kRate = 62500;  // the driver's own: the ramp arrives unchanged
  MainINI.SystemConfig.UseDSound = kCaptureKind;
  MainINI.SystemConfig.DSoundRate = kRate;
  kagura_.SetSignal(1, 0);
  ASSERT_TRUE(PlaySong(WriteSong("ramp.mdx")));
  EXPECT_EQ(sdPCMOut().GetDeviceKind(), kCaptureKind);
  EXPECT_TRUE(host_->Messages().empty());
  const size_t want = 2 * 2 * kRate;  // two seconds of stereo
  for (int i = 0; i < 2000 && CapturedSamples() < want; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  sdStop();
  sdPCMOut().StopDevice();
  std::lock_guard<std::mutex> lock(TCaptureDevice::Mutex());
  const std::vector<int16_t>& pcm = TCaptureDevice::Captured();
  ASSERT_GE(pcm.size(), want);
  // Frame f of the song is (f mod 30000, -(f mod 30000)): every frame once, in order.
  size_t first = 0;
  while (first < pcm.size() / 2 && pcm[2 * first] == 0) ++first;
  ASSERT_GT(pcm.size() / 2 - first, static_cast<size_t>(kRate));
  const int32_t start = pcm[2 * first] - 1;  // the ramp's first 0 was taken for silence
  for (size_t f = first; f < first + kRate; ++f) {
    const int32_t expected = static_cast<int32_t>((start + 1 + (f - first)) % 30000);
    ASSERT_EQ(pcm[2 * f], expected) << "frame " << f;
    ASSERT_EQ(pcm[2 * f + 1], -expected) << "frame " << f;
  }
}

}  // namespace
}  // namespace hibiki::test
