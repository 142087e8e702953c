/*
 * Puts one set of functions over five sound driver adapters, with the current driver mode choosing
 * which one answers. They share the single object returned by State(): a loader opens an adapter
 * and fills its slot, PlaySequence prepares output, settings, tempo and mutes around the start of
 * a song, and RenderNative then fills sample buffers from the adapter. Many control calls take the
 * output lock, so that they do not cut into work done under it. The mode must be set and its
 * adapter loaded before sdPlay can succeed.
 */
#include "engine/SndDrv.h"

#include <algorithm>
#include <string>

#include "drivers/FMP.h"
#include "drivers/Kagura.h"
#include "drivers/MXDRVg.h"
#include "drivers/PMD.h"
#include "drivers/SPC.h"
#include "engine/MakePCM.h"
#include "engine/OutASIO.h"
#include "engine/PCMOut.h"
#include "engine/PlayerWindow.h"
#include "engine/OutputLockGuard.h"
#include "engine/SndDrvState.h"
#include "util/Settings.h"
#include "util/UiHost.h"

namespace hibiki {
namespace detail {

// Constructor and destructor are defined here because destroying the unique_ptr slots needs the
// complete adapter types, which the state header merely forward-declares.
SndDrvState::SndDrvState() : pcmOut(std::make_unique<TPCMOut>()) {}
SndDrvState::~SndDrvState() = default;

SndDrvState& State() {
  static SndDrvState state;
  return state;
}

}  // namespace detail

using detail::State;

namespace {

void ShowMessage(const std::string& text) {
  if (IUiHost* host = sdUiHost()) host->ShowMessage(text, kProgramCaption);
}

// Calls f on the adapter of the current mode when it is loaded; false otherwise.
template <class F>
bool ForCurrentAdapter(F&& f) {
  // f is instantiated for all five adapter types, so a generic lambda passed in may use just the
  // members they share. Taking the output lock is left to the caller.
  auto& s = State();
  switch (s.mode.load()) {
    case dmKagura:
      if (s.kagura) { f(*s.kagura); return true; }
      return false;
    case dmFMP:
      if (s.fmp) { f(*s.fmp); return true; }
      return false;
    case dmPMD:
      if (s.pmd) { f(*s.pmd); return true; }
      return false;
    case dmSPC:
      if (s.spc) { f(*s.spc); return true; }
      return false;
    case dmMXDRVg:
      if (s.mxdrvg) { f(*s.mxdrvg); return true; }
      return false;
    default:
      return false;
  }
}

// Opens a fresh adapter outside the lock and publishes it under the lock.
template <class Adapter, class... Args>
bool LoadAdapter(std::unique_ptr<Adapter>& slot, std::atomic<bool>& loaded, Args... openArgs) {
  if (loaded) return true;
  auto adapter = std::make_unique<Adapter>();
  if (!adapter->Open(openArgs...)) {
    // A failed Open leaves slot and flag untouched, so the next call tries again with a new
    // adapter.
    adapter->Close();
    return false;
  }
  OutputLockGuard lock;
  slot = std::move(adapter);
  // Set after the slot, so that a thread seeing the flag turn true finds the adapter already
  // stored.
  loaded = true;
  return true;
}

}  // namespace

namespace detail {

void RenderNative(DriverMode mode, int16_t* buffer, int64_t n, int32_t volume) {
  if (n <= 0) return;
  auto& s = State();
  // The cap is 536870911 frames; at 4 bytes for a stereo 16-bit frame, the byte count still fits
  // in a signed 32-bit integer.
  const auto frames = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX / 4));
  if (mode == dmKagura) {
    if (s.kagura) {
      // Kagura takes the volume as a factor, 512 becoming 0.5. This branch returns before
      // ScaleByVolume, which would apply the volume a second time.
      s.kagura->Render(buffer, frames, volume / 1024.0);
    } else {
      std::fill(buffer, buffer + 2 * n, int16_t{0});
    }
    return;
  }
  bool rendered = false;
  switch (mode) {
    case dmFMP:
      if (s.fmp) { s.fmp->Render(buffer, frames); rendered = true; }
      break;
    case dmPMD:
      if (s.pmd) { s.pmd->Render(buffer, frames); rendered = true; }
      break;
    case dmSPC:
      if (s.spc) { s.spc->Render(buffer, frames); rendered = true; }
      break;
    case dmMXDRVg:
      if (s.mxdrvg) { s.mxdrvg->Render(buffer, frames); rendered = true; }
      break;
    default:
      break;
  }
  // An unknown mode ends here too. The fill covers 2 * n samples, since a frame holds left and
  // right, so no stale data is left to play.
  if (!rendered) {
    std::fill(buffer, buffer + 2 * n, int16_t{0});
    return;
  }
  ScaleByVolume(buffer, static_cast<size_t>(2 * n), volume);
}

}  // namespace detail

