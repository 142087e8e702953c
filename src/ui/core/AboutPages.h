// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the about window ("Copyright") shows: the driver report, the credits of
// each driver and of the spectrum and MP3 parts, and the list of web addresses
// of the credited components and of the program. The window only shows these.

#include <optional>
#include <string>
#include <vector>

namespace hibiki {

struct TAboutPage {
  std::string Name;
  std::string Text;  // UTF-8, lines ended by "\n"
};

struct TAboutPages {
  std::vector<TAboutPage> TextPages;  // "Information" .. "MP3", in order
  std::string UrlPageName = "URL";
  std::vector<std::string> UrlLines;
};

inline constexpr const char* kAboutCaption = "Copyright";
inline constexpr const char* kAboutLinkButton = "ホームページを表示";

// Reads the driver layer (report and credits of the adapters that exist).
TAboutPages BuildAboutPages();

// The address a line of the URL page stands for: the line itself when it begins
// with "http://" or "https://", else nothing.
std::optional<std::string> AboutLinkOfLine(const std::string& line);

// CR LF and lone CR line ends become "\n".
std::string NormaliseLineEnds(const std::string& text);

}  // namespace hibiki
