// SPDX-License-Identifier: GPL-3.0-or-later
// The output engine on the streaming device, end to end: the stand-in driver
// library's ramp goes through the driver layer, the renderer and the device's
// half-buffer refills into ALSA's file plug-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "SpineFixture.h"
#include "engine/devices/PaHost.h"
#include "engine/devices/StreamName.h"
#include "engine/devices/StreamOutputs.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

using namespace std::chrono_literals;

class EngineStreamDevice : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    capture_ = (dir_ / "capture.raw").string();
    UseDefaultDevice("file \"" + capture_ + "\"");
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_DEFAULT_SERVER", "hibiki-no-such-server", 1);
  }
  // The default ALSA device: the file plug-in over "null" writing where target says.
  void UseDefaultDevice(const std::string& target) {
    WriteAlsaConfig("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  " + target +
                    "\n  format \"raw\"\n}\npcm.null {\n  type null\n}\n");
  }
  void WriteAlsaConfig(const std::string& text) {
    const std::string conf = (dir_ / "asound.conf").string();
    std::ofstream(conf) << text;
    // ALSA rereads a configuration whose time has changed.
    std::filesystem::last_write_time(
        conf, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++edits_));
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  }
  // The fall-back after a failed device: the message, the null device configured
  // and running, and the song going on to its end and the next song.
  void ExpectSongEndsOnTheNullDevice(int64_t songFrames) {
    EXPECT_TRUE(host_->RunUntil([] { return sdPCMOut().GetDeviceKind() == kDeviceNull; }, 5000));
    const auto messages = host_->Messages();
    EXPECT_NE(
        std::find(messages.begin(), messages.end(),
                  "音声デバイスの初期化に失敗しました。\r\n一時的に無音ドライバに切り替えました。"),
        messages.end());
    // For this run only: the settings keep the user's choice.
    EXPECT_EQ(MainINI.SystemConfig.UseDSound, kDeviceStream);
    EXPECT_EQ(window_.outputKind, kDeviceNull);
    EXPECT_TRUE(sdPCMOut().DeviceRunning());
    EXPECT_TRUE(host_->RunUntil([this] { return window_.nextSongSignals > 0; }, 10000));
    // The song went on from where the device left it: every frame rendered once.
    const int64_t block = sdPCMOut().HalfBufferBytes() / 4;
    EXPECT_NEAR(static_cast<double>(kagura_.Counters().framesRendered),
                static_cast<double>(songFrames), static_cast<double>(block));
  }
  std::string capture_;
  int edits_ = 0;
};

constexpr int32_t kSongRate = 62500;

// PortAudio lists the device, which is gone when the stream is opened.
TEST_F(EngineStreamDevice, DeviceThatFailsToOpenFallsBackToTheNullDevice) {
  MainINI.SystemConfig.UseDSound = kDeviceStream;
  MainINI.SystemConfig.DSoundRate = kSongRate;
  PaSession listed;
  ASSERT_TRUE(listed.Ok());
  WriteAlsaConfig("pcm.!default {\n  type hw\n  card 99\n}\n");
  const int64_t frames = kSongRate;  // one second
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx", "testsong loop=0 end=" + std::to_string(frames) +
                                              " fade=6250 signal=0 value=0 channels=1")));
  ExpectSongEndsOnTheNullDevice(frames);
}

// The device takes two seconds of the song and then stops taking any.
TEST_F(EngineStreamDevice, DeviceThatFailsWhilePlayingFallsBackToTheNullDevice) {
  std::signal(SIGPIPE, SIG_IGN);  // the device's pipe closes under it
  UseDefaultDevice("file \"| head -c " + std::to_string(2 * kSongRate * 4) + " > /dev/null\"");
  MainINI.SystemConfig.UseDSound = kDeviceStream;
  MainINI.SystemConfig.DSoundRate = kSongRate;
  const int64_t frames = 4 * kSongRate;
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx", "testsong loop=0 end=" + std::to_string(frames) +
                                              " fade=6250 signal=0 value=0 channels=1")));
  ASSERT_EQ(sdPCMOut().GetDeviceKind(), kDeviceStream);
  EXPECT_TRUE(host_->Messages().empty());
  ExpectSongEndsOnTheNullDevice(frames);
}

