// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/driver/SndDrv.h"

#include <algorithm>
#include <string>

#include "drivers/DriverTable.h"
#include "drivers/gFileInfo.h"
#include "engine/devices/OutASIO.h"
#include "engine/driver/MakePCM.h"
#include "engine/driver/SndDrvState.h"
#include "engine/dsp/DspLayer.h"
#include "engine/dsp/DspPlugin.h"
#include "engine/output/OutputLockGuard.h"
#include "engine/output/PCMOut.h"
#include "engine/output/PlayerWindow.h"
#include "util/Settings.h"
#include "util/UiHost.h"

namespace hibiki {
namespace detail {

// Runs the sound drivers and the output device behind free functions that share one state object.
// Loading puts an adapter into the slot of its mode; the playback, mute and status calls then
// reach the adapter of the current mode, and do nothing or return a default when none is loaded.
// The renderer draws its frames from the same adapter through RenderNative, so calls such as stop,
// pause and seek take the output lock. A song needs its driver loaded and the mode set before the
// play call. When the output device fails, the null device takes over.
SndDrvState::SndDrvState()
    : engineSettings(EngineSettingsFromRecords()),
      sndEff(std::make_unique<TSndEff>()),
      pcmOut(std::make_unique<TPCMOut>()) {
  // The file information reaches the layer above it only through these hooks.
  // Reading a title never shows a message: a driver that cannot be opened leaves
  // the title to the file-name fallback, and the play request says why.
  SetDriverLayerHooks(
      {[] { return sdUiHost(); },
       [](DriverMode mode, const std::string& path, std::string* title, std::string* comment) {
         TQuietMessages quiet;
         if (!sdIsDriverLoaded(mode)) sdLoadDriver(mode);
         // Asked again after the load, because sdLoadDriver returns nothing and may have opened
         // another mode of the same group.
         return sdIsDriverLoaded(mode) && sdGetAdapterTitle(mode, path, title, comment);
       }});
}
SndDrvState::~SndDrvState() = default;

SndDrvState& State() {
  // Built on first use. The hooks set in the constructor call State() themselves, so they must not
  // run before it has finished: entering this initialisation again from within is undefined.
  static SndDrvState state;
  return state;
}

}  // namespace detail

using detail::State;

namespace {

void ShowMessage(const std::string& text) {
  if (IUiHost* host = sdUiHost()) host->ShowMessage(text, kMessageCaption);
}

// Calls f on the adapter of the current mode when it is loaded; false otherwise.
template <class F>
bool ForCurrentAdapter(F&& f) {
  // The mode is read once, so f stays with one adapter even if the mode changes meanwhile. No lock
  // is taken here: callers that must hold the renderer off take it first.
  TDriverAdapter* adapter = detail::AdapterOf(State().mode.load());
  if (adapter == nullptr) return false;
  f(*adapter);
  return true;
}

// Rows of the group of mode (the rows sharing its library slot).
template <class F>
void ForGroupRows(DriverMode mode, F&& f) {
  const TDriverRow* row = FindDriverRow(mode);
  if (row == nullptr) return;
  // Modes outside the array range are skipped, because the callbacks index the state's arrays with
  // r.mode.
  for (const TDriverRow& r : DriverRows())
    if (r.group == row->group && r.mode >= 0 && r.mode < kMaxDriverModes) f(r);
}

bool GroupLoaded(DriverMode mode) {
  bool loaded = false;
  ForGroupRows(mode, [&](const TDriverRow& r) { loaded = loaded || State().loaded[r.mode]; });
  return loaded;
}

// The row of mode's group that the settings choose.
const TDriverRow* ChosenRow(DriverMode mode) {
  const TDriverRow* chosen = nullptr;
  ForGroupRows(mode, [&](const TDriverRow& r) {
    // The first match in table order wins. A row without a test of its own matches at once, so it
    // hides the rows of its group that come after it.
    if (chosen == nullptr && (r.chosen == nullptr || r.chosen(GlobalSettingsView()))) chosen = &r;
  });
  return chosen;
}

// Opens a fresh adapter outside the lock and publishes it under the lock.
bool LoadAdapter(const TDriverRow& row) {
  auto& s = State();
  if (s.loaded[row.mode]) return true;
  if (row.create == nullptr) return false;
  std::unique_ptr<TDriverAdapter> adapter = row.create(s.context);
  if (!adapter->Open(row.nativeRate)) {
    adapter->Close();
    return false;
  }
  OutputLockGuard lock;
  // Adapter and flag change under one lock, so whoever holds the lock never sees a mode marked as
  // loaded without its adapter.
  s.adapters[static_cast<size_t>(row.mode)] = std::move(adapter);
  s.loaded[row.mode] = true;
  return true;
}

}  // namespace

namespace detail {

void RenderNative(DriverMode mode, int16_t* buffer, int64_t n, int32_t volume) {
  if (n <= 0) return;
  // INT32_MAX / 4 is 536870911 frames; at 4 bytes per stereo frame that makes 2147483644 bytes,
  // which still fits in 32 bits.
  const auto frames = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX / 4));
  if (TDriverAdapter* adapter = AdapterOf(mode)) {
    adapter->Render(buffer, frames, volume);
  } else {
    std::fill(buffer, buffer + 2 * n, int16_t{0});
  }
}

}  // namespace detail

