// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/AboutPages.h"

#include <algorithm>
#include <vector>

#include "engine/driver/SndDrv.h"
#include "util/Cp932Text.h"
#include "util/Version.h"

namespace hibiki {
namespace {

// The FFT and MP3 texts are kept with CR line ends and shown after an empty line.
constexpr const char* kFftCredits =
    "FFT: FFTW 3 (Matteo Frigo and Steven G. Johnson), 2048-point real transform\r"
    "Spectrum analyser: Hibiki's own 64-band analyser, band peaks and wave columns\r";
constexpr const char* kMp3Credits =
    "MP3 encoder: LAME (libmp3lame), used through Hibiki's own encoder component\r"
    "FLAC and Ogg Opus files: libsndfile; WAV files: Hibiki's own writer\r";

struct TLink {
  const char* caption;
  const char* address;
};
constexpr TLink kLinks[] = {
    {"Qt (window toolkit)", "https://www.qt.io/"},
    {"PortAudio (sound output)", "https://www.portaudio.com/"},
    {"JACK Audio Connection Kit (low-latency output)", "https://jackaudio.org/"},
    {"FFTW (spectrum analyser)", "https://www.fftw.org/"},
    {"LAME (MP3 encoder)", "https://lame.sourceforge.io/"},
    {"FreeType (title fonts)", "https://freetype.org/"},
    {"libsndfile (FLAC and Ogg Opus files)", "https://libsndfile.github.io/libsndfile/"},
    {"zlib (online catalog files)", "https://zlib.net/"},
};

constexpr const char* kLicenceLine =
    "Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later)";

// The CR put in front turns into an empty first line: "\rA\r" becomes "\nA\n".
std::string WithLeadingEmptyLine(const char* text) {
  return NormaliseLineEnds(std::string("\r") + text);
}

}  // namespace

// Each CR becomes "\n" and swallows an LF right behind it, so "a\r\nb\rc" gives "a\nb\nc". A lone
// LF passes through unchanged.
std::string NormaliseLineEnds(const std::string& text) {
  std::string out;
  // The result is never longer than the input, so one reservation is enough.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TAboutPages BuildAboutPages() {
  TAboutPages pages;
  pages.TextPages = {{"Information", std::string(kProgramName) + " " + ProgramVersion() + "\n" +
                                         kLicenceLine + "\n" +
                                         ReportTextToUtf8(NormaliseLineEnds(sdGetDriverInfoText()))}};
  // One page per group of drivers with the credits of every driver of the group
  // (both MDX drivers on one page), each under its name when the group has more.
  std::vector<int32_t> groups;
  // members[i] holds the rows of groups[i]. Both vectors grow together, which makes an index found
  // in groups valid here too. Pages follow the order in which groups first appear, and the rows of
  // a group need not be adjacent in the table.
  std::vector<std::vector<const TDriverRow*>> members;
  for (const TDriverRow& row : DriverRows()) {
    const auto seen = std::find(groups.begin(), groups.end(), row.group);
    if (seen == groups.end()) {
      groups.push_back(row.group);
      // Pointers to the table's rows are kept, not copies, so the table has to stay in place until
      // the loop below is done.
      members.push_back({&row});
    } else {
      members[static_cast<size_t>(seen - groups.begin())].push_back(&row);
    }
  }
  for (const auto& rows : members) {
    std::string text;
    for (const TDriverRow* row : rows) {
      // Text before a later heading already ends in "\n", so the extra one makes an empty line
      // between drivers: "[A]\n...\n\n[B]\n...".
      if (rows.size() > 1) text += std::string(text.empty() ? "" : "\n") + "[" + row->name + "]\n";
      text += NormaliseLineEnds(sdReadDriverCredits(row->mode));
      // Credits may lack a final line end; without this the next heading would not be set off by
      // an empty line.
      if (!text.empty() && text.back() != '\n') text += '\n';
    }
    // The page name comes from the group's first row; aboutPage of the later rows is not used.
    pages.TextPages.push_back({rows.front()->aboutPage, text});
  }
  pages.TextPages.push_back({"FFT", WithLeadingEmptyLine(kFftCredits)});
  pages.TextPages.push_back({"MP3", WithLeadingEmptyLine(kMp3Credits)});
  // Every entry takes three lines: an empty one, a caption and the bare address. The address needs
  // a line of its own because AboutLinkOfLine returns the whole line.
  pages.UrlLines.emplace_back();
  pages.UrlLines.push_back(std::string(kProgramName) + " (this program)");
  pages.UrlLines.emplace_back(ProgramHomePage());
  for (const TLink& link : kLinks) {
    pages.UrlLines.emplace_back();
    pages.UrlLines.emplace_back(link.caption);
    pages.UrlLines.emplace_back(link.address);
  }
  return pages;
}

std::optional<std::string> AboutLinkOfLine(const std::string& line) {
  // The match is case-sensitive and starts at the first character, so a caption, an empty line or
  // an indented address gives nothing.
  if (line.starts_with("http://") || line.starts_with("https://")) return line;
  return std::nullopt;
}

}  // namespace hibiki
