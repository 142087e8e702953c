// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dsp/DspLayer.h"

#include <cstring>
#include <memory>

#include "abi/EnhancerSettings.h"
#include "drivers/PluginFolder.h"
#include "engine/driver/SndDrv.h"
#include "engine/driver/SndDrvState.h"
#include "engine/dsp/DspPlugin.h"
#include "engine/dsp/Lv2Plugin.h"
#include "engine/dsp/WADSPPlugin.h"
#include "engine/output/OutputLockGuard.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

using detail::State;

// Chooses, loads and frees the one DSP plug-in of the driver layer. A choice string becomes a
// plug-in object in MakePlugin, and sdCreateDspPlugin loads it and stores it in the layer's state,
// where dspHost points at it for as long as it is active. Creating always frees the previous
// plug-in first, so at most one is held. The settings decide through sdApplyDspPluginSetting
// whether one is loaded at all.
constexpr const char* kLv2SettingsFile = "lv2.ini";

// Only builds the object; loading is left to the caller. Null comes back with the reason in error.
std::unique_ptr<TDspPlugin> MakePlugin(const std::string& choice, std::string& error) {
  if (choice == kDspChoiceEnhancer) {
    const std::string library = PluginPath(enhancer::kLibraryFile);
    if (library.empty()) {
      error = std::string("no plug-in folder for ") + enhancer::kLibraryFile;
      return nullptr;
    }
    return std::make_unique<TWADSPPlugin>(library, EnhancerSettingsPath(), sdUiHost());
  }
  if (IsDspChoice(choice)) {
    const std::string folder = ConfigFolder();
    // The plug-in receives what follows the prefix: "lv2:URI" gives "URI". Without a configuration
    // folder the settings path is empty.
    return std::make_unique<TLv2Plugin>(choice.substr(std::strlen(kDspChoiceLv2Prefix)),
                                        folder.empty() ? std::string() : folder + kLv2SettingsFile,
                                        sdUiHost());
  }
  error = "unknown DSP plug-in \"" + choice + "\" (enhancer or lv2:URI)";
  return nullptr;
}

}  // namespace

std::string EnhancerSettingsPath() {
  const std::string folder = ConfigFolder();
  return folder.empty() ? std::string() : folder + enhancer::kSettingsFile;
}

bool IsDspChoice(const std::string& choice) {
  const size_t prefix = std::strlen(kDspChoiceLv2Prefix);
  // The prefix alone is not a choice; at least one character must follow it.
  return choice == kDspChoiceEnhancer ||
         (choice.size() > prefix && choice.compare(0, prefix, kDspChoiceLv2Prefix) == 0);
}

bool sdCreateDspPlugin(const std::string& choice, std::string* error) {
  // The old plug-in goes before the new one is tried, so a failed load leaves none.
  sdFreeWADSPPlugin();
  if (MainINI.WinAMPDSPPlugin.RegInit) {
    // Cleared first, so one request resets the settings once, whichever plug-in is chosen.
    MainINI.WinAMPDSPPlugin.RegInit = false;
    TWADSPPlugin::ResetSettings(EnhancerSettingsPath(), true);
  }
  std::string reason;
  std::unique_ptr<TDspPlugin> plugin = MakePlugin(choice, reason);
  bool loaded = false;
  if (plugin) {
    // Held over loading and storing, so the renderer cannot meet a half-installed plug-in.
    OutputLockGuard lock;
    loaded = plugin->LoadPlugin();
    if (loaded) {
      auto& s = State();
      s.dspPlugin = std::move(plugin);
      s.dspHost = s.dspPlugin.get();
    } else {
      reason = plugin->LastError();
    }
  }
  if (!loaded && error != nullptr) *error = reason;
  return loaded;
}

bool sdCreateWADSPPlugin(std::string* error) {
  const std::string& choice = MainINI.WinAMPDSPPlugin.Plugin;
  return sdCreateDspPlugin(choice.empty() ? std::string(kDspChoiceEnhancer) : choice, error);
}

void sdFreeWADSPPlugin() {
  auto& s = State();
  if (!s.dspPlugin) return;
  OutputLockGuard lock;
  // Detached before unloading, so that dspHost never points at a freed object; a host set by
  // someone else stays.
  if (s.dspHost.load() == s.dspPlugin.get()) s.dspHost = nullptr;
  s.dspPlugin->UnloadPlugin();
  s.dspPlugin.reset();
}

bool sdWADSPPluginLoaded() { return State().dspPlugin != nullptr; }

void sdConfigWADSPPlugin() {
  if (TDspPlugin* plugin = State().dspPlugin.get()) plugin->ConfigPlugin();
}

void sdApplyDspPluginSetting() {
  // While enabled, each call loads the plug-in afresh, even if the choice is unchanged.
  if (!MainINI.WinAMPDSPPlugin.Enabled) {
    sdFreeWADSPPlugin();
    return;
  }
  std::string why;
  // A missing Enhancer stays silent here (the setup command tells it); an LV2
  // effect the user named is told on the information line, and the sound goes on dry.
  if (!sdCreateWADSPPlugin(&why) &&
      MainINI.WinAMPDSPPlugin.Plugin.rfind(kDspChoiceLv2Prefix, 0) == 0)
    if (IUiHost* host = sdUiHost()) host->ShowInformation(why);
}

}  // namespace hibiki
