// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Archive.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <locale.h>
#include <memory>
#include <set>

#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/SystemLibrary.h"

namespace hibiki {
namespace {

// libarchive is loaded by the first archive opened: a run that opens none
// never loads it (nor the compression and ICU libraries it brings).
// clang-format off
#define HIBIKI_LIBARCHIVE_ENTRIES(X) \
  X(archive_entry_filetype) \
  X(archive_entry_is_encrypted) \
  X(archive_entry_pathname) \
  X(archive_entry_pathname_utf8) \
  X(archive_entry_pathname_w) \
  X(archive_entry_size) \
  X(archive_entry_size_is_set) \
  X(archive_error_string) \
  X(archive_read_data) \
  X(archive_read_free) \
  X(archive_read_new) \
  X(archive_read_next_header) \
  X(archive_read_open_filename) \
  X(archive_read_open_memory) \
  X(archive_read_set_options) \
  X(archive_read_support_format_7zip) \
  X(archive_read_support_format_lha) \
  X(archive_read_support_format_rar) \
  X(archive_read_support_format_rar5) \
  X(archive_read_support_format_zip)
// clang-format on

struct TArchiveLibrary {
  // Makes one table entry for each listed name. The loader binds the same list, so a further
  // libarchive call needs its name added there first.
  HIBIKI_LIBARCHIVE_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

const TLoadedLibrary<TArchiveLibrary>& LoadedLibarchive() {
  // One load attempt per process. The result is kept even when it failed, because OpenArchive
  // takes the error text from it.
  static const auto loaded = LoadSystemLibrary<TArchiveLibrary>(
      HIBIKI_SONAME_LIBARCHIVE, [](SystemLibrary& lib, TArchiveLibrary& t) {
        return HIBIKI_LIBARCHIVE_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
      });
  return loaded;
}

// The loaded library, for code that runs on an archive OpenArchive opened.
const TArchiveLibrary& Libarchive() {
  const TArchiveLibrary* lib = LoadedLibarchive().Get();
  // OpenArchive checks the library before its first call through here, so a null table means a
  // caller skipped it; stopping is better than calling through null.
  if (lib == nullptr) std::abort();
  return *lib;
}

namespace fs = std::filesystem;

constexpr std::array<const char*, 6> kArchiveExtensions = {"zip", "7z", "rar", "rsn", "lzh", "lha"};
// Counted in UTF-8 bytes, the usual limit of a Linux file name: 85 three-byte characters make 255
// and pass, 86 make 258 and do not.
constexpr size_t kMaxNamePartBytes = 255;

// Takes each wchar_t as a whole code point, as on Linux, and does not join surrogate pairs. U+3042
// becomes E3 81 82; values from 0x110000 up are dropped.
std::string WideToUtf8(const wchar_t* w) {
  std::string out;
  for (; *w != 0; ++w) {
    const auto c = static_cast<uint32_t>(*w);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The entry's name as UTF-8 where the archive says what it is, else its bytes.
std::string StoredName(archive_entry* entry) {
  // A null from one form means the name cannot be given that way, so the next is tried. The
  // pointers belong to the entry, which the next header reuses, so the name is copied out here.
  if (const char* utf8 = Libarchive().archive_entry_pathname_utf8(entry)) return utf8;
  if (const char* bytes = Libarchive().archive_entry_pathname(entry)) return bytes;
  if (const wchar_t* wide = Libarchive().archive_entry_pathname_w(entry)) return WideToUtf8(wide);
  return {};
}

struct ArchiveDeleter {
  // Frees the handle and closes its source as well; unique_ptr does not call this for null.
  void operator()(archive* a) const { Libarchive().archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

std::string ArchiveError(archive* a, const char* fallback) {
  const char* text = Libarchive().archive_error_string(a);
  return text != nullptr && *text != 0 ? text : fallback;
}

// libarchive converts names into the character set of the thread's locale:
// while an archive is read, that is UTF-8 (the program's own locale is left
// alone).
class TUtf8NamesLocale {
 public:
  // uselocale changes the calling thread only, so the object must be destroyed on the thread that
  // made it. If the locale cannot be made, the thread keeps its own and the destructor does
  // nothing.
  TUtf8NamesLocale() {
    locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (locale_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(locale_);
  }
  ~TUtf8NamesLocale() {
    if (locale_ == static_cast<locale_t>(nullptr)) return;
    // The old locale goes back first: a locale must not be freed while the thread still uses it.
    uselocale(previous_);
    freelocale(locale_);
  }
  TUtf8NamesLocale(const TUtf8NamesLocale&) = delete;
  TUtf8NamesLocale& operator=(const TUtf8NamesLocale&) = delete;

 private:
  locale_t locale_ = static_cast<locale_t>(nullptr);
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

// How names that do not say their character set are read: as code page 932
// (the archives of Japanese systems), or, when the archive holds a name that
// is no code page 932, as the bytes they are.
enum class TNameMode { Cp932, Bytes };

// Rests on the wording of libarchive's message. If that text changed, the second try with plain
// bytes would no longer start.
bool IsNameConversionError(archive* a) {
  const char* text = Libarchive().archive_error_string(a);
  return text != nullptr && std::string(text).find("cannot be converted") != std::string::npos;
}

std::string Named(const TArchiveSource& source, const std::string& text) {
  // An archive in memory has no path, so its messages carry no file name.
  return source.Path.empty() ? text : FileNameOf(source.Path) + ": " + text;
}

// An archive opened for reading its members in order; null with error.
ArchivePtr OpenArchive(const TArchiveSource& source, TNameMode mode, std::string& error) {
  // Must come before any call through Libarchive(), which aborts when the library is missing.
  if (LoadedLibarchive().Get() == nullptr) {
    error = "archives cannot be read here: " + LoadedLibarchive().Error();
    return nullptr;
  }
  ArchivePtr a(Libarchive().archive_read_new());
  if (!a) {
    error = "the archive reader could not be created";
    return nullptr;
  }
  Libarchive().archive_read_support_format_zip(a.get());
  Libarchive().archive_read_support_format_7zip(a.get());
  Libarchive().archive_read_support_format_rar(a.get());
  Libarchive().archive_read_support_format_rar5(a.get());
  Libarchive().archive_read_support_format_lha(a.get());
  // Has to be set before the archive is opened. Bytes mode leaves it out, so names that state no
  // character set are not read as code page 932.
  if (mode == TNameMode::Cp932) Libarchive().archive_read_set_options(a.get(), "hdrcharset=CP932");
  int r;
  if (source.Path.empty()) {
    // libarchive reads from this memory in place, so source.Memory must outlive the returned
    // handle.
    r = Libarchive().archive_read_open_memory(a.get(), source.Memory.data(), source.Memory.size());
  } else {
    if (!IsRegularFile(source.Path)) {
      error = "no such archive: " + source.Path;
      return nullptr;
    }
    r = Libarchive().archive_read_open_filename(a.get(), source.Path.c_str(), 64 * 1024);
  }
  if (r != ARCHIVE_OK) {
    error = Named(source, "not a readable archive: " + ArchiveError(a.get(), "unknown format"));
    return nullptr;
  }
  return a;
}

}  // namespace

bool IsArchiveFile(const std::string& name) {
  const std::string file = FileNameOf(name);
  const size_t dot = file.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".zip" is no archive, while "a.ZIP" is
  // one.
  if (dot == std::string::npos || dot == 0) return false;
  const std::string ext = LowerAscii(file.substr(dot + 1));
  return std::find(kArchiveExtensions.begin(), kArchiveExtensions.end(), ext) !=
         kArchiveExtensions.end();
}

// Tries ever longer prefixes from the left, so the outermost archive wins. For "/m/a.zip/b/c.spc"
// it passes "/m", stops at "/m/a.zip" and returns "b/c.spc" as Inner. An archive within an archive
// stays part of Inner, and a relative path gives nothing.
std::optional<TArchivePath> SplitArchivePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  size_t end = 1;
  while (end <= path.size()) {
    size_t slash = path.find('/', end);
    if (slash == std::string::npos) slash = path.size();
    const std::string prefix = path.substr(0, slash);
    // The name is tested before the disk is asked, so only parts that look like archives cost a
    // file system call. slash equals end at a doubled "/", which has no part to test.
    if (slash > end && IsArchiveFile(prefix)) {
      std::error_code ec;
      // A folder called "x.zip" fails this test and the walk goes on inside it. With ec, an
      // unreadable path counts as no file instead of throwing.
      if (fs::is_regular_file(prefix, ec)) {
        std::string inner = slash < path.size() ? path.substr(slash + 1) : std::string();
        return TArchivePath{prefix, std::move(inner)};
      }
    }
    end = slash + 1;
  }
  return std::nullopt;
}

bool IsArchiveMemberPath(const std::string& path) {
  const auto split = SplitArchivePath(path);
  // Together with IsArchiveFolderPath this splits the archive paths in two: a final "/" or an
  // empty Inner means a folder, anything else a member.
  return split && !split->Inner.empty() && split->Inner.back() != '/';
}

bool IsArchiveFolderPath(const std::string& path) {
  const auto split = SplitArchivePath(path);
  // The path of the archive itself has an empty Inner and so counts as its top folder.
  return split && (split->Inner.empty() || split->Inner.back() == '/');
}

namespace {

// A code-page-932 name whose "\" separators a reader has turned into "/" has
// lost the second byte of characters such as 表 and ソ (0x5C): a first byte
// followed by "/" is no character of its own, so the byte is put back.
std::string RepairedCp932(std::string name) {
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (IsSingleByteChar(name[i])) continue;
    if (name[i + 1] == '/') name[i + 1] = '\x5c';
    // Steps over the second byte as well. Otherwise a second byte that looks like a first byte
    // would shift the pairing for the rest of the name.
    ++i;
  }
  return name;
}

}  // namespace

// Gives the one form of a name that listing and reading both use, so a listed name can be found
// again. It is relative, has single "/" separators and no "." or ".." parts, and ends in "/" only
// for a folder. On nullopt, why holds the end of a sentence that begins with "it".
std::optional<std::string> PlainMemberName(const std::string& stored, std::string& why) {
  // Valid UTF-8 is kept as it is, plain ASCII included; only other bytes are read as code page
  // 932.
  std::string name = IsValidUtf8(stored) ? stored : Cp932ToUtf8(RepairedCp932(stored));
  if (name.empty()) {
    why = "has no name";
    return std::nullopt;
  }
  // The loop variable is unsigned so that UTF-8 bytes from 0x80 up do not count as below 0x20.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) {
      why = "has a control character in its name";
      return std::nullopt;
    }
  }
  // Only after the conversion: in code page 932 the byte 0x5C can be the second half of a
  // character, but in UTF-8 it is always a backslash.
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name[0] == '/') {
    why = "has an absolute name";
    return std::nullopt;
  }
  // Looks at the second byte only, so "C:/x" is refused and so is a plain "a:b".
  if (name.size() >= 2 && name[1] == ':') {
    why = "names a drive";
    return std::nullopt;
  }
  // Noted before the split, which drops empty parts and with them the final "/"; it is put back at
  // the end.
  const bool folder = name.back() == '/';
  std::string plain;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(start, slash - start);
    start = slash + 1;
    // Turns "a//./b" into "a/b".
    if (part.empty() || part == ".") continue;
    // Refused wherever it stands, even in "a/../b", which would stay inside.
    if (part == "..") {
      why = "climbs out of the archive with \"..\"";
      return std::nullopt;
    }
    if (part.size() > kMaxNamePartBytes) {
      why = "has a name too long";
      return std::nullopt;
    }
    if (!plain.empty()) plain += '/';
    plain += part;
  }
  // Reached by names such as "." or "./", whose parts were all dropped.
  if (plain.empty()) {
    why = "has no name";
    return std::nullopt;
  }
  if (folder) plain += '/';
  return plain;
}

namespace {

// ListArchive in one name mode; retry: the archive holds a name that mode cannot read.
bool ListArchiveAs(const TArchiveSource& source, TNameMode mode, TArchiveListing& listing,
                   std::string& error, bool& retry) {
  // The second try in Bytes mode gets the same listing, so what the first one collected has to go.
  listing = TArchiveListing{};
  ArchivePtr a = OpenArchive(source, mode, error);
  if (!a) return false;
  std::set<std::string> seen;
  archive_entry* entry = nullptr;
  for (;;) {
    const int r = Libarchive().archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    // Must come before the ARCHIVE_WARN check below: libarchive may report such a name as a mere
    // warning, and it would then be taken unconverted.
    if (r != ARCHIVE_OK && mode == TNameMode::Cp932 && IsNameConversionError(a.get())) {
      retry = true;
      return false;
    }
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
      const std::string why = ArchiveError(a.get(), "damaged archive");
      // Damage before the first result means this is no usable archive. Later damage keeps what
      // was found, adds a note to Refused and still returns true.
      if (listing.Members.empty() && listing.Refused.empty()) {
        error = Named(source, "not a readable archive: " + why);
        return false;
      }
      listing.Refused.push_back(Named(source, "the rest is damaged: " + why));
      break;
    }
    // Tested after the header is read, so an archive with exactly the limit meets its end first
    // and gets no note.
    if (listing.Members.size() >= kMaxArchiveMembers) {
      listing.Refused.push_back(Named(source, "more members than can be listed"));
      break;
    }
    const std::string stored = StoredName(entry);
    std::string why;
    std::optional<std::string> name = PlainMemberName(stored, why);
    const auto type = Libarchive().archive_entry_filetype(entry);
    if (!name) {
      listing.Refused.push_back(
          Named(source, "member \"" + (IsValidUtf8(stored) ? stored : Cp932ToUtf8(stored)) +
                            "\" left out: it " + why));
      continue;
    }
    // The entry's type decides, not the stored name: folders always end in "/" from here on and
    // files never do.
    if (type == AE_IFDIR) {
      if (name->back() != '/') *name += '/';
    } else if (type != AE_IFREG) {
      continue;  // links and devices are never followed or made
    } else if (name->back() == '/') {
      name->pop_back();
    }
    if (Libarchive().archive_entry_is_encrypted(entry)) {
      listing.Refused.push_back(
          Named(source, "member \"" + *name + "\" left out: it is encrypted"));
      continue;
    }
    // An unstated size is listed as 0; the read pass then counts the real bytes. A negative size
    // becomes huge in the cast and is refused below.
    const uint64_t size = Libarchive().archive_entry_size_is_set(entry)
                              ? static_cast<uint64_t>(Libarchive().archive_entry_size(entry))
                              : 0;
    if (size > kMaxArchiveMemberBytes) {
      listing.Refused.push_back(Named(
          source, "member \"" + *name + "\" left out: it claims " + std::to_string(size) +
                      " bytes, more than " + std::to_string(kMaxArchiveMemberBytes >> 20) + " MB"));
      continue;
    }
    // Compares plain names, so "a/b" and "a\b" are the same member. Refused entries never get this
    // far and do not block a later one of the same name.
    if (!seen.insert(*name).second) continue;  // the first of two same names is read
    listing.Members.push_back({*name, size});
  }
  return true;
}

// What a pass over the members is handed: a wanted member's bytes, or why it
// cannot be read (data empty). False: the pass stops.
using TMemberSink = std::function<bool(const std::string& name, std::vector<uint8_t>& data,
                                       const std::string& why)>;

// One pass over the archive: every regular member whose plain name is wanted
// goes to take. False (with error) when the archive cannot be opened or its
// headers are damaged before the pass is done; a member whose data is damaged
// ends the pass after it is handed over.
bool ReadMembersAs(const TArchiveSource& source, TNameMode mode,
                   const std::set<std::string>& wanted, const TMemberSink& take, std::string& error,
                   bool& retry) {
  ArchivePtr a = OpenArchive(source, mode, error);
  if (!a) return false;
  archive_entry* entry = nullptr;
  std::vector<uint8_t> data;
  // Counts each header, skipped entries too, so the pass ends even in an archive with an endless
  // run of them.
  for (size_t count = 0; count < kMaxArchiveMembers; ++count) {
    const int r = Libarchive().archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r != ARCHIVE_OK && mode == TNameMode::Cp932 && IsNameConversionError(a.get())) {
      retry = true;
      return false;
    }
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
      error = Named(source, "damaged archive: " + ArchiveError(a.get(), "unreadable header"));
      return false;
    }
    std::string why;
    const std::optional<std::string> plain = PlainMemberName(StoredName(entry), why);
    // The tests go from the name to the type, and the data of an entry that fails one is not
    // unpacked here; the next header call moves past it.
    if (!plain || wanted.count(*plain) == 0 ||
        Libarchive().archive_entry_filetype(entry) != AE_IFREG)
      continue;
    const std::string& name = *plain;
    // take may have moved the vector away, so it is emptied before each use.
    data.clear();
    if (Libarchive().archive_entry_is_encrypted(entry)) {
      if (!take(name, data, Named(source, name + " is encrypted"))) return true;
      continue;
    }
    // Refuses by the stated size before unpacking anything. The sum kept in the read loop covers a
    // size that is missing or too low.
    if (Libarchive().archive_entry_size_is_set(entry) &&
        static_cast<uint64_t>(Libarchive().archive_entry_size(entry)) > kMaxArchiveMemberBytes) {
      const std::string claim =
          Named(source, name + " claims " + std::to_string(Libarchive().archive_entry_size(entry)) +
                            " bytes, more than a song file can have");
      if (!take(name, data, claim)) return true;
      continue;
    }
    std::array<uint8_t, 64 * 1024> block{};
    std::string damage;
    for (;;) {
      const la_ssize_t got = Libarchive().archive_read_data(a.get(), block.data(), block.size());
      if (got == 0) break;
      // Any negative result counts as damage, a warning from libarchive included.
      if (got < 0) {
        damage = Named(source, name + " is damaged: " + ArchiveError(a.get(), "unreadable data"));
        break;
      }
      // Tested before the append, so data never grows beyond the limit. Unlike damage, this does
      // not end the pass: the next header call skips the rest of the member.
      if (data.size() + static_cast<size_t>(got) > kMaxArchiveMemberBytes) {
        damage = Named(source, name + " unpacks to more than a song file can have");
        break;
      }
      data.insert(data.end(), block.begin(), block.begin() + got);
    }
    // Drops the part read so far, so take gets either the whole member or a reason with no data.
    if (!damage.empty()) data.clear();
    if (!take(name, data, damage)) return true;
    // After damaged data the reader's place in the archive is lost.
    if (!damage.empty() && damage.find(" is damaged: ") != std::string::npos) return true;
  }
  return true;
}