struct OutputCase {
  const char* stored;     // [SystemConfig] DSoundDevice
  bool secondPlays;       // the second output gets the song, else the default one
  bool missingMessage;    // the gone output is told
};

class EngineStreamOutput : public EngineStreamDevice,
                           public ::testing::WithParamInterface<OutputCase> {};

// Two outputs: the default and "hibiki_second", each a file of its own.
TEST_P(EngineStreamOutput, PlaysOnTheOutputOfTheSettingElseOnTheDefault) {
  const OutputCase c = GetParam();
  const std::string second = (dir_ / "second.raw").string();
  WriteAlsaConfig("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + capture_ +
                  "\"\n  format \"raw\"\n}\npcm.hibiki_second {\n  type file\n  slave.pcm "
                  "\"null\"\n  file \"" + second + "\"\n  format \"raw\"\n}\n"
                  "pcm.null {\n  type null\n}\n");
  MainINI.SystemConfig.UseDSound = kDeviceStream;
  MainINI.SystemConfig.DSoundRate = kSongRate;
  MainINI.SystemConfig.DSoundDevice = c.stored;
  kagura_.SetSignal(1, 0);
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  ASSERT_EQ(sdPCMOut().GetDeviceKind(), kDeviceStream);
  const std::string& played = c.secondPlays ? second : capture_;
  const std::string& silent = c.secondPlays ? capture_ : second;
  std::error_code ec;
  EXPECT_TRUE(host_->RunUntil(
      [&] { return std::filesystem::file_size(played, ec) >= 2u * kSongRate * 4; }, 10000));
  sdStop();
  sdPCMOut().StopDevice();
  EXPECT_FALSE(std::filesystem::exists(silent));
  const std::string missing =
      "出力先「" + std::string(c.stored) + "」が見つかりません。\r\n既定の出力で再生します。";
  const auto messages = host_->Messages();
  EXPECT_EQ(messages, c.missingMessage ? std::vector<std::string>{missing}
                                       : std::vector<std::string>{});
  // The setting keeps the name, so the output plays again once it is back.
  EXPECT_EQ(MainINI.SystemConfig.DSoundDevice, c.stored);
}

