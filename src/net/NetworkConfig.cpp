// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/NetworkConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace hibiki {
namespace {

// Turns a service address and the service's configuration text into the settings for later
// requests. ParseServiceAddress splits the address into scheme, host, port and folder, and
// ParseNetworkConfig needs that result to fill in what the configuration leaves out. Both reset
// their output first and can leave it partly filled on failure, so it counts only after they
// return true.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The whole text must be a decimal number from 1 to 65535: "80x" is refused for its tail, "70000"
// for its range. On failure port keeps its value.
bool ParsePort(const std::string& text, int32_t& port) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0 || value > 65535)
    return false;
  port = value;
  return true;
}

// Control characters would end a header line.
std::string WithoutControls(const std::string& text) {
  std::string out;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

}  // namespace

bool IsValidHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.front() == '[') {
    // The shortest literal is one character between brackets. Colons are accepted only in this
    // bracketed form.
    if (host.back() != ']' || host.size() < 3) return false;
    return std::all_of(host.begin() + 1, host.end() - 1,
                       [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
  }
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
  });
}

bool ParseServiceAddress(const std::string& url, TServiceAddress& address) {
  address = TServiceAddress{};
  std::string rest = Trim(url);
  const std::string lower = Lower(rest);
  if (lower.rfind("https://", 0) == 0) {
    address.Secure = true;
    rest = rest.substr(8);
  } else if (lower.rfind("http://", 0) == 0) {
    // Without a scheme the text is read as http, so "host:8080/music" gives Host "host", Port 8080
    // and Folder "/music/".
    rest = rest.substr(7);
  } else if (lower.find("://") != std::string::npos) {
    return false;
  }
  const size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  address.Folder = slash == std::string::npos ? "/" : rest.substr(slash);
  if (address.Folder.find_first_of("?#") != std::string::npos) return false;
  if (address.Folder.back() != '/') address.Folder += '/';
  address.Port = address.Secure ? 443 : 80;
  const size_t colon = authority.rfind(':');
  // A colon with a "]" after it lies inside a bracketed literal and starts no port: "[a::b]" has
  // none, "[a::b]:80" has port 80.
  if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    if (!ParsePort(authority.substr(colon + 1), address.Port)) return false;
    authority.erase(colon);
  }
  if (!authority.empty() && authority.front() == '[' && authority.back() == ']')
    authority = authority.substr(1, authority.size() - 2);
  else if (authority.find(':') != std::string::npos)
    return false;
  // Host is stored without brackets; they are put back only for the test below, which needs them
  // to accept colons.
  address.Host = authority;
  return IsValidHostName(authority.find(':') != std::string::npos ? "[" + authority + "]"
                                                                  : authority);
}

bool ParseNetworkConfig(const std::string& text, const TServiceAddress& service, bool mxdrvg,
                        TCFG& cfg) {
  cfg = TCFG{};
  std::string portText;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    // When the last line has no newline, end is the text size, so pos moves past it and the loop
    // stops.
    pos = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = Lower(Trim(line.substr(0, eq)));
    // Only the first "=" separates, so a value may itself contain "=". If a name is repeated, the
    // last line wins.
    const std::string value = Trim(line.substr(eq + 1));
    if (name == "application")
      cfg.Application = value;
    else if (name == "version")
      cfg.Version = std::strtod(value.c_str(), nullptr);
    else if (name == "useragent")
      cfg.UserAgent = WithoutControls(value);
    else if (name == "homepageurl")
      cfg.HomePageURL = value;
    else if (name == "host")
      cfg.Host = value;
    else if (name == "port")
      portText = value;
    else if (name == "updateurl")
      cfg.UpdateURL = value;
    else if (name == "basepath")
      cfg.BasePath = value;
    else if (name == "mxdrv_pdxurl")
      cfg.MXDRV_PDXURL = value;
    else if (name == "fmppmd_pcmurl")
      cfg.FMPPMD_PCMURL = value;
    else if (name == "catalogdatasize") {
      const long long size = std::strtoll(value.c_str(), nullptr, 10);
      cfg.CatalogDataSize = size > 0 ? size : 0;
    }
  }
  // The port is settled only now because Port may stand before Host in the text. Without a Host
  // the service's port is the default; with one, it is kDefaultPort from the reset above. A Port
  // line overrides either.
  if (cfg.Host.empty()) {
    cfg.Host = service.Host;
    cfg.Port = service.Port;
    if (!portText.empty() && !ParsePort(portText, cfg.Port)) return false;
  } else {
    if (!portText.empty() && !ParsePort(portText, cfg.Port)) return false;
    if (!IsValidHostName(cfg.Host)) return false;
  }
  // With service folder "/music/", a BasePath of "data/" becomes "/music/data/" and an empty one
  // becomes "/music/".
  if (cfg.BasePath.empty() || cfg.BasePath[0] != '/') cfg.BasePath = service.Folder + cfg.BasePath;
  cfg.ExtendedUserAgent = cfg.UserAgent + "/" + TCFG::kClientVersion + (mxdrvg ? "g" : "m");
  return true;
}

}  // namespace hibiki
