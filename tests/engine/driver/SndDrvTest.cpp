// SPDX-License-Identifier: GPL-3.0-or-later
// The driver layer: clamping, mutes, play/stop/pause/fade/seek, loaders and
// their messages, the output fall-back, channel names, report and credits.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "SpineFixture.h"
#include "engine/devices/OutASIO.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

using SndDrvTest = SpineFixture;

// Matches a part of any message, whatever its position or the number of messages. Messages stay
// until they are cleared, so a test that expects a new one after an earlier one has to call
// ClearMessages first.
bool HasMessage(const PlainUiHost& host, const std::string& text) {
  // Both iterators must come from the same container, hence one local copy for the whole search.
  const auto m = host.Messages();
  return std::any_of(m.begin(), m.end(),
                     [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

// The handler runs before sdShowAsioSetup returns, which is why the flag it sets can be checked
// directly afterwards. Inside it, the device object must answer although no song was started.
TEST_F(SndDrvTest, AsioSetupGoesThroughTheUiHost) {
  bool deviceReachable = false;
  host_->SetAsioSetupHandler([&] {
    // The window edits the device object's settings while it is open.
    deviceReachable = sdAsio().OutputChannelCount() >= 0;
  });
  sdShowAsioSetup();
  EXPECT_EQ(host_->AsioSetupShown(), 1);
  EXPECT_TRUE(deviceReachable);

  sdSetUiHost(nullptr);
  sdShowAsioSetup();  // no host: nothing to show, and no crash
  EXPECT_EQ(host_->AsioSetupShown(), 1);
}

TEST_F(SndDrvTest, TempoAndVolumeAreClamped) {
  // Tempo is limited to -128..128 at both ends; values inside, negative ones and zero included,
  // pass unchanged.
  const std::pair<int, int> tempo[] = {{300, 128}, {-300, -128}, {128, 128}, {-5, -5}, {0, 0}};
  for (auto [in, out] : tempo) {
    sdSetTempo(in);
    EXPECT_EQ(sdGetTempo(), out) << in;
  }
  const std::pair<int, int> volume[] = {{9000, 8192}, {-1, 0}, {8192, 8192}, {1024, 1024}};
  for (auto [in, out] : volume) {
    sdSetTotalVolume(in);
    EXPECT_EQ(sdGetTotalVolume(), out) << in;
    // Setting the total volume also sets the effect volume, and to the clamped value: 9000 reads
    // back as 8192 from both, -1 as 0.
    EXPECT_EQ(sdGetEffectVolume(), out) << in;
  }
}

// Valid channels are 0 to 15. A write to 16 or -1 must not spill over into a real channel, and a
// read there gives false.
TEST_F(SndDrvTest, MuteChannelsOutsideTheRangeAreIgnored) {
  sdToggleMute(16);
  sdSetMute(-1, true);
  for (int c = 0; c < 16; ++c) EXPECT_FALSE(sdGetMute(c));
  EXPECT_FALSE(sdGetMute(-1));
  EXPECT_FALSE(sdGetMute(16));
  sdToggleMute(3);
  EXPECT_TRUE(sdGetMute(3));
  // The toggle inverts channels one by one instead of giving them a common value: channel 3, muted
  // just before, becomes audible while channel 4 becomes muted.
  sdToggleMuteAll();
  EXPECT_FALSE(sdGetMute(3));
  EXPECT_TRUE(sdGetMute(4));
  sdSetMuteAll(false);
  EXPECT_FALSE(sdGetMute(4));
}

// The first two mutes are set before a song starts, so the driver layer has to remember them and
// hand them over at play. A toggle during play reaches the library at once, and channel 9 is still
// muted in the second song without being set again.
TEST_F(SndDrvTest, MutesSurviveSongsAndArePushedToTheDriver) {
  sdSetMute(2, true);
  sdSetMute(9, true);
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  auto c = kagura_.Counters();
  EXPECT_EQ(c.mute[2], 1);
  EXPECT_EQ(c.mute[9], 1);
  EXPECT_EQ(c.mute[0], 0);
  sdToggleMute(2);
  // The counters are fetched anew because c is a copy from before the toggle.
  EXPECT_EQ(kagura_.Counters().mute[2], 0);
  EXPECT_TRUE(PlaySong(WriteSong("b.mdx")));
  EXPECT_EQ(kagura_.Counters().mute[9], 1);
}

// Stopping with no song is allowed. After a stop, neither a pause nor a fade-out with stop may
// leave a mark in the status, and the library is not asked to fade.
TEST_F(SndDrvTest, PauseAndFadeoutStopDoNothingWhileStopped) {
  sdStop();
  sdPause();
  EXPECT_FALSE(sdIsPaused());
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  sdStop();
  sdFadeoutStop();
  EXPECT_FALSE(PlayStatus().StopAfterFade);
  EXPECT_EQ(kagura_.Counters().fadeoutCalls, 0);
}

TEST_F(SndDrvTest, PauseTogglesWhilePlayingAndPlayClearsIt) {
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  sdPause();
  EXPECT_TRUE(sdIsPaused());
  sdPause();
  EXPECT_FALSE(sdIsPaused());
  // The third call leaves the song paused, so that starting b.mdx has a pause to clear.
  sdPause();
  ASSERT_TRUE(PlaySong(WriteSong("b.mdx")));
  EXPECT_FALSE(sdIsPaused());
}

// sdFadeoutStop starts the fade itself. The sdFadeout after it finds the fade already started, so
// the library gets one call and the request to stop afterwards is kept.
TEST_F(SndDrvTest, FadeoutStopMarksTheSongAndFadesOnce) {
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  sdFadeoutStop();
  sdFadeout();
  EXPECT_TRUE(PlayStatus().StopAfterFade);
  EXPECT_TRUE(PlayStatus().FadeStarted);
  EXPECT_EQ(kagura_.Counters().fadeoutCalls, 1);
}

// The status is reset before the mode is found unusable: LoopCount goes from 4 to 0 and Paused to
// false even though no song starts. Mutes belong to the user's settings and not to the song, so
// channel 5 stays muted.
TEST_F(SndDrvTest, PlayWithoutDriverModeFailsButResetsStatus) {
  sdSetMute(5, true);
  PlayStatus().LoopCount = 4;
  PlayStatus().Paused = true;
  sdSetDriverMode(dmUnknown);
  EXPECT_FALSE(sdPlay());
  EXPECT_EQ(PlayStatus().LoopCount, 0);
  // Stopped is false here without a song, so a caller has to go by the result of sdPlay to learn
  // of the failure.
  EXPECT_FALSE(PlayStatus().Stopped);
  EXPECT_FALSE(PlayStatus().Paused);
  EXPECT_TRUE(sdGetMute(5));
  EXPECT_EQ(kagura_.Counters().mdxLoadCalls, 0);
}

// The callback takes the place of loading the song file, hence no library load call even on
// success. The driver layer still does its own part around it: it requires a loaded adapter,
// passes the current mode and pushes the mutes.
TEST_F(SndDrvTest, OnlineSongIsStartedByTheOnlineClient) {
  int calls = 0;
  DriverMode seen = dmUnknown;
  auto start = [&](DriverMode mode) {
    ++calls;
    seen = mode;
    return true;
  };
  // Choosing a mode does not load its adapter; that takes the separate sdLoadDriver call below.
  sdSetDriverMode(dmKagura);
  EXPECT_FALSE(sdPlayOnline(start));  // the adapter is not loaded
  EXPECT_EQ(calls, 0);
  sdLoadDriver(dmKagura);
  sdSetMute(4, true);
  EXPECT_TRUE(sdPlayOnline(start));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, dmKagura);
  EXPECT_EQ(kagura_.Counters().mdxLoadCalls, 0);
  EXPECT_EQ(kagura_.Counters().mute[4], 1);
  EXPECT_TRUE(sdIsPlaying());
}

// Only the mode is set here and nothing is loaded, so even dmKagura reports 1, not 0, for both
// times.
TEST_F(SndDrvTest, TimesAreOneWithoutALoadedAdapter) {
  for (DriverMode mode : {dmUnknown, dmKagura, dmFMP, dmSPC, 9}) {
    sdSetDriverMode(mode);
    EXPECT_EQ(sdGetPlayTime(), 1) << mode;
    EXPECT_EQ(sdGetTotalTime(), 1) << mode;
  }
}

TEST_F(SndDrvTest, PlayPushesSettingsTempoAndStartsTheSong) {
  // Settings and tempo are changed before the song starts, because play is what carries them to
  // the library.
  KaguraINI.MarcuryVolume = 700;
  KaguraINI.ADPCMSRCMode = 1;
  sdSetTempo(-20);
  ASSERT_TRUE(PlaySong(
      WriteSong("a.mdx", "testsong loop=62500 end=0 fade=100 signal=0 value=0 channels=1")));
  const auto c = kagura_.Counters();
  EXPECT_EQ(c.plus17Mode, 1);
  EXPECT_EQ(c.marcuryVolume, 700);
  EXPECT_EQ(c.adpcmSrcMode, 1);
  EXPECT_EQ(c.lastTempo, -20);
  EXPECT_EQ(c.mdxLoadCalls, 1);
  EXPECT_EQ(c.resetCalls, 1);
  EXPECT_TRUE(sdIsPlaying());
  EXPECT_EQ(sdGetTotalTime(), 1000);  // one loop of 62500 frames, in ms clocks
  sdStop();
  EXPECT_TRUE(sdIsStopped());
  EXPECT_EQ(kagura_.Counters().stopCalls, 1);
}

// Loading the driver is asserted separately, so the failure of sdPlay can only come from the
// missing song file.
TEST_F(SndDrvTest, SongThatDoesNotLoadFails) {
  TgFileInfo& info = control_->FileInfo();
  info.SetFile((dir_ / "missing.mdx").string());
  sdSetDriverMode(info.GetDriverMode());
  ASSERT_TRUE(sdLoadDriverFor(info.GetDriverMode()));
  EXPECT_FALSE(sdPlay());
  // A failed play does not leave the state stopped by itself being called; the stop after it must
  // work and end in the stopped state.
  sdStop();
  EXPECT_TRUE(sdIsStopped());
  EXPECT_EQ(kagura_.Counters().resetCalls, 1);     // reset even after a failed load
  EXPECT_TRUE(HasMessage(*host_, "cannot open"));  // the library's own message
}

// The seek value goes to the library unchanged. Afterwards all 16 channels are pushed again, muted
// or not, which gives exactly 16 more calls than the count taken after play.
TEST_F(SndDrvTest, SeekMovesThenRepushesMutes) {
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  const int muteCalls = kagura_.Counters().muteCalls;
  sdSeek(1234);
  const auto c = kagura_.Counters();
  EXPECT_EQ(c.lastSeek, 1234);
  EXPECT_EQ(c.muteCalls, muteCalls + 16);
}

// Three load requests make two init calls: the failed first one is not remembered, the second
// succeeds, and the third finds the adapter loaded and leaves the library alone.
TEST_F(SndDrvTest, LoaderKeepsASuccessAndRetriesAFailure) {
  kagura_.SetInitResult(0);
  sdLoadDriver(dmKagura);
  EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
  EXPECT_TRUE(HasMessage(*host_, "Kagura.soが見つからないか初期化できませんでした。"));
  kagura_.SetInitResult(1);
  sdLoadDriver(dmKagura);
  EXPECT_TRUE(sdIsDriverLoaded(dmKagura));
  sdLoadDriver(dmKagura);
  EXPECT_EQ(kagura_.Counters().initCalls, 2);
}

TEST_F(SndDrvTest, WrongLibraryVersionIsRefusedWithItsNumber) {
  for (int version : {12, 10}) {
    // Without this, the message of the first version could still be in the list during the second
    // round.
    host_->ClearMessages();
    kagura_.SetVersion(version);
    sdLoadDriver(dmKagura);
    EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
    const std::string shown = version == 12 ? "0.12" : "0.10";
    EXPECT_TRUE(HasMessage(
        *host_, "Kagura.so Ver" + shown + "が検出されました。\r\nVer0.11以外は未対応です。"));
  }
  // The version is checked before the library is initialised, so a refused one never gets an init
  // call.
  EXPECT_EQ(kagura_.Counters().initCalls, 0);
}

// Each library is requested twice, with the messages cleared in between, to show that a failure is
// reported again on every request and not just on the first.
TEST_F(SndDrvTest, MissingLibrariesFailCleanlyWithThePlayRequestMessages) {
  struct Case {
    DriverMode mode;
    const char* message;
  };
  const Case cases[] = {
      {dmFMP, "WinFMP.soが組み込まれていません。"},
      {dmPMD, "PMDWin.soが組み込まれていません。"},
      {dmSPC, "SNESAPU.soが組み込まれていないか、バージョンが違います。"},
  };
  for (const auto& c : cases) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      host_->ClearMessages();
      EXPECT_FALSE(sdLoadDriverFor(c.mode));
      EXPECT_TRUE(HasMessage(*host_, c.message));
    }
    sdSetDriverMode(c.mode);
    EXPECT_EQ(sdGetDriverCredits(c.mode), "no driver library");
  }
  // A failed request for this driver gives two messages, one about the library file and one about
  // the driver not starting.
  MXDRVgINI.Enabled = true;
  host_->ClearMessages();
  EXPECT_FALSE(sdLoadDriverFor(dmMXDRVg));
  EXPECT_TRUE(HasMessage(*host_, "mxdrv.soが見つからないか初期化できませんでした。"));
  EXPECT_TRUE(HasMessage(*host_, "MXDRVが起動できませんでした。"));
}

