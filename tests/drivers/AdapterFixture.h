// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every adapter test over a real driver library needs: a quiet UI host,
// the song's file information and a sink recording note events, handed both to
// the driver layer and to the adapter's own context; a fresh folder for the
// test's files; writing a file there and playing it through the adapter.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "drivers/DriverContext.h"
#include "drivers/gFileInfo.h"
#include "engine/driver/SndDrv.h"
#include "records/VisualSink.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki::testing {

class RecordingSink : public IVisualSink {
 public:
  void Update(uint32_t, DriverMode, bool, bool, int, const int16_t*, size_t, size_t,
              size_t) override {}
  void FeedSpectrum(const int16_t*, size_t, size_t, size_t) override {}
  void KeyOn(int channel, int velocity) override { keyOns.push_back({channel, velocity}); }
  void KeyOff(int channel) override { keyOffs.push_back(channel); }
  std::vector<std::pair<int, int>> keyOns;
  std::vector<int> keyOffs;
};

template <class Adapter>
class AdapterFixture : public ::testing::Test {
 protected:
  // Settings at their defaults, everything wired, and an empty folder named
  // folderPrefix + process + test.
  void Wire(const std::string& folderPrefix) {
    setenv("HIBIKI_PLUGIN_DIR", HIBIKI_PLUGIN_DIR, 1);
    ResetSettingsToDefaults();
    host_.SetQuiet(true);
    sdResetForTests();
    sdSetUiHost(&host_);
    sdSetFileInfo(&info_);
    sdSetVisualSink(&sink_);
    context_.SetUiHost(&host_);
    context_.SetFileInfo(&info_);
    context_.SetVisualSink(&sink_);
    dir_ = std::filesystem::temp_directory_path() /
           (folderPrefix + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    adapter_.Close();
    sdSetVisualSink(nullptr);
    sdResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  bool Play(const std::string& path) {
    PlayStatus().ResetForPlay();
    info_.SetFile(path);
    adapter_.ApplySettings();
    return adapter_.LoadAndPlay();
  }

  PlainUiHost host_;
  TgFileInfo info_;
  RecordingSink sink_;
  TDriverContext context_{PlayStatus()};
  Adapter adapter_{context_};
  std::filesystem::path dir_;
};

}  // namespace hibiki::testing