bool ReadArchiveMemberAs(const TArchiveSource& source, TNameMode mode, const std::string& name,
                         std::vector<uint8_t>& data, std::string& error, bool& retry) {
  data.clear();
  bool found = false;
  std::string failed;
  const auto take = [&](const std::string&, std::vector<uint8_t>& bytes, const std::string& why) {
    found = true;
    failed = why;
    if (why.empty()) data = std::move(bytes);
    // Always stops at the first match, readable or not; ReadMembersAs then returns true, and
    // failed tells the two cases apart.
    return false;
  };
  // On false either error is set or retry is, when a name before the wanted one could not be
  // converted.
  if (!ReadMembersAs(source, mode, {name}, take, error, retry)) return false;
  if (!found) failed = Named(source, "no member " + name);
  if (failed.empty()) return true;
  error = failed;
  return false;
}

}  // namespace

// Makes at most two passes: only the Cp932 one can set retry. The locale object covers both.
bool ListArchive(const TArchiveSource& source, TArchiveListing& listing, std::string& error) {
  TUtf8NamesLocale utf8;
  bool retry = false;
  const bool listed = ListArchiveAs(source, TNameMode::Cp932, listing, error, retry);
  if (!retry) return listed;
  error.clear();
  return ListArchiveAs(source, TNameMode::Bytes, listing, error, retry);
}

