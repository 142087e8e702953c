// SPDX-License-Identifier: GPL-3.0-or-later
// A driver the program does not ship, added the way every driver is: one row of
// the driver table and one adapter. Nothing else of the driver layer knows it,
// yet songs of its format are recognised, played, reported and chained.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "SpineFixture.h"
#include "drivers/DriverTable.h"
#include "drivers/gFileInfo.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

constexpr DriverMode kToneMode = 5;
constexpr int32_t kToneRate = 32000;
constexpr int32_t kLoopFrames = kToneRate / 4;  // one loop is a quarter second

// Plays a square wave; the song loops every quarter second and fades over one
// more.
class TToneAdapter : public TDriverAdapter {
 public:
  using TDriverAdapter::TDriverAdapter;
  bool Open(int32_t rate) override { return rate == kToneRate; }
  void Close() override {}
  void ApplySettings() override {}
  bool LoadAndPlay() override {
    frames_ = 0;
    fading_ = false;
    return Context().FileInfo() != nullptr;
  }
  void Render(int16_t* buffer, int32_t frames, int32_t volume) override {
    for (int32_t i = 0; i < frames; ++i, ++frames_) {
      const int16_t v = static_cast<int16_t>(((frames_ / 40) % 2 ? 8000 : -8000) * volume / 1024);
      buffer[2 * i] = buffer[2 * i + 1] = v;
    }
  }
  void Poll() override {
    TPlayStatus& status = Context().Status();
    status.LoopCount = static_cast<int32_t>(frames_ / kLoopFrames);
    if (fading_ && frames_ >= fadeEnd_) status.Stopped = true;
  }
  void StartFadeout() override {
    Context().Status().FadeStarted = true;
    fading_ = true;
    fadeEnd_ = frames_ + kLoopFrames;
  }
  void Stop() override {}
  void Seek(int32_t) override {}
  void SetChannelMute(int, bool) override {}
  void SetTempo(int32_t) override {}
  void GetTrackInfo(TVisual&) override {}
  void GetSongInfo(TVisual&) override {}
  int32_t GetPosition() override { return static_cast<int32_t>(frames_ * 1000 / kToneRate); }
  int32_t GetLength() override { return 1000; }
  std::string GetCredits() override { return "Tone generator\r\n"; }

 private:
  int64_t frames_ = 0;
  bool fading_ = false;
  int64_t fadeEnd_ = 0;
};

TDriverRow ToneRow() {
  TDriverRow r;
  r.mode = kToneMode;
  r.name = "Tone";
  r.nativeRate = kToneRate;
  r.extensions = {".tone"};
  r.group = 100;
  r.notLoadedText = "Tone driver missing.";
  r.create = [](IDriverContext& c) -> std::unique_ptr<TDriverAdapter> {
    return std::make_unique<TToneAdapter>(c);
  };
  r.channelName = [](int track) { return TChannelName{"TONE", track + 1}; };
  r.report = [](TDriverReport& report, DriverMode, TDriverAdapter* adapter, const TgFileInfo*) {
    report.Line(adapter != nullptr ? "DriverMode:Tone [loaded]" : "DriverMode:Tone");
  };
  return r;
}

class DriverTableTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    RegisterDriverRow(ToneRow());
  }
  void TearDown() override {
    SpineFixture::TearDown();
    ResetDriverRows();
  }
  std::string WriteTone(const std::string& name) {
    const auto path = dir_ / name;
    std::ofstream(path) << "tone";
    return path.string();
  }
};

TEST_F(DriverTableTest, AStandInDriverIsRecognisedPlayedAndChainedByItsRowAlone) {
  EXPECT_EQ(TgFileInfo::ClassifyExtension("/x/a.TONE"), kToneMode);
  EXPECT_EQ(NativeRate(kToneMode), kToneRate);
  MainINI.SystemConfig.LoopMax = 2;
  ASSERT_TRUE(PlaySong(WriteTone("a.tone")));
  EXPECT_EQ(sdGetDriverMode(), kToneMode);
  EXPECT_EQ(sdGetChannelName(3).family, "TONE");
  EXPECT_EQ(sdGetDriverInfoText(), "DriverMode:Tone [loaded]\r\n");
  EXPECT_EQ(sdGetDriverCredits(kToneMode), "Tone generator\r\n");

  // Audible at the output rate, faded after two loops, then the next-song signal.
  RenderBlocks(1);
  const int16_t* block = sdPCMOut().BlockBuffer();
  const auto samples = static_cast<size_t>(sdPCMOut().HalfBufferBytes() / 2);
  EXPECT_GT(*std::max_element(block, block + samples), 4000);
  for (int i = 0; i < 40 && !sdIsStopped(); ++i) RenderBlocks(1);
  EXPECT_TRUE(PlayStatus().FadeStarted);
  EXPECT_TRUE(sdIsStopped());
  host_->RunFor(10);
  EXPECT_EQ(window_.nextSongSignals, 1);
}

TEST_F(DriverTableTest, AMissingDriverIsReportedByItsRowsText) {
  TDriverRow row = ToneRow();
  row.nativeRate = 44100;  // the adapter refuses to open at this rate
  RegisterDriverRow(row);
  std::string reason;
  EXPECT_FALSE(control_->PlayFile(WriteTone("b.tone"), reason));
  EXPECT_EQ(reason, "the Tone driver library could not be loaded");
  const auto messages = host_->Messages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.find("Tone driver missing.") != std::string::npos;
  }));
}

// A tone library that refuses to open and says so itself.
class TRefusingAdapter final : public TToneAdapter {
 public:
  using TToneAdapter::TToneAdapter;
  bool Open(int32_t) override {
    if (IUiHost* host = Context().UiHost()) host->ShowMessage("Tone library refused", "Tone");
    return false;
  }
};

// Reading the titles of a folder whose drivers cannot be opened (FMP, PMD and SPC
// have no library here) shows nothing and falls back to the file names; a play
// request still says why the song cannot play.
TEST_F(DriverTableTest, ReadingTitlesShowsNoMessage) {
  TDriverRow row = ToneRow();
  row.create = [](IDriverContext& c) -> std::unique_ptr<TDriverAdapter> {
    return std::make_unique<TRefusingAdapter>(c);
  };
  RegisterDriverRow(row);
  const char* names[] = {"a.tone", "b.opi", "c.m", "d.spc", "e.sp3", "f.tone"};
  for (const char* name : names) WriteTone(name);
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* name : names) {
      TgFileInfo info;
      info.SetFile((dir_ / name).string());
      info.ReadTitles();
      EXPECT_EQ(info.Title(), std::string("[") + name + "]");
    }
  }
  EXPECT_TRUE(host_->Messages().empty()) << host_->Messages().front();
  std::string reason;
  EXPECT_FALSE(control_->PlayFile((dir_ / "a.tone").string(), reason));
  EXPECT_EQ(host_->Messages(),
            (std::vector<std::string>{"Tone library refused", "Tone driver missing."}));
}

}  // namespace
}  // namespace hibiki::test
