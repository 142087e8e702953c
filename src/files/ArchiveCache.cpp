// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ArchiveCache.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/Archive.h"
#include "samplefile/SampleFile.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Gives a song inside an archive a real file, so that code which opens songs by file name can use
// it. ExtractSong reads the member into memory and PlaceSong writes it into a new folder of the
// run; ExtractSamples then needs that filled slot to know the archive and the folder to write
// beside. The constructor hooks RealPathOf into the shared file information services, which leads
// from a virtual path to the slot's file, and the destructor puts the former function back.
// ReadTitles passes through the same steps with the Title slot, taking bytes from the batch
// announced by ExpectTitles where it can.
constexpr const char* kArchivesFolder = "archives";
constexpr const char* kRunPrefix = "run-";

// Writes a file that must not exist yet, never through a link.
bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& data) {
  // O_EXCL makes this fail when the name exists, so the unlink calls below can only remove a file
  // made by this call.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as a failure too, otherwise the loop could go round without end.
    if (n <= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Close can report a write error that came late, so the file counts as written only after it
  // succeeds.
  if (::close(fd) != 0) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

std::string AsUtf8(const std::string& part) {
  // A name stored by a song is code page 932 unless it is plain ASCII.
  for (unsigned char c : part)
    if (c >= 0x80) return Cp932ToUtf8(part);
  return part;
}

// The song's extension, lower-cased, for the name the program gives it.
std::string SongExtension(const std::string& inner) {
  const std::string name = FileNameOf(inner);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = LowerAscii(name.substr(dot));
  // One character outside this set drops the whole extension: "disk1/Song.MDX" gives "song.mdx",
  // while "a.md~" gives plain "song".
  for (char c : ext)
    if (!(c == '.' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return {};
  return ext;
}

}  // namespace

TArchiveCache::TArchiveCache(std::string cacheBase) : cacheBase_(std::move(cacheBase)) {
  TgFileInfoServices services = FileInfoServices();
  previousRealPathOf_ = services.RealPathOf;
  // The lambda holds this object's address, so it must be unhooked before the object goes.
  services.RealPathOf = [this](const std::string& path) { return RealPathOf(path); };
  SetFileInfoServices(std::move(services));
}

TArchiveCache::~TArchiveCache() {
  // The services are fetched afresh and only RealPathOf is changed, which keeps whatever was set
  // in the others meanwhile.
  TgFileInfoServices services = FileInfoServices();
  services.RealPathOf = previousRealPathOf_;
  SetFileInfoServices(std::move(services));
  if (!runFolder_.empty()) {
    std::error_code ec;
    fs::remove_all(runFolder_, ec);
  }
}

// Takes the process number out of the folder name: in "run-1234-abcDEF" the digits run from index
// 4 to the dash at 8, giving 1234. A name that does not fit this form is left alone.
void TArchiveCache::RemoveStaleRuns() const {
  const fs::path base = fs::path(cacheBase_) / kArchivesFolder;
  std::error_code ec;
  for (fs::directory_iterator it(base, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kRunPrefix, 0) != 0) continue;
    const size_t start = std::string(kRunPrefix).size();
    const size_t dash = name.find('-', start);
    if (dash == std::string::npos || dash == start) continue;
    pid_t pid = 0;
    bool digits = true;
    for (size_t i = start; i < dash; ++i) {
      // The bound is tested before the multiplication, so pid reaches at most 100,000,009 and
      // cannot overflow.
      if (name[i] < '0' || name[i] > '9' || pid > 10'000'000) {
        digits = false;
        break;
      }
      pid = pid * 10 + (name[i] - '0');
    }
    if (!digits || pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 sends nothing and only asks whether the process exists. A refusal for lack of
    // permission also means it exists, so only ESRCH lets the folder be removed.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // that run is still going
    // A separate error code, because the loop ends when ec is set and one failed removal must not
    // stop the rest.
    std::error_code rec;
    fs::remove_all(it->path(), rec);
  }
}

bool TArchiveCache::EnsureRunFolder(std::string& error) {
  if (!runFolder_.empty()) return true;
  const fs::path base = fs::path(cacheBase_) / kArchivesFolder;
  std::error_code ec;
  fs::create_directories(base, ec);
  RemoveStaleRuns();
  // mkdtemp replaces the X characters in this string itself, so afterwards it holds the folder's
  // real name.
  std::string pattern = (base / (kRunPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (cacheBase_.empty() || ::mkdtemp(pattern.data()) == nullptr) {
    error = "the cache folder for songs in archives cannot be made: " + base.string();
    return false;
  }
  runFolder_ = pattern;
  return true;
}

void TArchiveCache::Release(TSlot slot) {
  THeld& held = Held(slot);
  if (!held.Folder.empty()) {
    std::error_code ec;
    fs::remove_all(held.Folder, ec);
  }
  held = THeld{};
}

std::string TArchiveCache::ExtractSong(TSlot slot, const std::string& virtualPath,
                                       std::string& error) {
  // Released before the path is checked, so a rejected path leaves the slot empty as well.
  Release(slot);
  const auto split = SplitArchivePath(virtualPath);
  if (!split || split->Inner.empty() || split->Inner.back() == '/') {
    error = "not a song inside an archive: " + virtualPath;
    return {};
  }
  std::vector<uint8_t> data;
  if (!ReadArchiveMember({split->Archive, {}}, split->Inner, data, error)) return {};
  return PlaceSong(slot, virtualPath, split->Inner, data, error);
}

std::string TArchiveCache::PlaceSong(TSlot slot, const std::string& virtualPath,
                                     const std::string& inner, const std::vector<uint8_t>& data,
                                     std::string& error) {
  Release(slot);
  if (!EnsureRunFolder(error)) return {};
  // Both slots share one counter: a playing song may get "p1/" and the title read after it "t2/".
  const std::string folder =
      runFolder_ + "/" + (slot == TSlot::Playing ? "p" : "t") + std::to_string(++serial_) + "/";
  const std::string file = folder + "song" + SongExtension(inner);
  if (::mkdir(folder.c_str(), 0700) != 0 || !WriteNewFile(file, data)) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    error = "the song cannot be written to the cache folder: " + folder;
    return {};
  }
  // The slot is filled only after the file is complete, so RealPathOf cannot hand out a
  // half-written song.
  Held(slot) = THeld{virtualPath, folder, file};
  return file;
}

int TArchiveCache::ExtractSamples(TSlot slot, const std::vector<std::string>& names) {
  const THeld& held = Held(slot);
  if (held.File.empty() || names.empty()) return 0;
  const auto split = SplitArchivePath(held.VirtualPath);
  if (!split) return 0;
  const TArchiveSource source{split->Archive, {}};
  TArchiveListing listing;
  std::string error;
  if (!ListArchive(source, listing, error)) return 0;
  // "disk1/a.mdx" gives the song folder "disk1/", and "a.mdx" at the top gives "".
  const size_t slash = split->Inner.rfind('/');
  const std::string songFolder =
      slash == std::string::npos ? "" : split->Inner.substr(0, slash + 1);
  int written = 0;
  for (const std::string& name : names) {
    const std::vector<std::string> parts = samplefile::NameParts(name);
    if (parts.empty()) continue;
    // Two names are built: wanted in UTF-8, as the archive listing has it, and target with the
    // song's own bytes, as the driver will ask for it.
    std::string wanted = songFolder, target = held.Folder;
    for (size_t i = 0; i < parts.size(); ++i) {
      wanted += (i > 0 ? "/" : "") + AsUtf8(parts[i]);
      target += (i > 0 ? "/" : "") + parts[i];
    }
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling one counts as present. A sample
    // named twice is written and counted once.
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    const TArchiveMember* found = nullptr;
    for (const TArchiveMember& m : listing.Members)
      if (m.Name == wanted) found = &m;
    if (found == nullptr)
      for (const TArchiveMember& m : listing.Members)
        if (LowerAscii(m.Name) == LowerAscii(wanted)) {
          found = &m;
          break;
        }
    if (found == nullptr) continue;
    std::vector<uint8_t> data;
    if (!ReadArchiveMember(source, found->Name, data, error)) continue;
    // The parts were checked: none is empty, "." or "..", none holds a separator.
    std::string folder = held.Folder;
    bool made = true;
    for (size_t i = 0; i + 1 < parts.size() && made; ++i) {
      folder += parts[i] + "/";
      // An earlier sample may have made the folder already, so EEXIST passes; the next line then
      // refuses a file or a link of that name.
      made = ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
      made = made && fs::is_directory(fs::symlink_status(folder, ec));
    }
    if (made && WriteNewFile(target, data)) ++written;
  }
  return written;
}

// The Playing slot is searched first, so its file wins when both slots hold the same path.
std::string TArchiveCache::RealPathOf(const std::string& virtualPath) const {
  for (const THeld& held : held_)
    if (!held.File.empty() && held.VirtualPath == virtualPath) return held.File;
  return previousRealPathOf_ ? previousRealPathOf_(virtualPath) : virtualPath;
}

void TArchiveCache::ExpectTitles(const std::string& archive,
                                 const std::vector<std::string>& inner) {
  expectedArchive_ = archive;
  expected_ = std::set<std::string>(inner.begin(), inner.end());
  // Names are kept without their archive, so bytes left from the former one could be taken for a
  // song of the same name.
  fetched_.clear();
}

bool TArchiveCache::TakeExpected(const std::string& archive, const std::string& inner,
                                 std::vector<uint8_t>& data) {
  // Asking for a song uses up its expectation; a second request returns false and ReadTitles reads
  // it alone.
  if (archive != expectedArchive_ || expected_.erase(inner) == 0) return false;
  auto it = fetched_.find(inner);
  if (it == fetched_.end()) {
    // One pass for this song and every other expected one (as far as the budget
    // goes); those the pass did not reach are read by the next.
    std::set<std::string> wanted = expected_;
    // The erase above took this song out of expected_, so it is put back for the pass.
    wanted.insert(inner);
    std::string error;
    const bool whole = ReadArchiveMembers({archive, {}}, wanted, kTitleBatchBytes, fetched_, error);
    // A pass that went to the end found every song it could read: the others
    // are read alone, which tells why they cannot be.
    if (whole || !error.empty())
      for (auto e = expected_.begin(); e != expected_.end();)
        e = fetched_.count(*e) != 0 ? std::next(e) : expected_.erase(e);
    it = fetched_.find(inner);
    if (it == fetched_.end()) return false;
  }
  data = std::move(it->second);
  fetched_.erase(it);
  return true;
}

void TArchiveCache::ReadTitles(TgFileInfo& info) {
  if (!IsArchiveMemberPath(info.VirtualPath())) {
    info.ReadTitlesCataloged();
    return;
  }
  std::string error;
  const auto split = SplitArchivePath(info.VirtualPath());
  std::vector<uint8_t> data;
  if (split && TakeExpected(split->Archive, split->Inner, data))
    PlaceSong(TSlot::Title, info.VirtualPath(), split->Inner, data, error);
  else
    ExtractSong(TSlot::Title, info.VirtualPath(), error);
  // Must run while the Title slot is filled, since the path leads to the unpacked file only until
  // Release.
  info.ReadTitles();
  Release(TSlot::Title);
}

}  // namespace hibiki
