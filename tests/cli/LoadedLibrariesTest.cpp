// SPDX-License-Identifier: GPL-3.0-or-later
// The libraries a command loads: the sound, FFT, effect, archive, network and
// file-writing libraries are loaded by the features that use them, so a render
// starts without the first five and listing, reading information or playing on
// the null device a song outside an archive without any of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace {

using namespace cli_test;

class LoadedLibraries : public CliTest {
 protected:
  RunResult RunTraced(const std::string& arguments) {
    setenv("LD_DEBUG", "files", 1);
    RunResult r = Run(arguments);
    unsetenv("LD_DEBUG");
    return r;
  }
};

TEST_F(LoadedLibraries, EachCommandLoadsOnlyTheLibrariesOfWhatItDoes) {
  const std::string song = Song("a.mdx", "loop=0 end=6250 fade=625 signal=0 value=0 channels=1");
  const std::vector<std::string> neverUsed = {
      HIBIKI_SONAME_PORTAUDIO, HIBIKI_SONAME_JACK, HIBIKI_SONAME_ALSA,      HIBIKI_SONAME_FFTW3F,
      HIBIKI_SONAME_CURL,      HIBIKI_SONAME_LILV, HIBIKI_SONAME_LIBARCHIVE};
  // What only a conversion writes files with.
  std::vector<std::string> noFiles = neverUsed;
  noFiles.insert(noFiles.end(), {HIBIKI_SONAME_SNDFILE, HIBIKI_SONAME_MP3LAME, HIBIKI_SONAME_FLAC,
                                 HIBIKI_SONAME_OGG});
  const struct {
    std::string command;
    const std::vector<std::string>& unused;
  } cases[] = {
      {"render '" + song + "' -o '" + (dir_ / "a.wav").string() + "'", neverUsed},
      {"info '" + song + "'", noFiles},
      {"list '" + dir_.string() + "'", noFiles},
      {"play '" + song + "' --device null --seconds 1", noFiles},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const RunResult r = RunTraced(c.command);
    ASSERT_EQ(r.status, 0) << r.output;
    // The trace is there (it names the C++ library the command is built on) ...
    ASSERT_NE(r.output.find("file=libstdc++.so"), std::string::npos) << r.output;
    // ... and none of the libraries the command does not use.
    for (const std::string& soname : c.unused)
      EXPECT_EQ(r.output.find("file=" + soname), std::string::npos) << soname << " loaded";
  }
}

}  // namespace
