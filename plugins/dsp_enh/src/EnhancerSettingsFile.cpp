// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp_enh/EnhancerSettingsFile.h"

#include "abi/PluginSettingsFile.h"

namespace hibiki::enhancer {

// Loads and saves the enhancer's values as integers in one section of a settings file, with
// kStoredValues giving each index its key.
Values ReadValues(const std::string& path) {
  dspabi::SettingsFile file;
  file.Read(path);
  Values values{};
  for (int32_t i = 0; i < kValueCount; ++i) {
    const StoredValue& s = kStoredValues[i];
    values[i] = file.ReadInt(kSettingsSection, s.key, s.defaultValue, s.minimum, s.maximum);
  }
  return values;
}

bool WriteValues(const std::string& path, const Values& values) {
  dspabi::SettingsFile file;
  // Reading first keeps the other sections and keys, which Write would otherwise drop.
  file.Read(path);
  for (int32_t i = 0; i < kValueCount; ++i)
    file.SetInt(kSettingsSection, kStoredValues[i].key, values[i]);
  return file.Write(path);
}

}  // namespace hibiki::enhancer
