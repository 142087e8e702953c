// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adapter of the Kagura driver library: MDX songs with their PDX sample banks.

#include <array>
#include <cstdint>
#include <string>

#include "abi/KaguraEntryPoints.h"
#include "drivers/LibraryAdapter.h"
#include "drivers/mdx/MdxCommon.h"

namespace hibiki {

// Lets the player drive the Kagura library through the hooks of TLibraryAdapter: the overrides
// cover version check, binding, start, song loading, rendering, polling and display. The library
// is reached through the function pointers gathered in e_, so binding has to come before a call
// through them. Facts about the current song and its PDX bank are kept in mdxFileSize_ and pdx_,
// where the public getters and the driver report can read them.
class TKagura final : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "Kagura.so";
  static constexpr int32_t kRequiredVersion = 11;

  explicit TKagura(IDriverContext& context) : TLibraryAdapter(context, kLibraryFileName) {}
  // While the base destructor runs, overrides of this class can no longer be reached, so a
  // shutdown that needs CloseLibrary has to happen here.
  ~TKagura() override;

  // Public state for the driver report.
  using TLibraryAdapter::Rate;
  int64_t MdxFileSize() const { return mdxFileSize_; }
  bool PdxLoaded() const { return pdx_.loaded; }
  // Returns a reference into pdx_, not a copy: a caller that wants to keep the name beyond a
  // change of that state must copy it.
  const std::string& PdxFileName() const { return pdx_.fileName; }
  int64_t PdxFileSize() const { return pdx_.fileSize; }

  // The driver report of a song played through this adapter.
  static void Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info);

 protected:
  bool CheckVersion() override;
  bool BindEntries() override;
  // The safe time (the output latency) comes from the settings.
  bool StartLibrary(int32_t rate) override;
  void CloseLibrary() override;
  void PushSettings() override;
  bool LoadSong() override;
  // The library applies the volume itself.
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
  int32_t LengthMs() override;
  std::string Credits() override;

 private:
  // The pointer types are taken from the ABI header by decltype, so a changed signature there
  // shows up at compile time. Naming a function inside decltype does not link against it.
  struct Entry {
    decltype(&Kagura_GetVersion) GetVersion = nullptr;
    decltype(&Kagura_Init) Init = nullptr;
    decltype(&Kagura_OPMEmuStopDisable) OPMEmuStopDisable = nullptr;
    decltype(&Kagura_FreeMemory) FreeMemory = nullptr;
    decltype(&Kagura_GetPCM) GetPCM = nullptr;
    decltype(&Kagura_MDXLoad) MDXLoad = nullptr;
    decltype(&Kagura_PDXLoad) PDXLoad = nullptr;
    decltype(&Kagura_MDXReset) MDXReset = nullptr;
    decltype(&Kagura_MDXStop) MDXStop = nullptr;
    decltype(&Kagura_StartFadeout) StartFadeout = nullptr;
    decltype(&Kagura_MMLSeek) MMLSeek = nullptr;
    decltype(&Kagura_SetPlus17Mode) SetPlus17Mode = nullptr;
    decltype(&Kagura_SetMarcuryVolume) SetMarcuryVolume = nullptr;
    decltype(&Kagura_SetADPCMSRCMode) SetADPCMSRCMode = nullptr;
    decltype(&Kagura_SetTransTempo) SetTransTempo = nullptr;
    decltype(&Kagura_SetMute) SetMute = nullptr;
    decltype(&Kagura_GetInfomationMessage) GetInfomationMessage = nullptr;
    decltype(&Kagura_ClearInfomationMessage) ClearInfomationMessage = nullptr;
    decltype(&Kagura_GetParamStr) GetParamStr = nullptr;
    decltype(&Kagura_GetRealVolume) GetRealVolume = nullptr;
    decltype(&Kagura_GetEndFlag) GetEndFlag = nullptr;
    decltype(&Kagura_GetTotalClock) GetTotalClock = nullptr;
    decltype(&Kagura_GetPlayTimems) GetPlayTimems = nullptr;
    decltype(&Kagura_GetMesureClock) GetMesureClock = nullptr;
    // Because it is optional, it may still be null when the other entries are bound; test it
    // before a call.
    decltype(&Kagura_GetLengthMs) GetLengthMs = nullptr;  // optional
    decltype(&Kagura_GetTempo) GetTempo = nullptr;
    decltype(&Kagura_GetLoopCount) GetLoopCount = nullptr;
    decltype(&Kagura_GetVoice) GetVoice = nullptr;
    decltype(&Kagura_GetPanpot) GetPanpot = nullptr;
    decltype(&Kagura_GetKeycode) GetKeycode = nullptr;
    decltype(&Kagura_GetNoteon) GetNoteon = nullptr;
    decltype(&Kagura_GetLastPitch) GetLastPitch = nullptr;
    decltype(&Kagura_SetTimerBEnabled) SetTimerBEnabled = nullptr;
  };
  struct ChannelCache {
    bool sounding = false;
    int32_t keyCode = 0;
    int32_t voice = 0;
  };

  void TakeInformationMessage();  // caller holds the write lock
  bool FindPdxFile(const std::string& mdxPath);

  Entry e_;
  // In milliseconds; 200 holds until a value from the settings replaces it.
  int32_t safeTimeMs_ = 200;
  int64_t mdxFileSize_ = 0;
  // The default state reads as no bank: not loaded, empty name, size 0.
  TPdxState pdx_;
  // Sixteen entries match the tracks MdxChannelName knows: 0 to 7 for OPM, 8 to 15 for ADPCM.
  std::array<ChannelCache, 16> cache_{};
};

}  // namespace hibiki
