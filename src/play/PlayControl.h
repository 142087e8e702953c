// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Play control: the play request of a song file, the play list with next and
// previous song, and the end-of-song chaining. The window program, hibiki-cli
// and the tests all start songs through it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "drivers/gFileInfo.h"
#include "engine/output/PlayerWindow.h"

namespace hibiki {

class TArchiveCache;
class TNetwork;
class TSongGains;

class TPlayControl {
 public:
  explicit TPlayControl(TPlayerWindowFlags& window);
  ~TPlayControl();
  TPlayControl(const TPlayControl&) = delete;
  TPlayControl& operator=(const TPlayControl&) = delete;

  // Makes this the driver layer's file information and takes the next-song
  // signal of the window; Detach undoes both.
  void Attach();
  void Detach();

  // The online client that fetches songs of "#:\" paths; none: they do not play.
  void SetOnline(TNetwork* network) { online_ = network; }
  // Where songs inside archives are unpacked; none: they do not play.
  void SetArchives(TArchiveCache* archives) { archives_ = archives; }
  // Where the songs' measured gains are kept; none: songs play as they are and
  // nothing is measured.
  void SetSongGains(TSongGains* gains) { gains_ = gains; }

  // The play request: stops the current song and starts the file; false with the
  // reason otherwise (the song stays stopped). An online path ("#:\...") is
  // fetched with its sample files first; a song inside an archive
  // ("/a/set.zip/x.mdx") is unpacked with the sample files it names.
  bool PlayFile(const std::string& path, std::string& reason);

  // The songs of a path: the file itself, or the song files of a folder (or of
  // an archive, or a folder inside one) in name order.
  static std::vector<std::string> SongsOf(const std::string& path);
  // The songs a play request for a path plays in turn: a playlist's entries in
  // its order, Skipped naming each entry it leaves out (missing, not a song, not
  // a local file), else SongsOf. Error says why a playlist could not be read.
  struct TSongsToPlay {
    std::vector<std::string> Songs;
    std::vector<std::string> Skipped;
    std::string Error;
  };
  static TSongsToPlay SongsToPlay(const std::string& path);
  // Sets the play list; the position goes before its first song.
  void SetPlayList(std::vector<std::string> songs);
  const std::vector<std::string>& PlayList() const { return playList_; }
  // Index of the current song in the play list; -1 before the first.
  int CurrentIndex() const { return index_; }
  // Plays the next (previous) song of the list; false at the end (start) of the
  // list, or with the reason when the song could not be started (the position
  // moves on all the same, so the next call tries the song after it).
  bool PlayNext(std::string& reason);
  bool PlayPrevious(std::string& reason);

  // True once the renderer has signalled the end of the current song; cleared
  // by every play request.
  bool SongEnded() const { return songEnded_; }
  // Called on the UI thread after the end-of-song signal (the window's next-song timer).
  void SetOnSongEnded(std::function<void()> fn) { onSongEnded_ = std::move(fn); }

  TgFileInfo& FileInfo() { return fileInfo_; }
  const TgFileInfo& FileInfo() const { return fileInfo_; }
  // The song's display title for a terminal or a window (UTF-8).
  std::string TitleUtf8() const;
  // The title as a desktop's media controls show it (UTF-8): the display title
  // without the empty fields at its end ("Field|||" of an SPC tag is "Field").
  std::string MediaTitleUtf8() const { return WithoutEmptyTrailingFields(TitleUtf8()); }
  static std::string WithoutEmptyTrailingFields(std::string title);
  // The playing song's length in milliseconds, as its driver measured it (MDX,
  // PMD, FMP) or its tag gives it (SPC); -1 when unknown or nothing plays.
  int32_t SongLengthMs() const;

 private:
  bool PlayAt(int index, std::string& reason);
  bool StartSong(DriverMode mode, const std::string& path, std::string& reason);
  // The song's stored gain to the renderer, or a measurement while it plays
  // when it has none.
  void ApplySongGain(const std::string& path);
  // After a song played to its end: its measured gain into the catalog.
  void StorePlayedGain();

  TPlayerWindowFlags& window_;
  TgFileInfo fileInfo_;
  TNetwork* online_ = nullptr;
  TArchiveCache* archives_ = nullptr;
  TSongGains* gains_ = nullptr;
  std::string measuredPath_;  // the song being measured while it plays
  std::vector<std::string> playList_;
  int index_ = -1;
  std::atomic<bool> songEnded_{false};
  std::function<void()> onSongEnded_;
};

}  // namespace hibiki
