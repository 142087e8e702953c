// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/ConvertList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/Cp932Text.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Builds conversion entries, keeps them in a list and moves that list to and from its file. Load
// tells the two layouts apart by their opening bytes and passes entries through Add, which
// enforces the size limit; Save writes the INI layout. Both use VisitSettings, so setting keys
// match in either direction. The drop functions work apart from the list, turning rejected paths
// into one message.
std::string FileNamePart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Only a dot after the last separator counts: "a/song.mdx" becomes "a/song.wav", but "a.b/song"
// becomes "a.b/song.wav" because its dot belongs to the folder.
std::string WithExtension(const std::string& path, const std::string& extension) {
  const size_t cut = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return path + extension;
  return path.substr(0, dot) + extension;
}

// The path's own folders are dropped. An empty folder gives the bare file name.
std::string InFolder(const std::string& folder, const std::string& path) {
  if (folder.empty()) return FileNamePart(path);
  const char last = folder.back();
  return folder + (last == '/' || last == '\\' ? "" : "/") + FileNamePart(path);
}

// The result refers to the entry or to scratch, so two keys being compared need separate scratch
// strings.
const std::string& SortKeyOf(const TencFile& e, TSortKey key, std::string& scratch) {
  switch (key) {
    case TSortKey::FullPath: return e.FullPath;
    case TSortKey::FileName: scratch = FileNamePart(e.FullPath); return scratch;
    case TSortKey::Title: return e.Title;
    case TSortKey::Output: return e.WaveFilename;
  }
  return e.FullPath;
}

// ---- version 0.1: length-prefixed strings
bool ReadString01(std::istream& in, std::string& out) {
  // The length is a single byte, so a string holds at most 255 bytes.
  const int length = in.get();
  if (length == EOF) return false;
  out.assign(static_cast<size_t>(length), '\0');
  return length == 0 || static_cast<bool>(in.read(out.data(), length));
}

// ---- version 0.2: an INI text, sections in file order
struct TSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> keys;
  // Key case is ignored and the first of duplicate keys wins. The pointer refers into keys.
  const std::string* Find(const std::string& key) const {
    for (const auto& [k, v] : keys) {
      if (k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
            return std::tolower(a) == std::tolower(b);
          }))
        return &v;
    }
    return nullptr;
  }
};

std::vector<TSection> ParseIni(const std::string& text) {
  std::vector<TSection> sections;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // With a UTF-8 byte order mark left in place, the first line would not start with '[' and its
    // section would be lost.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || sections.empty()) continue;
    // The split is at the first '=', so a value may itself contain '='.
    sections.back().keys.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return sections;
}

