/*
 * Helpers for CP932 and UTF-8 text, song-file headers, paths, mounted volumes and process
 * settings. Titles run through a chain that strips escape sequences, looks up X68000 characters,
 * folds blanks and narrows full-width letters. In that chain a lead byte takes the next byte with
 * it, so trail bytes that look like ASCII are not acted on. Conversions use one iconv descriptor
 * per thread and direction, volume lookups parse the mount table afresh, and a mutex guards the
 * desktop folder.
 */
#include "util/Tools.h"

#include <iconv.h>
#include <mntent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "util/ProgramFolders.h"

namespace hibiki {
namespace {

bool IsLead(uint8_t c) { return !IsSingleByteChar(c); }
uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// ---- code-page conversion --------------------------------------------------------

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts text; at each byte that cannot be converted, onError(in, left) appends
  // its replacement to out and returns how many input bytes it stands for.
  template <class OnError>
  std::string Convert(const std::string& text, OnError onError) {
    std::string out;
    if (!Valid()) return text;
    // The descriptor outlives the call, so any state left by the previous text is reset first.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    std::array<char, 1024> buf;
    while (inLeft > 0) {
      char* o = buf.data();
      size_t oLeft = buf.size();
      size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
      out.append(buf.data(), buf.size() - oLeft);
      if (r != static_cast<size_t>(-1)) continue;
      // E2BIG only means the 1024-byte buffer is full; in and inLeft have already advanced, so the
      // loop goes on from there with an empty buffer.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: an invalid or incomplete sequence at in.
      size_t skip = onError(out, reinterpret_cast<const uint8_t*>(in), inLeft);
      in += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* o = buf.data();
    size_t oLeft = buf.size();
    iconv(cd_, nullptr, nullptr, &o, &oLeft);
    out.append(buf.data(), buf.size() - oLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  // One converter per thread, because an iconv descriptor carries conversion state and cannot be
  // used by two threads at once.
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& ToCp932() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence starting with lead, 1 for a stray byte.
size_t Utf8SequenceLength(const uint8_t* p, size_t left) {
  size_t n = 1;
  if (p[0] >= 0xF0 && p[0] <= 0xF4) n = 4;
  else if (p[0] >= 0xE0) n = 3;
  else if (p[0] >= 0xC2 && p[0] <= 0xDF) n = 2;
  // A cut-off sequence counts as one byte. The result never exceeds left, which Convert subtracts
  // from its remaining count.
  if (n > left) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 1;
  return n;
}

// ---- X68000 characters -----------------------------------------------------------

constexpr const char* kX68Rows[16] = {
    "  SHSXEXETEQAKBLBSHTLFUTFFCRSOSI",
    "DED1D2D3D4NKSNFBCNEMSBEC→←↑↓",
    "  ！”＃＄％＆’（）＊＋，－．／",
    "０１２３４５６７８９：；＜＝＞？",
    "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ",
    "ＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿",
    "‘ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏ",
    "ｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～￥",
    "＼～｜△■＿をぁぃぅぇぉゃゅょっ",
    "  あいうえおかきくけこさしすせそ",
    "  。「」、・ヲァィゥェォャュョッ",
    "ーアイウエオカキクケコサシスセソ",
    "タチツテトナニヌネノハヒフヘホマ",
    "ミムメモヤユヨラリルレロワン゛゜",
    "たちつてとなにぬねのはひふへほま",
    "みむめもやゆよらりるれろわんfeff",
};

// The 512 bytes of the joined rows in code page 932 (built on first use).
const std::string& X68Table() {
  static const std::string table = [] {
    std::string t;
    for (const char* row : kX68Rows) {
      std::string r = Utf8ToCp932(row);
      r.resize(32, ' ');  // every row is 32 bytes; guards the table's size
      t += r;
    }
    return t;
  }();
  return table;
}

bool IsX68Lead(uint8_t c) { return c == 0x80 || (c >= 0xF0 && c <= 0xF3); }

// ---- paths -----------------------------------------------------------------------

// Index of the last byte of path that is one of delimiters, or npos. Virtual paths
// (everything that does not start with "/") are code page 932, where "\" can be the
// trail byte of a two-byte character, so they are walked character by character;
// native paths split at "/" only, which no two-byte character contains.
size_t LastDelimiter(const std::string& path, bool withDot) {
  const bool native = !path.empty() && path[0] == '/';
  size_t found = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '/' || (withDot && c == '.') || (!native && (c == '\\' || c == ':'))) {
      found = i;
    } else if (!native && IsLead(Byte(path, i))) {
      // Steps over the trail byte. In 0x83 0x5C, for example, the second byte equals '\' but
      // belongs to the character, so it must not split the path.
      ++i;
    }
  }
  return found;
}

// ---- mount table -----------------------------------------------------------------

struct MountEntry {
  std::string source, dir, type;
};

std::vector<MountEntry> ReadMountTable() {
  std::vector<MountEntry> result;
  FILE* f = setmntent("/proc/self/mounts", "r");
  if (!f) return result;
  mntent entry;
  // getmntent_r places the strings of each entry in this buffer and reuses it for the next, so
  // they are copied into std::string at once.
  std::array<char, 4096> buf;
  while (getmntent_r(f, &entry, buf.data(), static_cast<int>(buf.size())))
    result.push_back({entry.mnt_fsname, entry.mnt_dir, entry.mnt_type});
  endmntent(f);
  return result;
}

bool OneOf(const std::string& s, std::initializer_list<const char*> set) {
  for (const char* x : set)
    if (s == x) return true;
  return false;
}

bool IsNetworkType(const std::string& t) {
  return OneOf(t, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs",
                   "ceph", "glusterfs", "davfs", "fuse.davfs2", "fuse.rclone"});
}

bool IsRemovableDevice(const std::string& source) {
  if (source.rfind("/dev/", 0) != 0) return false;
  std::error_code ec;
  // Links such as those under /dev/disk are resolved first, because sysfs lists the device by its
  // kernel name.
  std::filesystem::path dev = std::filesystem::canonical(source, ec);
  if (ec) return false;
  std::filesystem::path sys =
      std::filesystem::canonical("/sys/class/block/" + dev.filename().string(), ec);
  if (ec) return false;
  // A whole disk has its own removable file; a partition has none, and its directory lies inside
  // that of its disk. So sdb1 is answered by the file of sdb.
  for (const auto& candidate : {sys / "removable", sys.parent_path() / "removable"}) {
    std::ifstream in(candidate);
    int v = 0;
    if (in >> v) return v == 1;
  }
  return false;
}

// Mount table entry of the volume that holds path (longest mount point prefix).
const MountEntry* FindVolume(const std::vector<MountEntry>& table, const std::string& path) {
  const MountEntry* best = nullptr;
  for (const MountEntry& m : table) {
    const std::string& d = m.dir;
    // The byte after the prefix must be '/': /media/usb does not hold /media/usb2/a, but does hold
    // /media/usb/a.
    bool holds = d == "/" || path == d || (path.rfind(d, 0) == 0 && path.size() > d.size() &&
                                           path[d.size()] == '/');
    // With >= a later entry wins over an earlier one on the same directory, since the later mount
    // hides it. The result points into table, which must outlive it.
    if (holds && (!best || d.size() >= best->dir.size())) best = &m;
  }
  return best;
}

std::mutex& DesktopMutex() {
  static std::mutex m;
  return m;
}
std::string& DesktopFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

// ---- text ------------------------------------------------------------------------

std::string ConvertX68Chars(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::string& table = X68Table();
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c) || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const uint8_t t = Byte(text, i + 1);
    if (IsX68Lead(c)) {
      // The trail byte numbers a two-byte cell, 16 to a row: 0x41 gives offset 130, row 4, second
      // cell, which is 'Ａ'. Even 0xFF gives 510, the last cell of the 512 bytes.
      out.append(table, static_cast<size_t>(t) * 2, 2);
    } else {
      out += text[i];
      out += text[i + 1];
    }
    ++i;
  }
  return out;
}

