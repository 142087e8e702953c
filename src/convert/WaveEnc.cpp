// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/WaveEnc.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/statvfs.h>
#include <vector>

#include "convert/PcmWriter.h"
#include "engine/driver/LoopRule.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/DspHost.h"
#include "engine/output/PlayerWindow.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

// Renders one song at a time from the driver layer into a PCM writer, pulling blocks in a loop
// instead of letting the output engine ask for them. Render checks the rate and the free space,
// writes the head silence, starts the song, skips the quiet lead, then writes until the song ends
// or a limit is reached, and adds the tail silence. Two local guards carry the cleanup:
// RenderScope restores the output state and FlushAround empties the plug-in, so early returns from
// the loop need no undoing of their own. Closing or discarding the output is left to the caller.
constexpr int32_t kDspRateLimit = 176650;
constexpr int32_t kDspFlushLevel = 3;
constexpr uint32_t kDspFlushRounds = 16;
constexpr uint32_t kStartFlushBytes = 16;
constexpr uint32_t kEndFlushBytes = 512;
constexpr int64_t kBlockMargin = 128;

int32_t Peak(const int16_t* block, size_t samples) {
  int32_t peak = 0;
  for (size_t i = 0; i < samples; ++i) peak = std::max<int32_t>(peak, block[i]);
  return peak;
}

// The product is taken in 64 bits and the result is cut to whole frames: 1500 ms at 44100 Hz gives
// 66150, 1 ms gives 44. Zero or negative times give none.
uint64_t SilenceFrames(int32_t ms, int32_t rate) {
  return ms <= 0 ? 0 : static_cast<uint64_t>(static_cast<int64_t>(ms) * rate / 1000);
}

// Lengths are in stereo frames, so the shared zero buffer holds two samples for each. 2500 frames
// go out as 1024, 1024 and 452.
bool WriteSilence(IPcmWriter& writer, uint64_t frames) {
  static const std::vector<int16_t> zeros(2 * Twaveenc::kBlockFrames, 0);
  while (frames > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(frames, Twaveenc::kBlockFrames));
    if (!writer.Write(zeros.data(), n)) return false;
    frames -= n;
  }
  return true;
}

// Holds the output engine off, feeds the DSP plug-in from the renderer alone and
// sets the render volume; undoes all three.
class RenderScope {
 public:
  // The plug-in and the modal flag are read in the initialiser list, before the body overwrites
  // them; the destructor depends on these saved values.
  RenderScope(TPlayerWindowFlags& window, int32_t volume)
      : window_(window), dsp_(sdDspHost()), wasModal_(window.modalDialogOpen) {
    window_.modalDialogOpen = true;
    sdSetDspHost(nullptr);
    sdSetEffectVolume(volume);
  }
  // The song is stopped first, while the flag still holds the output engine off, so the engine
  // does not pick up its remainder when it resumes.
  ~RenderScope() {
    sdStop();
    sdSetEffectVolume(MainINI.SystemConfig.TotalVolume);
    sdSetDspHost(dsp_);
    // A conversion run of the window holds the flag for the whole run.
    window_.modalDialogOpen = wasModal_;
  }
  RenderScope(const RenderScope&) = delete;
  RenderScope& operator=(const RenderScope&) = delete;
  IDspHost* Dsp() const { return dsp_; }

 private:
  TPlayerWindowFlags& window_;
  IDspHost* dsp_;
  bool wasModal_;
};

}  // namespace

const char* RenderFailureText(TRenderFailure failure) {
  switch (failure) {
    case TRenderFailure::None: return "";
    case TRenderFailure::ZeroRate: return "Error:出力周波数が0Hzです。再設定してください。";
    case TRenderFailure::FolderUnusable:
      return "保存先ドライブが異常です。\nSETUPで保存先ドライブを確認して下さい。";
    case TRenderFailure::DiskFull: return "保存先ドライブに空き容量がありません。";
    case TRenderFailure::SourceMissing: return "変換元ファイルが存在しません。";
    case TRenderFailure::CannotCreate:
      return "変換先ファイル書き込みエラーです。\r共有違反や読み込み専用属性がないかどうか確認して"
             "ください。";
    case TRenderFailure::SongFailed: return "変換元ファイルを再生できませんでした。";
    case TRenderFailure::WriteFailed: return "何故か保存に失敗しました…。";
    case TRenderFailure::Aborted: return "変換を中止しました。";
  }
  return "";
}

