// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adapter of the PMD for Windows driver library (PMDWin): PC-98 PMD songs with
// their sample files, played at 55467 Hz.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "abi/PmdWinEntryPoints.h"
#include "drivers/DriverTable.h"
#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TPMD final : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "PMDWin.so";
  static constexpr int32_t kNativeRate = 55467;

  explicit TPMD(IDriverContext& context);
  ~TPMD() override;

  bool ReadTitle(const std::string& path, std::string* title, std::string* comment) override;

  // File queries: "title|composer|arranger" and the first three memo lines, each
  // "[" + file name + "]" when empty; the sample file names a song defines.
  std::string FileTitle(const std::string& path);
  std::string FileComment(const std::string& path);
  std::string DefinedPcmName(const std::string& path);
  std::string DefinedPpsName(const std::string& path);
  std::string DefinedPpzName(const std::string& path);
  // PPC (or P86), PPS and PPZ names, those the song defines.
  std::vector<TSongSampleFile> SongSampleFiles(const std::string& path) override;

  // Part record shown on channel 0..15; the same number masks the channel.
  static int ChannelPart(int channel);
  // The information line of a load code; empty for codes that play silently.
  static std::string LoadCodeText(int32_t code);
  static bool LoadCodePlays(int32_t code);

  bool RhythmLoaded() const { return rhythmLoaded_; }

  // FM 1-3, SSG 1-3, PCM 1, RHY 1, FM 4-6, PPZ 1-5.
  static TChannelName ChannelName(int track);
  static void Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info);

 protected:
  bool CheckVersion() override;
  bool BindEntries() override;
  bool StartLibrary(int32_t rate) override;
  void CloseLibrary() override;
  // Settings before a song: the sample folders and rhythm sounds are read again.
  void PushSettings() override { PushSettings(false); }
  bool LoadSong() override;
  void RenderFrames(int16_t* buffer, int32_t frames, int32_t volume) override;
  void PollLibrary(TPlayStatus& status) override;
  void FadeLibrary() override;
  void StopSong() override;
  void SeekSong(int32_t position) override;
  void MuteChannel(int channel, bool muted) override;
  void ApplyTempo(int32_t offset) override;
  void TrackInfo(TVisual& visual) override;
  void SongInfo(TVisual& visual) override;
  int32_t Position() override;
  int32_t Length() override;
  int32_t LoopLengthMs() override { return loopLength_; }
  // The #Composer memo of the loaded song.
  std::string Composer() override { return composer_; }
  std::string Credits() override;

 private:
  struct Entry;
  struct ChannelCache {
    bool sounding = false;
    int32_t keyCode = 0;
    int32_t voice = 0;
  };

  void PushSettings(bool keepFiles);
  void SetPcmFolders();
  void ReadSongFiles(const std::string& path);
  void RefreshWork();
  int32_t WorkValue(int offset) const;
  const uint8_t* PartRecord(int channel) const;
  std::string FileMemo(const std::string& path, int index);
  std::string JoinedMemo(const std::string& path, bool comment);

  std::unique_ptr<Entry> e_;
  uint8_t* work_ = nullptr;
  uint8_t* base_ = nullptr;
  int32_t length_ = 0;
  int32_t loopLength_ = kUnknownLength;
  bool rhythmLoaded_ = false;
  int64_t songFileSize_ = 0;
  std::array<std::string, 6> memo_{};
  std::string composer_;
  std::array<std::string, 3> sampleNames_{};
  std::array<ChannelCache, 16> cache_{};
};

}  // namespace hibiki
