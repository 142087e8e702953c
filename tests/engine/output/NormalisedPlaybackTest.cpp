// SPDX-License-Identifier: GPL-3.0-or-later
// Normalised playback end to end: a song without a stored gain is measured as it
// plays to its end and its gain kept in the catalog; played again, the output
// engine applies it, so songs of different loudness come out alike.

#include <gtest/gtest.h>

#include <ebur128.h>

#include "SpineFixture.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "files/Catalog.h"
#include "play/SongGains.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

constexpr int32_t kSongRate = 62500;

class NormalisedPlayback : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    catalog_ = std::make_unique<TCatalog>(*host_);
    catalog_->Init((dir_ / "Catalog").string());
    gains_ = std::make_unique<TSongGains>(*catalog_);
    control_->SetSongGains(gains_.get());
    MainINI.SystemConfig.DSoundRate = 48000;
    ASSERT_TRUE(sdPCMOut().Configure(kDeviceNull, 30, 1, 200, 48000));
  }
  void TearDown() override {
    control_->SetSongGains(nullptr);
    SpineFixture::TearDown();
  }

  void SetNormalise(bool on) {
    MainINI.SystemConfig.LoudnessNormalize = on;
    sdPublishSettings();
  }

  // Plays the song to its end on the null device's timer; the integrated
  // loudness of what the output engine made (LUFS).
  double PlayToTheEnd(const std::string& song) {
    EXPECT_TRUE(PlaySong(song));
    TPCMOut& out = sdPCMOut();
    out.StopDevice();  // every block is rendered here
    ebur128_state* meter = ebur128_init(2, static_cast<unsigned long>(out.Rate()), EBUR128_MODE_I);
    for (int block = 0; block < 200 && !control_->SongEnded(); ++block) {
      out.OnTimer();
      ebur128_add_frames_short(meter, out.BlockBuffer(),
                               static_cast<size_t>(out.HalfBufferBytes()) / 4);
      host_->ProcessPending();  // the end-of-song signal
    }
    EXPECT_TRUE(control_->SongEnded()) << song << " " << kagura_.Counters().framesRendered;
    double lufs = 0;
    ebur128_loudness_global(meter, &lufs);
    ebur128_destroy(&meter);
    return lufs;
  }

  std::unique_ptr<TCatalog> catalog_;
  std::unique_ptr<TSongGains> gains_;
};

TEST_F(NormalisedPlayback, TwoSongsOfDifferentLoudnessPlayWithinOneLu) {
  // One square wave, and eight of them: some 9 LU apart. Four seconds each.
  const std::string end =
      "loop=0 end=" + std::to_string(4 * kSongRate) + " fade=100 signal=0 value=0";
  const std::string quiet = WriteSong("quiet.mdx", "testsong " + end + " channels=1");
  const std::string loud = WriteSong("loud.mdx", "testsong " + end + " channels=255");

  // Played as they are, with the setting off, and measured all the same.
  SetNormalise(false);
  const double quietAsItIs = PlayToTheEnd(quiet);
  const double loudAsItIs = PlayToTheEnd(loud);
  ASSERT_GT(loudAsItIs - quietAsItIs, 6.0);
  ASSERT_TRUE(gains_->Stored(quiet));
  ASSERT_TRUE(gains_->Stored(loud));
  EXPECT_NEAR(gains_->Stored(quiet)->GainDb, -18.0 - quietAsItIs, 0.2);
  EXPECT_NEAR(PlayToTheEnd(quiet), quietAsItIs, 0.1);  // a stored gain changes nothing while off

  // Normalised, the quiet song raised as far as its peak allows.
  SetNormalise(true);
  const double quietNormalised = PlayToTheEnd(quiet);
  const double loudNormalised = PlayToTheEnd(loud);
  EXPECT_LT(std::abs(quietNormalised - loudNormalised), 1.0)
      << quietNormalised << " / " << loudNormalised;
  EXPECT_NEAR(loudNormalised, -18.0, 0.5);

  // The user's volume while a song is measured does not change its gain.
  const std::string other = WriteSong("other.mdx", "testsong " + end + " channels=255");
  sdSetTotalVolume(512);
  PlayToTheEnd(other);
  ASSERT_TRUE(gains_->Stored(other));
  EXPECT_NEAR(gains_->Stored(other)->GainDb, gains_->Stored(loud)->GainDb, 0.1);
}

TEST_F(NormalisedPlayback, ASongStoppedBeforeItsEndIsNotMeasured) {
  SetNormalise(true);
  const std::string song =
      WriteSong("song.mdx", "testsong loop=0 end=" + std::to_string(4 * kSongRate) +
                                " fade=100 signal=0 value=0 channels=1");
  ASSERT_TRUE(PlaySong(song));
  RenderBlocks(5);
  sdStop();
  host_->ProcessPending();
  EXPECT_FALSE(sdTakePlayedLoudness());
  EXPECT_FALSE(gains_->Stored(song));
}

}  // namespace
}  // namespace hibiki::test
