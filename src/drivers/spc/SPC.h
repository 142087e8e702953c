// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adapter of the SNESAPU library: SNES SPC dumps at 32000 Hz. A dump holds no
// loop information: each song gets a play length and a fade (from its ID666 tag
// or the settings), the library fades by itself, and the loop count and the end
// of the song follow from the elapsed time.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "abi/SnesApuEntryPoints.h"
#include "drivers/DriverTable.h"
#include "drivers/LibraryAdapter.h"
#include "drivers/spc/SpcHeader.h"

namespace hibiki {

class TSPC final : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "SNESAPU.so";
  static constexpr uint32_t kRequiredVersion = 0x20000;
  // The S-DSP's own rate: the library hands over the chip's samples as they
  // are, and the engine's one conversion to the output rate is a plain copy
  // when the output runs at this rate. (Times given to the library stay in
  // its units of 1/64000 s.)
  static constexpr int32_t kNativeRate = 32000;
  static constexpr uint32_t kResetAmp = 30;

  explicit TSPC(IDriverContext& context) : TLibraryAdapter(context, kLibraryFileName) {}
  ~TSPC() override;

  // The file list's title of an SPC file.
  bool ReadTitle(const std::string& path, std::string* title, std::string* comment) override;

  // PCM 1-8; tracks 8..15 have no voice.
  static TChannelName ChannelName(int track);
  static void Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info);

  // Title of an SPC file for the file list (an "SPCError:" text when it is not
  // a valid dump).
  std::string FileTitle(const std::string& fileName);

  // The playing song's header, for the driver report.
  bool HeaderValid() const { return headerValid_; }
  const TSPCInfo& Info() const { return info_; }
  int64_t SongFileSize() const { return fileSize_; }

 protected:
  // The library's version window, then every name it must export.
  bool CheckVersion() override;
  bool BindEntries() override;
  bool StartLibrary(int32_t rate) override;
  void CloseLibrary() override;
  void PushSettings() override;
  bool LoadSong() override;
  void RenderFrames(int16_t* buffer, int32_t frames, int32_t volume) override;
  void PollLibrary(TPlayStatus& status) override;
  // The library fades by itself at the song's length.
  void SeekSong(int32_t positionMs) override;
  void MuteChannel(int channel, bool muted) override;
  void ApplyTempo(int32_t offset) override;
  void TrackInfo(TVisual& visual) override;
  void SongInfo(TVisual& visual) override;
  int32_t Position() override;
  int32_t Length() override;
  std::string Credits() override;
  // The ID666 tag's artist of the loaded dump.
  std::string Composer() override;

 private:
  struct Entry {
    decltype(&SNESAPUInfo) Info = nullptr;
    decltype(&GetAPUData) GetData = nullptr;
    decltype(&ResetAPU) Reset = nullptr;
    decltype(&LoadSPCFile) LoadFile = nullptr;
    decltype(&SetAPUOpt) SetOpt = nullptr;
    decltype(&SetAPUSmpClk) SetSmpClk = nullptr;
    decltype(&SetAPULength) SetLength = nullptr;
    decltype(&EmuAPU) Emu = nullptr;
    decltype(&SeekAPU) SeekTo = nullptr;
    decltype(&SetDSPPitch) SetPitch = nullptr;
  };
  struct ChannelCache {
    bool sounding = false;
    int32_t keyCode = 0;
    int32_t voice = 0;
  };

  // Loads an image (the caller holds the write lock); false when its header is not valid.
  bool LoadSpc(std::span<const uint8_t> image, bool useTagLength, int32_t defaultFadeSeconds,
               int32_t defaultPlaySeconds);
  bool LoadFromSettings(std::span<const uint8_t> image);
  uint32_t PositionMs() const;
  int32_t LoopCountAt(uint32_t positionMs) const;

  Entry e_;
  uint32_t version_ = 0;
  uint32_t minVersion_ = 0;
  uint32_t options_ = 0;
  uint32_t totalLength_ = 0;  // ms
  int64_t fileSize_ = 0;
  bool headerValid_ = false;
  TSPCInfo info_;
  std::vector<uint8_t> image_;  // the loaded dump, kept for seeking

  // Shared state of the library.
  uint32_t* counter_ = nullptr;
  uint8_t* dspRegs_ = nullptr;
  uint8_t* voices_ = nullptr;

  std::array<ChannelCache, 8> cache_{};
};

}  // namespace hibiki