TPlayStatus& PlayStatus() { return State().status; }

// ---- Wiring ----
void sdSetUiHost(IUiHost* host) { State().uiHost = host; }
IUiHost* sdUiHost() { return State().uiHost; }
void sdSetPlayerWindow(IPlayerWindow* window) { State().window = window; }
IPlayerWindow* sdPlayerWindow() { return State().window; }
void sdSetFileInfo(const TgFileInfo* info) { State().fileInfo = info; }
const TgFileInfo* sdFileInfo() { return State().fileInfo; }
void sdSetVisualSink(IVisualSink* sink) { State().visualSink = sink; }
IVisualSink& sdVisualSink() {
  IVisualSink* sink = State().visualSink;
  return sink != nullptr ? *sink : State().nullVisualSink;
}
void sdSetDspHost(IDspHost* host) {
  OutputLockGuard lock;
  State().dspHost = host;
}
IDspHost* sdDspHost() { return State().dspHost; }
bool sdIsDspActive() { return State().dspHost.load() != nullptr; }

TPCMOut& sdPCMOut() { return *State().pcmOut; }

void sdStartOutputEngine() {
  const auto& sys = MainINI.SystemConfig;
  // Output begins on kind 0, the silent device; PlaySequence calls sdSetOutput later when it finds
  // the null device. A negative safe time is raised to 0 because -1 cast to uint32_t would become
  // 4294967295.
  TPCMOut& out = sdPCMOut();
  out.Configure(0, VisINI.VisGlobal.AnalyzeFrame, VisINI.VisGlobal.AnalyzeFFT,
                static_cast<uint32_t>(std::max(0, sys.DSoundSafeTime)), sys.DSoundRate);
  out.Start();
}

void sdShutdown() {
  auto& s = State();
  // Comes first, while the current adapter still exists to be stopped and the window can be told.
  sdStop();
  s.pcmOut->StopDevice();
  // The output has stopped: no render can reach the adapters any more.
  if (s.kagura) s.kagura->Close();
  if (s.mxdrvg) s.mxdrvg->Close();
  if (s.fmp) s.fmp->Close();
  if (s.pmd) s.pmd->Close();
  if (s.spc) s.spc->Close();
  OutputLockGuard lock;
  s.kagura.reset();
  s.mxdrvg.reset();
  s.fmp.reset();
  s.pmd.reset();
  s.spc.reset();
  // If the flags stayed set, LoadAdapter would later return true with empty slots.
  s.mdxLoaded = s.fmpLoaded = s.pmdLoaded = s.spcLoaded = false;
}

void sdResetForTests() {
  auto& s = State();
  // Must run before the wiring below is cleared, because sdStop inside it still notifies the
  // player window.
  sdShutdown();
  s.pcmOut = std::make_unique<TPCMOut>();
  s.mode = 0;
  s.status.ResetAll();
  s.tempo = 0;
  s.totalVolume = kTotalVolumeUnity;
  s.effectVolume = kTotalVolumeUnity;
  s.displayDisabled = false;
  s.uiHost = nullptr;
  s.window = nullptr;
  s.fileInfo = nullptr;
  s.visualSink = nullptr;
  s.dspHost = nullptr;
  s.generator.Reset();
}

// ---- Driver mode and status ----
void sdSetDriverMode(DriverMode mode) { State().mode = mode; }
DriverMode sdGetDriverMode() { return State().mode; }
bool sdIsPlaying() { return !State().status.Stopped; }
bool sdIsStopped() { return State().status.Stopped; }
bool sdIsPaused() { return State().status.Paused; }

bool sdGetDisplayDisabled() {
  OutputLockGuard lock;
  return State().displayDisabled;
}

void sdSetDisplayDisabled(bool disabled) {
  OutputLockGuard lock;
  State().displayDisabled = disabled;
}

