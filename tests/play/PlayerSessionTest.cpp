// SPDX-License-Identifier: GPL-3.0-or-later
// The session both front ends start: its start-up steps bring a song to play on
// the null device, and its end stops the sound and frees what the steps made,
// whichever shut-down steps the front end ran itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "SpineFixture.h"
#include "engine/driver/SndDrv.h"
#include "files/MainFileCtl.h"
#include "play/PlayerSession.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

class PlayerSessionTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    control_->Detach();
    sdSetUiHost(nullptr);
    SetDataFolder((dir_ / "data").string());
    ResetSettingsToDefaults();
    song_ = WriteSong("a.mdx", "testsong loop=0 end=100000 fade=100 signal=0 value=0 channels=1");
  }
  void StartAll(TPlayerSession& s) {
    s.LoadSettings();
    s.CreateFileList();
    s.InitFileList();
    s.StartDriverLayer();
    s.AttachPlayControl();
    s.CreateSpectrum();
    s.SetTotalVolume();
    s.InitCatalog();
    s.LoadCatalogIndex();
    s.ResetDriverMode();
    s.StartOutputEngine();
  }
  std::string song_;
};

TEST_F(PlayerSessionTest, StartsUpToPlayingAndItsEndStopsTheSound) {
  {
    TPlayerSession session(*host_, window_, TSettingsAccess::ReadWrite);
    StartAll(session);
    EXPECT_NE(sdSndEff(), nullptr);
    std::string reason;
    ASSERT_TRUE(session.Control().PlayFile(song_, reason)) << reason;
    host_->RunFor(250);
    EXPECT_EQ(sdGetDriverMode(), dmKagura);
    EXPECT_GT(kagura_.Counters().framesRendered, 0);
  }
  // No shut-down step was run by hand: the session ran them all.
  EXPECT_EQ(sdSndEff(), nullptr);
  EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
  EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));  // saving is the front end's choice
}

TEST_F(PlayerSessionTest, ShutDownStepsRunOnceAndSaveTheSettings) {
  TPlayerSession session(*host_, window_, TSettingsAccess::ReadWrite);
  StartAll(session);
  std::string reason;
  ASSERT_TRUE(session.Control().PlayFile(song_, reason)) << reason;
  session.StopDriver();
  session.StopOutput();
  session.FreeSpectrum();
  MainINI.SystemConfig.LoopMax = 5;
  ASSERT_TRUE(session.SaveSettings());
  session.Release();
  EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
  MainINI.SystemConfig.LoopMax = 1;
  ASSERT_TRUE(LoadSettings(SettingsFilePath()));
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 5);
}

}  // namespace
}  // namespace hibiki::test
