// SPDX-License-Identifier: GPL-3.0-or-later
// The MXDRV entry points: one MDX player per process on the X68Sound chips,
// songs handed over as buffers, the work areas in the arena refreshed after
// every call that moves the song.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "WorkArea.h"
#include "X68SoundChips.h"
#include "abi/MxdrvEntryPoints.h"
#include "mdx/MdxPlayer.h"

// Exposes a C interface around a single MdxPlayer and the memory block through which the host
// watches and steers it. MXDRV_Start creates the player, MXDRV_Play loads a song into it, and
// MXDRV_GetPCM renders while picking up mutes and tempo changes the host has written into the work
// area. Functions that use the shared Library hold its lock for the whole call. Until a start
// succeeds, playback calls do nothing, rendering gives silence and the pointer getters return
// null.
#define MXDRV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace hibiki;
using mdx::MdxPlayer;

// Buffers beyond this are refused as a memory failure.
constexpr int64_t kMaxBuffer = 64 << 20;
// Volume is a fraction of 256, so 128 renders at a gain of 0.5.
constexpr int32_t kUnityVolume = 256;

// A null player means not started. appliedMask and appliedPcm8 remember what the player was last
// told, so that unchanged switches cost nothing on each render.
struct Library {
  std::mutex lock;
  std::unique_ptr<MdxPlayer> player;
  mxdrv::WorkArea work;
  size_t pdxMax = 0;
  bool hasSong = false;
  uint16_t appliedMask = 0;
  bool appliedPcm8 = true;
  int32_t volume = kUnityVolume;
  bool started() const { return player != nullptr; }
};

// The static is built on first use, and the language makes that construction thread-safe.
Library& L() {
  static Library library;
  return library;
}

uint16_t Be16(const uint8_t* at) { return static_cast<uint16_t>((at[0] << 8) | at[1]); }

// The PCM8 channels sound only while the switch is on.
void ApplyMutes(Library& l, bool force) {
  // The host changes these switches by writing to memory, without a call, so they have to be
  // polled.
  const uint16_t mask = l.work.ChannelMask();
  const bool pcm8 = l.work.Pcm8Enabled();
  if (!force && mask == l.appliedMask && pcm8 == l.appliedPcm8) return;
  // A set bit mutes its channel: 0x0101 silences channels 0 and 8. Channels 9 to 15 are also muted
  // while PCM8 is off.
  for (int c = 0; c < 16; ++c) l.player->SetMute(c, ((mask >> c) & 1) != 0 || (!pcm8 && c >= 9));
  l.appliedMask = mask;
  l.appliedPcm8 = pcm8;
}

// The song body of an MDX buffer: its header names where the body starts.
bool BodyOf(const uint8_t* mdx, int32_t size, size_t* bodyOffset) {
  if (mdx == nullptr || size < 8) return false;
  // The size check above comes first because this reads bytes 6 and 7. The start has to lie behind
  // the 8 header bytes and inside the buffer, so a body is never empty.
  const size_t at = Be16(mdx + 6);
  if (at < 8 || at >= static_cast<size_t>(size)) return false;
  *bodyOffset = at;
  return true;
}

// The bank in a PDX buffer; empty when there is none.
std::vector<uint8_t> BankOf(const uint8_t* pdx, int32_t size) {
  if (pdx == nullptr || size < 6) return {};
  const size_t at = Be16(pdx + 4);
  if (at < 6 || at >= static_cast<size_t>(size)) return {};
  // The bank is copied, so the caller's buffer is not needed after the call.
  return std::vector<uint8_t>(pdx + at, pdx + size);
}

// At 62500 frames a second one millisecond is 62.5 frames, hence 125 / 2. 1000 ms gives 62500
// frames, and negative times count as 0.
uint64_t MsToFrames(int64_t ms) {
  return static_cast<uint64_t>(std::max<int64_t>(ms, 0)) * 125 / 2;
}
// Adding 62 rounds to the nearest millisecond: 31 frames give 0 and 32 give 1. Very long songs
// stop at INT32_MAX instead of wrapping.
int32_t FramesToMs(uint64_t frames) {
  return static_cast<int32_t>(std::min<uint64_t>((frames * 2 + 62) / 125, INT32_MAX));
}

// A generator that makes no sound: the length of a song is measured without chips.
class SilentChips final : public mdx::SoundChips {
 public:
  void WriteOpm(uint8_t, uint8_t) override {}
  void PcmPlay(int, const uint8_t*, size_t, mdx::SampleFormat, int, int, int) override {}
  void PcmStop(int) override {}
  void PcmVolume(int, int) override {}
  void PcmPan(int, int) override {}
  void Reset() override {}
  void SetPcmInterpolation(int) override {}
  // The buffer is an output, so silence has to be written, two samples a frame. MixPcm can simply
  // leave its buffer as it is.
  void GenerateFm(int16_t* stereo, size_t frames) override { std::fill_n(stereo, frames * 2, 0); }
  void MixPcm(int32_t*, size_t) override {}
};

}  // namespace