std::string StripEscapeSequences(const std::string& text) {
  // No escape character gives npos, which also passes this test, as does one standing last with
  // nothing after it. The length test comes first because size() - 1 would wrap on empty text.
  if (text.size() < 2 || text.find('\x1b') >= text.size() - 1) return text;
  std::string out;
  out.reserve(text.size());
  // Set by ESC and cleared by the letter, '@' or '*' that ends the sequence: ESC, "[33mA" leaves
  // just "A". Two-byte characters are copied in either state.
  bool inEscape = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c)) {
      if (!inEscape) {
        if (c == 0x1B) inEscape = true;
        else out += text[i];
      } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@' || c == '*') {
        inEscape = false;
      }
      continue;
    }
    if (i + 1 < text.size()) {
      out += text[i];
      out += text[i + 1];
    }
    ++i;
  }
  return out;
}

std::string NormalizeSpaces(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // True after a blank or '|', so that further blanks are dropped: "A  | B" becomes "A |B".
  bool separated = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c)) {
      if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
        if (!separated) out += ' ';
        separated = true;
      } else if (c == '|') {
        out += '|';
        separated = true;
      } else {
        out += text[i];
        separated = false;
      }
      continue;
    }
    if (i + 1 >= text.size()) break;  // a lead byte at the very end is dropped
    if (c == 0x81 && Byte(text, i + 1) == 0x40) {
      if (!separated) out += ' ';
      separated = true;
    } else {
      out += text[i];
      out += text[i + 1];
      separated = false;
    }
    ++i;
  }
  if (!out.empty() && out[0] == ' ') out.erase(0, 1);
  return out;
}

