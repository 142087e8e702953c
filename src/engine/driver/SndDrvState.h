// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The driver layer's module-level state, in one place (internal to the engine).
// Everything the render thread and the UI thread both read is atomic; the
// adapter slots change only under the output lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "drivers/DriverAdapter.h"
#include "drivers/DriverContext.h"
#include "engine/driver/EngineSettings.h"
#include "engine/driver/MakePCM.h"
#include "engine/spectrum/SndEff.h"
#include "loudness/LoudnessMeter.h"
#include "records/DriverMode.h"
#include "records/PlayStatus.h"

namespace hibiki {

class TPCMOut;
class TOutASIO;
class IUiHost;
class IPlayerWindow;
class IDspHost;
class TDspPlugin;
class TgFileInfo;

namespace detail {

struct SndDrvState {
  SndDrvState();
  ~SndDrvState();

  std::atomic<DriverMode> mode{0};
  TPlayStatus status;

  // What the adapters reach: the UI host, the play status, the settings, the
  // visual sink and the file information.
  TDriverContext context{status};

  // One adapter slot and one loaded flag per driver mode. A slot is written only
  // under the output lock; the flag says the slot's adapter is open.
  std::array<std::unique_ptr<TDriverAdapter>, kMaxDriverModes> adapters;
  std::array<std::atomic<bool>, kMaxDriverModes> loaded{};

  // The settings the renderer reads, published under the output lock.
  TEngineSettings engineSettings;

  std::atomic<int32_t> tempo{0};
  std::atomic<int32_t> totalVolume{1024};
  std::atomic<bool> displayDisabled{false};
  // The configured device failed this run: the null device plays in its place
  // until the user chooses a device or a rate again. Never saved.
  bool deviceFellBack = false;

  std::atomic<IPlayerWindow*> window{nullptr};
  std::atomic<IDspHost*> dspHost{nullptr};
  // The DSP plug-in the layer loaded (sdCreateWADSPPlugin); while it is active
  // dspHost points at it. Changed only under the output lock.
  std::unique_ptr<TDspPlugin> dspPlugin;

  // Normalised playback (SongGain.cpp), under the output lock: the current
  // song's gain factor, and the measurement of a song without a stored gain.
  double songGainFactor = 1.0;
  std::unique_ptr<TLoudnessMeter> playMeter;
  int32_t playMeterRate = 0;
  bool playMeterEnded = false;
  std::vector<float> playMeterBuffer;

  TPCMGenerator generator;
  // The spectrum engine; its Volume is the volume the generator applies.
  std::unique_ptr<TSndEff> sndEff;
  // The professional device object: created on first use and kept (its
  // settings window edits it); it outlives the engine that plays through it.
  std::unique_ptr<TOutASIO> asio;
  std::unique_ptr<TPCMOut> pcmOut;
};

SndDrvState& State();

// The adapter of a mode, null when none is loaded (caller holds the output lock).
inline TDriverAdapter* AdapterOf(DriverMode mode) {
  if (mode < 0 || mode >= kMaxDriverModes) return nullptr;
  return State().adapters[static_cast<size_t>(mode)].get();
}

// Renders n frames at the native rate of mode into buffer, scaled by volume
// (1024 = unity); zeros when the mode's adapter is not loaded.
void RenderNative(DriverMode mode, int16_t* buffer, int64_t n, int32_t volume);

// The volume the generator applies: the spectrum engine's, or the layer's total
// volume while no spectrum engine exists.
int32_t GeneratorVolume();

}  // namespace detail
}  // namespace hibiki
