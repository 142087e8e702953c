// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound driver layer: the one place through which the program talks to the
// music driver of the current song. Free functions over module-level state: the
// driver mode, one adapter per driver (created on first use and kept), the play
// status, the 16 channel mutes, the tempo offset and the total volume. Every
// operation that touches a driver or the play status holds the output lock of
// the output engine, so that a command never runs in the middle of a rendered
// block.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drivers/DriverAdapter.h"
#include "drivers/DriverTable.h"
#include "engine/driver/EngineSettings.h"
#include "loudness/Loudness.h"
#include "records/DriverMode.h"
#include "records/PlayStatus.h"
#include "util/SimpleDialog.h"

namespace hibiki {

class IUiHost;
class IPlayerWindow;
class IVisualSink;
class IDspHost;
class TPCMOut;
class TOutASIO;
class TgFileInfo;
class TSndEff;
struct TVisual;

inline constexpr int32_t kTempoMin = -128;
inline constexpr int32_t kTempoMax = 128;
inline constexpr int32_t kTotalVolumeMax = 8192;
inline constexpr int32_t kTotalVolumeUnity = 1024;

// ---- Wiring (set once by the program or a test, from the UI thread) ----
// The UI host receives messages and runs timers; the player window gives the
// hold-off flags and the next-song chain. Either may be null (no messages,
// no flags).
void sdSetUiHost(IUiHost* host);
IUiHost* sdUiHost();
void sdSetPlayerWindow(IPlayerWindow* window);
IPlayerWindow* sdPlayerWindow();
// The file information object describing the song to play (owned by the caller).
void sdSetFileInfo(const TgFileInfo* info);
const TgFileInfo* sdFileInfo();
// Where snapshots and key events go; null restores the one that records nothing.
void sdSetVisualSink(IVisualSink* sink);
IVisualSink& sdVisualSink();
// The DSP plug-in host; non-null makes the DSP-active flag true.
void sdSetDspHost(IDspHost* host);
IDspHost* sdDspHost();
bool sdIsDspActive();

// The output engine owned by the layer (always exists).
TPCMOut& sdPCMOut();
// The professional device object (created on first use and kept).
TOutASIO& sdAsio();
// Start-up: configure the output engine on the null device from the settings and
// start it. Shut-down: stop, stop the device, close and free every adapter.
void sdStartOutputEngine();
void sdShutdown();
// Returns the whole layer to its program-start state (tests): shuts down, forgets
// the wiring, clears mutes, tempo 0, total volume 1024, mode -1, history zero.
void sdResetForTests();

// Opens the low-latency output settings window through the UI host (the
// professional device object is created first) and returns once it has closed.
// Without a UI host nothing happens.
// True when the window's settings were taken (OK), false after Cancel or without a host.
bool sdShowAsioSetup();

// ---- Driver mode and status ----
void sdSetDriverMode(DriverMode mode);
DriverMode sdGetDriverMode();
bool sdIsPlaying();
bool sdIsStopped();
bool sdIsPaused();
bool sdGetDisplayDisabled();
void sdSetDisplayDisabled(bool disabled);

// The one play status of the program.
TPlayStatus& PlayStatus();

// ---- Settings the renderer reads ----
// Copies the records' renderer fields into the snapshot under the output lock
// (see EngineSettings.h for the rule).
void sdPublishSettings();
// The snapshot; the caller holds the output lock.
const TEngineSettings& sdEngineSettings();

// ---- Loaders ----
// Loads the driver of a mode's group on first use: the row its settings choose.
// When the library cannot be opened, the row's library-missing text is shown.
void sdLoadDriver(DriverMode mode);
// Closes and frees every adapter of the mode's group; the mode becomes -1.
void sdUnloadDriver(DriverMode mode);
// Whether the adapter of a mode is loaded.
bool sdIsDriverLoaded(DriverMode mode);
// Loads the adapter for a mode; false (with the play request's message for that
// driver) when it stays unloaded.
bool sdLoadDriverFor(DriverMode mode);
// Title (and comment) of a song file read by the loaded adapter of its mode;
// false when that adapter is not loaded or cannot read titles.
bool sdGetAdapterTitle(DriverMode mode, const std::string& path, std::string* title,
                       std::string* comment);

// The sample files a song file names, read by the loaded adapter of its mode;
// empty when that adapter is not loaded or names none.
std::vector<TSongSampleFile> sdGetSongSampleFiles(DriverMode mode, const std::string& path);
// The sample banks of the playing song and whether its driver found them.
std::vector<TSongBank> sdGetPlayingBanks();

// ---- Playback ----
bool sdPlay();
// The same for a song of the online catalog: instead of the adapter loading the
// file, startOnline (the online client) starts the song on the current adapter;
// it receives the driver mode (0 or 4 for MDX) and tells whether the song started.
bool sdPlayOnline(const std::function<bool(DriverMode)>& startOnline);
void sdStop();
void sdPause();
void sdFadeout();
void sdFadeoutStop();
void sdSeek(int32_t position);
void sdPrepare();
void sdUpdateStatus();
void sdGetTrackInfo(TVisual& visual);
void sdGetSongInfo(TVisual& visual);
int32_t sdGetPlayTime();
int32_t sdGetTotalTime();
// The song's length and its loop's length in milliseconds; -1 where unknown.
int32_t sdGetLengthMs();
int32_t sdGetLoopLengthMs();
// The playing song's composer as the song names it (code page 932); empty when
// it names none.
std::string sdGetComposer();

// ---- Mutes ----
void sdToggleMute(int channel);
void sdSetMute(int channel, bool muted);
bool sdGetMute(int channel);
void sdSetMuteAll(bool muted);
void sdToggleMuteAll();
void sdApplyMute(int channel);
void sdApplyMuteAll();

// ---- Tempo and volume ----
void sdSetTempo(int32_t value);
int32_t sdGetTempo();
void sdSetTotalVolume(int32_t value);
int32_t sdGetTotalVolume();
// The volume the generator applies (the spectrum engine's Volume field): set by
// sdSetTotalVolume and directly by batch conversion (0..16384).
int32_t sdGetEffectVolume();
void sdSetEffectVolume(int32_t value);

// ---- Spectrum engine ----
// Start-up creates it (with the current total volume), shut-down frees it once the
// output has stopped; the layer's program-start state already holds one. While
// none exists the generator applies the total volume and spectrum analysis stops.
void sdCreateSndEff();
void sdFreeSndEff();
// The spectrum engine, null between sdFreeSndEff and sdCreateSndEff. The
// visualiser uses it on the render thread under the output lock.
TSndEff* sdSndEff();

// ---- Generation (the caller holds the output lock or holds the engine off) ----
void sdMakePCM(int16_t* destination, uint32_t frames, int32_t outputRate);

// ---- Normalised playback (setting LoudnessNormalize) ----
// The gain of the song about to play, as stored for it (none: it plays as it
// is), and whether its loudness is measured while it plays. UI thread, before
// the renderer may run the song (PlayStarting held); takes the output lock.
void sdSetSongGain(const std::optional<TSongGain>& gain, bool measure);
// The factor the renderer applies now: the song's gain while normalising, else 1.
double sdSongGainFactor();
// The renderer, after each generated sub-block (output lock held): the block
// is measured when asked (at unity volume) and multiplied by the song's gain.
void sdApplySongGain(int16_t* block, uint32_t frames, int32_t rate);
// The loudness measured over a song that has played to its end (at unity
// volume), once; none otherwise. UI thread; takes the output lock.
std::optional<TLoudness> sdTakePlayedLoudness();

// ---- Output device ----
// rate 0 keeps the configured rate, kind -1 the configured kind. False when the
// device failed and the null device took over.
bool sdSetOutput(int32_t rate, int32_t kind);
// The streaming device's output in the settings changed: a streaming device in
// use (or one that fell back to the null device) opens again on it.
void sdStreamOutputChanged();
// The name of the song about to play (UTF-8), given before it starts: a device
// whose stream the system shows by name opens its stream again under it. A
// device that cannot start again falls back to the null device with the message.
void sdSetMediaName(const std::string& name);
// The output device stopped working while playing (called on the UI thread): the
// same fall-back as a device that cannot be opened. The song goes on on the null
// device with its time and its chaining.
void sdOutputDeviceLost();
// The configured device failed in this run and the null device plays instead.
// The fall-back lasts until the user chooses a device or a rate again; the
// settings keep the device chosen, and play requests do not try it again (so a
// machine without a sound device hears about it once per run).
bool sdOutputFellBack();

// ---- Texts ----
// The caption of the driver layer's messages: the program's one caption.
inline constexpr const char* kProgramCaption = kMessageCaption;
TChannelName sdGetChannelName(int track);
std::string sdGetDriverInfoText();
std::string sdGetDriverCredits(DriverMode mode);
// The credits of a mode's driver also while another driver of its group holds
// the slot: from its adapter when that is loaded, else from an adapter opened
// for this reading alone and closed again (the slot stays as it is); "no
// driver library" when its library cannot be opened.
std::string sdReadDriverCredits(DriverMode mode);

}  // namespace hibiki