std::string FullWidthToHalf(const std::string& text) {
  bool any = false;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c)) continue;
    if (c == 0x82 && Byte(text, i + 1) < 0x9F) {
      any = true;
      break;
    }
    ++i;
  }
  if (!any) return text;
  // Lead 0x82 with trail below 0x9F: digits 0x4F..0x58, capitals 0x60..0x79,
  // small letters 0x81..0x9A. (The full-width space is 0x81 0x40 and stays.)
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c)) {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;
    const uint8_t t = Byte(text, i + 1);
    // Zero means no half-width form. 0x82 0x62 gives 'A' + 2 = 'C'; other pairs, such as hiragana
    // under the same lead byte, are copied.
    char half = 0;
    if (c == 0x82) {
      if (t >= 0x4F && t <= 0x58) half = static_cast<char>('0' + (t - 0x4F));
      else if (t >= 0x60 && t <= 0x79) half = static_cast<char>('A' + (t - 0x60));
      else if (t >= 0x81 && t <= 0x9A) half = static_cast<char>('a' + (t - 0x81));
    }
    if (half) {
      out += half;
    } else {
      out += text[i];
      out += text[i + 1];
    }
    ++i;
  }
  return out;
}

std::string NormalizeTitle(const std::string& title) {
  // The order matters: the X68000 table can yield blanks and full-width letters, which the two
  // later steps fold. 0xF0 0x41 becomes 'Ａ' (0x82 0x60) and then plain 'A'.
  return FullWidthToHalf(NormalizeSpaces(ConvertX68Chars(StripEscapeSequences(title))));
}

std::string Cp932ToUtf8(const std::string& text) {
  return ToUtf8().Convert(text, [](std::string& out, const uint8_t*, size_t) {
    out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
    // Only one byte is given up, so a valid character right after a bad byte is still converted.
    return size_t{1};
  });
}

std::string Utf8ToCp932(const std::string& text) {
  return ToCp932().Convert(text, [](std::string& out, const uint8_t* p, size_t left) {
    out += '?';
    // Skips the whole sequence, so a four-byte character that CP932 lacks becomes a single '?'
    // instead of four.
    return Utf8SequenceLength(p, left);
  });
}