// ---- Loaders ----
void sdLoadDLL_MXDRV() {
  auto& s = State();
  if (s.mdxLoaded) return;
  // Both MDX adapters share mdxLoaded, so the setting counts at the first load. A later change
  // takes effect once sdUnloadDLL_MXDRV or sdShutdown has cleared the flag.
  if (MXDRVgINI.Enabled) {
    if (!LoadAdapter(s.mxdrvg, s.mdxLoaded, NativeRate(dmMXDRVg)))
      ShowMessage("mxdrv.dllが見つからないか初期化できませんでした。");
  } else {
    if (!LoadAdapter(s.kagura, s.mdxLoaded, NativeRate(dmKagura),
                     MainINI.SystemConfig.DSoundSafeTime))
      ShowMessage("Kagura.dllが見つからないか初期化できませんでした。");
  }
}

void sdLoadDLL_FMP() { LoadAdapter(State().fmp, State().fmpLoaded, NativeRate(dmFMP)); }
void sdLoadDLL_PMD() { LoadAdapter(State().pmd, State().pmdLoaded, NativeRate(dmPMD)); }
void sdLoadDLL_SPC() { LoadAdapter(State().spc, State().spcLoaded, NativeRate(dmSPC)); }

void sdUnloadDLL_MXDRV() {
  auto& s = State();
  OutputLockGuard lock;
  // Happens whatever mode was current, so a mode must be chosen again before ForCurrentAdapter
  // finds an adapter.
  s.mode = dmUnknown;
  if (s.kagura) {
    s.kagura->Close();
    s.kagura.reset();
  }
  if (s.mxdrvg) {
    s.mxdrvg->Close();
    s.mxdrvg.reset();
  }
  s.mdxLoaded = false;
}

bool sdIsDriverLoaded(DriverMode mode) {
  auto& s = State();
  switch (mode) {
    // The shared flag is true for either MDX adapter, so the slot tells which one: with MXDRVg
    // loaded, asking for dmKagura gives false.
    case dmKagura: return s.mdxLoaded && s.kagura != nullptr;
    case dmMXDRVg: return s.mdxLoaded && s.mxdrvg != nullptr;
    case dmFMP: return s.fmpLoaded;
    case dmPMD: return s.pmdLoaded;
    case dmSPC: return s.spcLoaded;
    default: return false;
  }
}

bool sdLoadDriverFor(DriverMode mode) {
  auto& s = State();
  switch (mode) {
    case dmKagura:
    case dmMXDRVg:
      sdLoadDLL_MXDRV();
      if (!s.mdxLoaded) ShowMessage("MXDRVが起動できませんでした。");
      return sdIsDriverLoaded(mode);
    case dmFMP:
      sdLoadDLL_FMP();
      if (!s.fmpLoaded) ShowMessage("WinFMP.DLLが組み込まれていません。");
      return s.fmpLoaded;
    case dmPMD:
      sdLoadDLL_PMD();
      if (!s.pmdLoaded) ShowMessage("PMDWin.DLLが組み込まれていません。");
      return s.pmdLoaded;
    case dmSPC:
      sdLoadDLL_SPC();
      if (!s.spcLoaded) ShowMessage("SNESAPU.DLLが組み込まれていないか、バージョンが違います。");
      return s.spcLoaded;
    default:
      return false;
  }
}

// ---- Playback ----
namespace {

// The play sequence; start is the step that loads and starts the song.
template <class Start>
bool PlaySequence(Start&& start) {
  auto& s = State();
  // The arguments 0 and -1 keep the stored rate and kind, so this opens what the settings ask for.
  // The result is ignored: after a fallback the song still starts, silently.
  if (s.pcmOut->GetDeviceKind() == kDeviceNull) sdSetOutput(0, -1);
  sdPrepare();
  // Sends the stored tempo again, because an adapter loaded since the last sdSetTempo has not
  // received it.
  sdSetTempo(s.tempo);
  // Outside the output lock: the caller holds the renderer off with PlayStarting.
  s.status.ResetForPlay();
  const bool result = start();
  // Follows start so that the stored mutes reach the new song; it runs even when start failed.
  sdApplyMuteAll();
  s.status.ResetForPlay();
  return result;
}

}  // namespace

bool sdPlay() {
  return PlaySequence([] {
    bool result = false;
    // With no adapter loaded for the mode the lambda is not called, and result stays false.
    ForCurrentAdapter([&](auto& a) { result = a.LoadAndPlay(); });
    return result;
  });
}

