// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpineFixture.h"

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <unistd.h>

#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "util/Settings.h"

namespace hibiki::test {

// Sets up playback on the null device with a plugin the tests can steer, and takes it down again.
// SetUp points the plugin folder at the test library, resets the settings, then joins host, window
// flags and play control to the driver layer. Tests write a song, play it through play control and
// drive the output by calling its timer handler directly.
std::string TestPluginDir() { return HIBIKI_TEST_PLUGIN_DIR; }

void SpineFixture::SetUp() {
  setenv("HIBIKI_PLUGIN_DIR", TestPluginDir().c_str(), 1);
  // Opening a library that is already loaded gives the same image, so these entry points act on
  // the state the driver sees when it loads this path.
  handle_ = dlopen((TestPluginDir() + "/Kagura.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle_, nullptr) << dlerror();
  auto bind = [this](auto& fn, const char* name) {
    // The pointer type comes from the KaguraControl field, so a signature that differs from the
    // library's is not noticed here.
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle_, name));
    ASSERT_NE(fn, nullptr) << name;
  };
  bind(kagura_.Reset, "KaguraTest_Reset");
  bind(kagura_.SetVersion, "KaguraTest_SetVersion");
  bind(kagura_.SetInitResult, "KaguraTest_SetInitResult");
  bind(kagura_.SetSignal, "KaguraTest_SetSignal");
  bind(kagura_.SetSong, "KaguraTest_SetSong");
  bind(kagura_.SetEndFlag, "KaguraTest_SetEndFlag");
  bind(kagura_.SetLoopCount, "KaguraTest_SetLoopCount");
  bind(kagura_.SetMessage, "KaguraTest_SetMessage");
  bind(kagura_.GetCounters, "KaguraTest_GetCounters");
  kagura_.Reset();

  ResetSettingsToDefaults();
  MainINI.SystemConfig.UseDSound = kDeviceNull;

  host_ = std::make_unique<PlainUiHost>();
  host_->SetQuiet(true);
  sdResetForTests();
  sdSetUiHost(host_.get());
  sdSetPlayerWindow(&window_);
  control_ = std::make_unique<TPlayControl>(window_);
  control_->Attach();
  sdSetDriverMode(dmUnknown);

  dir_ = std::filesystem::temp_directory_path() /
         ("hibiki-spine-" + std::to_string(getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir_);
}

void SpineFixture::TearDown() {
  // The driver layer holds plain pointers to the host and the window flags, so it is reset while
  // both still exist. The check on control_ covers a SetUp that stopped early.
  sdResetForTests();
  if (control_) control_->Detach();
  control_.reset();
  host_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  if (handle_ != nullptr) dlclose(handle_);
}

std::string SpineFixture::WriteSong(const std::string& name, const std::string& body,
                                    const std::string& pdxName) {
  const auto path = dir_ / name;
  std::ofstream out(path, std::ios::binary);
  out << "Test song title\r\n\x1a" << pdxName << '\0' << body << '\0' << "tail";
  return path.string();
}

bool SpineFixture::PlaySong(const std::string& path) {
  std::string reason;
  return control_->PlayFile(path, reason);
}

void SpineFixture::RenderBlocks(int count) {
  TPCMOut& out = sdPCMOut();
  for (int i = 0; i < count; ++i) out.OnTimer();
}

}  // namespace hibiki::test
