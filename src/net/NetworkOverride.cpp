// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/NetworkOverride.h"

#include <algorithm>
#include <cctype>

#include "util/IniText.h"

namespace hibiki {
namespace {

// Reads the server override and the proxy settings from INI files. Both readers use this same
// section name and the key "enabled", so the two settings need separate files. Each returns its
// defaults, which are disabled, when the file cannot be parsed.
constexpr const char* kSection = "override";

// Letter case is ignored; a missing key or an unlisted word counts as false.
bool ReadBool(const TIniText& ini, const char* key) {
  std::string value = ini.ReadString(kSection, key, "false");
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return value == "true" || value == "1" || value == "yes" || value == "on";
}

}  // namespace

TNetworkOverride ReadNetworkOverride(const std::string& fileName) {
  TNetworkOverride o;
  TIniText ini;
  if (!ini.ParseFile(fileName)) return o;
  o.Enabled = ReadBool(ini, "enabled");
  o.Host = ini.ReadString(kSection, "host", "");
  o.Port = ini.ReadInt(kSection, "port", 0);
  return o;
}

TNetworkProxy ReadNetworkProxy(const std::string& fileName) {
  TNetworkProxy p;
  TIniText ini;
  if (!ini.ParseFile(fileName)) return p;
  p.Enabled = ReadBool(ini, "enabled");
  p.Server = ini.ReadString(kSection, "server", "");
  p.Port = ini.ReadInt(kSection, "port", 0);
  // A proxy without a server is switched off here, whereas an override keeps Enabled even with an
  // empty Host.
  if (p.Server.empty()) p.Enabled = false;
  return p;
}

}  // namespace hibiki