TPlayStatus& PlayStatus() { return State().status; }

// ---- Wiring ----
void sdSetUiHost(IUiHost* host) { State().context.SetUiHost(host); }
IUiHost* sdUiHost() { return State().context.UiHost(); }
void sdSetPlayerWindow(IPlayerWindow* window) { State().window = window; }
IPlayerWindow* sdPlayerWindow() { return State().window; }
void sdSetFileInfo(const TgFileInfo* info) { State().context.SetFileInfo(info); }
const TgFileInfo* sdFileInfo() { return State().context.FileInfo(); }
void sdSetVisualSink(IVisualSink* sink) { State().context.SetVisualSink(sink); }
IVisualSink& sdVisualSink() { return State().context.VisualSink(); }

// ---- Settings the renderer reads ----
void sdPublishSettings() {
  // The records are read before the lock is taken, so the renderer waits only for the assignment.
  const TEngineSettings snapshot = EngineSettingsFromRecords();
  OutputLockGuard lock;
  State().engineSettings = snapshot;
}

// The reference leads to the live snapshot, which sdPublishSettings overwrites in place: hold the
// output lock while reading through it.
const TEngineSettings& sdEngineSettings() { return State().engineSettings; }
void sdSetDspHost(IDspHost* host) {
  OutputLockGuard lock;
  State().dspHost = host;
}
IDspHost* sdDspHost() { return State().dspHost; }
bool sdIsDspActive() { return State().dspHost.load() != nullptr; }

TPCMOut& sdPCMOut() { return *State().pcmOut; }

TOutASIO& sdAsio() {
  auto& s = State();
  if (!s.asio) s.asio = std::make_unique<TOutASIO>();
  return *s.asio;
}

bool sdShowAsioSetup() {
  IUiHost* host = sdUiHost();
  if (host == nullptr) return false;
  sdAsio();  // the window edits the device object, which must exist first
  return host->ShowAsioSetup();
}

void sdStartOutputEngine() {
  sdPublishSettings();
  const auto& sys = MainINI.SystemConfig;
  TPCMOut& out = sdPCMOut();
  // Kind 0 starts the null device whatever the settings say; the configured device is opened by
  // the first play, in PlaySequence.
  out.Configure(0, VisINI.VisGlobal.AnalyzeFrame, VisINI.VisGlobal.AnalyzeFFT,
                static_cast<uint32_t>(std::max(0, sys.DSoundSafeTime)), sys.DSoundRate);
  out.Start();
}

void sdShutdown() {
  auto& s = State();
  sdFreeWADSPPlugin();
  sdStop();
  // Must run without the output lock: stopping the streaming device waits for its refill thread,
  // and that refill may be waiting for the lock.
  s.pcmOut->StopDevice();
  // The output has stopped: no render can reach the adapters any more.
  for (auto& adapter : s.adapters)
    if (adapter) adapter->Close();
  OutputLockGuard lock;
  for (auto& adapter : s.adapters) adapter.reset();
  for (auto& loaded : s.loaded) loaded = false;
}