// The driver is unloaded while its song is current. The mode must then fall back to dmUnknown, so
// that no later call is directed at the adapter that is gone.
TEST_F(SndDrvTest, UnloadingTheMdxDriverForgetsIt) {
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  sdUnloadDriver(dmKagura);
  EXPECT_EQ(sdGetDriverMode(), dmUnknown);
  EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
  EXPECT_EQ(sdGetDriverCredits(dmKagura), "no driver library");
  EXPECT_GE(kagura_.Counters().freeCalls, 1);
}

// Three answers are possible: a number that is no driver mode gives "Unknown", a known mode
// without its library gives "no driver library", and a loaded one gives its name and version.
TEST_F(SndDrvTest, CreditsNameTheDriverOrSayWhyNot) {
  EXPECT_EQ(sdGetDriverCredits(7), "Unknown\r\n");
  EXPECT_EQ(sdGetDriverCredits(-1), "Unknown\r\n");
  EXPECT_EQ(sdGetDriverCredits(dmKagura), "no driver library");
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  EXPECT_NE(sdGetDriverCredits(dmKagura).find("Kagura.so MXDRV Emulator Ver0.11\r\n\r\n"),
            std::string::npos);
}

// Tracks count from 0 and names from 1 within their family. With dmKagura, track 15 is the eighth
// ADPCM channel, as tracks 0 to 7 are OPM. A family need not be contiguous: with dmFMP, PPZ 1 is
// track 6 and PPZ 2 is track 11.
TEST_F(SndDrvTest, ChannelNamesFollowTheDriverMode) {
  struct Case {
    DriverMode mode;
    int track;
    const char* family;
    int number;
  };
  const Case cases[] = {
      {dmKagura, 0, "OPM", 1},    {dmKagura, 7, "OPM", 8}, {dmMXDRVg, 8, "ADPCM", 1},
      {dmKagura, 15, "ADPCM", 8}, {dmFMP, 2, "FM", 3},     {dmFMP, 3, "SSG", 1},
      {dmFMP, 6, "PPZ", 1},       {dmFMP, 7, "PCM", 1},    {dmFMP, 8, "FM", 4},
      {dmFMP, 11, "PPZ", 2},      {dmFMP, 15, "PPZ", 6},   {dmPMD, 6, "PCM", 1},
      {dmPMD, 7, "RHY", 1},       {dmPMD, 10, "FM", 6},    {dmPMD, 11, "PPZ", 1},
      {dmSPC, 7, "PCM", 8},       {dmSPC, 8, "nil", 1},    {dmUnknown, 5, "nil", 6},
      {9, 0, "nil", 1},
  };
  for (const auto& c : cases) {
    // The mode alone decides the names, so no adapter has to be loaded.
    sdSetDriverMode(c.mode);
    const TChannelName name = sdGetChannelName(c.track);
    EXPECT_EQ(name.family, c.family) << c.mode << "/" << c.track;
    EXPECT_EQ(name.number, c.number) << c.mode << "/" << c.track;
  }
}