MXDRV_EXPORT int32_t MXDRV_Start(int32_t rate, int32_t, int32_t, int32_t, int32_t mdxBufferMax,
                                 int32_t pdxBufferMax, int32_t) {
  Library& l = L();
  std::lock_guard g(l.lock);
  // The old player goes first, so a start that fails below leaves the library stopped, not running
  // with old settings.
  l.player.reset();
  l.hasSong = false;
  if (mdxBufferMax < 16 || mdxBufferMax > kMaxBuffer || pdxBufferMax < 0 ||
      pdxBufferMax > kMaxBuffer)
    return mxdrv::kErrorMemory;
  // This may move the arena, so work area pointers from before the call have to be fetched again.
  if (!l.work.Allocate(static_cast<size_t>(mdxBufferMax))) return mxdrv::kErrorMemory;
  int32_t error = 0;
  auto chips = mxdrv::X68SoundChips::Open(rate, &error);
  if (!chips) return error;
  l.player = std::make_unique<MdxPlayer>(std::move(chips));
  l.pdxMax = static_cast<size_t>(pdxBufferMax);
  l.volume = kUnityVolume;
  // These match the freshly cleared work area: no channel masked and PCM8 on.
  l.appliedMask = 0;
  l.appliedPcm8 = true;
  l.work.Refresh(*l.player, false);
  return 0;
}

MXDRV_EXPORT void MXDRV_End(void) {
  Library& l = L();
  std::lock_guard g(l.lock);
  l.player.reset();
  l.hasSong = false;
}

MXDRV_EXPORT void MXDRV_GetPCM(int16_t* buffer, int32_t frames) {
  if (buffer == nullptr || frames <= 0) return;
  Library& l = L();
  std::lock_guard g(l.lock);
  if (!l.started()) {
    std::fill_n(buffer, static_cast<size_t>(frames) * 2, int16_t{0});
    return;
  }
  // Mutes and tempo are read before rendering, so what the host wrote since the last call takes
  // effect in this block.
  ApplyMutes(l, false);
  l.player->SetTempoOffset(l.work.KeyTempoOffset());
  l.player->Render(buffer, static_cast<size_t>(frames),
                   static_cast<double>(l.volume) / kUnityVolume);
  l.work.Refresh(*l.player, l.hasSong);
}

MXDRV_EXPORT void MXDRV_Play(const uint8_t* mdx, int32_t mdxSize, const uint8_t* pdx,
                             int32_t pdxSize) {
  Library& l = L();
  std::lock_guard g(l.lock);
  if (!l.started()) return;
  // The old song stops before the new one is checked, so a refused buffer leaves no song loaded.
  l.player->Stop();
  l.hasSong = false;
  size_t bodyAt = 0;
  // StoreSong copies without a bounds check, so the size is compared with the allocated song
  // buffer here.
  if (BodyOf(mdx, mdxSize, &bodyAt) && static_cast<size_t>(mdxSize) <= l.work.SongBufferMax()) {
    l.work.StoreSong(mdx, static_cast<size_t>(mdxSize), bodyAt);
    l.hasSong = l.player->LoadMdxBody(std::vector<uint8_t>(mdx + bodyAt, mdx + mdxSize));
    l.player->ClearMessages();
  }
  // A missing, oversized or malformed PDX does not refuse the song. It goes on without a bank from
  // this call.
  if (l.hasSong && pdxSize > 0 && static_cast<size_t>(pdxSize) <= l.pdxMax) {
    if (auto bank = BankOf(pdx, pdxSize); !bank.empty()) l.player->LoadPdx(std::move(bank));
  }
  if (l.hasSong) {
    ApplyMutes(l, true);
    l.player->SetTempoOffset(l.work.KeyTempoOffset());
    l.player->Reset();
  }
  l.work.Refresh(*l.player, l.hasSong);
}

MXDRV_EXPORT void* MXDRV_GetWork(int32_t area) {
  Library& l = L();
  std::lock_guard g(l.lock);
  return l.started() ? l.work.Area(area) : nullptr;
}

MXDRV_EXPORT void MXDRV(int32_t* block) {
  if (block == nullptr) return;
  Library& l = L();
  std::lock_guard g(l.lock);
  if (!l.started()) return;
  switch (block[0]) {
    case mxdrv::kFunctionStop: l.player->Stop(); break;
    // Only the fade reads a second value from the block. Unknown function numbers just refresh the
    // work area.
    case mxdrv::kFunctionFade: l.player->StartFadeout(std::clamp(block[1], 0, 255)); break;
    default: break;
  }
  l.work.Refresh(*l.player, l.hasSong);
}

// Uses a player of its own on silent chips, so it needs neither the lock nor a started library and
// does not disturb the playing song. A buffer that cannot be loaded measures 0.
MXDRV_EXPORT int32_t MXDRV_MeasurePlayTime(const uint8_t* mdx, int32_t mdxSize, const uint8_t*,
                                           int32_t, int32_t, int32_t) {
  size_t bodyAt = 0;
  if (!BodyOf(mdx, mdxSize, &bodyAt)) return 0;
  MdxPlayer dry(std::make_unique<SilentChips>());
  if (!dry.LoadMdxBody(std::vector<uint8_t>(mdx + bodyAt, mdx + mdxSize))) return 0;
  return FramesToMs(dry.LengthFrames());
}

MXDRV_EXPORT void MXDRV_PlayAt(int32_t positionMs, int32_t, int32_t) {
  Library& l = L();
  std::lock_guard g(l.lock);
  if (!l.started() || !l.hasSong) return;
  l.player->SeekFrames(MsToFrames(positionMs));
  l.work.Refresh(*l.player, l.hasSong);
}

// A negative volume only queries, and values above 256 are cut to 256. The previous value is
// returned, and the next render uses the new one. MXDRV_Start sets it back to 256.
MXDRV_EXPORT int32_t MXDRV_TotalVolume(int32_t volume) {
  Library& l = L();
  std::lock_guard g(l.lock);
  const int32_t before = l.volume;
  if (volume >= 0) l.volume = std::min(volume, kUnityVolume);
  return before;
}

MXDRV_EXPORT uint8_t* MXDRV_GetArenaBase(void) {
  Library& l = L();
  std::lock_guard g(l.lock);
  return l.started() ? l.work.Base() : nullptr;
}