bool sdPlayOnline(const std::function<bool(DriverMode)>& startOnline) {
  return PlaySequence([&] {
    const DriverMode mode = sdGetDriverMode();
    // An empty startOnline is refused here, since calling an empty std::function throws.
    if (!IsDriverModeValid(mode) || !sdIsDriverLoaded(mode) || !startOnline) return false;
    return startOnline(mode);
  });
}

void sdStop() {
  {
    // Status and adapter change within one hold of the lock. The window is told after the block,
    // so its code does not run under the lock taken here.
    OutputLockGuard lock;
    State().status.ResetForStop();
    ForCurrentAdapter([](auto& a) { a.Stop(); });
  }
  if (IPlayerWindow* w = sdPlayerWindow()) w->RefreshPlayState();
}

void sdPause() {
  {
    OutputLockGuard lock;
    TPlayStatus& st = State().status;
    // While stopped, the flag is forced to false instead of toggled, so a pause cannot carry over
    // into the next song.
    if (st.Stopped) {
      st.Paused = false;
    } else {
      st.Paused = !st.Paused;
    }
  }
  if (IPlayerWindow* w = sdPlayerWindow()) w->RefreshPlayState();
}

void sdFadeout() {
  OutputLockGuard lock;
  ForCurrentAdapter([](auto& a) { a.StartFadeout(); });
}

void sdFadeoutStop() {
  OutputLockGuard lock;
  if (State().status.Stopped) return;
  State().status.StopAfterFade = true;
  // sdFadeout takes the output lock again on this thread, so the lock must allow nesting.
  // StopAfterFade is set within the same outer hold, before the fade begins.
  sdFadeout();
}

void sdSeek(int32_t position) {
  {
    OutputLockGuard lock;
    ForCurrentAdapter([&](auto& a) { a.Seek(position); });
  }
  // Sends the stored mute flags to the adapter again, so that they hold after the jump.
  sdApplyMuteAll();
}

void sdPrepare() {
  OutputLockGuard lock;
  ForCurrentAdapter([](auto& a) { a.ApplySettings(); });
}

void sdUpdateStatus() {
  OutputLockGuard lock;
  ForCurrentAdapter([](auto& a) { a.Poll(); });
}

void sdGetTrackInfo(TVisual& visual) {
  OutputLockGuard lock;
  ForCurrentAdapter([&](auto& a) { a.GetTrackInfo(visual); });
}

void sdGetSongInfo(TVisual& visual) {
  OutputLockGuard lock;
  ForCurrentAdapter([&](auto& a) { a.GetSongInfo(visual); });
}

int32_t sdGetPlayTime() {
  // This 1 is returned when the mode has no loaded adapter, so it does not prove that a song is
  // running.
  int32_t value = 1;
  ForCurrentAdapter([&](auto& a) { value = a.GetPosition(); });
  return value;
}

int32_t sdGetTotalTime() {
  int32_t value = 1;
  ForCurrentAdapter([&](auto& a) { value = a.GetLength(); });
  return value;
}

// ---- Mutes ----
namespace {
bool IsChannel(int channel) { return channel >= 0 && channel < TPlayStatus::kChannels; }
}  // namespace

void sdToggleMute(int channel) {
  if (!IsChannel(channel)) return;
  {
    OutputLockGuard lock;
    // The flag is changed first because sdApplyMute reads it back from the status.
    auto& m = State().status.Mute[channel];
    m = !m;
  }
  sdApplyMute(channel);
}

void sdSetMute(int channel, bool muted) {
  if (!IsChannel(channel)) return;
  {
    OutputLockGuard lock;
    State().status.Mute[channel] = muted;
  }
  sdApplyMute(channel);
}

bool sdGetMute(int channel) {
  if (!IsChannel(channel)) return false;
  OutputLockGuard lock;
  return State().status.Mute[channel];
}

void sdSetMuteAll(bool muted) {
  {
    OutputLockGuard lock;
    for (auto& m : State().status.Mute) m = muted;
  }
  sdApplyMuteAll();
}

void sdToggleMuteAll() {
  {
    OutputLockGuard lock;
    // Flips each channel on its own: muted, open, open becomes open, muted, muted.
    for (auto& m : State().status.Mute) m = !m;
  }
  sdApplyMuteAll();
}