TEST_F(SndDrvTest, DriverReportOfAnMdxSong) {
  // The song names its bank with a leading backslash and no extension; the report and the message
  // must both show it as drums.pdx.
  const std::string path = WriteSong("song.mdx", std::string(2000, 'x'), "\\drums");
  ASSERT_TRUE(PlaySong(path));
  const std::string text = sdGetDriverInfoText();
  // The expected size is read from the disk, so the test does not depend on what WriteSong adds to
  // the 2000 characters. The kbyte figure is an integer division, rounded down.
  const auto size = std::filesystem::file_size(path);
  const std::string expected = "\r\nDriverMode:Kagura [Kagura.so]\r\n\r\nFilename=song.mdx (" +
                               path + ")\r\nFileSize=" + std::to_string(size) + "byte.(" +
                               std::to_string(size / 1024) + "kbyte)\r\n" +
                               "PDXFilename=drums.pdx not found. (drums.pdx)\r\n" +
                               "PDXFileSize=0byte.(0kbyte)\r\n\r\nTitle...\r\nTest song title\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(HasMessage(*host_, "NotFound drums.pdx"));
  // Without a driver mode only the heading remains, with no file or title lines.
  sdSetDriverMode(dmUnknown);
  EXPECT_EQ(sdGetDriverInfoText(), "\r\nDriverMode:UnknownDriver [.so]\r\n\r\n");
}

