#include "engine/driver/MakePCM.h"

#include <algorithm>
#include <cstring>

#include "engine/driver/SndDrv.h"
#include "engine/driver/SndDrvState.h"

namespace hibiki {
namespace {

inline int16_t ClampSample(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

// f points at source frame k (interleaved); the frame before it is f - 2.
inline void Linear(const int16_t* f, float t, int16_t* out) {
  const double td = t;
  const double left = (1.0 - td) * f[0] + td * f[2];
  const double right = (1.0 - td) * f[1] + td * f[3];
  out[0] = ClampSample(static_cast<int32_t>(left));
  out[1] = ClampSample(static_cast<int32_t>(right));
}

inline void Spline(const int16_t* f, float t, int16_t* out) {
  // Each term is formed in wide precision and rounded once to a 32-bit float,
  // as the weights and the running sum are 32-bit values.
  const double td = t;
  const float u = static_cast<float>(1.0 - td);
  const float t2 = static_cast<float>(td * td);
  const float t3 = static_cast<float>(td * td * td);
  const double ud = u;
  const float w0 = static_cast<float>(ud * ud * ud);
  const float w1 = static_cast<float>(3.0 * t3 - 6.0 * t2 + 4.0);
  const float w2 = static_cast<float>(-3.0 * (static_cast<double>(t3) - t2 - td) + 1.0);
  const float w3 = t3;
  for (int c = 0; c < 2; ++c) {
    float a = static_cast<float>(static_cast<double>(f[c - 2]) * w0);
    a = static_cast<float>(static_cast<double>(w1) * f[c] + a);
    a = static_cast<float>(static_cast<double>(w2) * f[c + 2] + a);
    a = static_cast<float>(static_cast<double>(f[c + 4]) * w3 + a);
    out[c] = ClampSample(static_cast<int32_t>(static_cast<double>(a) / 6.0));
  }
}

// Frames beyond the read position that the spline reads.
constexpr int64_t kLookAhead = 2;

}  // namespace

void TPCMGenerator::Reset() {
  window.clear();
  windowStart = -1;
  window.assign(2, 0);  // the silent frame before the song
  rendered = 0;
  index = 0;
  remainder = 0;
  outputRate = 0;
}

int64_t TPCMGenerator::FramesNeeded(uint32_t frameCount, int32_t nativeRate, int32_t rate) {
  if (outputRate != 0 && rate != outputRate) {
    // A new output rate keeps the position; only the unit of its fraction changes.
    remainder = remainder * rate / outputRate;
  }
  outputRate = rate;
  if (frameCount == 0) return 0;
  const int64_t last =
      index + (remainder + static_cast<int64_t>(frameCount - 1) * nativeRate) / rate;
  return std::max<int64_t>(0, last + kLookAhead + 1 - rendered);
}

int16_t* TPCMGenerator::AppendSpace(int64_t count) {
  const size_t old = window.size();
  window.resize(old + 2 * static_cast<size_t>(count));
  rendered += count;
  return window.data() + old;
}

namespace {

// Writes frames outputs of one conversion mode from the window, stepping the
// read position by step whole frames and stepRemainder / rate per output.
template <int kMode>
void ConvertFrames(const int16_t* window, int64_t windowStart, int64_t& index,
                   int64_t& remainder, int64_t step, int64_t stepRemainder, int32_t rate,
                   int16_t* destination, uint32_t frames) {
  const float scale = 1.0f / static_cast<float>(rate);
  for (uint32_t i = 0; i < frames; ++i) {
    const int16_t* f = window + 2 * (index - windowStart);
    int16_t* out = destination + 2 * static_cast<size_t>(i);
    if constexpr (kMode == static_cast<int>(SrcMode::Nearest)) {
      out[0] = f[0];
      out[1] = f[1];
    } else if constexpr (kMode == static_cast<int>(SrcMode::Linear)) {
      Linear(f, static_cast<float>(remainder) * scale, out);
    } else if constexpr (kMode == static_cast<int>(SrcMode::Spline)) {
      Spline(f, static_cast<float>(remainder) * scale, out);
    }
    index += step;
    remainder += stepRemainder;
    if (remainder >= rate) {
      remainder -= rate;
      ++index;
    }
  }
}

}  // namespace

void TPCMGenerator::Convert(int32_t mode, int32_t nativeRate, int16_t* destination,
                            uint32_t frameCount) {
  const int64_t step = nativeRate / outputRate;
  const int64_t stepRemainder = nativeRate % outputRate;
  const int16_t* w = window.data();
  // At equal rates every mode is the source itself.
  const int effective = nativeRate == outputRate && mode >= 0 && mode <= 2 ? 0 : mode;
  switch (effective) {
    case static_cast<int>(SrcMode::Nearest):
      ConvertFrames<0>(w, windowStart, index, remainder, step, stepRemainder, outputRate,
                       destination, frameCount);
      break;
    case static_cast<int>(SrcMode::Linear):
      ConvertFrames<1>(w, windowStart, index, remainder, step, stepRemainder, outputRate,
                       destination, frameCount);
      break;
    case static_cast<int>(SrcMode::Spline):
      ConvertFrames<2>(w, windowStart, index, remainder, step, stepRemainder, outputRate,
                       destination, frameCount);
      break;
    default:  // writes nothing, but the stream goes on
      ConvertFrames<-1>(w, windowStart, index, remainder, step, stepRemainder, outputRate,
                        destination, frameCount);
      break;
  }
  // Keep the frame before the read position (the spline's first tap) and on.
  const int64_t keepFrom = index - 1;
  if (keepFrom > windowStart) {
    window.erase(window.begin(), window.begin() + 2 * (keepFrom - windowStart));
    windowStart = keepFrom;
  }
}

void sdMakePCM(int16_t* destination, uint32_t frames, int32_t outputRate) {
  if (frames == 0) return;
  auto& state = detail::State();
  const DriverMode mode = state.mode;
  const int32_t nativeRate = NativeRate(mode);
  if (outputRate <= 0 || nativeRate == 0) {
    std::memset(destination, 0, static_cast<size_t>(frames) * 4);
    return;
  }
  TPCMGenerator& gen = state.generator;
  const int64_t n = gen.FramesNeeded(frames, nativeRate, outputRate);
  if (n > 0) detail::RenderNative(mode, gen.AppendSpace(n), n, detail::GeneratorVolume());
  gen.Convert(state.engineSettings.srcMode, nativeRate, destination, frames);
}

}  // namespace hibiki
