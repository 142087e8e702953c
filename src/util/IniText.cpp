// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/IniText.h"

#include "util/FileUtil.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

// Turns INI text into one map whose key is the lower-cased section, a line feed and the
// lower-cased key. Parse splits the text at line feeds, so no parsed name can contain the joining
// character. Find builds the same joined key, and ReadString and ReadInt go through it, falling
// back on the caller's default.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

void TIniText::Parse(const std::string& text) {
  std::string section;
  size_t pos = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = Trim(line);
    if (t.empty()) continue;
    // A lone "[" fails the second test, so t has at least two characters and the length below
    // cannot wrap.
    if (t.front() == '[' && t.back() == ']') {
      section = Lower(Trim(t.substr(1, t.size() - 2)));
      continue;
    }
    // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Lower(Trim(line.substr(0, eq)));
    if (key.empty()) continue;
    // emplace leaves an existing entry alone, and values_ is not cleared, so earlier Parse calls
    // win too.
    values_.emplace(section + '\n' + key, Trim(line.substr(eq + 1)));
  }
}

bool TIniText::ParseFile(const std::string& path) {
  std::string text;
  if (!ReadRegularFile(path, text)) return false;
  Parse(text);
  return true;
}

const std::string* TIniText::Find(const char* section, const std::string& key) const {
  auto it = values_.find(Lower(section) + '\n' + Lower(key));
  return it == values_.end() ? nullptr : &it->second;
}

std::string TIniText::ReadString(const char* section, const std::string& key,
                                 const std::string& def) const {
  const std::string* v = Find(section, key);
  return v ? *v : def;
}

int32_t TIniText::ReadInt(const char* section, const std::string& key, int32_t def) const {
  const std::string* v = Find(section, key);
  int32_t value = 0;
  return v && ParseSettingsInt(*v, value) ? value : def;
}

}  // namespace hibiki
