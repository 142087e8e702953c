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
#include "drivers/DriverAdapter.h"
#include "drivers/DriverTable.h"
#include "drivers/mdx/MdxCommon.h"
#include "util/LibraryLoader.h"
#include "util/RWLock.h"

namespace hibiki {

class TMXDRVg final : public TDriverAdapter {
 public:
  static constexpr const char* kLibraryFileName = "mxdrv.so";
  static constexpr const char* kSoundLibraryFileName = "X68Sound.so";
  // Attenuation of MXDRV volume steps 0..15.
  static constexpr std::array<uint8_t, 16> kVolumeTable = {42, 40, 37, 34, 32, 29, 26, 24,
                                                           21, 18, 16, 13, 10, 8,  5,  2};

  explicit TMXDRVg(IDriverContext& context) : TDriverAdapter(context) {}
  ~TMXDRVg() override;

  bool Open(int32_t rate) override;
  void Close() override;
  void ApplySettings() override;
  bool LoadAndPlay() override;
  void Render(int16_t* buffer, int32_t frames, int32_t volume) override;
  void Poll() override;
  void StartFadeout() override;
  void Stop() override;
  void Seek(int32_t position) override;
  void SetChannelMute(int channel, bool muted) override;
  void SetTempo(int32_t offset) override;
  void GetTrackInfo(TVisual& visual) override;
  void GetSongInfo(TVisual& visual) override;
  int32_t GetPosition() override;
  int32_t GetLength() override;
  std::string GetCredits() override;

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

  bool BindAll();
  bool LoadMdx(const std::string& path);  // caller holds the write lock
  void LoadPdx(const std::string& mdxPath);
  void RefreshWork();
  void Function(int32_t number, int32_t argument);
  void ShowInformation(const std::string& text);
  // A byte of the arena at a pointer field's value; null for 0.
  const uint8_t* ArenaAt(uint32_t offset) const;
  int Voice(int channel) const;
  int KeyCode(int channel) const;
  int Pan(int channel) const;
  std::string Line1(int channel) const;
  std::string Line2(int channel) const;

  RWLock lock_;
  LibraryLoader library_;
  Entry e_;
  bool started_ = false;
  int32_t rate_ = 62500;
  int32_t tempo_ = 0;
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
