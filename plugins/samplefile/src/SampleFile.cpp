// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplefile/SampleFile.h"

#include <iconv.h>

#include <filesystem>
#include <system_error>

namespace hibiki::samplefile {
namespace fs = std::filesystem;
namespace {

constexpr size_t kMaxNameBytes = 255;

bool IsShiftJisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool HasNonAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// A song names its files in code page 932; a set unpacked or renamed on this
// system names them in UTF-8. Empty when the bytes are no code page 932 text.
std::string Cp932ToUtf8(const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(text.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* o = out.data();
  size_t outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
  iconv_close(cd);
  if (!ok) return {};
  out.resize(out.size() - outLeft);
  return out;
}

// The entry of dir named name: exactly, else the one differing only in case.
bool FindEntryNamed(const fs::path& dir, const std::string& name, fs::path& found) {
  std::error_code ec;
  fs::path exact = dir / name;
  if (fs::exists(exact, ec)) {
    found = std::move(exact);
    return true;
  }
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualIgnoringAsciiCase(it->path().filename().string(), name)) {
      found = it->path();
      return true;
    }
  }
  return false;
}

// The entry of dir named part (code page 932 bytes): by its bytes, else by
// the same name in UTF-8.
bool FindEntry(const fs::path& dir, const std::string& part, fs::path& found) {
  if (FindEntryNamed(dir, part, found)) return true;
  if (!HasNonAscii(part)) return false;
  const std::string utf8 = Cp932ToUtf8(part);
  return !utf8.empty() && utf8 != part && FindEntryNamed(dir, utf8, found);
}

}  // namespace

std::vector<std::string> NameParts(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name.find('\0') != std::string_view::npos)
    return {};
  // A drive letter of the song's machine says nothing about this one.
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    name.remove_prefix(2);
  std::vector<std::string> parts;
  std::string part;
  bool climbs = false;
  const auto endPart = [&] {
    if (part == "..")
      climbs = true;
    else if (!part.empty() && part != ".")
      parts.push_back(part);
    part.clear();
  };
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (IsShiftJisLead(static_cast<unsigned char>(c)) && i + 1 < name.size()) {
      part += c;
      part += name[++i];
    } else if (c == '\\' || c == '/') {
      endPart();
    } else {
      part += c;
    }
  }
  endPart();
  if (climbs && !parts.empty()) return {parts.back()};
  return parts;
}

std::string FindInFolder(const std::string& folder, std::string_view name) {
  const std::vector<std::string> parts = NameParts(name);
  if (parts.empty()) return {};
  fs::path at = folder.empty() ? fs::path(".") : fs::path(folder);
  std::error_code ec;
  if (!fs::is_directory(at, ec)) return {};
  for (size_t i = 0; i < parts.size(); ++i) {
    fs::path next;
    if (!FindEntry(at, parts[i], next)) return {};
    at = std::move(next);
    const bool last = i + 1 == parts.size();
    if (last ? !fs::is_regular_file(at, ec) : !fs::is_directory(at, ec)) return {};
  }
  return at.string();
}

std::string FindInFolders(const std::vector<std::string>& folders, std::string_view name) {
  for (const auto& folder : folders) {
    std::string found = FindInFolder(folder, name);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace hibiki::samplefile
