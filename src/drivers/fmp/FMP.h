// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adapter of the FMP for Windows driver library (WinFMP): PC-98 FMP songs
// (.opi, .ovi, .ozi) with their PVI and PPZ banks, played at 55467 Hz.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "abi/WinFmpEntryPoints.h"
#include "drivers/DriverTable.h"
#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TFMP final : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "WinFMP.so";
  static constexpr int32_t kNativeRate = 55467;

  explicit TFMP(IDriverContext& context);
  ~TFMP() override;

  bool ReadTitle(const std::string& path, std::string* title, std::string* comment) override;

  // File queries: the three comment lines joined by "|" and the comment block's
  // first three lines, each "[" + file name + "]" when empty; the bank names a
  // song defines (at most 14 characters).
  std::string FileTitle(const std::string& path);
  std::string FileComment(const std::string& path);
  std::string DefinedPviName(const std::string& path);
  std::string DefinedPpzName(const std::string& path);
  // The PVI and PPZ names the song defines, for an online song's download.
  std::vector<TSongSampleFile> SongSampleFiles(const std::string& path) override;

  // Part record shown on channel 0..15, and the part a channel's mute masks
  // (-1: none); the two differ for channels 6 and 7.
  static int DisplayPart(int channel);
  static int MutePart(int channel);
  // The information line of a load code; empty for codes that play silently.
  static std::string LoadCodeText(int32_t code);
  static bool LoadCodePlays(int32_t code);
  // Velocity and pan of channel c from its part record.
  static int32_t Velocity(int channel, const uint8_t* record);
  static int32_t Pan(int channel, const uint8_t* record);

  bool RhythmLoaded() const { return rhythmLoaded_; }

  // FM 1-3, SSG 1-3, PPZ 1, PCM 1, FM 4-6, PPZ 2-6.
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
  std::string Credits() override;

 private:
  struct Entry;
  struct ChannelCache {
    bool sounding = false;
    int32_t keyCode = 0;
    int32_t voice = 0;
  };
  struct SampleSlot {
    std::string label, defined;
    bool loaded = false;
  };

  void PushSettings(bool keepFiles);
  void SetPcmFolders();
  void ReadSongFiles(const std::string& path);
  void RefreshWork();
  int32_t WorkValue(int offset) const;
  const uint8_t* PartRecord(int channel) const;
  std::string DefinedName(const std::string& path, bool ppz);

  std::unique_ptr<Entry> e_;
  uint8_t* work_ = nullptr;
  uint8_t* base_ = nullptr;
  int32_t length_ = 0;
  int32_t loopLength_ = kUnknownLength;
  bool rhythmLoaded_ = false;
  int64_t songFileSize_ = 0;
  std::array<std::string, 3> comments_{};
  std::array<SampleSlot, 3> samples_{};
  std::array<ChannelCache, 16> cache_{};
};

}  // namespace hibiki