// True does not mean that each name was found: missing and unreadable members are left out without
// a message, so the caller has to look in members. False with an empty error means the budget ran
// out, and what was read before that stays in members.
bool ReadArchiveMembers(const TArchiveSource& source, const std::set<std::string>& names,
                        size_t budget, std::map<std::string, std::vector<uint8_t>>& members,
                        std::string& error) {
  TUtf8NamesLocale utf8;
  members.clear();
  error.clear();
  size_t used = 0;
  bool full = false;
  const auto take = [&](const std::string& name, std::vector<uint8_t>& data,
                        const std::string& why) {
    if (!why.empty() || members.count(name) != 0) return true;
    // With a budget of 100, members of 60 and 50 bytes stop the pass at the second; the first is
    // kept.
    if (used + data.size() > budget) {
      full = true;
      return false;
    }
    used += data.size();
    members[name] = std::move(data);
    // Ends the pass once all names are in, which spares unpacking the rest of the archive.
    return members.size() < names.size();
  };
  bool retry = false;
  if (!ReadMembersAs(source, TNameMode::Cp932, names, take, error, retry) && !retry) return false;
  // The first pass may have stored members before it met the unreadable name, so the count and the
  // map start over. full needs no reset: once it is set, that pass ends as a success without
  // retry.
  if (retry) {
    error.clear();
    members.clear();
    used = 0;
    if (!ReadMembersAs(source, TNameMode::Bytes, names, take, error, retry)) return false;
  }
  return !full;
}

