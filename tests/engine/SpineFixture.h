// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test fixture of the playback spine: the stand-in Kagura library in the plugin
// folder, a plain UI host acting as the UI thread, player-window flags and a
// song file, with the driver layer reset around every test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestKaguraControl.h"
#include "drivers/gFileInfo.h"
#include "engine/output/PlayerWindow.h"
#include "play/PlayControl.h"
#include "util/PlainUiHost.h"

namespace hibiki::test {

// The control entry points of the stand-in library (bound from the same copy the
// adapter loads).
struct KaguraControl {
  void (*Reset)() = nullptr;
  void (*SetVersion)(int32_t) = nullptr;
  void (*SetInitResult)(int32_t) = nullptr;
  void (*SetSignal)(int32_t, int32_t) = nullptr;
  void (*SetSong)(int32_t, int32_t, int32_t) = nullptr;
  void (*SetEndFlag)(int32_t) = nullptr;
  void (*SetLoopCount)(int32_t) = nullptr;
  void (*SetMessage)(const char*) = nullptr;
  void (*GetCounters)(KaguraTestCounters*) = nullptr;

  KaguraTestCounters Counters() const {
    KaguraTestCounters c{};
    GetCounters(&c);
    return c;
  }
};

std::string TestPluginDir();

class SpineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes an MDX-shaped song file; body text may carry "testsong ..." parameters.
  std::string WriteSong(const std::string& name, const std::string& body = {},
                        const std::string& pdxName = {});
  // A play request through play control.
  bool PlaySong(const std::string& path);
  // Renders blocks as the null device does.
  void RenderBlocks(int count);

  std::filesystem::path dir_;
  KaguraControl kagura_;
  std::unique_ptr<PlainUiHost> host_;
  TPlayerWindowFlags window_;
  std::unique_ptr<TPlayControl> control_;

 private:
  void* handle_ = nullptr;
};

}  // namespace hibiki::test
