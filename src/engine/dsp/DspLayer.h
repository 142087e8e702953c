// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The driver layer's DSP plug-in: which one the settings or the command line
// choose, loading it (the DSP-active flag), unloading it and its settings window.
// UI thread only.

#include <string>

namespace hibiki {

// The choice words: our Enhancer, or an LV2 effect by URI ("lv2:" + URI).
inline constexpr const char* kDspChoiceEnhancer = "enhancer";
inline constexpr const char* kDspChoiceLv2Prefix = "lv2:";

// The full path of the Enhancer's settings file in the configuration folder
// ("" when there is none).
std::string EnhancerSettingsPath();

// True when choice is a word the layer knows (the plug-in may still be missing).
bool IsDspChoice(const std::string& choice);

// Loads the plug-in of choice in place of any loaded one; false when it cannot
// run, with the reason in error (the DSP then stays inactive). When [WinAMPDSPPlugin]
// RegInit is set it is cleared and the Enhancer's settings are reset first.
bool sdCreateDspPlugin(const std::string& choice, std::string* error = nullptr);
// Loads the plug-in the settings choose ([WinAMPDSPPlugin] Plugin).
bool sdCreateWADSPPlugin(std::string* error = nullptr);
// Unloads the plug-in; the DSP-active flag clears.
void sdFreeWADSPPlugin();
bool sdWADSPPluginLoaded();
// The loaded plug-in's settings window (outside the output lock: blocks go on).
void sdConfigWADSPPlugin();

// Loads the chosen plug-in when [WinAMPDSPPlugin] Enabled is set (again when one
// is loaded), unloads it otherwise.
void sdApplyDspPluginSetting();

}  // namespace hibiki