bool ReadArchiveMember(const TArchiveSource& source, const std::string& name,
                       std::vector<uint8_t>& data, std::string& error) {
  TUtf8NamesLocale utf8;
  bool retry = false;
  // name must be in the plain form PlainMemberName gives, since it is compared with that and not
  // with the stored bytes.
  if (ReadArchiveMemberAs(source, TNameMode::Cp932, name, data, error, retry)) return true;
  if (!retry) return false;
  error.clear();
  return ReadArchiveMemberAs(source, TNameMode::Bytes, name, data, error, retry);
}

// folder should end in "/": "ab" would also match "abc/x". A folder counts as present when a
// member lies in it, even if the archive has no entry for the folder itself.
bool ArchiveHasFolder(const TArchiveListing& listing, const std::string& folder) {
  if (folder.empty()) return true;
  for (const TArchiveMember& m : listing.Members)
    if (m.Name.size() >= folder.size() && m.Name.compare(0, folder.size(), folder) == 0)
      return true;
  return false;
}

// Gives only the direct children. For the top folder (""), "a/x", "a/b/y" and "z" give the folder
// "a" and the file "z". The sets only catch repeats; the vectors keep the archive's order.
void ArchiveFolderEntries(const TArchiveListing& listing, const std::string& folder,
                          std::vector<std::string>& folders, std::vector<std::string>& files) {
  folders.clear();
  files.clear();
  std::set<std::string> folderSet, fileSet;
  for (const TArchiveMember& m : listing.Members) {
    // The <= also drops the folder's own entry, which would otherwise be listed as a file without
    // a name.
    if (m.Name.size() <= folder.size() || m.Name.compare(0, folder.size(), folder) != 0) continue;
    const std::string rest = m.Name.substr(folder.size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) {
      if (fileSet.insert(rest).second) files.push_back(rest);
    } else if (folderSet.insert(rest.substr(0, slash)).second) {
      folders.push_back(rest.substr(0, slash));
    }
  }
}

}  // namespace hibiki