void sdResetForTests() {
  auto& s = State();
  sdShutdown();
  s.pcmOut.reset();
  s.asio.reset();
  s.pcmOut = std::make_unique<TPCMOut>();
  s.mode = 0;
  s.status.ResetAll();
  s.tempo = 0;
  s.totalVolume = kTotalVolumeUnity;
  s.sndEff = std::make_unique<TSndEff>();
  s.displayDisabled = false;
  s.deviceFellBack = false;
  s.context.SetUiHost(nullptr);
  s.window = nullptr;
  s.context.SetFileInfo(nullptr);
  s.context.SetVisualSink(nullptr);
  s.dspHost = nullptr;
  s.dspPlugin.reset();
  s.generator.Reset();
  // The settings records are not reset here, so the snapshot carries whatever a test has left in
  // them.
  s.engineSettings = EngineSettingsFromRecords();
}

// ---- Driver mode and status ----
void sdSetDriverMode(DriverMode mode) { State().mode = mode; }
DriverMode sdGetDriverMode() { return State().mode; }
// A paused song counts as playing too, since pausing leaves Stopped alone.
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
void sdLoadDriver(DriverMode mode) {
  // A loaded driver of the group ends the call even when the settings now choose another row. To
  // switch, unload the group first, as sdChooseMdxDriver does.
  if (GroupLoaded(mode)) return;
  const TDriverRow* row = ChosenRow(mode);
  if (row == nullptr) return;
  if (!LoadAdapter(*row) && !row->libraryMissingText.empty()) ShowMessage(row->libraryMissingText);
}

void sdUnloadDriver(DriverMode mode) {
  auto& s = State();
  OutputLockGuard lock;
  // Reset whichever group is unloaded, even one that is not current, so a driver mode has to be
  // set again before the next song.
  s.mode = dmUnknown;
  ForGroupRows(mode, [&](const TDriverRow& r) {
    auto& adapter = s.adapters[static_cast<size_t>(r.mode)];
    if (adapter) {
      adapter->Close();
      adapter.reset();
    }
    s.loaded[r.mode] = false;
  });
}

bool sdIsDriverLoaded(DriverMode mode) {
  if (mode < 0 || mode >= kMaxDriverModes) return false;
  return State().loaded[mode];
}

bool sdLoadDriverFor(DriverMode mode) {
  const TDriverRow* row = FindDriverRow(mode);
  if (row == nullptr || mode < 0 || mode >= kMaxDriverModes) return false;
  sdLoadDriver(mode);
  // The message depends on the whole group, the result on mode itself: when another row of the
  // group is loaded, the call returns false without this message.
  if (!GroupLoaded(mode)) ShowMessage(row->notLoadedText);
  return sdIsDriverLoaded(mode);
}

// ---- Playback ----
namespace {

// The play sequence; start is the step that loads and starts the song.
template <class Start>
bool PlaySequence(Start&& start) {
  auto& s = State();
  sdPublishSettings();
  // The null device may be running only because nothing has played yet; (0, -1) then opens the
  // configured one without changing a setting. After a fallback it stays, until a new choice
  // clears deviceFellBack.
  if (s.pcmOut->GetDeviceKind() == kDeviceNull && !s.deviceFellBack) sdSetOutput(0, -1);
  sdPrepare();
  // Sends the stored tempo again for the sake of an adapter loaded since the last change:
  // sdSetTempo reaches only those that exist when it is called.
  sdSetTempo(s.tempo);
  {
    // A new song starts its conversion afresh: nothing of the last one is heard.
    OutputLockGuard lock;
    s.generator.Reset();
  }
  // Outside the output lock: the caller holds the renderer off with PlayStarting.
  s.status.ResetForPlay();
  const bool result = start();
  sdApplyMuteAll();
  // Runs whether or not start succeeded, so callers must go by the return value and not by the
  // status.
  s.status.ResetForPlay();
  return result;
}

}  // namespace

