// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host of one plug-in library of the DSP plug-in interface (abi/DspEntryPoints.h):
// our Enhancer, dsp_enh.so from the plug-in folder. It prepares the plug-in's
// settings file, loads and checks the library, runs module 0 and hands it every
// rendered block in place.

#include <string>

#include "abi/DspEntryPoints.h"
#include "engine/dsp/DspPlugin.h"
#include "util/LibraryLoader.h"

namespace hibiki {

class IUiHost;

class TWADSPPlugin final : public TDspPlugin {
 public:
  // ui (may be null) shows the plug-in's settings window.
  TWADSPPlugin(std::string libraryPath, std::string settingsPath, IUiHost* ui);
  ~TWADSPPlugin() override;
  TWADSPPlugin(const TWADSPPlugin&) = delete;
  TWADSPPlugin& operator=(const TWADSPPlugin&) = delete;

  // Writes the Enhancer's defaults into its settings file when force is set or
  // the file holds none yet, and always the window state. Failures are silent.
  static void ResetSettings(const std::string& settingsPath, bool force);

  bool LoadPlugin() override;
  void UnloadPlugin() override;
  void ConfigPlugin() override;
  void Process(int16_t* block, size_t capacity, int32_t rate, uint32_t lengthBytes) override;

  bool Loaded() const { return module_ != nullptr; }

 private:
  static int32_t EditParameters(void* context, const char* title, dspabi::Parameter* params,
                                int32_t count);

  std::string libraryPath_;
  std::string settingsPath_;
  IUiHost* ui_;
  LibraryLoader library_;
  dspabi::Header* header_ = nullptr;
  dspabi::Module* module_ = nullptr;
  dspabi::HostServices services_{};
};

}  // namespace hibiki