// A new choice in the settings moves a stream in use to that output at once.
TEST_F(EngineStreamDevice, ChangingTheOutputMovesTheStreamInUse) {
  const std::string second = (dir_ / "second.raw").string();
  WriteAlsaConfig("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + capture_ +
                  "\"\n  format \"raw\"\n}\npcm.hibiki_second {\n  type file\n  slave.pcm "
                  "\"null\"\n  file \"" + second + "\"\n  format \"raw\"\n}\n"
                  "pcm.null {\n  type null\n}\n");
  MainINI.SystemConfig.UseDSound = kDeviceStream;
  MainINI.SystemConfig.DSoundRate = kSongRate;
  kagura_.SetSignal(1, 0);
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  std::error_code ec;
  EXPECT_TRUE(host_->RunUntil(
      [&] { return std::filesystem::file_size(capture_, ec) >= 1u * kSongRate * 4; }, 10000));
  sdStop();
  MainINI.SystemConfig.DSoundDevice = "ALSA: hibiki_second";
  sdStreamOutputChanged();
  ASSERT_EQ(sdPCMOut().GetDeviceKind(), kDeviceStream);
  ASSERT_TRUE(PlaySong(WriteSong("b.mdx")));
  EXPECT_TRUE(host_->RunUntil(
      [&] { return std::filesystem::file_size(second, ec) >= 1u * kSongRate * 4; }, 10000));
  sdStop();
  sdPCMOut().StopDevice();
  EXPECT_TRUE(host_->Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Choices, EngineStreamOutput,
                         ::testing::Values(OutputCase{"ALSA: hibiki_second", true, false},
                                           OutputCase{"", false, false},
                                           OutputCase{"ALSA: hibiki_gone", false, true}),
                         [](const auto& info) {
                           return std::string(info.index == 0   ? "Named"
                                              : info.index == 1 ? "Default"
                                                                : "Gone");
                         });

// The default device writes to a file named after the stream's properties as
// the environment holds them when the stream opens, as PipeWire's ALSA plug-in
// reads them then.
class EngineStreamName : public EngineStreamDevice {
 protected:
  void SetUp() override {
    EngineStreamDevice::SetUp();
    unsetenv(kStreamPropertiesVariable);
    names_ = dir_ / "names";
    std::filesystem::create_directories(names_);
    WriteAlsaConfig("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file {\n    @func concat\n"
                    "    strings [ \"" + names_.string() + "/\" { @func getenv vars [ " +
                    kStreamPropertiesVariable + " ] default \"none\" } \".raw\" ]\n  }\n"
                    "  format \"raw\"\n}\npcm.null {\n  type null\n}\n");
    MainINI.SystemConfig.UseDSound = kDeviceStream;
    MainINI.SystemConfig.DSoundRate = kSongRate;
    kagura_.SetSignal(1, 0);
  }
  void TearDown() override {
    EngineStreamDevice::TearDown();
    unsetenv(kStreamPropertiesVariable);
  }
  // A song whose title (code page 932) is the given one.
  std::string TitledSong(const std::string& name, const std::string& cp932Title) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << cp932Title << "\r\n\x1a" << '\0' << '\0' << "tail";
    return path.string();
  }
  // Plays until the stream of these properties has taken a second of the song.
  void ExpectStreamNamed(const std::string& properties) {
    const auto file = names_ / (properties + ".raw");
    std::error_code ec;
    EXPECT_TRUE(host_->RunUntil(
        [&] { return std::filesystem::file_size(file, ec) >= 1u * kSongRate * 4; }, 10000))
        << properties;
  }
  std::filesystem::path names_;
};

TEST_F(EngineStreamName, EachSongOpensTheStreamUnderItsTitle) {
  ASSERT_TRUE(PlaySong(TitledSong("a.mdx", "\x92\xa9\x82\xcc\x8a\x58\x8a\x70")));  // 朝の街角
  ASSERT_EQ(sdPCMOut().GetDeviceKind(), kDeviceStream);
  ExpectStreamNamed(StreamProperties("朝の街角"));
  // A title cannot end the quoted name and add a property of its own.
  ASSERT_TRUE(PlaySong(TitledSong("b.mdx", "Bells\" node.target = \"x")));
  ExpectStreamNamed(StreamProperties("Bells\" node.target = \"x"));
  EXPECT_NE(StreamProperties("Bells\" node.target = \"x").find("Bells\\\" node.target = \\\"x"),
            std::string::npos);
  sdStop();
  sdPCMOut().StopDevice();
  EXPECT_TRUE(host_->Messages().empty());
}

TEST_F(EngineStreamName, StreamPropertiesTheUserSetAreKept) {
  const std::string mine = "{ node.name = \"mine\" }";
  setenv(kStreamPropertiesVariable, mine.c_str(), 1);
  ASSERT_TRUE(PlaySong(TitledSong("a.mdx", "First")));
  ExpectStreamNamed(mine);
  ASSERT_TRUE(PlaySong(TitledSong("b.mdx", "Second")));
  sdStop();
  sdPCMOut().StopDevice();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(names_),
                          std::filesystem::directory_iterator()),
            1);
}

