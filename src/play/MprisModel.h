// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop's media controls see of the player (MPRIS 2) and what they may
// do, without D-Bus: the window's service only turns these into D-Bus properties,
// methods and change signals.

#include <cstdint>
#include <string>

namespace hibiki {

class TMainPlayer;

struct TMprisMetadata {
  std::string TrackId;   // an object path naming the playing song
  std::string Title;     // UTF-8
  std::string Url;       // file:// URL of the song file
  std::string Genre;     // the driver that plays it ("Kagura", "PMD", ...)
  std::string Composer;  // UTF-8, "" when the song names none (xesam:composer and :artist)
  int64_t LengthUs = 0;  // 0 when the length is not known yet
};

class TMprisModel {
 public:
  explicit TMprisModel(TMainPlayer& player) : player_(player) {}

  // "Playing", "Paused" or "Stopped".
  std::string PlaybackStatus() const;
  // "Track" for the single-repeat mode, "Playlist" for all-repeat, else "None".
  std::string LoopStatus() const;
  // "None" chooses the play mode that plays the list once; unknown texts change nothing.
  void SetLoopStatus(const std::string& status);
  bool Shuffle() const;
  void SetShuffle(bool on);
  // The total volume: 1.0 is unity (1024), up to 8.0.
  double Volume() const;
  void SetVolume(double volume);
  int64_t PositionUs() const;
  TMprisMetadata Metadata() const;
  bool HasSong() const;

  void Play();
  void Pause();
  void PlayPause();
  void Stop();
  void Next();
  void Previous();
  // Moves by offset microseconds (negative goes back; before the start is the start).
  void Seek(int64_t offsetUs);
  // Moves to a position when trackId names the playing song.
  void SetPosition(const std::string& trackId, int64_t positionUs);

 private:
  // Driver units per millisecond of the playing song, 0 before it has played.
  double UnitsPerMs() const;
  void SeekToMs(int64_t ms);

  TMainPlayer& player_;
};

}  // namespace hibiki
