// SPDX-License-Identifier: GPL-3.0-or-later
// The libraries a command loads: the sound, FFT, effect, archive and network
// libraries are loaded by the features that use them, so rendering, listing or
// playing on the null device a song outside an archive starts without them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

TEST_F(LoadedLibraries,
       CommandsWithoutDeviceSpectrumEffectArchiveOrNetworkLoadNoneOfTheirLibraries) {
  const std::string song = Song("a.mdx", "loop=0 end=6250 fade=625 signal=0 value=0 channels=1");
  const std::string commands[] = {
      "render '" + song + "' -o '" + (dir_ / "a.wav").string() + "'",
      "info '" + song + "'",
      "list '" + dir_.string() + "'",
      "play '" + song + "' --device null --seconds 1",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const RunResult r = RunTraced(command);
    ASSERT_EQ(r.status, 0) << r.output;
    // The trace is there (it names the C++ library the command is built on) ...
    ASSERT_NE(r.output.find("file=libstdc++.so"), std::string::npos) << r.output;
    // ... and none of the libraries these commands do not use.
    for (const char* soname :
         {HIBIKI_SONAME_PORTAUDIO, HIBIKI_SONAME_JACK, HIBIKI_SONAME_ALSA, HIBIKI_SONAME_FFTW3F,
          HIBIKI_SONAME_CURL, HIBIKI_SONAME_LILV, HIBIKI_SONAME_LIBARCHIVE})
      EXPECT_EQ(r.output.find(std::string("file=") + soname), std::string::npos)
          << soname << " loaded";
  }
}

}  // namespace
