// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/MprisModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "drivers/DriverTable.h"
#include "engine/driver/SndDrv.h"
#include "play/MainPlayer.h"
#include "play/PlayModes.h"
#include "records/Visual.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

// Translates between MPRIS values and the player's own: texts to play modes, a factor to volume
// steps, microseconds to driver units. State is read live from the sd layer and changes go through
// player_, so the window is told of them as well. Seek and SetPosition both end in SeekToMs, which
// relies on the ratio from UnitsPerMs.
constexpr double kUnityVolume = 1024.0;

std::string FileUrl(const std::string& path) {
  std::string url = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

TVisual SongInfo() {
  TVisual song;
  sdGetSongInfo(song);
  return song;
}

}  // namespace

bool TMprisModel::HasSong() const { return !sdIsStopped(); }

std::string TMprisModel::PlaybackStatus() const {
  if (sdIsStopped()) return "Stopped";
  return sdIsPaused() ? "Paused" : "Playing";
}

// pmAll, pmRandom and pmNone all read as "None"; Shuffle tells pmRandom apart.
std::string TMprisModel::LoopStatus() const {
  switch (player_.PlayMode()) {
    case pmSingle: return "Track";
    case pmAllRepeat: return "Playlist";
    default: return "None";
  }
}

void TMprisModel::SetLoopStatus(const std::string& status) {
  if (status == "Track")
    player_.SetPlayMode(pmSingle);
  else if (status == "Playlist")
    player_.SetPlayMode(pmAllRepeat);
  else if (status == "None")
    player_.SetPlayMode(pmAll);
}

bool TMprisModel::Shuffle() const { return player_.PlayMode() == pmRandom; }

void TMprisModel::SetShuffle(bool on) {
  if (on)
    player_.SetPlayMode(pmRandom);
  else if (Shuffle())
    player_.SetPlayMode(pmAll);
}

double TMprisModel::Volume() const { return sdGetTotalVolume() / kUnityVolume; }

void TMprisModel::SetVolume(double volume) {
  // NaN would pass through std::clamp and has no integer to round to. For a normal value, 0.5
  // becomes 512.
  if (!std::isfinite(volume)) return;
  const double clamped = std::clamp(volume, 0.0, kTotalVolumeMax / kUnityVolume);
  player_.SetVolumeAndSetting(static_cast<int32_t>(std::lround(clamped * kUnityVolume)));
}

int64_t TMprisModel::PositionUs() const {
  if (sdIsStopped()) return 0;
  // PlayTime is in milliseconds. It is widened before multiplying, since 32 bits would overflow
  // after about 35 minutes.
  return static_cast<int64_t>(SongInfo().PlayTime) * 1000;
}

double TMprisModel::UnitsPerMs() const {
  const TVisual song = SongInfo();
  // Zero means no ratio yet and also avoids dividing by zero. Position 480 after 1000 ms gives
  // 0.48.
  if (song.PlayTime == 0 || song.Position == 0) return 0;
  return static_cast<double>(song.Position) / song.PlayTime;
}

TMprisMetadata TMprisModel::Metadata() const {
  TMprisMetadata m;
  if (sdIsStopped()) return m;
  const TgFileInfo& info = player_.FileInfo();
  // The song as the user knows it (inside an archive: the archive's path and
  // the member's), not the file unpacked for the driver.
  const std::string path = info.ShownPath();
  // A D-Bus path element allows only letters, digits and underscores, so the path is hashed to a
  // decimal number. The number identifies a song only within one run of the program.
  m.TrackId = "/io/github/hibiki_player/Hibiki/track/" +
              std::to_string(std::hash<std::string>{}(path)&0xFFFFFFFFu);
  m.Title = player_.Control().MediaTitleUtf8();
  m.Url = FileUrl(path);
  if (const char* name = DriverModeName(info.GetDriverMode())) m.Genre = name;
  m.Composer = Cp932ToUtf8(sdGetComposer());
  // The length the window shows: the driver's measure or the tag; a song
  // without one is estimated from how far it has come.
  const TVisual song = SongInfo();
  if (const int32_t lengthMs = player_.Control().SongLengthMs(); lengthMs > 0) {
    m.LengthUs = static_cast<int64_t>(lengthMs) * 1000;
  } else if (song.PlayTime > 0 && song.Position > 0 && song.Length > 0) {
    // Assumes an even pace: Length 3000 with Position 1000 after 10000 ms gives 30000 ms.
    const double ms = static_cast<double>(song.Length) * song.PlayTime / song.Position;
    m.LengthUs = static_cast<int64_t>(ms * 1000);
  }
  return m;
}

// The player's Pause also resumes, so it is called here only when paused, and in Pause below only
// when playing.
void TMprisModel::Play() {
  if (sdIsStopped())
    player_.TogglePlay();
  else if (sdIsPaused())
    player_.Pause();
}

void TMprisModel::Pause() {
  if (!sdIsStopped() && !sdIsPaused()) player_.Pause();
}

void TMprisModel::PlayPause() {
  if (sdIsStopped())
    player_.TogglePlay();
  else
    player_.Pause();
}

void TMprisModel::Stop() { player_.Stop(); }
void TMprisModel::Next() { player_.NextPlay(+1); }
void TMprisModel::Previous() { player_.NextPlay(-1); }

void TMprisModel::SeekToMs(int64_t ms) {
  if (sdIsStopped()) return;
  const double perMs = UnitsPerMs();
  // Without a ratio the target cannot be converted, so only a move to the start is carried out.
  if (perMs <= 0) {
    if (ms <= 0) player_.SeekTop();
    return;
  }
  const double units = std::max<int64_t>(ms, 0) * perMs;
  // Capped before the cast, because a double beyond the int32_t range has no defined result.
  player_.Seek(static_cast<int32_t>(std::min(units, 2147483647.0)));
}

void TMprisModel::Seek(int64_t offsetUs) { SeekToMs((PositionUs() + offsetUs) / 1000); }

void TMprisModel::SetPosition(const std::string& trackId, int64_t positionUs) {
  // A request naming another song is dropped, as the song may have changed since the client read
  // its id.
  if (positionUs < 0 || trackId != Metadata().TrackId) return;
  const int64_t lengthUs = Metadata().LengthUs;
  // A length of 0 is unknown, so then there is no upper limit to check.
  if (lengthUs > 0 && positionUs > lengthUs) return;
  SeekToMs(positionUs / 1000);
}

}  // namespace hibiki
