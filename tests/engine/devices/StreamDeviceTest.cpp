// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming output device on a real ALSA device: the test's own ALSA
// configuration makes the default PCM the "file" plug-in over "null", so what
// PortAudio plays lands in a file (as fast as the device is fed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/devices/DDSD.h"

namespace hibiki {
namespace {

using namespace std::chrono_literals;
using audiotest::CountingSignal;
using audiotest::TempFolder;

// Points ALSA at a configuration of the test's own; must happen before PortAudio
// starts up in this process.
void UseAlsaConfig(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  setenv("JACK_DEFAULT_SERVER", "hibiki-no-such-server", 1);
}

std::string FileSinkConfig(const std::string& capture) {
  return "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + capture +
         "\"\n  format \"raw\"\n}\npcm.null {\n  type null\n}\n";
}

// Half-buffer size as the output engine makes it: h = latency div 100 × 100 ms
// (100..1000), rounded down to whole sub-blocks of rate div 30 frames.
uint32_t HalfBufferBytes(uint32_t rate, uint32_t latencyMs) {
  const uint32_t h = std::clamp<uint32_t>(latencyMs / 100 * 100, 100, 1000);
  const uint32_t unit = 4 * (rate / 30);
  return rate * 4 * h / 1000 / unit * unit;
}

struct StreamCase {
  uint32_t rate;
  uint32_t latencyMs;
};

class StreamDeviceContinuity : public ::testing::TestWithParam<StreamCase> {};

// The owner's refill handler works as the output engine's: render length bytes
// and write them back at the offset.
TEST_P(StreamDeviceContinuity, PlaysEveryHalfOnceInOrder) {
  const StreamCase c = GetParam();
  TempFolder dir("stream");
  const std::string capture = dir.Path() + "capture.raw";
  UseAlsaConfig(dir.Path() + "asound.conf", FileSinkConfig(capture));

  const uint32_t half = HalfBufferBytes(c.rate, c.latencyMs);
  const uint64_t wantFrames = 10ull * c.rate + c.rate / 2;
  {
    TDDSD ddsd;
    ddsd.ChannelCount = 1;
    ASSERT_TRUE(ddsd.Initialize());
    ddsd.SetPrimaryFormat(static_cast<int32_t>(c.rate), 16, true);
    TDDSDWaveData wave(ddsd, 2 * half, true, 16, static_cast<int32_t>(c.rate));
    ASSERT_TRUE(wave.HasBuffer());
    ASSERT_EQ(wave.SizeBytes(), 2 * half);
    CountingSignal signal;
    std::vector<int16_t> block(half / 2);
    std::vector<uint32_t> offsets;
    wave.SetHandler([&](uint32_t offset, uint32_t length) {
      offsets.push_back(offset);
      EXPECT_EQ(length, half);
      signal.Fill(block.data(), length / 4);
      wave.Write(offset, block.data(), length);
    });
    ddsd.SetWave(0, &wave);
    const std::vector<int16_t> zeros(half / 2, 0);
    wave.Write(0, zeros.data(), half);
    wave.Write(half, zeros.data(), half);
    ddsd.Stop(0);
    ddsd.Play(0);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    std::error_code ec;
    while (std::chrono::steady_clock::now() < deadline &&
           std::filesystem::file_size(capture, ec) < (wantFrames + 2 * half / 4) * 4)
      std::this_thread::sleep_for(10ms);
    ddsd.Stop(0);
    EXPECT_EQ(ddsd.IsPlaying(0), 0u);
    wave.SetHandler({});
    ddsd.SetWave(0, nullptr);
    // The halves alternate, starting with the second.
    ASSERT_GE(offsets.size(), 4u);
    for (size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(offsets[i], i % 2 == 0 ? half : 0u) << i;
  }
  std::ifstream in(capture, std::ios::binary);
  std::vector<int16_t> recorded;
  {
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    recorded.resize(bytes.size() / 2);
    std::memcpy(recorded.data(), bytes.data(), recorded.size() * 2);
  }
  const auto result = audiotest::CheckContinuity(recorded, wantFrames);
  EXPECT_TRUE(result.ok) << result.problem;
  // The first half played is the silence written before play.
  EXPECT_GE(result.firstSignalFrame, half / 4);
}

INSTANTIATE_TEST_SUITE_P(RatesAndLatencies, StreamDeviceContinuity,
                         ::testing::Values(StreamCase{44100, 100}, StreamCase{44100, 250},
                                           StreamCase{48000, 100}, StreamCase{48000, 250}),
                         [](const auto& info) {
                           return std::to_string(info.param.rate) + "Hz_" +
                                  std::to_string(info.param.latencyMs) + "ms";
                         });

TEST(StreamDevice, WithoutADeviceInitializeFailsSilently) {
  TempFolder dir("nodev");
  // A default device on a sound card that is not there.
  UseAlsaConfig(dir.Path() + "asound.conf", "pcm.!default {\n  type hw\n  card 99\n}\n");
  TDDSD ddsd;
  ddsd.DebugOption = static_cast<uint32_t>(TDDSDDebugOption::DebugMessage);
  ddsd.SetDebugFolder(dir.Path());
  EXPECT_FALSE(ddsd.Initialize());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + kDDSDDebugFileName));
  // A wave of an uninitialised component holds no buffer and ignores writes.
  TDDSDWaveData wave(ddsd, 1024, true, 16, 48000);
  EXPECT_FALSE(wave.HasBuffer());
  const int16_t data[4] = {};
  wave.Write(0, data, sizeof data);
}

TEST(StreamDevice, InvalidChannelIsReportedToTheDebugFile) {
  TempFolder dir("chan");
  UseAlsaConfig(dir.Path() + "asound.conf", FileSinkConfig(dir.Path() + "capture.raw"));
  TDDSD::ResetDebugRun();
  TDDSD ddsd;
  ddsd.ChannelCount = 2;
  ddsd.DebugOption = static_cast<uint32_t>(TDDSDDebugOption::DebugMessage);
  ddsd.SetDebugFolder(dir.Path());
  ASSERT_TRUE(ddsd.Initialize());
  EXPECT_NE(ddsd.GetChannel(1), nullptr);
  EXPECT_EQ(ddsd.GetChannel(2), nullptr);
  EXPECT_FALSE(ddsd.Halted());
  ddsd.DebugOption |= static_cast<uint32_t>(TDDSDDebugOption::ExceptOnError);
  EXPECT_THROW(ddsd.GetChannel(5), EDDSD);
  std::ifstream in(dir.Path() + kDDSDDebugFileName);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "debug#00001 ... チャンネル番号2は無効です、0～1の範囲で指定してください");
  EXPECT_EQ(second, "debug#00002 ... チャンネル番号5は無効です、0～1の範囲で指定してください");
}

TEST(StreamDevice, FailedCallCarriesTheErrorCodeAndHalts) {
  TempFolder dir("halt");
  UseAlsaConfig(dir.Path() + "asound.conf", FileSinkConfig(dir.Path() + "capture.raw"));
  TDDSD::ResetDebugRun();
  TDDSD ddsd;
  ddsd.DebugOption = static_cast<uint32_t>(TDDSDDebugOption::DebugMessage) |
                     static_cast<uint32_t>(TDDSDDebugOption::HaltOnError);
  ddsd.SetDebugFolder(dir.Path());
  ASSERT_TRUE(ddsd.Initialize());
  EXPECT_FALSE(ddsd.Check(-9986, "一次バッファの作成に失敗しました"));
  EXPECT_TRUE(ddsd.Halted());
  std::ifstream in(dir.Path() + kDDSDDebugFileName);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "debug#00001 ... 一次バッファの作成に失敗しました(Error Code(ffffd8fe))");
  // A halted component creates no more buffers.
  TDDSDWaveData wave(ddsd, 4096, true, 16, 48000);
  EXPECT_FALSE(wave.HasBuffer());
}

}  // namespace
}  // namespace hibiki
