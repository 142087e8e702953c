// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dsp/WADSPPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "abi/EnhancerSettings.h"
#include "abi/PluginSettingsFile.h"
#include "util/UiHost.h"

namespace hibiki {

// Hosts one plug-in library through its C interface. LoadPlugin first prepares the settings file,
// then loads the library, checks its header and starts module 0; Process and ConfigPlugin pass
// through to that module and do nothing while module_ is null. To show its settings the plug-in
// calls back through services_ into EditParameters, which opens the UI host's window.
TWADSPPlugin::TWADSPPlugin(std::string libraryPath, std::string settingsPath, IUiHost* ui)
    : libraryPath_(std::move(libraryPath)), settingsPath_(std::move(settingsPath)), ui_(ui) {
  services_.context = this;
  services_.EditParameters = &TWADSPPlugin::EditParameters;
}

TWADSPPlugin::~TWADSPPlugin() { UnloadPlugin(); }

void TWADSPPlugin::ResetSettings(const std::string& settingsPath, bool force) {
  if (settingsPath.empty()) return;
  namespace enh = enhancer;
  dspabi::SettingsFile file;
  // A file without the Enhancer's section counts as having no settings, so the defaults are
  // written even when the file itself exists.
  const bool present = file.Read(settingsPath) && file.HasSection(enh::kSettingsSection);
  if (force || !present)
    for (const auto& value : enh::kStoredValues)
      file.SetInt(enh::kSettingsSection, value.key, value.defaultValue);
  file.SetInt(enh::kSettingsSection, enh::kWindowStateKey, enh::kWindowStateValue);
  file.Write(settingsPath);
}

bool TWADSPPlugin::LoadPlugin() {
  UnloadPlugin();
  error_.clear();
  ResetSettings(settingsPath_, false);
  if (!library_.Load(libraryPath_)) {
    error_ = library_.LastError();
    return false;
  }
  auto getHeader = library_.Bind<dspabi::GetHeaderFunction>(dspabi::kHeaderFunction);
  dspabi::Header* header = getHeader != nullptr ? getHeader() : nullptr;
  if (header == nullptr || header->description == nullptr ||
      std::strcmp(header->description, enhancer::kDescription) != 0 ||
      header->getModule == nullptr) {
    error_ = libraryPath_ + ": not the " + enhancer::kDescription + " plug-in";
    library_.Unload();
    return false;
  }
  dspabi::Module* module = header->getModule(0);
  // Config is not required: ConfigPlugin checks for it before the call.
  if (module == nullptr || module->Init == nullptr || module->ModifySamples == nullptr ||
      module->Quit == nullptr) {
    error_ = libraryPath_ + ": the plug-in offers no module";
    library_.Unload();
    return false;
  }
  // Set before Init so that the module can use them there. They point into this object, so it must
  // stay in place and settingsPath_ unchanged until Quit.
  module->parent = &services_;
  module->instance = &library_;
  module->settingsFile = settingsPath_.empty() ? nullptr : settingsPath_.c_str();
  // Zero means started. On failure module_ is still null, so Quit is not called for a module that
  // did not start.
  if (module->Init(module) != 0) {
    error_ = libraryPath_ + ": the plug-in did not start";
    library_.Unload();
    return false;
  }
  header_ = header;
  module_ = module;
  return true;
}

void TWADSPPlugin::UnloadPlugin() {
  // Quit is code inside the library, so it must run before the unload.
  if (module_ != nullptr) module_->Quit(module_);
  module_ = nullptr;
  header_ = nullptr;
  library_.Unload();
}

void TWADSPPlugin::ConfigPlugin() {
  if (module_ != nullptr && module_->Config != nullptr) module_->Config(module_);
}

void TWADSPPlugin::Process(int16_t* block, size_t capacity, int32_t rate, uint32_t lengthBytes) {
  if (module_ == nullptr || block == nullptr) return;
  const size_t frames = std::min<size_t>(lengthBytes / 4, capacity / 2);
  if (frames == 0) return;
  // The plug-in changes the block in place; the count it returns is not used.
  module_->ModifySamples(module_, block, static_cast<int32_t>(frames), 16, 2, rate);
}

int32_t TWADSPPlugin::EditParameters(void* context, const char* title, dspabi::Parameter* params,
                                     int32_t count) {
  auto* self = static_cast<TWADSPPlugin*>(context);
  // A 0 tells the plug-in that nothing changed; params is written after the window is accepted,
  // not before.
  if (self == nullptr || self->ui_ == nullptr || params == nullptr || count <= 0) return 0;
  std::vector<TUiParameter> controls;
  controls.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const dspabi::Parameter& p = params[i];
    controls.push_back({p.key != nullptr ? p.key : "", p.label != nullptr ? p.label : "",
                        double(p.minimum), double(p.maximum), double(p.value), true});
  }
  if (!self->ui_->EditParameters(title != nullptr ? title : "", controls)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    const double v =
        std::clamp(controls[i].value, double(params[i].minimum), double(params[i].maximum));
    // Rounded to the nearest whole number after the clamp: 2.6 becomes 3.
    params[i].value = static_cast<int32_t>(std::lround(v));
  }
  return 1;
}

}  // namespace hibiki
