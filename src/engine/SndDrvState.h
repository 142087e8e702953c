#pragma once
// The driver layer's module-level state, in one place (internal to the engine).
// Everything the render thread and the UI thread both read is atomic; the
// adapter slots change only under the output lock.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/DriverMode.h"
#include "engine/MakePCM.h"
#include "engine/PlayStatus.h"
#include "vis/VisualSink.h"

namespace hibiki {

class TKagura;
class TMXDRVg;
class TFMP;
class TPMD;
class TSPC;
class TPCMOut;
class IUiHost;
class IPlayerWindow;
class IDspHost;
class TgFileInfo;

namespace detail {

struct SndDrvState {
  SndDrvState();
  ~SndDrvState();

  std::atomic<DriverMode> mode{0};
  TPlayStatus status;

  // Adapter slots and loaded flags (one flag shared by the two MDX adapters).
  std::unique_ptr<TKagura> kagura;
  std::unique_ptr<TMXDRVg> mxdrvg;
  std::unique_ptr<TFMP> fmp;
  std::unique_ptr<TPMD> pmd;
  std::unique_ptr<TSPC> spc;
  std::atomic<bool> mdxLoaded{false};
  std::atomic<bool> fmpLoaded{false};
  std::atomic<bool> pmdLoaded{false};
  std::atomic<bool> spcLoaded{false};

  std::atomic<int32_t> tempo{0};
  std::atomic<int32_t> totalVolume{1024};
  std::atomic<int32_t> effectVolume{1024};  // the spectrum engine's Volume field
  std::atomic<bool> displayDisabled{false};

  std::atomic<IUiHost*> uiHost{nullptr};
  std::atomic<IPlayerWindow*> window{nullptr};
  std::atomic<const TgFileInfo*> fileInfo{nullptr};
  std::atomic<IVisualSink*> visualSink{nullptr};
  std::atomic<IDspHost*> dspHost{nullptr};
  TNullVisualSink nullVisualSink;

  TPCMGenerator generator;
  std::unique_ptr<TPCMOut> pcmOut;
};

SndDrvState& State();

// Renders n frames at the native rate of mode into buffer, scaled by volume
// (1024 = unity); zeros when the mode's adapter is not loaded.
void RenderNative(DriverMode mode, int16_t* buffer, int64_t n, int32_t volume);

}  // namespace detail
}  // namespace hibiki
