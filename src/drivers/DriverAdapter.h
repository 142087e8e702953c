// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contract every driver adapter follows. An adapter binds one outside driver
// library, loads songs into it and renders PCM at the driver's native rate. It is
// created by its row of the driver table, used only by the driver layer under the
// output lock, and reaches the rest of the program only through its context.
//
// Each adapter keeps a lock of its own below the output lock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drivers/DriverContext.h"

namespace hibiki {

struct TVisual;

// A sample file a song names: its kind as the online catalog's captions say it
// ("PVI", "PPZ", "PPC", "PPS") and the name stored in the song.
struct TSongSampleFile {
  std::string Kind;
  std::string Name;
};

// A sample bank the playing song uses, as the driver looked for it. Found is
// empty where the driver library searches by itself and does not tell.
struct TSongBank {
  std::string Kind;
  std::string Name;  // as stored in the song (code page 932)
  std::optional<bool> Found;
};

class TDriverAdapter {
 public:
  explicit TDriverAdapter(IDriverContext& context) : context_(context) {}
  virtual ~TDriverAdapter() = default;
  TDriverAdapter(const TDriverAdapter&) = delete;
  TDriverAdapter& operator=(const TDriverAdapter&) = delete;

  // Loads and initialises the library at the native rate; false leaves it closed.
  virtual bool Open(int32_t rate) = 0;
  virtual void Close() = 0;
  // Pushes the driver's settings into the library.
  virtual void ApplySettings() = 0;
  // Loads the context's song and starts it.
  virtual bool LoadAndPlay() = 0;
  // Renders frames at the native rate, scaled by volume (1024 = unity).
  virtual void Render(int16_t* buffer, int32_t frames, int32_t volume) = 0;
  // Updates the play status (loop count, end of song) from the library.
  virtual void Poll() = 0;
  virtual void StartFadeout() = 0;
  virtual void Stop() = 0;
  virtual void Seek(int32_t position) = 0;
  virtual void SetChannelMute(int channel, bool muted) = 0;
  // Tempo offset -128..128, 0 = as written.
  virtual void SetTempo(int32_t offset) = 0;
  // Fills the track and song fields of a display snapshot.
  virtual void GetTrackInfo(TVisual& visual) = 0;
  virtual void GetSongInfo(TVisual& visual) = 0;
  virtual int32_t GetPosition() = 0;
  virtual int32_t GetLength() = 0;
  // The song's length and its loop's length in milliseconds; kUnknownLength
  // where the driver does not measure it.
  static constexpr int32_t kUnknownLength = -1;
  virtual int32_t GetLengthMs() { return kUnknownLength; }
  virtual int32_t GetLoopLengthMs() { return kUnknownLength; }
  virtual std::string GetCredits() = 0;
  // The playing song's composer as the song names it (code page 932 like its
  // title): PMD's #Composer memo, SPC's ID666 artist; empty where the song or
  // its format names none.
  virtual std::string GetComposer() { return {}; }
  // Title (and comment) of a song file read through the library; false when this
  // driver does not read titles itself.
  virtual bool ReadTitle(const std::string& /*path*/, std::string* /*title*/,
                         std::string* /*comment*/) {
    return false;
  }
  // The sample files a song file names, in the order they are fetched for an
  // online song; empty when this driver names none.
  virtual std::vector<TSongSampleFile> SongSampleFiles(const std::string& /*path*/) { return {}; }
  // The banks of the playing song (by default those SongSampleFiles names).
  virtual std::vector<TSongBank> PlayingBanks();

 protected:
  IDriverContext& Context() { return context_; }
  const IDriverContext& Context() const { return context_; }

 private:
  IDriverContext& context_;
};

}  // namespace hibiki