// Stopping waits for the device to stop, not for a time of its own: at the
// largest latency the window is back at once instead of after twice the latency.
TEST_F(EngineStreamDevice, StoppingReturnsOnceTheDeviceHasStopped) {
  MainINI.SystemConfig.UseDSound = kDeviceStream;
  MainINI.SystemConfig.DSoundRate = kSongRate;
  MainINI.SystemConfig.DSoundSafeTime = 1000;
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  ASSERT_EQ(sdPCMOut().GetDeviceKind(), kDeviceStream);
  host_->RunFor(300);
  const auto start = std::chrono::steady_clock::now();
  sdPCMOut().StopDevice();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(sdPCMOut().DeviceRunning());
  EXPECT_LT(took, std::chrono::milliseconds(1000));
}

// At the driver's own rate the ramp arrives unchanged: frame f of the song is
// (f mod 30000, -(f mod 30000)).
TEST_F(EngineStreamDevice, SongPlaysWithoutGapOrRepeat) {
  constexpr int32_t kRate = 62500;
  MainINI.SystemConfig.UseDSound = kDeviceStream;
  MainINI.SystemConfig.DSoundRate = kRate;
  MainINI.SystemConfig.DSoundSafeTime = 200;
  kagura_.SetSignal(1, 0);
  ASSERT_TRUE(PlaySong(WriteSong("ramp.mdx")));
  ASSERT_EQ(sdPCMOut().GetDeviceKind(), kDeviceStream);
  EXPECT_TRUE(sdPCMOut().DeviceRunning());
  const uint64_t wantFrames = 10ull * kRate;
  const auto deadline = std::chrono::steady_clock::now() + 16s;
  std::error_code ec;
  // The sink may take a few seconds of silence before the song's first block
  // (it plays faster than real time), so capture well past the frames wanted.
  while (std::chrono::steady_clock::now() < deadline &&
         std::filesystem::file_size(capture_, ec) < (wantFrames + 5 * kRate) * 4)
    host_->RunFor(20);
  sdStop();
  sdPCMOut().StopDevice();

  std::ifstream in(capture_, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> pcm(bytes.size() / 2);
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
  const size_t frames = pcm.size() / 2;
  size_t f = 0;
  while (f < frames && pcm[2 * f] == 0 && pcm[2 * f + 1] == 0) ++f;
  ASSERT_LT(f, frames) << "nothing but silence";
  // The song starts at ramp value 0 or 1 (its first frame may be the silent 0).
  ASSERT_LE(pcm[2 * f], 1);
  // Frame i of the song carries i mod 30000. Apart from the converter's own
  // frames (below), a difference is a gap, a replayed or a reordered piece of
  // the stream and shifts every frame after it.
  const size_t start = f - static_cast<size_t>(pcm[2 * f]);
  const size_t c = static_cast<size_t>(kRate / 30);
  size_t run = 0;
  size_t converterFrames = 0;
  for (; f < frames; ++f, ++run) {
    const size_t i = f - start;
    const int want = static_cast<int>(i % 30000);
    const int got = pcm[2 * f];
    ASSERT_EQ(pcm[2 * f + 1], -got) << "frame " << f;
    if (got == want) continue;
    if (got == 0 && want != 0 && (f + 1 == frames || pcm[2 * f + 2] == 0)) break;  // the stop
    // The interpolating converter smooths the ramp's wrap from 29999 to 0 and
    // may get the frame where two sub-blocks meet wrong; nothing else.
    const size_t w = i % 30000;
    const bool nearWrap = w < 3 || w > 29996;
    const bool nearBoundary = i % c == 0 || i % c == c - 1;
    ASSERT_TRUE(nearWrap || nearBoundary)
        << "song frame " << i << ": " << got << " instead of " << want;
    ++converterFrames;
  }
  for (size_t g = f; g < frames; ++g)
    ASSERT_TRUE(pcm[2 * g] == 0 && pcm[2 * g + 1] == 0) << "frame " << g << " after the stop";
  EXPECT_LE(converterFrames, run / c + 6 * (run / 30000 + 1));
  EXPECT_GE(run, wantFrames);
}

}  // namespace
}  // namespace hibiki::test
