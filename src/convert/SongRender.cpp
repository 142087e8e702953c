#include "convert/SongRender.h"

#include <algorithm>
#include <vector>

#include "convert/WavFile.h"
#include "engine/driver/LoopRule.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PlayerWindow.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

// Small, so that the skipped silence ends close to the first sound: 4 frames at 44100 Hz are about
// 0.09 ms.
constexpr uint32_t kFirstBlockFrames = 4;     // until the first audible block
constexpr uint32_t kBlockFrames = 1024;       // after it
constexpr uint32_t kDroppedFrames = 128;      // rendered and dropped at the start
constexpr int32_t kAudibleLevel = 5;          // leading blocks at or below it are skipped
constexpr int32_t kPlayTimeLimit = 1000000;   // a song that never ends stops here

int32_t Peak(const std::vector<int16_t>& block, size_t samples) {
  int32_t peak = 0;
  for (size_t i = 0; i < samples; ++i) peak = std::max<int32_t>(peak, block[i]);
  return peak;
}

// Multiplies in 64 bits, as 100000 ms at 44100 Hz would already overflow 32. The division comes
// before the factor 4 (two 16-bit samples), so the result is a whole number of frames: 500 ms at
// 44100 Hz give 22050 frames, 88200 bytes.
size_t SilenceBytes(int32_t ms, int32_t rate) {
  return static_cast<size_t>(static_cast<int64_t>(ms) * rate / 1000) * 4;
}

// Holds the output engine off and sets the render volume; undoes both.
class RenderScope {
 public:
  RenderScope(TPlayerWindowFlags& window, int32_t volume) : window_(window) {
    window_.modalDialogOpen = true;
    sdSetEffectVolume(volume);
  }
  ~RenderScope() {
    // The song is stopped before the volume and the flag go back, so the output engine is let in
    // again only after the stop.
    sdStop();
    sdSetEffectVolume(MainINI.SystemConfig.TotalVolume);
    window_.modalDialogOpen = false;
  }
  RenderScope(const RenderScope&) = delete;
  RenderScope& operator=(const RenderScope&) = delete;

 private:
  TPlayerWindowFlags& window_;
};

}  // namespace

TRenderResult RenderSongToWav(const TStartSong& startSong, TPlayerWindowFlags& window,
                              const std::string& outPath, const TRenderOptions& options,
                              std::string& reason) {
  const int32_t rate = options.rate;
  WavFile wav;
  if (!wav.Create(outPath, rate)) {
    reason = "cannot write " + outPath;
    return TRenderResult::Failed;
  }
  if (!wav.WriteSilence(SilenceBytes(options.headMs, rate))) {
    wav.Discard();
    reason = "write error: " + outPath;
    return TRenderResult::Failed;
  }
  if (!startSong(reason)) {
    wav.Discard();
    return TRenderResult::Failed;
  }
  RenderScope scope(window, options.volume);
  std::vector<int16_t> block(2 * kBlockFrames);
  sdMakePCM(block.data(), kDroppedFrames, rate);

  const uint64_t maxBytes =
      options.maxSeconds > 0 ? static_cast<uint64_t>(options.maxSeconds * rate) * 4 : 0;
  uint64_t songBytes = 0;      // written since the first audible block
  uint64_t renderedBytes = 0;  // rendered in all, also the skipped silence
  uint32_t frames = kFirstBlockFrames;
  bool writing = false;
  TPlayStatus& status = PlayStatus();
  while (true) {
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
    renderedBytes += samples * 2;
    if (!writing) {
      if (Peak(block, samples) > kAudibleLevel) {
        writing = true;
      } else if (status.Stopped) {
        break;
      }
    }
    if (writing) {
      size_t bytes = samples * 2;
      if (maxBytes > 0) bytes = static_cast<size_t>(std::min<uint64_t>(bytes, maxBytes - songBytes));
      if (!wav.Write(block.data(), bytes)) {
        wav.Discard();
        reason = "write error: " + outPath;
        return TRenderResult::Failed;
      }
      songBytes += bytes;
      frames = kBlockFrames;
      if (status.Stopped || (maxBytes > 0 && songBytes >= maxBytes)) break;
    }
    if (sdGetPlayTime() >= kPlayTimeLimit) break;
    // Silent all along: the limit also bounds the search for the first sound
    // (once writing, only the song's own audio counts towards it).
    if (!writing && maxBytes > 0 && renderedBytes >= maxBytes) break;
  }
  if (!writing) {
    // Nothing but blank times would be written.
    wav.Discard();
    reason = "the song is silent to its end; nothing was written";
    return TRenderResult::Silent;
  }
  if (!wav.WriteSilence(SilenceBytes(options.tailMs, rate)) || !wav.Close()) {
    wav.Discard();
    reason = "write error: " + outPath;
    return TRenderResult::Failed;
  }
  return TRenderResult::Written;
}

}  // namespace hibiki
