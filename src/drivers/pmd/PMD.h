#pragma once
// Adapter of the PMD for Windows driver library (PMDWin): PC-98 PMD songs with
// their sample files, played at 55467 Hz.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "abi/PmdWinEntryPoints.h"
#include "drivers/DriverAdapter.h"
#include "drivers/DriverTable.h"
#include "util/LibraryLoader.h"
#include "util/RWLock.h"

namespace hibiki {

class TPMD final : public TDriverAdapter {
 public:
  static constexpr const char* kLibraryFileName = "PMDWin.so";
  static constexpr int32_t kNativeRate = 55467;

  explicit TPMD(IDriverContext& context);
  ~TPMD() override;

  bool Open(int32_t rate) override;
  void Close() override;
  // Settings before a song: the sample folders and rhythm sounds are read again.
  void ApplySettings() override { ApplySettings(false); }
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
  bool ReadTitle(const std::string& path, std::string* title, std::string* comment) override;

  // File queries: "title|composer|arranger" and the first three memo lines, each
  // "[" + file name + "]" when empty; the sample file names a song defines.
  std::string FileTitle(const std::string& path);
  std::string FileComment(const std::string& path);
  std::string DefinedPcmName(const std::string& path);
  std::string DefinedPpsName(const std::string& path);
  std::string DefinedPpzName(const std::string& path);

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

 private:
  struct Entry;
  struct ChannelCache {
    bool sounding = false;
    int32_t keyCode = 0;
    int32_t voice = 0;
  };

  bool BindAll();
  void ApplySettings(bool keepFiles);  // caller may hold the write lock
  void SetPcmFolders();
  void ReadSongFiles(const std::string& path);
  void RefreshWork();
  int32_t WorkValue(int offset) const;
  const uint8_t* PartRecord(int channel) const;
  bool Ready() const { return ready_; }
  std::string FileMemo(const std::string& path, int index);
  std::string JoinedMemo(const std::string& path, bool comment);

  RWLock lock_;
  LibraryLoader library_;
  std::unique_ptr<Entry> e_;
  bool ready_ = false;
  int32_t rate_ = kNativeRate;
  int32_t tempo_ = 0;
  uint8_t* work_ = nullptr;
  uint8_t* base_ = nullptr;
  int32_t length_ = 0;
  bool rhythmLoaded_ = false;
  int64_t songFileSize_ = 0;
  std::array<std::string, 6> memo_{};
  std::array<std::string, 3> sampleNames_{};
  std::array<ChannelCache, 16> cache_{};
};

}  // namespace hibiki