// An empty folder means the current directory. The block count and size are widened before
// multiplying, so large volumes do not overflow 32 bits.
int64_t FreeBytesIn(const std::string& folder) {
  struct statvfs st {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

// Records the failure for Failure() and passes the text on; the writer is left untouched. An abort
// alone maps to Aborted, the other failures to Failed.
TRenderResult Twaveenc::Fail(TRenderFailure failure, std::string text, std::string& reason) {
  failure_ = failure;
  reason = std::move(text);
  return failure == TRenderFailure::Aborted ? TRenderResult::Aborted : TRenderResult::Failed;
}

bool Twaveenc::Aborting() const {
  return abort_ || (externalAbort_ != nullptr && externalAbort_->load());
}

// Feeds silence until the plug-in has nothing left to sound. The peak is that of the last block of
// a round of 16, so it is tested once per round. The progress callback gets that peak here in
// place of a song length.
void Twaveenc::FlushDsp(uint32_t blockBytes, int32_t rate) {
  IDspHost* dsp = sdDspHost();
  if (dsp == nullptr) return;
  const size_t samples = blockBytes / 2;
  std::vector<int16_t> block(samples);
  int32_t peak = 0;
  do {
    for (uint32_t i = 0; i < kDspFlushRounds; ++i) {
      // Process leaves its output in the same buffer, so the silence has to be written again
      // before each call.
      std::fill(block.begin(), block.end(), int16_t{0});
      dsp->Process(block.data(), block.size(), std::min(rate, kDspRateLimit), blockBytes);
      peak = Peak(block.data(), samples);
    }
    if (progress_) progress_(4, peak);
  } while (peak > kDspFlushLevel);
}

TRenderResult Twaveenc::Render(const TStartSong& startSong, TPlayerWindowFlags& window,
                               IPcmWriter& writer, const std::string& folder,
                               const TRenderOptions& options, std::string& reason) {
  failure_ = TRenderFailure::None;
  leadFrames_ = 0;
  framesWritten_ = 0;
  writtenPeak_ = 0;
  const int32_t rate = options.rate;
  if (rate <= 0) return Fail(TRenderFailure::ZeroRate, "the output rate is 0 Hz", reason);
  const int64_t free = FreeBytesIn(folder);
  if (free < 0) {
    return Fail(TRenderFailure::FolderUnusable, "cannot read the free space of " + folder, reason);
  }
  // Exactly 1 MiB free still counts as full.
  if (free <= kMinimumFreeBytes) {
    return Fail(TRenderFailure::DiskFull, "no free space in " + folder, reason);
  }
  const uint64_t head = SilenceFrames(options.headMs, rate);
  if (!WriteSilence(writer, head)) return Fail(TRenderFailure::WriteFailed, "write error", reason);
  framesWritten_ += head;

  // startSong fills in the reason itself, so Fail, which would overwrite it, is bypassed.
  if (!startSong(reason)) {
    failure_ = TRenderFailure::SongFailed;
    return TRenderResult::Failed;
  }
  RenderScope scope(window, options.volume);
  std::vector<int16_t> block(2 * kBlockFrames);
  // These 128 frames go nowhere and are not counted in renderedFrames or leadFrames_.
  sdMakePCM(block.data(), kDroppedFrames, rate);
  // Clears a request left over from an earlier render. The external flag belongs to the caller and
  // is not reset here.
  abort_ = false;
  IDspHost* dsp = options.useDsp ? scope.Dsp() : nullptr;
  // The plug-in is flushed while the renderer alone feeds it (the scope has
  // taken it from the output engine; FlushDsp reaches it through the layer).
  struct FlushAround {
    Twaveenc& self;
    IDspHost* dsp;
    int32_t rate;
    FlushAround(Twaveenc& s, IDspHost* d, int32_t r) : self(s), dsp(d), rate(r) {
      Flush(kStartFlushBytes);
    }
    // Declared after scope and so destroyed before it: the last flush runs before RenderScope
    // hands the plug-in back, on an abort or error too.
    ~FlushAround() { Flush(kEndFlushBytes); }
    void Flush(uint32_t bytes) {
      if (dsp == nullptr) return;
      sdSetDspHost(dsp);
      self.FlushDsp(bytes, rate);
      sdSetDspHost(nullptr);
    }
  } flush(*this, scope.Dsp(), rate);

  // Multiplied as a double, then cut to whole frames: 2.5 s at 44100 Hz is 110250.
  const uint64_t maxFrames =
      options.maxSeconds > 0 ? static_cast<uint64_t>(options.maxSeconds * rate) : 0;
  uint64_t songFrames = 0;      // written since the first audible block
  uint64_t renderedFrames = 0;  // rendered in all, also the skipped silence
  // The search for the start goes in steps of 4 frames, so at most 3 quiet frames precede the
  // first sound that passes the level.
  uint32_t frames = kFirstBlockFrames;
  bool writing = false;
  TPlayStatus& status = PlayStatus();
  // Set back by one interval so that the first pass reports progress at once.
  auto lastProgress =
      std::chrono::steady_clock::now() - std::chrono::milliseconds(kProgressIntervalMs);
  while (true) {
    // Runs before the abort test, so a stop requested by an event handled here takes effect before
    // another block is rendered.
    if (idle_) idle_();
    if (Aborting()) return Fail(TRenderFailure::Aborted, "the render was interrupted", reason);
    const auto now = std::chrono::steady_clock::now();
    if (progress_ && now - lastProgress >= std::chrono::milliseconds(kProgressIntervalMs)) {
      lastProgress = now;
      progress_(sdGetPlayTime(), sdGetTotalTime());
    }
    // Once the song has stopped nothing refills the block, and these zeros are what the plug-in's
    // tail is drawn out with.
    std::fill(block.begin(), block.end(), int16_t{0});
    if (!status.Stopped) {
      sdMakePCM(block.data(), frames, rate);
      sdUpdateStatus();
      if (LoopLimitReached(status, options.loops)) {
        if (options.fade) {
          sdFadeout();
        } else {
          sdStop();
        }
      }
    }
    const size_t samples = 2 * static_cast<size_t>(frames);
    renderedFrames += frames;
    if (!writing) {
      // With leadFrames 40, the block that brings renderedFrames to 44 is the first one written
      // and leadFrames_ becomes 40. Passing the LeadFrames() of one render to another therefore
      // gives the same start.
      const bool start = options.leadFrames >= 0
                             ? renderedFrames > static_cast<uint64_t>(options.leadFrames)
                             : Peak(block.data(), samples) > kAudibleLevel;
      if (start) {
        writing = true;
        leadFrames_ = static_cast<int64_t>(renderedFrames - frames);
      } else if (status.Stopped) {
        break;
      }
    }
    if (writing) {
      bool finished = status.Stopped;
      if (dsp != nullptr) {
        dsp->Process(block.data(), block.size(), std::min(rate, kDspRateLimit),
                     static_cast<uint32_t>(samples * 2));
        // With a plug-in, the end of the song is not enough: silent blocks keep passing through it
        // until its output falls to kTailLevel.
        finished = status.Stopped && Peak(block.data(), samples) <= kTailLevel;
      }
      const int64_t space = FreeBytesIn(folder);
      // A full block of 4096 bytes needs more than 4224 bytes free. An unreadable value is let
      // through here, unlike at the start.
      if (space >= 0 && space <= static_cast<int64_t>(samples * 2) + kBlockMargin) {
        return Fail(TRenderFailure::DiskFull, "no free space in " + folder, reason);
      }
      size_t n = frames;
      // The subtraction cannot wrap, because the loop ends as soon as songFrames reaches
      // maxFrames.
      if (maxFrames > 0) n = static_cast<size_t>(std::min<uint64_t>(n, maxFrames - songFrames));
      if (!writer.Write(block.data(), n)) {
        return Fail(TRenderFailure::WriteFailed, "write error", reason);
      }
      for (size_t i = 0; i < 2 * n; ++i)
        writtenPeak_ = std::max(writtenPeak_, std::abs(int32_t{block[i]}));
      songFrames += n;
      framesWritten_ += n;
      frames = kBlockFrames;
      if (finished || (maxFrames > 0 && songFrames >= maxFrames)) break;
    }
    // Also applies while writing; the song is then cut here and still counts as written.
    if (sdGetPlayTime() >= kPlayTimeLimit) break;
    if (!writing && maxFrames > 0 && renderedFrames >= maxFrames) break;  // silent all along
  }
  if (!writing) {
    // Nothing but blank times would be written.
    failure_ = TRenderFailure::None;
    reason = "the song is silent to its end; nothing was written";
    return TRenderResult::Silent;
  }
  const uint64_t tail = SilenceFrames(options.tailMs, rate);
  if (!WriteSilence(writer, tail)) return Fail(TRenderFailure::WriteFailed, "write error", reason);
  framesWritten_ += tail;
  return TRenderResult::Written;
}

}  // namespace hibiki