TEST_F(SndDrvTest, FoundPdxIsLoadedAndReported) {
  // The bank must exist before the song starts, since it is looked up then. Its name differs in
  // case from the song's "kit.PDX", so the search has to ignore case.
  std::ofstream(dir_ / "kit.pdx") << std::string(3000, 'p');
  ASSERT_TRUE(PlaySong(WriteSong("song.mdx", {}, "kit.PDX")));
  EXPECT_EQ(kagura_.Counters().pdxLoadCalls, 1);
  const std::string text = sdGetDriverInfoText();
  // The line names the bank as the song does, with ".pdx", not where it was found.
  EXPECT_NE(text.find("\r\nPDXFilename=kit.pdx loaded. (kit.pdx)\r\n"), std::string::npos) << text;
  // 3000 / 1024 is 2.9, cut to 2.
  EXPECT_NE(text.find("PDXFileSize=3000byte.(2kbyte)"), std::string::npos);
}

// A device that fails must not make play fail: PlaySong succeeds and the null device takes over.
TEST_F(SndDrvTest, FailedDeviceFallsBackToTheNullDeviceAndPlaysSilently) {
  MainINI.SystemConfig.UseDSound = kDeviceStream;
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  EXPECT_TRUE(HasMessage(
      *host_, "音声デバイスの初期化に失敗しました。\r\n一時的に無音ドライバに切り替えました。"));
  // For this run only: the settings keep the user's choice.
  EXPECT_EQ(MainINI.SystemConfig.UseDSound, kDeviceStream);
  // As the settings still name the stream device, this flag and the kinds reported below are what
  // show the real output.
  EXPECT_TRUE(sdOutputFellBack());
  EXPECT_EQ(window_.outputKind, kDeviceNull);
  EXPECT_EQ(sdPCMOut().GetDeviceKind(), kDeviceNull);
  // The null device renders the song on the UI thread's timer.
  const auto before = kagura_.Counters().framesRendered;
  // The null device only renders when its timer fires, so the host's loop has to run for a while
  // before the frame count can grow.
  host_->RunFor(450);
  EXPECT_GT(kagura_.Counters().framesRendered, before);
  // The next song plays on without trying the device again: one message per run.
  host_->ClearMessages();
  ASSERT_TRUE(PlaySong(WriteSong("b.mdx")));
  EXPECT_TRUE(host_->Messages().empty());
  EXPECT_TRUE(sdPCMOut().DeviceRunning());
  // Choosing the device again tries it again.
  EXPECT_FALSE(sdSetOutput(0, kDeviceStream));
  // The list was empty before this call, so the renewed attempt gives one message in all, the
  // reason and the fall-back together.
  EXPECT_EQ(host_->Messages().size(), 1u);
  EXPECT_EQ(MainINI.SystemConfig.UseDSound, kDeviceStream);
}

// The driver's reason, then the fall-back; the failure is reported as one.
TEST_F(SndDrvTest, ProDeviceThatCannotStartFallsBackToTheNullDevice) {
  // The device is chosen through the settings, as the -1 passed to sdSetOutput names none.
  MainINI.SystemConfig.UseDSound = kDevicePro;
  EXPECT_FALSE(sdSetOutput(0, -1));
  EXPECT_TRUE(HasMessage(*host_, "JACKError:"));
  EXPECT_TRUE(HasMessage(*host_, "一時的に無音ドライバに切り替えました。"));
  EXPECT_EQ(sdPCMOut().GetDeviceKind(), kDeviceNull);
  // sdSetOutput returned false, yet output is running: false means that the wanted device failed,
  // not that there is no device.
  EXPECT_TRUE(sdPCMOut().DeviceRunning());
}

}  // namespace
}  // namespace hibiki::test
