// SPDX-License-Identifier: GPL-3.0-or-later
// The professional output on a real JACK server (dummy backend, started by the
// test under a name of its own) recorded by a capture client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "JackServer.h"
#include "SpineFixture.h"
#include "engine/devices/OutASIO.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "ui/core/AsioSetDlgLogic.h"
#include "util/PlainUiHost.h"
#include "util/SimpleDialog.h"

namespace hibiki {
namespace {

using namespace std::chrono_literals;
using audiotest::CountingSignal;
using audiotest::JackCapture;
using audiotest::JackServer;

// No ALSA device may stand in for the server in these tests.
void NoAlsaDevices() {
  static const audiotest::TempFolder folder("pro");
  static const std::string conf = [] {
    const std::string path = folder.Path() + "asound.conf";
    std::ofstream(path) << "pcm.!default {\n  type hw\n  card 99\n}\n";
    return path;
  }();
  setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
}

// For failure messages: whether the server is still there, and what it said.
std::string ServerState(JackServer& server) {
  return server.Alive() ? "the server is running" : "the server has gone; " + server.Log();
}

TEST(ProDevice, PlaysWithoutGapRepeatOrReordering) {
  NoAlsaDevices();
  JackServer server(48000, 1024);
  ASSERT_TRUE(server.Running()) << server.Log();
  TOutASIO asio;
  ASSERT_TRUE(asio.IsBridgeLoaded());
  ASSERT_EQ(asio.DriverList().size(), 1u) << ServerState(server);

  CountingSignal signal;
  std::vector<int16_t> block(512000);
  asio.SetBufferHandler([&](int32_t type, int32_t frames, void* left, void* right) {
    // As the output engine does: render frames into the block, then convert.
    signal.Fill(block.data(), static_cast<uint32_t>(frames));
    asio.Convert(block.data(), block.size(), left, right, frames, type);
  });
  constexpr size_t kTenSeconds = 10 * 48000;
  constexpr size_t kCapacity = kTenSeconds + 72000;  // room for the start of the connection
  JackCapture capture(kCapacity);
  ASSERT_TRUE(capture.Ok());
  ASSERT_EQ(asio.Start(200, 48000, 1000, 1, 0, 0), "") << ServerState(server);
  EXPECT_TRUE(asio.IsRunning());
  EXPECT_EQ(asio.BufferSampleType(), ASIOSTFloat32LSB);
  EXPECT_EQ(asio.BufferSize(), 960);  // 1000 rounded down to the granularity of 64
  ASSERT_TRUE(capture.ConnectFrom("Hibiki"));
  const auto deadline = std::chrono::steady_clock::now() + 16s;
  while (capture.Frames() < kCapacity && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  asio.StopAsio();
  EXPECT_FALSE(asio.IsRunning());
  const auto result = audiotest::CheckContinuity(capture.AsPcm16(), kTenSeconds);
  EXPECT_TRUE(result.ok) << result.problem;
}

TEST(ProDevice, DriverFactsAndStartErrors) {
  NoAlsaDevices();
  JackServer server(48000, 256);
  ASSERT_TRUE(server.Running()) << server.Log();
  TOutASIO asio;
  ASSERT_EQ(asio.DriverList().size(), 1u) << ServerState(server);

  const std::string report = asio.DriverReport(0);
  EXPECT_NE(report.find("Name:system\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("OutputChannels:2\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("○ 48000Hz supported.\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("× 44100Hz not supported.\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\n\r\n△ ch0:Float32LSB [system 1]\r\n△ ch1:Float32LSB [system 2]\r\n"),
            std::string::npos)
      << report;
  EXPECT_FALSE(asio.IsRunning());  // the report closes the driver again
  EXPECT_TRUE(asio.IsRateAccepted(48000));
  EXPECT_FALSE(asio.IsRateAccepted(44100));
  EXPECT_EQ(asio.FirstAcceptedRate(), 48000);

  const AsioBufferSizes sizes = asio.GetBufferSizes(0);
  EXPECT_EQ(sizes.granularity, 64);
  EXPECT_GE(sizes.preferred, 1024);  // a smaller preferred size is reported as 1024
  EXPECT_EQ(asio.GetBufferSizes(5).max, 0);

  struct Case {
    int32_t rate, left, right, driver;
    const char* text;
  };
  const Case cases[] = {
      {48000, 0, 1, 3, "JACKドライバが開始できませんでした。"},
      {48000, 2, 1, 0, "左出力2は存在しないチャネルです。"},
      {48000, 0, -1, 0, "右出力-1は存在しないチャネルです。"},
      {48000, 1, 1, 0, "左出力と右出力が同じチャネルに割り当てられています。"},
      {44100, 0, 1, 0, "対応していない周波数でJACKドライバを開始しようとしたため失敗しました。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asio.Start(200, c.rate, 1024, c.right, c.left, c.driver), c.text);
    EXPECT_FALSE(asio.IsRunning()) << c.text;
  }
  EXPECT_EQ(asio.DriverReport(7), "JACKドライバが開けませんでした。");
}

// A server that goes away while the device plays is a reset request: reopening
// finds no server, which is said, and the lost handler lets the output engine
// go on without the device. Closing after that must not wait for the server.
// (Servers are ended in order only: one killed outright stays in JACK's table of
// servers, which is shared by the whole machine and soon full.)
TEST(LostServer, ReopenFailsWithAMessageAndTheLostHandler) {
  NoAlsaDevices();
  PlainUiHost host;
  host.SetQuiet(true);
  SetShowMessageHandle(&host);
  JackServer server(48000, 256);
  ASSERT_TRUE(server.Running()) << server.Log();
  int lost = 0;
  {
    TOutASIO asio;
    std::atomic<int> buffers{0};
    asio.SetBufferHandler([&](int32_t, int32_t, void*, void*) { ++buffers; });
    asio.SetLostHandler([&] { ++lost; });
    ASSERT_EQ(asio.Start(200, 48000, 1024, 1, 0, 0), "") << ServerState(server);
    EXPECT_TRUE(host.RunUntil([&] { return buffers > 4; }, 5000));
    server.Stop(SIGTERM);
    EXPECT_TRUE(host.RunUntil([&] { return lost > 0; }, 10000));
    EXPECT_EQ(lost, 1);
    const auto messages = host.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "JACKError:JACKドライバが開始できませんでした。"),
              messages.end());
    EXPECT_FALSE(asio.IsRunning());
  }
  SetShowMessageHandle(nullptr);
}

TEST(ProDevice, WithoutAServerStartFails) {
  NoAlsaDevices();
  setenv("JACK_DEFAULT_SERVER", "hibiki-test-no-such-server", 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  TOutASIO asio;
  EXPECT_TRUE(asio.DriverList().empty());
  EXPECT_EQ(asio.Start(200, 48000, 1024, 1, 0, 0), "JACKドライバが開始できませんでした。");
  EXPECT_FALSE(asio.IsRunning());
  EXPECT_EQ(asio.GetBufferSizes(0).granularity, 1);
}

}  // namespace
}  // namespace hibiki

namespace hibiki {
namespace {

TEST(AsioSetDlg, FillsFromTheDriverAndWarnsOnOk) {
  NoAlsaDevices();
  JackServer server(48000, 256);
  ASSERT_TRUE(server.Running()) << server.Log();
  TOutASIO asio;
  ResetSettingsToDefaults();
  TOutAsioINI settings = OutAsioINI;  // driver 0, channels 0 and 1, 1024 frames
  TAsioSetDlgLogic dlg(asio, settings);
  dlg.Open();
  EXPECT_TRUE(dlg.OkEnabled());
  EXPECT_EQ(dlg.DriverNames(), std::vector<std::string>{"system"});
  EXPECT_EQ(dlg.ChannelTexts(),
            (std::vector<std::string>{"ch0:Float32LSB [system 1]", "ch1:Float32LSB [system 2]"}));
  EXPECT_NE(dlg.Report().find("Name:system"), std::string::npos);
  EXPECT_EQ(dlg.BarMin(), 63);
  EXPECT_EQ(dlg.BarMax(), 8192);
  EXPECT_EQ(dlg.BarStep(), 64);
  EXPECT_EQ(dlg.LatencyValue(), 1024);
  EXPECT_EQ(dlg.LatencyLabel(), "レイテンシバッファ 1024samples.");

  // JACK's float channels are written exactly and draw no format warning; the
  // latency below the preferred size does, and Yes goes back to the dialog and
  // stores nothing.
  std::vector<std::string> asked;
  dlg.SetBarPosition(1000);  // 960: below the preferred size
  EXPECT_FALSE(dlg.Ok([&](const std::string& text, bool yesNo) {
    asked.push_back(text);
    EXPECT_TRUE(yesNo);
    return true;
  }));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "警告！レイテンシがドライバ推奨値未満に設定されています。\r\n"
            "重すぎて応答無しになって再起動を余儀なくされるかもしれません。\r\n\r\n"
            "設定画面に戻りますか？");
  EXPECT_EQ(settings.LatencyBuffer, 1024);

  // No stores the choice.
  dlg.SetLeft(1);
  dlg.SetRight(0);
  asked.clear();
  EXPECT_TRUE(dlg.Ok([&](const std::string& text, bool) {
    asked.push_back(text);
    return false;
  }));
  EXPECT_EQ(asked.size(), 1u);  // the latency only
  EXPECT_EQ(settings.LeftCh, 1);
  EXPECT_EQ(settings.RightCh, 0);
  EXPECT_EQ(settings.LatencyBuffer, 960);

  // The left-most position stands for the driver's preferred size.
  dlg.SetBarPosition(0);
  EXPECT_EQ(dlg.BarPosition(), 63);
  EXPECT_EQ(dlg.LatencyValue(), 1024);
  dlg.Cancel();
  EXPECT_EQ(settings.LeftCh, 0);
  EXPECT_EQ(settings.LatencyBuffer, 1024);
}

TEST(AsioSetDlg, WithoutDriversTheChannelsAreMissing) {
  NoAlsaDevices();
  setenv("JACK_DEFAULT_SERVER", "hibiki-test-no-such-server", 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  TOutASIO asio;
  ResetSettingsToDefaults();
  TOutAsioINI settings = OutAsioINI;
  TAsioSetDlgLogic dlg(asio, settings);
  dlg.Open();
  EXPECT_TRUE(dlg.DriverNames().empty());
  EXPECT_TRUE(dlg.ChannelTexts().empty());
  EXPECT_EQ(dlg.Report(), "JACKドライバが開けませんでした。");
  std::vector<std::pair<std::string, bool>> asked;
  EXPECT_FALSE(dlg.Ok([&](const std::string& text, bool yesNo) {
    asked.emplace_back(text, yesNo);
    return false;
  }));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first,
            "左右の出力チャネルが割り当てられていません。\r\n\r\n設定画面に戻ります。");
  EXPECT_FALSE(asked[0].second);
}

}  // namespace
}  // namespace hibiki

namespace hibiki::test {
namespace {

using audiotest::JackServer;

// The output engine on the professional device when the server goes away in
// the middle of a song: the song goes on to its end on the null device, every
// frame rendered once.
class EngineProDevice : public SpineFixture {};

TEST_F(EngineProDevice, LostServerFallsBackToTheNullDevice) {
  NoAlsaDevices();
  JackServer server(48000, 256);
  ASSERT_TRUE(server.Running()) << server.Log();
  SetShowMessageHandle(host_.get());
  MainINI.SystemConfig.UseDSound = kDevicePro;
  MainINI.SystemConfig.DSoundRate = 48000;
  constexpr int64_t kSongRate = 62500;
  const int64_t frames = 3 * kSongRate;
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx", "testsong loop=0 end=" + std::to_string(frames) +
                                              " fade=6250 signal=0 value=0 channels=1")));
  ASSERT_EQ(sdPCMOut().GetDeviceKind(), kDevicePro);
  EXPECT_TRUE(
      host_->RunUntil([this] { return kagura_.Counters().framesRendered > kSongRate / 2; }, 5000));
  server.Stop(SIGTERM);
  EXPECT_TRUE(host_->RunUntil([] { return sdPCMOut().GetDeviceKind() == kDeviceNull; }, 10000));
  const auto messages = host_->Messages();
  EXPECT_NE(
      std::find(messages.begin(), messages.end(), "JACKError:JACKドライバが開始できませんでした。"),
      messages.end());
  EXPECT_TRUE(sdPCMOut().DeviceRunning());
  EXPECT_TRUE(host_->RunUntil([this] { return window_.nextSongSignals > 0; }, 15000));
  EXPECT_NEAR(static_cast<double>(kagura_.Counters().framesRendered), static_cast<double>(frames),
              static_cast<double>(kSongRate / 10));
  SetShowMessageHandle(nullptr);
}

}  // namespace
}  // namespace hibiki::test