// Unlike keys, section names must match exactly, case included.
const TSection* FindSection(const std::vector<TSection>& sections, const std::string& name) {
  for (const auto& s : sections) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// The names given here are the keys in the file. Load and Save both go through this list, so a
// setting added here is read and written alike; the visitor must accept each field type.
template <typename Visit>
void VisitSettings(TMPPSetting& s, Visit&& visit) {
  visit("TotalVolume", s.TotalVolume);
  visit("LoopMax", s.LoopMax);
  visit("UseFadeout", s.UseFadeout);
  visit("EnableDSP", s.EnableDSP);
  visit("PCMRate", s.PCMRate);
  visit("StartBlankTime", s.StartBlankTime);
  visit("EndBlankTime", s.EndBlankTime);
  visit("FileFormat", s.FileFormat);
  visit("MP3BitRate", s.MP3BitRate);
  visit("MP3CPUExtendEnabled", s.MP3CPUExtendEnabled);
  visit("MP3Processors", s.MP3Processors);
  visit("MP3EncordType", s.MP3EncordType);
  visit("MP3ThreadLevel", s.MP3ThreadLevel);
  visit("MP3LPFEnabled", s.MP3LPFEnabled);
  visit("MP3PsyAnalizeEnabled", s.MP3PsyAnalizeEnabled);
  visit("MP3VBREnabled", s.MP3VBREnabled);
  visit("MP3VBRQuality", s.MP3VBRQuality);
  visit("MP3BitrateEnabled", s.MP3BitrateEnabled);
  visit("MP3VBRBitrateLow", s.MP3VBRBitrateLow);
  visit("MP3VBRBitrateHigh", s.MP3VBRBitrateHigh);
  visit("MP3ID3GetTitlePos", s.MP3ID3GetTitlePos);
  visit("MP3ID3Year", s.MP3ID3Year);
  visit("MP3ID3Genre", s.MP3ID3Genre);
  visit("Stems", s.Stems);
}

// On failure value is untouched, which lets callers keep a default. Trailing characters fail
// ("12a" stops after 2 of 3), and std::stol's exceptions for missing digits or overflow end in the
// catch.
bool ParseInt(const std::string& text, int32_t& value) {
  try {
    size_t used = 0;
    const long v = std::stol(text, &used, 10);
    if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
  } catch (...) {
    return false;
  }
}

// Text of a file line: no line breaks inside a value.
std::string OneLine(std::string text) {
  // A break left in a value would make the rest of it a line of its own, which ParseIni could take
  // for a key or a section.
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

}  // namespace

std::string EntryOutputPath(const std::string& path, const TOutputFolders& folders) {
  const std::string wav = WithExtension(path, ".wav");
  // The '#' test comes before BesideSong, so online songs go to the Network folder whatever that
  // flag says: "#:\A\x.mdx" with Network "out" gives "out/x.wav".
  if (!path.empty() && path[0] == '#') return InFolder(folders.Network, wav);
  if (folders.BesideSong) return wav;
  return InFolder(folders.Local, wav);
}

std::string EntryOutput(const TencFile& entry, TAudioFormat format) {
  return WithExtension(entry.WaveFilename, FormatExtension(format));
}

TencFile TConvertList::MakeEntry(const std::string& path, const std::string& titleCp932,
                                 const TOutputFolders& folders,
                                 const std::string& encoderVersion) const {
  TencFile e;
  e.FullPath = path;
  e.Title = titleCp932;
  e.WaveFilename = EntryOutputPath(path, folders);
  // This assigns the whole tag, so the comment, year and genre must be set after it.
  e.ID3 = TagFromTitle(titleCp932);
  e.ID3.Comment = TagComment(encoderVersion);
  e.ID3.Year = settings_.MP3ID3Year;
  e.ID3.Genre = static_cast<uint8_t>(settings_.MP3ID3Genre);
  return e;
}

// When the list is full it stays unchanged.
bool TConvertList::Add(TencFile entry) {
  if (entries_.size() >= kMaxEntries) return false;
  entries_.push_back(std::move(entry));
  return true;
}

// An index past the end is ignored.
void TConvertList::Remove(size_t index) {
  if (index < entries_.size())
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Equal keys can change places: sorting b1, b2, a upwards by letter swaps b1 with a and yields a,
// b2, b1. Another algorithm could order ties differently.
void TConvertList::Sort(TSortKey key, bool ascending) {
  std::string a, b;
  for (size_t i = 0; i + 1 < entries_.size(); ++i) {
    for (size_t j = i + 1; j < entries_.size(); ++j) {
      const int c = SortKeyOf(entries_[i], key, a).compare(SortKeyOf(entries_[j], key, b));
      if (ascending ? c > 0 : c < 0) std::swap(entries_[i], entries_[j]);
    }
  }
}

bool TConvertList::Load(const std::string& path, bool mp3Available, std::string& message) {
  message.clear();
  entries_.clear();
  settings_ = TMPPSetting{};
  std::ifstream in(path, std::ios::binary);
  // An unreadable path counts as success, with the empty list and default settings already in
  // place.
  if (!in) return true;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Add's result is ignored, so entries beyond the limit are dropped while loading still succeeds.
  auto addEntry = [this](TencFile e) {
    if (!e.FullPath.empty() && !e.WaveFilename.empty()) Add(std::move(e));
  };
  // The 0.1 signature is itself a length-prefixed string: one byte holding 29, then the 29
  // characters of kVersion01.
  const std::string v01 =
      std::string(1, static_cast<char>(std::char_traits<char>::length(kVersion01))) + kVersion01;
  if (text.rfind(v01, 0) == 0) {
    std::istringstream body(text.substr(v01.size()));
    uint8_t count[4] = {};
    body.read(reinterpret_cast<char*>(count), 4);
    // The count is little-endian: bytes 2C 01 00 00 give 44 + 256 = 300. The top byte is cast so
    // that its shift stays unsigned.
    const uint32_t n =
        count[0] | count[1] << 8 | count[2] << 16 | static_cast<uint32_t>(count[3]) << 24;
    for (uint32_t i = 0; i < n && body; ++i) {
      TencFile e;
      std::string genre;
      // The && chain reads strictly left to right, so this order is the file's field order. A
      // failure stops the chain and the partial entry is not added; earlier entries stay.
      const bool ok = ReadString01(body, e.FullPath) && ReadString01(body, e.Title) &&
                      ReadString01(body, e.WaveFilename) && ReadString01(body, e.ID3.Title) &&
                      ReadString01(body, e.ID3.Artist) && ReadString01(body, e.ID3.Album) &&
                      ReadString01(body, e.ID3.Comment) && ReadString01(body, e.ID3.Year);
      const int g = ok ? body.get() : EOF;
      if (g == EOF || !ReadString01(body, e.ID3.ID)) break;  // a damaged file ends the list there
      e.ID3.Genre = static_cast<uint8_t>(g);
      addEntry(std::move(e));
    }
  } else {
    const std::vector<TSection> sections = ParseIni(text);
    const TSection* id = FindSection(sections, "ID");
    const std::string* version = id != nullptr ? id->Find("ID") : nullptr;
    // A failure here leaves the list empty, since it was cleared before the file was opened.
    if (version == nullptr || *version != kVersion02) {
      message = kUnknownVersionText;
      return false;
    }
    if (const TSection* s = FindSection(sections, "MPPSetting")) {
      // A missing key or an unreadable number keeps the default from TMPPSetting{}. For a bool,
      // any nonzero number is true.
      VisitSettings(settings_, [&](const char* key, auto& field) {
        const std::string* value = s->Find(key);
        if (value == nullptr) return;
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>) {
          field = *value;
        } else {
          int32_t v = 0;
          if (!ParseInt(*value, v)) return;
          if constexpr (std::is_same_v<T, bool>)
            field = v != 0;
          else
            field = v;
        }
      });
    }
    for (const TSection& s : sections) {
      // The number after "file" is not read; entries follow the order of their sections in the
      // file.
      if (s.name.rfind("file", 0) != 0) continue;
      auto get = [&](const char* key) {
        const std::string* v = s.Find(key);
        return v ? *v : std::string();
      };
      auto text932 = [&](const char* key) { return Utf8ToCp932(get(key)); };
      TencFile e;
      e.FullPath = get("FullPath");
      e.Title = text932("Title");
      e.WaveFilename = get("WaveFilename");
      e.ID3.Title = text932("ID3Title");
      e.ID3.Artist = text932("ID3Artist");
      e.ID3.Album = text932("ID3Album");
      e.ID3.Comment = text932("ID3Comment");
      e.ID3.Year = text932("ID3Year");
      int32_t genre = 0;
      // An unreadable genre keeps the default of TID3; a larger number keeps its low eight bits,
      // so 256 becomes 0.
      if (ParseInt(get("ID3Genre"), genre)) e.ID3.Genre = static_cast<uint8_t>(genre);
      e.ID3.ID = get("ID3ID");
      addEntry(std::move(e));
    }
  }
  if (!mp3Available && settings_.FileFormat == 1) settings_.FileFormat = 0;
  return true;
}

bool TConvertList::Save(const std::string& path) const {
  std::ostringstream out;
  out << "[ID]\nID=" << kVersion02 << "\n[MPPSetting]\n";
  // VisitSettings takes a non-const reference, so this const method visits a copy.
  TMPPSetting s = settings_;
  VisitSettings(s, [&](const char* key, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::string>)
      out << key << "=" << OneLine(field) << "\n";
    else if constexpr (std::is_same_v<T, bool>)
      out << key << "=" << (field ? 1 : 0) << "\n";
    else
      out << key << "=" << field << "\n";
  });
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TencFile& e = entries_[i];
    auto utf8 = [](const std::string& cp932) { return OneLine(Cp932ToUtf8(cp932)); };
    // Conversions mirror Load: titles and tags become UTF-8, while the paths and ID3ID pass
    // unconverted. The genre is widened to int because a uint8_t would print as a character.
    out << "[file" << i << "]\n"
        << "FullPath=" << OneLine(e.FullPath) << "\n"
        << "Title=" << utf8(e.Title) << "\n"
        << "WaveFilename=" << OneLine(e.WaveFilename) << "\n"
        << "ID3Title=" << utf8(e.ID3.Title) << "\n"
        << "ID3Artist=" << utf8(e.ID3.Artist) << "\n"
        << "ID3Album=" << utf8(e.ID3.Album) << "\n"
        << "ID3Comment=" << utf8(e.ID3.Comment) << "\n"
        << "ID3Year=" << utf8(e.ID3.Year) << "\n"
        << "ID3Genre=" << int{e.ID3.Genre} << "\n"
        << "ID3ID=" << OneLine(e.ID3.ID) << "\n";
  }
  // Written beside the list and put in its place, so a failed write keeps the old one.
  const std::string temp = path + ".part";
  {
    // The inner scope closes the file before it is renamed.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << out.str();
    // Buffered output may fail only when flushed, so the stream is tested after the flush.
    if (!file.flush()) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// Returns true when there is an error; otherwise error is left as it was. The order matters:
// network paths are settled before the file system is asked, and classified is called only for an
// existing path that is not a folder.
bool DropErrorOf(const std::string& path, const std::function<bool(const std::string&)>& classified,
                 TDropError& error) {
  std::error_code ec;
  if (path.rfind("\\\\", 0) == 0)
    error = TDropError::Network;
  else if (fs::is_directory(path, ec))
    error = TDropError::Folder;
  else if (!fs::exists(path, ec))
    error = TDropError::Missing;
  else if (!classified(path))
    error = TDropError::Unsupported;
  else
    return false;
  return true;
}

std::string DropSummary(const std::vector<TDropError>& errors) {
  if (errors.empty()) return {};
  // The table's order sets the message's order, and each kind appears once: {Unsupported, Missing,
  // Missing} gives the Missing text, then the Unsupported one.
  static constexpr std::pair<TDropError, const char*> kTexts[] = {
      {TDropError::Folder, "フォルダ内一括登録は未対応です。\n"},
      {TDropError::Missing, "ファイルが見つかりませんでした。\n"},
      {TDropError::Network,
       "ネットワーク経由でのドラッグアンドドロップはサポートされていません。\n"
       "ネットワークドライブを割り当て場合は使用可能です。\n"},
      {TDropError::Unsupported, "対応していないファイル形式です。\n"},
  };
  std::string text = std::string(Tr(TConvertList::kDropSummaryText)) + "\n\n";
  for (const auto& [kind, line] : kTexts) {
    if (std::find(errors.begin(), errors.end(), kind) != errors.end()) text += Tr(line);
  }
  return text;
}

}  // namespace hibiki
