// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/PlayControl.h"

#include <algorithm>
#include <filesystem>

#include "drivers/DriverTable.h"
#include "drivers/mdx/MdxCommon.h"
#include "engine/driver/SndDrv.h"
#include "files/Archive.h"
#include "files/ArchiveCache.h"
#include "files/Playlist.h"
#include "net/Network.h"
#include "play/SongGains.h"
#include "util/Cp932Text.h"

namespace hibiki {

TPlayControl::TPlayControl(TPlayerWindowFlags& window) : window_(window) {}

TPlayControl::~TPlayControl() = default;

void TPlayControl::Attach() {
  sdSetFileInfo(&fileInfo_);
  window_.SetOnNextSong([this] {
    StorePlayedGain();
    songEnded_ = true;
    if (onSongEnded_) onSongEnded_();
  });
}

void TPlayControl::Detach() {
  window_.SetOnNextSong({});
  if (sdFileInfo() == &fileInfo_) sdSetFileInfo(nullptr);
}

namespace {

// Why a path that is not a regular file cannot be played, naming what it is.
std::string NotAFileReason(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  switch (fs::status(path, ec).type()) {
    case fs::file_type::directory: return "is a folder, not a song file: " + path;
    case fs::file_type::fifo: return "is a named pipe (FIFO), not a song file: " + path;
    case fs::file_type::block:
    case fs::file_type::character: return "is a device, not a song file: " + path;
    case fs::file_type::socket: return "is a socket, not a song file: " + path;
    case fs::file_type::not_found: return "no such file: " + path;
    default: return "not a regular file: " + path;
  }
}

// A name of the current folder is a native path, whatever characters it holds
// (":" and "\" are ordinary in POSIX names): it is made absolute so that it
// is never read as a path of the drive form. So is a song inside an archive
// named from the current folder ("set.zip/a.mdx").
std::string NativeSongPath(const std::string& path) {
  std::error_code ec;
  if (path.empty() || path[0] == '/') return path;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return path;
  const std::string native = absolute.lexically_normal().string();
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) ||
      IsArchiveMemberPath(native))
    return native;
  return path;
}

}  // namespace

bool TPlayControl::PlayFile(const std::string& requested, std::string& reason) {
  window_.playStarting = true;
  sdStop();
  songEnded_ = false;
  measuredPath_.clear();
  const std::string path = NativeSongPath(requested);
  fileInfo_.SetFile(path);
  const DriverMode mode = fileInfo_.GetDriverMode();
  std::error_code ec;
  bool ok = false;
  if (fileInfo_.IsOnline()) {
    if (mode == dmUnknown) {
      reason = "not a song file: " + Cp932ToUtf8(path);
    } else if (online_ == nullptr) {
      reason = "the online catalog is not available: " + Cp932ToUtf8(path);
    } else {
      fileInfo_.ReadTitlesCataloged();
      ok = StartSong(mode, Cp932ToUtf8(path), reason);
    }
  } else if (IsArchiveMemberPath(path)) {
    if (mode == dmUnknown) {
      reason = "not a song file: " + path;
    } else if (archives_ == nullptr) {
      reason = "songs inside archives cannot be played here: " + path;
    } else if (archives_->ExtractSong(TArchiveCache::TSlot::Playing, path, reason).empty()) {
      reason = "cannot play " + path + ": " + reason;
    } else {
      fileInfo_.ReadTitles();
      ok = StartSong(mode, path, reason);
    }
  } else if (!std::filesystem::is_regular_file(path, ec)) {
    reason = NotAFileReason(path);
  } else if (mode == dmUnknown) {
    reason = "not a song file: " + path;
  } else {
    fileInfo_.ReadTitles();
    ok = StartSong(mode, path, reason);
  }
  if (ok) ApplySongGain(path);
  window_.playStarting = false;
  return ok;
}

void TPlayControl::ApplySongGain(const std::string& path) {
  const std::optional<TSongGain> gain = gains_ ? gains_->Stored(path) : std::nullopt;
  // Measured whether or not normalisation is on, so that it is ready when it is
  // turned on. Online songs have no catalog record of their own. A song started
  // while the output engine is held off is not played through it (a conversion
  // renders it itself and measures what it writes; info renders nothing), so
  // it gets no playback meter, whose set-up alone clears some 2 MB.
  const bool measure =
      gains_ != nullptr && !gain && !window_.modalDialogOpen && gains_->Keeps(path);
  measuredPath_ = measure ? path : std::string();
  sdSetSongGain(gain, measure);
}

void TPlayControl::StorePlayedGain() {
  if (measuredPath_.empty() || gains_ == nullptr) return;
  const std::string path = std::move(measuredPath_);
  measuredPath_.clear();
  // Measured at unity volume.
  if (const std::optional<TLoudness> loudness = sdTakePlayedLoudness())
    gains_->Store(path, fileInfo_.DisplayTitle(), GainOf(*loudness));
}