std::string LowerCaseCp932(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t c = Byte(out, i);
    if (IsLead(c)) {
      // The trail byte may fall in A to Z: lowering the 0x41 of 0x83 0x41 would turn it into
      // another character.
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

std::string ReadFirstLine(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  char c;
  while (in.get(c) && c != '\r' && c != '\n') line += c;
  return line;
}

std::string MdxPdxName(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return {};
  // Every byte examined must be followed by another byte of the file.
  auto next = [&in](char& c) {
    return in.get(c) && in.peek() != std::char_traits<char>::eof();
  };
  // Slides over the bytes until it holds CR LF 0x1A, the mark before the name. It is also found in
  // 0x0D 0x0D 0x0A 0x1A.
  char window[3] = {0, 0, 0};
  for (;;) {
    char c;
    if (!next(c)) return {};
    window[0] = window[1];
    window[1] = window[2];
    window[2] = c;
    if (window[0] == '\x0d' && window[1] == '\x0a' && window[2] == '\x1a') break;
  }
  std::string name;
  for (;;) {
    char c;
    if (!next(c)) return {};
    if (c == '\0') break;
    if (name.size() > 126) return {};  // too long to be a name
    name += c;
  }
  // The test in the loop runs before the byte is added, so a name of exactly 127 bytes gets past
  // it and is rejected here; 126 is the longest accepted.
  if (name.size() > 126) return {};
  if (!name.empty() && name[0] == '\\') name.erase(0, 1);
  // An empty stored name selects this default, so an empty result means that no name could be
  // read.
  if (name.empty()) name = "bos.pdx";
  return name;
}

// ---- virtual paths ---------------------------------------------------------------

std::string ExtractVirtualFilePath(const std::string& path) {
  size_t i = LastDelimiter(path, false);
  return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

std::string ExtractVirtualFileName(const std::string& path) {
  size_t i = LastDelimiter(path, false);
  return i == std::string::npos ? path : path.substr(i + 1);
}

std::string ExtractVirtualFileExt(const std::string& path) {
  size_t i = LastDelimiter(path, true);
  // A dot counts only when no separator follows it: a.b\c has no extension, and b.mdx gives .mdx
  // with its dot.
  return i != std::string::npos && path[i] == '.' ? path.substr(i) : std::string();
}

std::string ChangeVirtualFileExt(const std::string& path, const std::string& ext) {
  if (path.empty()) return {};
  size_t i = LastDelimiter(path, true);
  if (i == std::string::npos || path[i] != '.') return path + ext;
  return path.substr(0, i) + ext;
}

std::string LinkToVirtualPath(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == '/') c = '\\';
  // Fold runs of separators; replacing each "\\" once in turn gives the same result.
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    out += c;
  }
  // The fold above leaves at most one leading separator: /a//b became \a\b and ends as a\b.
  if (!out.empty() && out[0] == '\\') out.erase(0, 1);
  return out;
}

std::string VirtualPathToLink(const std::string& prefix, const std::string& path) {
  std::string out = prefix;
  // Starts behind the three bytes of a root such as C:\, so C:\a b\c#1 adds a%20b/c%231 to prefix;
  // a path of three bytes or fewer adds nothing.
  for (size_t i = 3; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\') out += '/';
    else if (c == ' ') out += "%20";
    else if (c == '#') out += "%23";
    else out += c;
  }
  return out;
}

// ---- system ----------------------------------------------------------------------

int PriorityNiceValue(int level) {
  switch (level) {
    case 0: return 19;    // idle
    case 1: return 10;    // below normal
    case 3: return -5;    // above normal
    case 4: return -10;   // high
    case 5: return -20;   // real-time
    default: return 0;    // normal
  }
}

void SetProcessPriority(int level) {
  // Raising the priority needs a privilege; without it the call fails and the level
  // is simply not taken.
  errno = 0;
  (void)::setpriority(PRIO_PROCESS, 0, PriorityNiceValue(level));
}

uint16_t Crc16(const std::string& text) {
  // Bitwise CRC taking the lowest bit first. Empty text gives 0xFFFF, which the final byte swap
  // leaves as it is.
  uint16_t crc = 0xFFFF;
  for (char ch : text) {
    crc ^= static_cast<uint8_t>(ch);
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return static_cast<uint16_t>((crc >> 8) | (crc << 8));
}

int64_t GetFileSize(const std::string& fileName) {
  struct stat st {};
  // Zero stands for an empty file as well as for a missing one, a folder or an empty name.
  if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<int64_t>(st.st_size);
}

TDriveInfo ReadDriveInfo(const std::string& path) {
  TDriveInfo info;
  if (path.empty()) return info;
  // A virtual path is looked up on no mounted volume: only Root is filled, so C:\a gives C:\.
  if (path[0] != '/') {
    info.Root = std::string(1, path[0]) + ":\\";
    return info;
  }
  const std::vector<MountEntry> table = ReadMountTable();
  const MountEntry* m = FindVolume(table, path);
  info.Root = m ? m->dir : "/";
  struct statvfs vfs {};
  if (::statvfs(path.c_str(), &vfs) != 0) return info;
  info.Valid = true;
  info.VolumeName = m ? m->source : std::string();
  const uint64_t fsid = vfs.f_fsid;
  // Folds both halves of the 64-bit id into 32 bits, so that neither is ignored.
  info.SerialNumber = static_cast<uint32_t>(fsid ^ (fsid >> 32));
  info.MaximumComponentLength = static_cast<uint32_t>(vfs.f_namemax);
  info.FileSystemFlags = static_cast<uint32_t>(vfs.f_flag);
  return info;
}

// Each name returned is nine characters long, blanks included. root has to be a mount point
// itself; a folder inside a volume gives "No Root! ".
std::string DriveKindName(const std::string& root) {
  if (root.empty()) return "unknown! ";
  const std::string dir = WithoutTrailingSeparator(root);
  const std::vector<MountEntry> table = ReadMountTable();
  const MountEntry* m = nullptr;
  for (const MountEntry& e : table)
    if (e.dir == dir) m = &e;  // the last mount on a point is the one seen
  if (!m) return "No Root! ";
  // The order decides: discs and removable drives also come from /dev/, so they are tested before
  // the general test for a fixed disk.
  if (IsNetworkType(m->type)) return "Network  ";
  if (OneOf(m->type, {"iso9660", "udf"})) return "CD-ROM   ";
  if (OneOf(m->type, {"tmpfs", "ramfs"})) return "RAM-Disk ";
  if (IsRemovableDevice(m->source)) return "Removable";
  if (m->source.rfind("/dev/", 0) == 0 || OneOf(m->type, {"overlay", "zfs", "btrfs"}))
    return "Fixed-HDD";
  return "unknown! ";
}

std::vector<std::string> ListLocalDrives() {
  std::vector<std::string> drives{"/"};
  for (const MountEntry& m : ReadMountTable()) {
    if (m.dir == "/") continue;
    // Leaves out kernel file systems such as proc, which have neither a device nor a network type.
    if (m.source.rfind("/dev/", 0) != 0 && !IsNetworkType(m.type)) continue;
    std::error_code ec;
    if (!std::filesystem::is_directory(m.dir, ec)) continue;  // bind-mounted single files
    bool seen = false;
    for (const std::string& d : drives) seen = seen || d == m.dir;
    if (!seen) drives.push_back(m.dir);
  }
  return drives;
}

std::string GetDesktopPath() {
  {
    // The inner block ends the lock before DataFolder is called; the folder is copied out while it
    // is still held.
    std::lock_guard lock(DesktopMutex());
    if (!DesktopFolder().empty()) return DesktopFolder();
  }
  return WithoutTrailingSeparator(DataFolder());
}

void SetDesktopPath(const std::string& folder) {
  std::lock_guard lock(DesktopMutex());
  DesktopFolder() = WithoutTrailingSeparator(folder);
}

std::string ExeFolder() { return InstallFolder(); }

}  // namespace hibiki
