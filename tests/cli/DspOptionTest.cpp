// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli render --dsp: the song through our Enhancer, a plug-in that cannot
// run told and left out, an unknown name refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CliFixture.h"

namespace {

using namespace cli_test;

// Renders one looping song with and without --dsp and compares the left samples, so a difference
// between two renders comes from the option alone. Plugins builds the folder the command searches,
// and Render runs the command against it, returning the parsed WAV and passing the run result out
// through r. Each Render overwrites r, so its status and output have to be checked before the next
// one.
class CliDspTest : public CliTest {
 protected:
  // A plug-in folder with the stand-in Kagura and, when asked, the real Enhancer.
  std::string Plugins(bool withEnhancer) {
    const fs::path folder = dir_ / (withEnhancer ? "with" : "without");
    fs::create_directories(folder);
    // Creating a link that already exists throws, so a test calls this once for each value of
    // withEnhancer.
    fs::create_symlink(fs::path(HIBIKI_TEST_PLUGIN_DIR) / "Kagura.so", folder / "Kagura.so");
    if (withEnhancer)
      fs::create_symlink(fs::path(HIBIKI_PLUGIN_DIR) / "dsp_enh.so", folder / "dsp_enh.so");
    return folder.string();
  }
  Wav Render(const std::string& name, const std::string& extra, const std::string& plugins,
             RunResult& r) {
    const std::string song = Song("a.mdx", kLoopingSong);
    const auto out = dir_ / name;
    // The tail test depends on these values: 500 ms at 48000 Hz is 24000 frames of tail, which
    // holds the 19200 it inspects.
    r = Run("render '" + song + "' -o '" + out.string() +
                "' --rate 48000 --loops 1 --no-fade --tail-ms 500 " + extra,
            HIBIKI_CLI, plugins);
    return ReadWav(out);
  }
};

TEST_F(CliDspTest, EnhancerChangesTheRenderAndItsAmbienceFillsTheTail) {
  const std::string plugins = Plugins(true);
  RunResult r;
  const Wav dry = Render("dry.wav", "", plugins, r);
  ASSERT_EQ(r.status, 0) << r.output;
  const Wav wet = Render("wet.wav", "--dsp enhancer", plugins, r);
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(dry.valid && wet.valid);
  EXPECT_EQ(r.output.find("cannot run"), std::string::npos) << r.output;
  EXPECT_NE(dry.left, wet.left);
  // The last 400 ms are the tail silence: empty when dry, the ambience when not.
  const size_t tail = 48000 * 4 / 10;
  // With fewer samples, end() - tail would point before the beginning.
  ASSERT_GT(dry.left.size(), tail);
  const std::vector<int16_t> dryTail(dry.left.end() - tail, dry.left.end());
  // Positioned by the dry length, so both windows cover the same moments even when the wet file is
  // longer.
  const std::vector<int16_t> wetTail(wet.left.begin() + (dry.left.size() - tail),
                                     wet.left.begin() + dry.left.size());
  EXPECT_EQ(Peak(dryTail), 0);
  EXPECT_GT(Peak(wetTail), 0);
}

TEST_F(CliDspTest, APluginThatCannotRunIsToldAndTheSongPlaysDry) {
  const std::string plugins = Plugins(false);
  RunResult r;
  const Wav dry = Render("dry.wav", "", plugins, r);
  ASSERT_EQ(r.status, 0) << r.output;
  const Wav wet = Render("wet.wav", "--dsp enhancer", plugins, r);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("cannot run"), std::string::npos) << r.output;
  // Equal sample for sample: the option left no trace in the audio.
  EXPECT_EQ(dry.left, wet.left);
  const Wav missing = Render("missing.wav", "--dsp lv2:urn:hibiki:no-such-effect", plugins, r);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("no LV2 plug-in \"urn:hibiki:no-such-effect\" is installed"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(dry.left, missing.left);

  // Unlike the absent LV2 effect above, which still renders with status 0, an unknown name is a
  // usage error with status 2.
  const RunResult bad = Run("render '" + Song("b.mdx", kLoopingSong) + "' -o '" +
                            (dir_ / "b.wav").string() + "' --dsp reverb");
  EXPECT_EQ(bad.status, 2) << bad.output;
  EXPECT_NE(bad.output.find("unknown DSP plug-in"), std::string::npos) << bad.output;
  const RunResult play = Run("play '" + Song("c.mdx", kLoopingSong) + "' --dsp reverb");
  EXPECT_EQ(play.status, 2) << play.output;
}

}  // namespace