bool TPlayControl::StartSong(DriverMode mode, const std::string& path, std::string& reason) {
  sdSetDriverMode(mode);
  if (!sdLoadDriverFor(mode)) {
    reason = std::string("the ") + DriverModeName(mode) + " driver library could not be loaded";
    return false;
  }
  // An online song and its sample files come into the cache before the driver loads them.
  if (fileInfo_.IsOnline() && !online_->FetchSong(fileInfo_, mode)) {
    reason = "the song could not be downloaded: " + path;
    return false;
  }
  // A song of an archive gets the sample files it names from the same archive.
  if (archives_ != nullptr && IsArchiveMemberPath(fileInfo_.VirtualPath())) {
    const std::string song = fileInfo_.RealPath();
    std::vector<std::string> names;
    if (mode == dmKagura || mode == dmMXDRVg) {
      names = MdxPdxFileNames(song);
    } else {
      for (const TSongSampleFile& file : sdGetSongSampleFiles(mode, song))
        names.push_back(file.Name);
    }
    archives_->ExtractSamples(TArchiveCache::TSlot::Playing, names);
  }
  // The system's mixer shows the song by its title (the stream opens again under it).
  sdSetMediaName(MediaTitleUtf8());
  if (!sdPlay()) {
    sdStop();
    reason = "the song could not be loaded: " + path;
    return false;
  }
  return true;
}

std::vector<std::string> TPlayControl::SongsOf(const std::string& path) {
  std::error_code ec;
  const std::string native = NativeSongPath(path);
  const std::string folder = native.empty() || native.back() == '/' ? native : native + '/';
  const bool song =
      IsArchiveMemberPath(native) && TgFileInfo::ClassifyExtension(native) != dmUnknown;
  if (!song && IsArchiveFolderPath(folder)) {
    // The songs of an archive, or of a folder inside one.
    const auto split = SplitArchivePath(folder);
    TArchiveListing listing;
    std::string error;
    if (!ListArchive({split->Archive, {}}, listing, error)) return {path};
    std::vector<std::string> folders, files, songs;
    ArchiveFolderEntries(listing, split->Inner, folders, files);
    for (const std::string& file : files)
      if (TgFileInfo::ClassifyExtension(file) != dmUnknown) songs.push_back(folder + file);
    std::sort(songs.begin(), songs.end());
    return songs;
  }
  if (!std::filesystem::is_directory(path, ec)) return {path};
  std::vector<std::string> songs;
  for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
    if (entry.is_regular_file(ec) &&
        TgFileInfo::ClassifyExtension(entry.path().string()) != dmUnknown)
      songs.push_back(entry.path().string());
  }
  std::sort(songs.begin(), songs.end());
  return songs;
}

TPlayControl::TSongsToPlay TPlayControl::SongsToPlay(const std::string& path) {
  TSongsToPlay songs;
  std::error_code ec;
  if (!IsPlaylistFile(path) || std::filesystem::is_directory(path, ec)) {
    songs.Songs = SongsOf(path);
    return songs;
  }
  TPlaylist playlist;
  if (!ReadPlaylist(path, playlist, songs.Error)) return songs;
  for (TPlaylistEntry& entry : playlist.Entries) songs.Songs.push_back(std::move(entry.Path));
  songs.Skipped = std::move(playlist.Skipped);
  return songs;
}

void TPlayControl::SetPlayList(std::vector<std::string> songs) {
  playList_ = std::move(songs);
  index_ = -1;
}

bool TPlayControl::PlayAt(int index, std::string& reason) {
  index_ = index;
  return PlayFile(playList_[static_cast<size_t>(index)], reason);
}

bool TPlayControl::PlayNext(std::string& reason) {
  reason.clear();
  if (index_ + 1 >= static_cast<int>(playList_.size())) return false;
  return PlayAt(index_ + 1, reason);
}

bool TPlayControl::PlayPrevious(std::string& reason) {
  reason.clear();
  if (index_ <= 0) return false;
  return PlayAt(index_ - 1, reason);
}

std::string TPlayControl::WithoutEmptyTrailingFields(std::string title) {
  while (!title.empty() && (title.back() == '|' || title.back() == ' ')) title.pop_back();
  return title;
}

std::string TPlayControl::TitleUtf8() const {
  // The display title is code-page-932 text like every title inside the program.
  return fileInfo_.Loaded() ? Cp932ToUtf8(fileInfo_.DisplayTitle()) : std::string();
}

int32_t TPlayControl::SongLengthMs() const {
  if (sdIsStopped()) return -1;
  return std::max(sdGetLengthMs(), -1);
}

}  // namespace hibiki
