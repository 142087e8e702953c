// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adapter of the mxdrv driver library (MDX through an MXDRV port that sounds
// through X68Sound): the adapter reads and checks the song itself, hands it and
// its PDX bank over as buffers, and reads the library's work areas for the
// display, the end of the song and its loops.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "abi/MxdrvEntryPoints.h"
#include "drivers/DriverTable.h"
#include "drivers/LibraryAdapter.h"
#include "drivers/mdx/MdxCommon.h"

namespace hibiki {

class TMXDRVg final : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "mxdrv.so";
  static constexpr const char* kSoundLibraryFileName = "X68Sound.so";
  // Attenuation of MXDRV volume steps 0..15.
  static constexpr std::array<uint8_t, 16> kVolumeTable = {42, 40, 37, 34, 32, 29, 26, 24,
                                                           21, 18, 16, 13, 10, 8,  5,  2};

  explicit TMXDRVg(IDriverContext& context) : TLibraryAdapter(context, kLibraryFileName) {}
  ~TMXDRVg() override;

  // The text of an MXDRV_Start code; empty for success.
  static std::string StartErrorText(int32_t code);
  // Velocity 0..255 of a channel's volume byte.
  static int Velocity(uint8_t volume);
  // The four key bytes that ask the library for a tempo offset.
  static std::array<uint8_t, 4> TempoKeys(int32_t offset);

  int64_t MdxFileSize() const { return mdxFileSize_; }
  const TPdxState& Pdx() const { return pdx_; }

  static void Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info);

 protected:
  bool BindEntries() override;
  // The settings are read when the library starts and when a song loads.
  bool StartLibrary(int32_t rate) override;
  void CloseLibrary() override;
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
  std::vector<TSongBank> PlayingBanks() override;
  std::string Credits() override;

 private:
  struct Entry {
    decltype(&MXDRV_Start) Start = nullptr;
    decltype(&MXDRV_End) End = nullptr;
    decltype(&MXDRV_GetPCM) GetPCM = nullptr;
    decltype(&MXDRV_Play) Play = nullptr;
    decltype(&MXDRV_GetWork) GetWork = nullptr;
    decltype(&MXDRV) Call = nullptr;
    decltype(&MXDRV_MeasurePlayTime) MeasurePlayTime = nullptr;
    decltype(&MXDRV_PlayAt) PlayAt = nullptr;
    decltype(&MXDRV_TotalVolume) TotalVolume = nullptr;
    decltype(&MXDRV_GetArenaBase) GetArenaBase = nullptr;
  };
  struct ChannelCache {
    bool sounding = false;
    int32_t keyCode = 0;
    int32_t voice = 0;
  };

  bool LoadMdx(const std::string& path);  // caller holds the write lock
  void LoadPdx(const std::string& mdxPath);
  void RefreshWork();
  void Function(int32_t number, int32_t argument);
  // A byte of the arena at a pointer field's value; null for 0.
  const uint8_t* ArenaAt(uint32_t offset) const;
  int Voice(int channel) const;
  int KeyCode(int channel) const;
  int Pan(int channel) const;
  std::string Line1(int channel) const;
  std::string Line2(int channel) const;

  Entry e_;
  int32_t mdxBufferMax_ = 0;
  int32_t pdxBufferMax_ = 0;
  std::array<uint8_t*, 16> channel_{};
  uint8_t* global_ = nullptr;
  uint8_t* keys_ = nullptr;
  uint8_t* base_ = nullptr;
  double playTime_ = 0;
  uint32_t position_ = 0;
  uint32_t length_ = 0;
  uint32_t position2_ = 0;
  int64_t mdxFileSize_ = 0;
  TPdxState pdx_;
  std::vector<uint8_t> mdxBuffer_;
  std::vector<uint8_t> pdxBuffer_;
  std::array<ChannelCache, 16> cache_{};
};

}  // namespace hibiki
