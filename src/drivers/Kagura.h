/*
 * Declares the adapter that reaches the Kagura library through function pointers instead of
 * linking to it. The loaded library, the table of its entry points and the ready flag belong
 * together: a new object has null pointers and is not ready, so a library has to be opened before
 * anything is called through the table. The song's file details are kept beside them and can be
 * read through the small getters without asking the library.
 */
#pragma once
// Adapter of the Kagura driver library: MDX songs with their PDX sample banks.

#include <array>
#include <cstdint>
#include <string>

#include "drivers/KaguraEntryPoints.h"
#include "util/LibraryLoader.h"
#include "util/RWLock.h"

namespace hibiki {

// A forward declaration is enough, because the class takes TVisual only by reference.
struct TVisual;

class TKagura {
 public:
  static constexpr const char* kLibraryFileName = "Kagura.so";
  static constexpr int32_t kRequiredVersion = 11;

  TKagura() = default;
  ~TKagura();
  // A copy would share the library's one playing state while having a lock and cached values of
  // its own.
  TKagura(const TKagura&) = delete;
  TKagura& operator=(const TKagura&) = delete;

  bool Open(int32_t rate, int32_t safeTimeMs);
  void Close();
  void ApplySettings();
  bool LoadAndPlay();
  void Render(int16_t* buffer, int32_t frames, double volume);
  void Poll();
  void StartFadeout();
  void Stop();
  void Seek(int32_t position);
  void SetChannelMute(int channel, bool muted);
  void SetTempo(int32_t offset);
  void GetTrackInfo(TVisual& visual);
  void GetSongInfo(TVisual& visual);
  int32_t GetPosition();
  int32_t GetLength();
  std::string GetCredits();

  // Public state for the driver report.
  int32_t Rate() const { return rate_; }
  // This getter and the ones below read the fields directly and take no lock.
  int64_t MdxFileSize() const { return mdxFileSize_; }
  bool PdxLoaded() const { return pdxLoaded_; }
  // Returns a reference to the member, so a caller that needs the name after another song is
  // loaded must copy it.
  const std::string& PdxFileName() const { return pdxFileName_; }
  int64_t PdxFileSize() const { return pdxFileSize_; }

 private:
  // Each pointer takes its type from the declaration in KaguraEntryPoints.h, so a changed
  // signature there changes the pointer with it. decltype does not evaluate its operand, so naming
  // the functions here does not make the program link to them. A new field also needs its binding
  // in BindAll, or it stays null.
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

  // Every entry point the adapter calls is there (a library lacking one is refused
  // instead of being called through a null address).
  bool BindAll();
  void TakeInformationMessage();  // caller holds the write lock
  bool FindPdxFile(const std::string& mdxPath);
  // Reads the flag without locking; a caller that goes on to use e_ has to hold lock_ itself if
  // the library could be closed meanwhile.
  bool Ready() const { return ready_; }

  RWLock lock_;
  // Declared before e_, so the pointers are destroyed before the loader that their addresses came
  // from.
  LibraryLoader library_;
  Entry e_;
  bool ready_ = false;
  // Starts at the native rate that the driver table gives for dmKagura.
  int32_t rate_ = 62500;
  int32_t safeTimeMs_ = 200;
  int32_t tempo_ = 0;
  int64_t mdxFileSize_ = 0;
  // Tells a song without a loaded sample bank from one whose bank has a size of 0.
  bool pdxLoaded_ = false;
  std::string pdxFileName_;
  int64_t pdxFileSize_ = 0;
  // One entry per track, 0 to 15; the braces start each one silent with key code and voice 0.
  std::array<ChannelCache, 16> cache_{};
};

}  // namespace hibiki
