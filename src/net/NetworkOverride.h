// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two optional override files of the transfer (INI, section [override]).

#include <cstdint>
#include <string>

namespace hibiki {

struct TNetworkOverride {
  bool Enabled = false;
  std::string Host;
  int32_t Port = 0;
};

struct TNetworkProxy {
  bool Enabled = false;
  std::string Server;
  int32_t Port = 0;
};

// A missing or unreadable file reads as disabled.
TNetworkOverride ReadNetworkOverride(const std::string& fileName);
TNetworkProxy ReadNetworkProxy(const std::string& fileName);

}  // namespace hibiki
