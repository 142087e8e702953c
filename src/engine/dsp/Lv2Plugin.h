// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One LV2 stereo effect installed on the system, run through lilv: found by URI,
// its control values kept in the settings file lv2.ini of the configuration
// folder (a section per URI, a key per port symbol; the plug-in's defaults when
// none is stored), its controls shown in the UI host's generic settings window.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/dsp/DspPlugin.h"

namespace hibiki {

class IUiHost;

class TLv2Plugin final : public TDspPlugin {
 public:
  TLv2Plugin(std::string uri, std::string settingsPath, IUiHost* ui);
  ~TLv2Plugin() override;
  TLv2Plugin(const TLv2Plugin&) = delete;
  TLv2Plugin& operator=(const TLv2Plugin&) = delete;

  bool LoadPlugin() override;
  void UnloadPlugin() override;
  void ConfigPlugin() override;
  void Process(int16_t* block, size_t capacity, int32_t rate, uint32_t lengthBytes) override;

  struct Control {
    uint32_t index;
    std::string symbol, name;
    float minimum, maximum, defaultValue;
    bool integer;
  };
  const std::vector<Control>& Controls() const { return controls_; }
  // Sets a control for the next block (any thread); false for an unknown symbol.
  bool SetControl(const std::string& symbol, float value);

 private:
  struct World;
  bool Instantiate(int32_t rate);
  void ReadStoredValues();
  void SaveValues() const;

  std::string uri_;
  std::string settingsPath_;
  IUiHost* ui_;
  std::unique_ptr<World> world_;
  std::vector<Control> controls_;
  // The values the UI thread chose, taken by the render thread before a block.
  std::unique_ptr<std::atomic<float>[]> chosen_;
  std::atomic<uint32_t> generation_{0};
  uint32_t applied_ = ~0u;
};

}  // namespace hibiki
