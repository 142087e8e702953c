// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the online service is and what its configuration file says.
//
// The service address is the setting SoundlakeServiceURL: "http://host[:port]/folder/"
// or "https://...". The configuration "soundlake213.cfg" is fetched from that
// folder as it is (plain Name=Value lines, not packed). Its Host and Port name the server of
// every later request; without a Host the service's own server is used. A
// BasePath that does not begin with "/" is taken below the service's folder, so
// a folder written by hibiki-catalog works wherever it is served.

#include <cstdint>
#include <string>

namespace hibiki {

struct TServiceAddress {
  bool Secure = false;
  std::string Host;
  int32_t Port = 0;
  std::string Folder = "/";  // request path of the service's folder, ending with "/"
};

// False for an empty or malformed address (only http and https are spoken).
bool ParseServiceAddress(const std::string& url, TServiceAddress& address);

// A host name or address literal that may stand in a URL and a Host header.
bool IsValidHostName(const std::string& host);

struct TCFG {
  static constexpr const char* kFileName = "soundlake213.cfg";
  static constexpr int32_t kDefaultPort = 11080;
  static constexpr const char* kFirstUserAgent = "Soundlake";
  static constexpr const char* kClientVersion = "2.60";

  std::string Application;
  double Version = 0;
  std::string UserAgent;
  std::string HomePageURL;
  std::string Host;
  int32_t Port = kDefaultPort;
  std::string UpdateURL;
  std::string BasePath;
  std::string MXDRV_PDXURL;
  std::string FMPPMD_PCMURL;
  int64_t CatalogDataSize = 0;
  // UserAgent + "/2.60" + "g" (MXDRVg chosen) or "m".
  std::string ExtendedUserAgent;
};

// Parses the configuration text against the service it came from; false when
// its Host or Port cannot be used.
bool ParseNetworkConfig(const std::string& text, const TServiceAddress& service, bool mxdrvg,
                        TCFG& cfg);

}  // namespace hibiki