void sdApplyMute(int channel) {
  if (!IsChannel(channel)) return;
  OutputLockGuard lock;
  const bool muted = State().status.Mute[channel];
  ForCurrentAdapter([&](auto& a) { a.SetChannelMute(channel, muted); });
}

void sdApplyMuteAll() {
  for (int c = 0; c < TPlayStatus::kChannels; ++c) sdApplyMute(c);
}

// ---- Tempo and volume ----
void sdSetTempo(int32_t value) {
  auto& s = State();
  OutputLockGuard lock;
  // Clamped before it is stored, then sent to all loaded adapters and not just the current one, so
  // the tempo survives a change of mode.
  const int32_t tempo = std::clamp(value, kTempoMin, kTempoMax);
  s.tempo = tempo;
  if (s.kagura) s.kagura->SetTempo(tempo);
  if (s.mxdrvg) s.mxdrvg->SetTempo(tempo);
  if (s.fmp) s.fmp->SetTempo(tempo);
  if (s.pmd) s.pmd->SetTempo(tempo);
  if (s.spc) s.spc->SetTempo(tempo);
}

int32_t sdGetTempo() { return State().tempo; }

void sdSetTotalVolume(int32_t value) {
  OutputLockGuard lock;
  const int32_t volume = std::clamp(value, 0, kTotalVolumeMax);
  State().totalVolume = volume;
  // Replaces a value set by sdSetEffectVolume, so a separate effect volume has to be set after the
  // total volume.
  State().effectVolume = volume;
}

int32_t sdGetTotalVolume() { return State().totalVolume; }

int32_t sdGetEffectVolume() { return State().effectVolume; }

void sdSetEffectVolume(int32_t value) {
  // Batch conversion allows up to twice the layer's range; beyond it the
  // product with a sample would no longer fit in 32 bits.
  State().effectVolume = std::clamp(value, 0, 2 * kTotalVolumeMax);
}

// ---- Output device ----
bool sdSetOutput(int32_t rate, int32_t kind) {
  auto& sys = MainINI.SystemConfig;
  IPlayerWindow* window = sdPlayerWindow();
  // With -1 and 0 meaning no change, kind 0 can still be requested, but a rate of 0 cannot.
  if (kind != -1) sys.UseDSound = kind;
  if (rate != 0) sys.DSoundRate = rate;
  if (window != nullptr && (kind != -1 || rate != 0))
    window->OutputSettingsChanged(sys.UseDSound, sys.DSoundRate);
  TPCMOut& out = sdPCMOut();
  if (sys.UseDSound == 3) {
    TOutASIO& asio = out.Asio();
    if (asio.IsBridgeLoaded()) {
      asio.DriverReport(OutAsioINI.DriverIndex);
      if (!asio.IsRateAccepted(sys.DSoundRate)) {
        const int32_t oldRate = sys.DSoundRate;
        const int32_t newRate = asio.FirstAcceptedRate();
        if (newRate != 0) {
          ShowMessage("OutAsioInfo:出力周波数" + std::to_string(oldRate) +
                      "Hzは利用不可だったので、" + std::to_string(newRate) + "Hzに再設定しました。");
          sys.DSoundRate = newRate;
          if (window != nullptr) window->OutputSettingsChanged(sys.UseDSound, sys.DSoundRate);
        } else {
          ShowMessage("OutAsioError:出力周波数" + std::to_string(oldRate) +
                      "Hzは利用不可でしたが、利用可能周波数も見つかりませんでした。");
        }
      }
    }
  }
  const int fps = VisINI.VisGlobal.AnalyzeFrame;
  const int fft = VisINI.VisGlobal.AnalyzeFFT;
  const auto latency = static_cast<uint32_t>(std::max(0, sys.DSoundSafeTime));
  if (out.Configure(sys.UseDSound, fps, fft, latency, sys.DSoundRate)) {
    out.Start();
    return true;
  }
  ShowMessage("音声デバイスの初期化に失敗しました。\r\n一時的に無音ドライバに切り替えました。");
  // The fallback is written into the settings, so a later sdSetOutput(0, -1) stays silent until
  // the kind is set again.
  sys.UseDSound = 0;
  if (window != nullptr) window->OutputSettingsChanged(0, sys.DSoundRate);
  out.Configure(0, fps, fft, latency, sys.DSoundRate);
  // The song being started plays silently at once instead of waiting for the
  // next play request.
  out.Start();
  // False says that the requested device failed, not that output is stopped.
  return false;
}

}  // namespace hibiki