bool sdPlay() {
  return PlaySequence([] {
    // Stays false when the current mode has no adapter; the rest of the sequence runs all the
    // same.
    bool result = false;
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
    OutputLockGuard lock;
    State().status.ResetForStop();
    ForCurrentAdapter([](auto& a) { a.Stop(); });
  }
  // Called after the lock is released, so the window's work does not hold up the renderer.
  if (IPlayerWindow* w = sdPlayerWindow()) w->RefreshPlayState();
}

void sdPause() {
  {
    OutputLockGuard lock;
    TPlayStatus& st = State().status;
    if (st.Stopped) {
      // Only a song that is not stopped toggles; a stopped one always ends up unpaused.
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
  // Set before the fade begins and under the same lock, so the renderer cannot reach the end of
  // the fade without seeing it.
  State().status.StopAfterFade = true;
  // Takes the output lock a second time while it is held here, so the lock has to be re-entrant.
  sdFadeout();
}

void sdSeek(int32_t position) {
  {
    OutputLockGuard lock;
    ForCurrentAdapter([&](auto& a) { a.Seek(position); });
  }
  // The stored mutes are sent again so that they hold after the move, whatever the driver did to
  // its channels.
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
  int32_t value = 1;
  ForCurrentAdapter([&](auto& a) { value = a.GetPosition(); });
  return value;
}

int32_t sdGetTotalTime() {
  // Without a loaded driver this and sdGetPlayTime both give 1, so position over total is still
  // defined.
  int32_t value = 1;
  ForCurrentAdapter([&](auto& a) { value = a.GetLength(); });
  return value;
}

int32_t sdGetLengthMs() {
  int32_t value = TDriverAdapter::kUnknownLength;
  ForCurrentAdapter([&](auto& a) { value = a.GetLengthMs(); });
  return value;
}

int32_t sdGetLoopLengthMs() {
  int32_t value = TDriverAdapter::kUnknownLength;
  ForCurrentAdapter([&](auto& a) { value = a.GetLoopLengthMs(); });
  return value;
}

std::string sdGetComposer() {
  std::string value;
  ForCurrentAdapter([&](auto& a) { value = a.GetComposer(); });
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
    auto& m = State().status.Mute[channel];
    m = !m;
  }
  // sdApplyMute takes the lock again and reads the flag afresh, so the adapter gets the latest
  // state even if another call changed it in between.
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
    // Each channel flips on its own: with only channel 1 muted, the call leaves only channel 1
    // audible.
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
  // The clamped value is the one stored, so sdGetTempo may return something other than what was
  // asked for. It goes to every existing adapter, so a change of mode between loaded drivers keeps
  // the tempo.
  const int32_t tempo = std::clamp(value, kTempoMin, kTempoMax);
  s.tempo = tempo;
  for (auto& adapter : s.adapters)
    if (adapter) adapter->SetTempo(tempo);
}

int32_t sdGetTempo() { return State().tempo; }

void sdSetTotalVolume(int32_t value) {
  OutputLockGuard lock;
  const int32_t volume = std::clamp(value, 0, kTotalVolumeMax);
  State().totalVolume = volume;
  // Replaces a volume set by sdSetEffectVolume, because both write the same field.
  if (State().sndEff) State().sndEff->Volume = volume;
}

int32_t sdGetTotalVolume() { return State().totalVolume; }

int32_t sdGetEffectVolume() { return detail::GeneratorVolume(); }

void sdSetEffectVolume(int32_t value) {
  // Batch conversion allows up to twice the layer's range; beyond it the
  // product with a sample would no longer fit in 32 bits.
  if (State().sndEff) State().sndEff->Volume = std::clamp(value, 0, 2 * kTotalVolumeMax);
}

int32_t detail::GeneratorVolume() {
  const auto& s = State();
  // The volume in TSndEff counts as long as one exists. After sdFreeSndEff the total volume
  // applies again, and a separately set effect volume is gone.
  return s.sndEff ? s.sndEff->Volume.load() : s.totalVolume.load();
}

// ---- Spectrum engine ----
void sdCreateSndEff() {
  auto& s = State();
  if (s.sndEff) return;
  auto created = std::make_unique<TSndEff>();
  // Rendering switches from totalVolume to this copy as soon as the object is in place, so it must
  // start out equal or the level would jump.
  created->Volume = s.totalVolume.load();
  OutputLockGuard lock;
  s.sndEff = std::move(created);
}

void sdFreeSndEff() {
  // Declared outside the locked block so that the object is destroyed after the lock is released;
  // under the lock only the pointer moves.
  std::unique_ptr<TSndEff> freed;
  {
    OutputLockGuard lock;
    freed = std::move(State().sndEff);
  }
}

TSndEff* sdSndEff() { return State().sndEff.get(); }

// ---- Output device ----
namespace {

// A device that cannot be opened, or stops while playing: the message, the
// configured kind becomes 0, and the null device renders on at once, so the
// song keeps its time and the next song still follows.
void FallBackToNullDevice() {
  auto& sys = MainINI.SystemConfig;
  ShowMessage("音声デバイスの初期化に失敗しました。\r\n一時的に無音ドライバに切り替えました。");
  // For now, as the message says: the settings keep the device the user chose.
  State().deviceFellBack = true;
  if (IPlayerWindow* window = sdPlayerWindow())
    window->OutputSettingsChanged(kDeviceNull, sys.DSoundRate);
  TPCMOut& out = sdPCMOut();
  out.Configure(kDeviceNull, VisINI.VisGlobal.AnalyzeFrame, VisINI.VisGlobal.AnalyzeFFT,
                static_cast<uint32_t>(std::max(0, sys.DSoundSafeTime)), sys.DSoundRate);
  out.Start();
}

}  // namespace

bool sdOutputFellBack() { return State().deviceFellBack; }

bool sdSetOutput(int32_t rate, int32_t kind) {
  auto& sys = MainINI.SystemConfig;
  IPlayerWindow* window = sdPlayerWindow();
  // A kind of -1 and a rate of 0 keep the stored values: (48000, -1) changes the rate alone, and
  // (0, -1) opens the device again as configured.
  if (kind != -1) sys.UseDSound = kind;
  if (rate != 0) sys.DSoundRate = rate;
  // A choice of the user's tries the device again.
  if (kind != -1 || rate != 0) State().deviceFellBack = false;
  if (window != nullptr && (kind != -1 || rate != 0))
    window->OutputSettingsChanged(sys.UseDSound, sys.DSoundRate);
  TPCMOut& out = sdPCMOut();
  // A device that plays only some rates chooses the one it will play.
  const TOutputDeviceRow* row = FindOutputDeviceRow(sys.UseDSound);
  if (row != nullptr && row->chooseRate != nullptr) {
    const int32_t chosen = row->chooseRate(sys.DSoundRate);
    // The chosen rate replaces the stored one. If 44100 is stored and the device picks 48000, the
    // settings hold 48000 from here on and the window is told again.
    if (chosen != sys.DSoundRate) {
      sys.DSoundRate = chosen;
      if (window != nullptr) window->OutputSettingsChanged(sys.UseDSound, sys.DSoundRate);
    }
  }
  // A negative setting becomes 0 before the cast; -1 would otherwise turn into a latency of
  // 4294967295.
  const auto latency = static_cast<uint32_t>(std::max(0, sys.DSoundSafeTime));
  // Published before the device starts, so its first rendered block already follows the current
  // settings.
  sdPublishSettings();
  if (out.Configure(sys.UseDSound, VisINI.VisGlobal.AnalyzeFrame, VisINI.VisGlobal.AnalyzeFFT,
                    latency, sys.DSoundRate) &&
      out.Start())
    return true;
  // Reached when Configure or Start fails. The result is false although the null device has been
  // started in its place.
  FallBackToNullDevice();
  return false;
}

void sdStreamOutputChanged() {
  if (MainINI.SystemConfig.UseDSound != kDeviceStream) return;
  // After a fallback the newly chosen output gets its try, and naming the kind clears
  // deviceFellBack. If the null device runs only because nothing has played yet, nothing is opened
  // now: the first play does it.
  if (sdPCMOut().GetDeviceKind() == kDeviceStream || State().deviceFellBack)
    sdSetOutput(0, kDeviceStream);
}

void sdSetMediaName(const std::string& name) {
  // A new name can make the device open its stream again, which may fail like any other start.
  if (!sdPCMOut().SetMediaName(name)) FallBackToNullDevice();
}

void sdOutputDeviceLost() {
  // A second report of the same loss finds the null device already in place, so the message is not
  // shown twice.
  if (sdPCMOut().GetDeviceKind() == kDeviceNull) return;
  FallBackToNullDevice();
}

}  // namespace hibiki
