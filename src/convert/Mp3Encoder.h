// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MP3 encoding on LAME (libmp3lame). TMp3Encoder is the encoder component: it
// encodes a 16-bit stereo WAV file into an MP3 file on a thread of its own, with
// an ID3v2 tag (UTF-16 text frames written by LAME's own tag functions) at the
// front, and reports its progress. Tmp3enc is what the conversion uses: the
// version check, the list settings turned into LAME's, and Encode, which waits
// for the component, removes the WAV file and appends the 256-byte tag block.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "convert/AudioFormat.h"
#include "convert/Id3Tag.h"

namespace hibiki {

struct TMPPSetting;

// LAME's settings of an encoding.
struct TLameSettings {
  int32_t BitRate = 160;  // kbit/s of constant bit-rate encoding
  // 0 stereo, 1 joint stereo, 2 mid/side stereo, 3 mono, 4 dual channel (LAME
  // encodes that as stereo).
  int32_t Mode = 1;
  int32_t ThreadLevel = 0;  // 0 idle .. 3 normal .. 6 time-critical
  bool LowPass = false;     // a 16 kHz low-pass instead of LAME's own choice
  int32_t Quality = 5;      // LAME's algorithm quality: 2 with the psycho-acoustic model asked for
  bool Vbr = false;
  int32_t VbrQuality = 4;  // 0 best .. 9
  bool VbrRange = false;
  int32_t VbrLow = 128;  // kbit/s
  int32_t VbrHigh = 192;
  bool operator==(const TLameSettings&) const = default;
};

TLameSettings LameSettingsOf(const TMPPSetting& settings);

// The nice value of the encoder thread for a thread level (levels above normal
// are not taken without the privilege and stay normal).
int EncoderThreadNice(int32_t level);

class TMp3Encoder {
 public:
  TMp3Encoder() = default;
  ~TMp3Encoder();
  TMp3Encoder(const TMp3Encoder&) = delete;
  TMp3Encoder& operator=(const TMp3Encoder&) = delete;

  // LAME's version text ("3.100") and number (3100).
  static std::string Version();
  static int32_t VersionNumber();

  // Starts encoding wav into mp3 (replaced); false with the reason when it cannot start.
  bool Start(const std::string& wav, const std::string& mp3, const TLameSettings& settings,
             const TAudioTags& tags, std::string& reason);
  bool IsEncoding() const { return encoding_; }
  // Frames encoded and frames in all.
  int64_t Position() const { return position_; }
  int64_t Total() const { return total_; }
  void Abort() { abort_ = true; }
  // Waits for the end; false with the reason when the encoding failed or was aborted.
  bool Finish(std::string& reason);

 private:
  void Run(std::string wav, std::string mp3, TLameSettings settings, TAudioTags tags);

  std::thread thread_;
  std::atomic<bool> encoding_{false};
  std::atomic<bool> abort_{false};
  std::atomic<int64_t> position_{0};
  std::atomic<int64_t> total_{0};
  std::mutex mutex_;
  std::string error_;  // under mutex_
};

class Tmp3enc {
 public:
  static constexpr int32_t kMinimumVersion = 3099;  // the UTF-16 tag functions
  static constexpr const char* kVersionWarning =
      "LAME [libmp3lame] "
      "Ver3.99以降がインストールされていません。\rオンラインヘルプを参照してください。";
  static constexpr const char* kMissingText =
      "MP3出力が指定されましたがlibmp3lameが見つかりませんでした。";
  static constexpr const char* kTagWriteFailedText =
      "ファイル共有違反が発生したため、ID3タグを書き込めませんでした。";
  static constexpr uint32_t kPollMs = 100;

  // The availability and the version text: LAME's version, or "invalidversion".
  Tmp3enc();
  bool Available() const { return available_; }
  const std::string& VersionText() const { return version_; }

  // position and total of the encoding, on the caller's thread every 100 ms.
  void SetProgress(std::function<void(int64_t, int64_t)> progress) {
    progress_ = std::move(progress);
  }
  // Called every 100 ms while waiting (the window lets its events run).
  void SetIdle(std::function<void()> idle) { idle_ = std::move(idle); }
  void SetExternalAbort(const std::atomic<bool>* flag) { externalAbort_ = flag; }
  void Abort() { abort_ = true; }

  // Encodes wav into mp3 with the list settings, waits for the end, deletes the
  // WAV file and appends the tag block of tag (its ID replaced by the ID text);
  // v2 is the ID3v2 tag at the front. False with the reason when not available
  // or the encoding failed (mp3 is removed then). A tag block that cannot be
  // written leaves the MP3 without it and tagWarning set.
  bool Encode(const TMPPSetting& settings, const std::string& wav, const std::string& mp3, TID3 tag,
              const TAudioTags& v2, std::string& reason, bool* tagWarning = nullptr);

 private:
  bool available_ = false;
  std::string version_;
  std::function<void(int64_t, int64_t)> progress_;
  std::function<void()> idle_;
  const std::atomic<bool>* externalAbort_ = nullptr;
  std::atomic<bool> abort_{false};
};

// Appends the tag block at the end of the file; false when it cannot be opened or written.
bool AppendTagBlock(const std::string& mp3, const TID3& tag);

}  // namespace hibiki
